#pragma once

#include "core/offsetlog.h"

#include <QUndoCommand>

namespace tarvelin {

class FrameStepper;

// A change of many frames' offsets at once: every frame's row of the log,
// and the frame on screen moved to its new row. Undone, every row is as it
// was, the frame on screen too. A frame step drops it with the other steps
// (EditHistory), so it is always undone on the frame it was made on.
class FramesCommand : public QUndoCommand
{
public:
    FramesCommand(FrameStepper &frames, OffsetLog from, OffsetLog to, const QString &text);

    void redo() override;
    void undo() override;

private:
    FrameStepper &m_frames;
    OffsetLog m_from, m_to;
};

} // namespace tarvelin
