#pragma once

#include "core/magnifierrenderer.h"

#include <QImage>
#include <QString>

#include <optional>

namespace tarvelin {

class FrameSetDocument;
class Workspace;

// The frame before the one shown in a frame set, as the magnifier shows
// it: its image where the image offset it was left with puts it against
// the cell as the cell stands now, flattened as the workspace flattens a
// pasted image. Its picture is read once and kept, so a nudge reads no file.
class PreviousFrame
{
public:
    // Nothing without a set, on its first frame, before the previous frame
    // has offsets to be shown at, or when its image cannot be read.
    std::optional<PlacedPicture> of(const FrameSetDocument &frames, const Workspace &workspace);

private:
    QString m_path;
    qsizetype m_subimage = -1; // of an STI file at m_path
    QImage m_picture;          // null when the frame could not be read
    std::optional<ColorRef> m_key;
    // The set's files as they were taken when m_picture was read: once
    // they are taken again (Ctrl+R) it may be old.
    int m_filesTaken = -1;
};

} // namespace tarvelin
