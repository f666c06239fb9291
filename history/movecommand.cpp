#include "history/movecommand.h"

#include "core/workspace.h"

namespace tarvelin {

MoveCommand::MoveCommand(Workspace &workspace, Layer layer, QPoint from, QPoint to, Reach reach)
    : QUndoCommand(QStringLiteral("Przesuniecie")), m_workspace(workspace), m_layer(layer), m_from(from), m_to(to),
      m_reach(reach)
{
}

void MoveCommand::redo()
{
    if (m_reach == Reach::Widened)
        m_workspace.reachLayer(m_layer, m_to);
    else
        m_workspace.moveLayer(m_layer, m_to);
}

void MoveCommand::undo() { m_workspace.moveLayer(m_layer, m_from); }

int MoveCommand::id() const { return 1 + int(m_layer); }

bool MoveCommand::mergeWith(const QUndoCommand *other)
{
    const auto *move = static_cast<const MoveCommand *>(other);
    if (m_closed || move->m_layer != m_layer || move->m_reach != m_reach)
        return false;
    m_to = move->m_to;
    setObsolete(m_to == m_from);
    return true;
}

} // namespace tarvelin
