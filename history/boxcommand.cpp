/*
 * Puts one of two stored box selections back through the workspace; the constructor taking an
 * index leaves the later selection open until the first apply.
 */
#include "history/boxcommand.h"

#include <utility>

namespace tarvelin {

BoxCommand::BoxCommand(const QString &text, Workspace &workspace, Workspace::BoxSelection before,
                       Workspace::BoxSelection after, QUndoCommand *parent)
    : Step(text, parent), m_workspace(workspace), m_before(std::move(before)),
      m_after(std::move(after))
{
}

BoxCommand::BoxCommand(const QString &text, Workspace &workspace, qint16 index, QUndoCommand *parent)
    : Step(text, parent), m_workspace(workspace), m_before(workspace.boxSelection()),
      m_index(index)
{
}

void BoxCommand::apply()
{
    // Filled once, after the parent's earlier parts have moved the bars; redo reuses it.
    if (!m_after)
        m_after = m_workspace.boxChoice(m_index).selection;
    m_workspace.restoreBox(*m_after);
}

void BoxCommand::revert() { m_workspace.restoreBox(m_before); }

} // namespace tarvelin
