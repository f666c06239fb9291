#pragma once

#include "core/workspace.h"

#include <QUndoCommand>

namespace tarvelin {

// A box type chosen on the palette: the selection it made, and the one it
// replaced.
class BoxCommand : public QUndoCommand
{
public:
    BoxCommand(Workspace &workspace, Workspace::BoxSelection before, Workspace::BoxSelection after);

    void redo() override;
    void undo() override;

private:
    Workspace &m_workspace;
    Workspace::BoxSelection m_before, m_after;
};

} // namespace tarvelin
