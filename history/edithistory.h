#pragma once

#include "core/offsetsline.h"
#include "core/workspace.h"
#include "history/movecommand.h"
#include "jsd/buildlist.h"

#include <QObject>
#include <QUndoStack>

#include <functional>

namespace tarvelin {

class FrameStepper;

// Undo and redo for the build list and the workspace, above both: the window
// makes every move of a bar (a click, a key, a drag), every box-type
// selection and every list edit through the operations here, and each one
// that changes something is a command on the stack, made by its redo.
//
// Consecutive moves of one layer (the cell's two bars, or the shadow's) make
// one step until another step comes, a bar's range changes (a paste), a
// frame is placed, or closeStep() is called; a step that ends where it began
// is dropped. A bar that a new range clamps is the paste's doing, not a step.
//
// A frame placed (a step to another frame, a set opened) drops every step
// before it, undo and redo alike: a move holds bar positions of the frame it
// was made on, and undone on another frame it would write that frame's
// numbers into this one's row of the offset log.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    EditHistory(Workspace &workspace, BuildList &list, QObject *parent = nullptr);
    ~EditHistory() override;

    QUndoStack &stack() { return m_stack; }
    const QUndoStack &stack() const { return m_stack; }

    void undo();
    void redo();

    // Ends the current run of moves: the next move starts a step of its own.
    // The end of a drag calls it, so one drag is one step.
    void closeStep();

    // The layer's bars to x and y, each clamped to its range.
    void moveCell(int x, int y) { moveLayer(Layer::Cell, {x, y}); }
    void moveShadow(int x, int y) { moveLayer(Layer::Shadow, {x, y}); }
    void moveLayer(Layer layer, QPoint to);
    // Both layers' bars at once, their ranges widened where the bars must
    // reach further, and with a type (not 0) the palette click on it after
    // them, as one step: offsets typed or pasted. Nothing that changes
    // nothing is a step.
    void placeOffsets(const OffsetBars &bars, qint16 type);

    // The frames' rows of the log to to, all in one step (FramesCommand);
    // none when no row changes.
    void changeFrames(FrameStepper &frames, const OffsetLog &to, const QString &text);

    // A click on a palette member. A crossed-out member changes nothing, and
    // the type already shown, where it is shown, is drawn again but is no
    // step.
    Workspace::BoxChoice JSDImage_Click(qint16 index);

    // The list's edits, as BuildList makes them; one that leaves the entries
    // as they were (a removal with nothing selected, a load of the same
    // entries) is no step.
    void add(qint16 type);
    void remove();
    void moveSelected(int by);
    void load(const QList<int> &entries);

private:
    // The run of moves that the next move of its layer joins, if any.
    const MoveCommand *openMove() const;
    void move(Layer layer, QPoint to, MoveCommand::Reach reach);
    void editList(bool edits, std::function<void(BuildList &)> edit);
    void push(QUndoCommand *command);

    Workspace &m_workspace;
    BuildList &m_list;
    QUndoStack m_stack;
};

} // namespace tarvelin
