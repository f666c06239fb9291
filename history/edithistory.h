#pragma once

#include "core/offsetsline.h"
#include "core/workspace.h"
#include "jsd/buildlist.h"

#include <QObject>
#include <QUndoGroup>


namespace tarvelin {

class FrameSetDocument;
class Step;

// Undo and redo over the three documents, above them all. Each document's
// own edits are steps (Step) it pushes on its own undo stack: the build
// list's edits, the frame set's changes of many frames. What the window
// does to the picture on screen comes through the operations here: every
// move of a bar (a click, a key, a drag), every box-type selection, every
// offset typed or pasted; each one that changes something is a step made
// by its redo,
// - with a frame set on screen a step of the frame set, since it changes
//   that frame's row, made on that frame, which its undo and redo show
//   again first;
// - with a picture on screen by itself, a step of the workspace.
// Ctrl+Z undoes the latest step of any document, Ctrl+Y redoes the one
// undone last; a frame step, a new picture or the other documents' steps
// drop nothing. A new frame set starts its own steps and the workspace's.
//
// Consecutive moves of one layer (the cell's two bars, or the shadow's) make
// one step until another step comes, a bar's range changes (a paste), a
// frame is placed, or closeStep() is called; a step that ends where it began
// is dropped. A bar that a new range clamps is the paste's doing, not a step.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    EditHistory(Workspace &workspace, BuildList &list, FrameSetDocument &frames, QObject *parent = nullptr);

    // The three documents' stacks.
    const QUndoGroup &group() const { return m_group; }

    bool canUndo() const;
    bool canRedo() const;
    // What Ctrl+Z would undo, and Ctrl+Y redo ("Przesuniecie", "Lista"...),
    // or nothing.
    QString undoText() const;
    QString redoText() const;
    void undo();
    void redo();

    // Ends the current run of moves: the next move starts a step of its own.
    // The end of a drag calls it, so one drag is one step.
    void closeStep();

    // The layer's bars to x and y, each clamped to its range.
    void moveCell(int x, int y) { moveLayer(BarLayer::Cell, {x, y}); }
    void moveShadow(int x, int y) { moveLayer(BarLayer::Shadow, {x, y}); }
    void moveLayer(BarLayer layer, QPoint to);
    // Both layers' bars at once, their ranges widened where the bars must
    // reach further, and with a type (not 0) the palette click on it after
    // them, as one step: offsets typed or pasted. Nothing that changes
    // nothing is a step.
    void placeOffsets(const OffsetBars &bars, qint16 type);

    // A click on a palette member. A crossed-out member changes nothing, and
    // the type already shown, where it is shown, is drawn again but is no
    // step.
    Workspace::BoxChoice JSDImage_Click(qint16 index);

signals:
    // Whenever what Ctrl+Z or Ctrl+Y would do changes.
    void changed();

private:
    // The stack the steps of the picture on screen go on: the frame set's,
    // made on its frame, while a set is on screen, else the workspace's.
    QUndoStack &pictureStack();
    // The step bound to the frame on screen when it is the frame set's.
    void bindToShownFrame(Step &step);
    void move(BarLayer layer, QPoint to);
    void push(QUndoStack &stack, Step *step);
    // The stack Ctrl+Y redoes on: the one an undo went to last that can
    // still redo.
    QUndoStack *toRedo() const;

    Workspace &m_workspace;
    FrameSetDocument &m_frames;
    // The steps' names, translated once: a step is made on every move.
    const QString m_moveText, m_offsetsText, m_boxText;
    QUndoGroup m_group;
    // The run of moves the next move of its layer joins: its number (0:
    // none), the stack it is on top of, at which index.
    struct Run
    {
        int id = 0;
        const QUndoStack *stack = nullptr;
        BarLayer layer = BarLayer::Cell;
        int index = -1;
    };
    Run m_run;
    int m_lastRun = 0;
    // The stacks each undo went to, in order; a stack twice for two undos.
    QList<QUndoStack *> m_undone;
};

} // namespace tarvelin
