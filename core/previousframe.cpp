#include "core/previousframe.h"

#include "core/framestepper.h"
#include "core/pictureload.h"
#include "core/workspace.h"

namespace tarvelin {

std::optional<PlacedPicture> PreviousFrame::of(const FrameStepper &frames, const Workspace &workspace)
{
    if (!frames.isOpen() || frames.index() < 1)
        return std::nullopt;
    const QString path = frames.frames().frame(frames.index() - 1).image;
    const Offsets *row = frames.rowOf(frames.index() - 1);
    if (!row)
        return std::nullopt;
    if (path != m_path) {
        m_path = path;
        LoadedPicture read = loadPicture(path);
        m_picture = read ? std::move(read.value()) : QImage();
        if (!m_picture.isNull() && !flattenPicture(m_picture, workspace.ImageSource().backColor().rgb()))
            m_picture = QImage();
    }
    if (m_picture.isNull())
        return std::nullopt;
    const WorkspaceState &s = workspace.state();
    return PlacedPicture{m_picture, QPoint(s.BoxX + row->imageX, s.BoxY + row->imageY)};
}

} // namespace tarvelin
