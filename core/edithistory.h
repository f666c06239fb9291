#pragma once

#include "core/workspace.h"
#include "jsd/buildlist.h"

#include <QObject>
#include <QUndoStack>

#include <array>

namespace tarvelin {

class MoveCommand;

// Undo and redo for the build list and the workspace. It records what the
// models report: every edit of the list, every move of a bar (whatever made
// it) and every box-type selection. A bar that a new range clamps is not the
// user's move and is not recorded, nor is anything undo and redo themselves
// change. Consecutive moves of one layer (the cell's two bars, or the
// shadow's) make one step until another step comes, a bar's range changes
// (a paste) or closeStep() is called; a step that ends where it began is
// dropped.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    EditHistory(Workspace &workspace, BuildList &list, QObject *parent = nullptr);
    ~EditHistory() override;

    QUndoStack &stack() { return m_stack; }
    const QUndoStack &stack() const { return m_stack; }

    void undo() { m_stack.undo(); }
    void redo() { m_stack.redo(); }

    // Ends the current run of moves: the next move starts a step of its own.
    // The end of a drag calls it, so one drag is one step.
    void closeStep();

private:
    friend class MoveCommand;
    friend class Replay;

    void watchBar(int index);
    void barMoved(int index, int value);
    void boxSelected();
    void listEdited(const ListSnapshot &before);
    void push(QUndoCommand *command);

    Workspace &m_workspace;
    BuildList &m_list;
    QUndoStack m_stack;
    std::array<ScrollBar *, 4> m_bars;
    std::array<int, 4> m_values{};
    std::array<bool, 4> m_clamping{};
    Workspace::BoxSelection m_box;
    MoveCommand *m_openMove = nullptr;
    bool m_replaying = false;
};

} // namespace tarvelin
