/*
 * Undo and redo each hand the workspace a complete selection, with type, position and picture, so
 * neither works from the box shown.
 */
#include "history/boxcommand.h"

#include <utility>

namespace tarvelin {

BoxCommand::BoxCommand(Workspace &workspace, Workspace::BoxSelection before, Workspace::BoxSelection after)
    : QUndoCommand(QStringLiteral("Typ pudla")), m_workspace(workspace), m_before(std::move(before)),
      m_after(std::move(after))
{
}

void BoxCommand::redo() { m_workspace.restoreBox(m_after); }

void BoxCommand::undo() { m_workspace.restoreBox(m_before); }

} // namespace tarvelin
