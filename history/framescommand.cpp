/*
 * Undo and redo each set a whole log on the frame stepper; pushing the command runs redo, which
 * first applies m_to.
 */
#include "history/framescommand.h"

#include "core/framestepper.h"

#include <utility>

namespace tarvelin {

FramesCommand::FramesCommand(FrameStepper &frames, OffsetLog from, OffsetLog to, const QString &text)
    : QUndoCommand(text), m_frames(frames), m_from(std::move(from)), m_to(std::move(to))
{
}

void FramesCommand::redo() { m_frames.setLog(m_to); }

void FramesCommand::undo() { m_frames.setLog(m_from); }

} // namespace tarvelin
