/*
 * Swaps the document's whole offset log: apply hands it the log after the change, revert the one
 * from before.
 */
#include "core/framescommand.h"

#include "core/framesetdocument.h"

#include <utility>

namespace tarvelin {

FramesCommand::FramesCommand(FrameSetDocument &frames, OffsetLog from, OffsetLog to, const QString &text)
    : Step(text), m_frames(frames), m_from(std::move(from)), m_to(std::move(to))
{
}

void FramesCommand::apply() { m_frames.setLog(m_to); }

void FramesCommand::revert() { m_frames.setLog(m_from); }

} // namespace tarvelin
