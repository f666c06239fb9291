#pragma once

#include "core/offsetlog.h"
#include "base/step.h"

namespace tarvelin {

class FrameSetDocument;

// A change of many frames' offsets at once: every frame's row of the log,
// and the frame on screen moved to its new row. Undone, every row is as it
// was, and the frame on screen, whichever it is then, shows its old row:
// it changes no frame but through the rows, so it needs no frame of its own.
class FramesCommand : public Step
{
public:
    FramesCommand(FrameSetDocument &frames, OffsetLog from, OffsetLog to, const QString &text);

private:
    void apply() override;
    void revert() override;

    FrameSetDocument &m_frames;
    OffsetLog m_from, m_to;
};

} // namespace tarvelin
