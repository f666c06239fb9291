#pragma once

#include "core/workspace.h"
#include "base/step.h"

#include <optional>

namespace tarvelin {

// A box type chosen on the palette: the selection it made, and the one it
// replaced, taken when the choice was made.
class BoxCommand : public Step
{
public:
    // text: the step's name, translated once by its maker, as moves are.
    BoxCommand(const QString &text, Workspace &workspace, Workspace::BoxSelection before,
               Workspace::BoxSelection after, QUndoCommand *parent = nullptr);
    // The click on palette member index as a part of parent, after the
    // parts before it: what it selects, its box against the cell where they
    // leave it, is taken when it is first made.
    BoxCommand(const QString &text, Workspace &workspace, qint16 index, QUndoCommand *parent);

private:
    void apply() override;
    void revert() override;

    Workspace &m_workspace;
    Workspace::BoxSelection m_before;
    std::optional<Workspace::BoxSelection> m_after;
    qint16 m_index = -1;
};

} // namespace tarvelin
