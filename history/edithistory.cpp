#include "history/edithistory.h"

#include "core/framesetdocument.h"
#include "history/boxcommand.h"
#include "history/movecommand.h"

#include <utility>

namespace tarvelin {

namespace {

// The step the stack would undo, or redo, and when it was made.
const Step *nextUndone(const QUndoStack &stack)
{
    return stack.canUndo() ? static_cast<const Step *>(stack.command(stack.index() - 1)) : nullptr;
}

const Step *nextRedone(const QUndoStack &stack)
{
    return stack.canRedo() ? static_cast<const Step *>(stack.command(stack.index())) : nullptr;
}

// Of the stacks, the one whose step undo (or redo) takes next: the latest
// step made to undo, the earliest made of those undone to redo.
QUndoStack *chosen(const QList<QUndoStack *> &stacks, bool undo)
{
    QUndoStack *best = nullptr;
    quint64 bestOrder = 0;
    for (QUndoStack *stack : stacks) {
        const Step *step = undo ? nextUndone(*stack) : nextRedone(*stack);
        if (step && (!best || (undo ? step->order() > bestOrder : step->order() < bestOrder))) {
            best = stack;
            bestOrder = step->order();
        }
    }
    return best;
}

} // namespace

EditHistory::EditHistory(Workspace &workspace, BuildList &list, FrameSetDocument &frames, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_frames(frames),
      //: an undo step: moves of a pair of bars
      m_moveText(tr("Przesuniecie")),
      //: an undo step: offsets typed or pasted
      m_offsetsText(tr("Przesuniecia")),
      //: an undo step: a box type chosen on the palette
      m_boxText(tr("Typ pudla"))
{
    for (QUndoStack *stack : {&workspace.undoStack(), &list.undoStack(), &frames.undoStack()}) {
        m_group.addStack(stack);
        // Any other step, or an undo or redo, closes the run of moves.
        connect(stack, &QUndoStack::indexChanged, this, [this, stack] {
            if (m_run.stack != stack || m_run.index != stack->index())
                closeStep();
            // A step pushed drops what the stack could redo.
            if (!stack->canRedo())
                m_undone.removeAll(stack);
            emit changed();
        });
        connect(stack, &QUndoStack::cleanChanged, this, &EditHistory::changed);
    }
    // A new range comes with a new picture, and a frame placed with its
    // own: moves after either are a step of their own.
    for (const ScrollBar *bar : {&workspace.HScroll(), &workspace.VScroll(), &workspace.HSScroll(),
                                 &workspace.VSScroll()})
        connect(bar, &ScrollBar::rangeChanged, this, &EditHistory::closeStep);
    connect(&workspace, &Workspace::layersPlaced, this, &EditHistory::closeStep);
}

QUndoStack *EditHistory::toRedo() const
{
    // A stack an undo went to may have dropped what it undid since.
    for (qsizetype i = m_undone.size() - 1; i >= 0; --i)
        if (m_undone[i]->canRedo())
            return m_undone[i];
    return chosen(m_group.stacks(), false);
}

bool EditHistory::canUndo() const { return chosen(m_group.stacks(), true) != nullptr; }

bool EditHistory::canRedo() const { return toRedo() != nullptr; }

QString EditHistory::undoText() const
{
    const QUndoStack *stack = chosen(m_group.stacks(), true);
    return stack ? stack->undoText() : QString();
}

QString EditHistory::redoText() const
{
    const QUndoStack *stack = toRedo();
    return stack ? stack->redoText() : QString();
}

void EditHistory::undo()
{
    closeStep();
    if (QUndoStack *stack = chosen(m_group.stacks(), true)) {
        m_undone << stack;
        stack->undo();
    }
}

void EditHistory::redo()
{
    closeStep();
    QUndoStack *stack = toRedo();
    if (!stack)
        return;
    m_undone.removeAt(m_undone.lastIndexOf(stack));
    stack->redo();
}

void EditHistory::closeStep() { m_run = {}; }

QUndoStack &EditHistory::pictureStack()
{
    return m_frames.isOpen() ? m_frames.undoStack() : m_workspace.undoStack();
}

void EditHistory::bindToShownFrame(Step &step)
{
    if (!m_frames.isOpen())
        return;
    step.setShowWhereMade([&frames = m_frames, index = m_frames.index()] {
        if (frames.index() != index)
            frames.show(index);
    });
}

void EditHistory::moveLayer(BarLayer layer, QPoint to) { move(layer, m_workspace.reachable(layer, to)); }

void EditHistory::move(BarLayer layer, QPoint to)
{
    const QPoint from = m_workspace.barsOf(layer);
    if (to == from)
        return;
    QUndoStack &stack = pictureStack();
    // Only the step on top of its stack, made by the last move, is open.
    const bool joins = m_run.id != 0 && m_run.stack == &stack && m_run.layer == layer && m_run.index == stack.index();
    const int run = joins ? m_run.id : ++m_lastRun;
    auto *step = new MoveCommand(m_moveText, m_workspace, layer, from, to, run);
    bindToShownFrame(*step);
    // Pushed with the open run's number, it joins it, and the run stays the
    // top step.
    stack.push(step);
    m_run = {run, &stack, layer, stack.index()};
}

void EditHistory::placeOffsets(const OffsetBars &bars, qint16 type)
{
    const bool moves = bars.cell != m_workspace.barsOf(BarLayer::Cell) ||
                       bars.shadow != m_workspace.barsOf(BarLayer::Shadow);
    const Workspace::BoxChoice choice = type != 0 ? m_workspace.boxChoice(qint16(type - 1)) : Workspace::BoxChoice{};
    const bool chooses = type != 0 && !choice.refused && choice.selection.type != 0 &&
                         choice.selection.type != m_workspace.state().JSDType;
    if (!moves && !chooses)
        return;
    // One step of its own, the moves and the click its parts, each made on
    // the bars where the one before left them.
    auto *step = new Step(m_offsetsText);
    for (const auto &[layer, to] : {std::pair{BarLayer::Cell, bars.cell}, {BarLayer::Shadow, bars.shadow}})
        if (const QPoint from = m_workspace.barsOf(layer); from != to)
            new MoveCommand(m_moveText, m_workspace, layer, from, to, 0, step);
    if (chooses)
        new BoxCommand(m_boxText, m_workspace, qint16(type - 1), step);
    bindToShownFrame(*step);
    push(pictureStack(), step);
}

Workspace::BoxChoice EditHistory::JSDImage_Click(qint16 index)
{
    Workspace::BoxChoice choice = m_workspace.boxChoice(index);
    if (choice.refused || choice.selection.type == 0)
        return choice;
    Workspace::BoxSelection before = m_workspace.boxSelection();
    if (choice.selection == before) {
        m_workspace.restoreBox(choice.selection);
        return choice;
    }
    auto *step = new BoxCommand(m_boxText, m_workspace, std::move(before), choice.selection);
    bindToShownFrame(*step);
    push(pictureStack(), step);
    return choice;
}

void EditHistory::push(QUndoStack &stack, Step *step)
{
    closeStep();
    stack.push(step);
}

} // namespace tarvelin
