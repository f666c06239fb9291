/*
 * Finds the frame one before the current index, reads its picture again only when the kept one
 * belongs to another frame or an earlier taking of the files, and places it. The position is
 * worked out on every call, so a changed offset or cell needs no read.
 */
#include "core/previousframe.h"

#include "core/framesetdocument.h"
#include "pictures/pictureload.h"
#include "core/stipicture.h"
#include "core/workspace.h"

namespace tarvelin {

std::optional<PlacedPicture> PreviousFrame::of(const FrameSetDocument &frames, const Workspace &workspace)
{
    if (!frames.isOpen() || frames.index() < 1)
        return std::nullopt;
    const Frame &frame = frames.frames().frame(frames.index() - 1);
    const Offsets *row = frames.rowOf(frames.index() - 1);
    if (!row)
        return std::nullopt;
    if (frame.image != m_path || frame.subimage != m_subimage || frames.filesTaken() != m_filesTaken) {
        // What was asked for is noted before the read, so a failed read is kept as a null picture
        // and not tried again on each call.
        m_path = frame.image;
        m_subimage = frame.subimage;
        m_filesTaken = frames.filesTaken();
        m_key.reset();
        const QRgb back = workspace.ImageSource().backColor().rgb();
        if (frame.subimage >= 0) {
            Result<KeyedPicture> read = keyedStiFrame(*frames.frames().sti(frame.image), frame.subimage, back);
            m_picture = read ? std::move(read->picture) : QImage();
            if (read)
                m_key = read->key;
        } else {
            LoadedPicture read = loadPicture(frame.image);
            m_picture = read ? std::move(read.value()) : QImage();
            if (!m_picture.isNull() && !flattenPicture(m_picture, back))
                m_picture = QImage();
        }
    }
    if (m_picture.isNull())
        return std::nullopt;
    const WorkspaceState &s = workspace.state();
    // With BoxX 100 and imageX -12 the picture's left edge lies at 88.
    return PlacedPicture{m_picture, QPoint(s.BoxX + row->imageX, s.BoxY + row->imageY), m_key};
}

} // namespace tarvelin
