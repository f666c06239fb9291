/*
 * Sends one layer's bars to either end of a run, later moves folding into the step already
 * stacked.
 */
#include "history/movecommand.h"

#include "core/workspace.h"

namespace tarvelin {

MoveCommand::MoveCommand(const QString &text, Workspace &workspace, BarLayer layer, QPoint from, QPoint to, int run,
                         QUndoCommand *parent)
    : Step(text, parent), m_workspace(workspace), m_layer(layer), m_from(from), m_to(to),
      m_run(run)
{
}

void MoveCommand::apply() { m_workspace.reachLayer(m_layer, m_to); }

void MoveCommand::revert() { m_workspace.reachLayer(m_layer, m_from); }

bool MoveCommand::mergeWith(const QUndoCommand *other)
{
    const auto *move = static_cast<const MoveCommand *>(other);
    m_to = move->m_to;
    takeOrderOf(*move);
    // m_from keeps the run's start: 10 to 12 merged with 12 to 10 ends at 10, so the stack deletes
    // it.
    setObsolete(m_to == m_from);
    return true;
}

} // namespace tarvelin
