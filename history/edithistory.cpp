#include "history/edithistory.h"

#include "core/framestepper.h"
#include "history/boxcommand.h"
#include "history/framescommand.h"
#include "history/listcommand.h"
#include "history/movecommand.h"

#include <utility>

namespace tarvelin {

EditHistory::EditHistory(Workspace &workspace, BuildList &list, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_list(list)
{
    // A new range comes with a new picture: moves after it are a step of
    // their own.
    for (const ScrollBar *bar : {&workspace.HScroll(), &workspace.VScroll(), &workspace.HSScroll(),
                                 &workspace.VSScroll()})
        connect(bar, &ScrollBar::rangeChanged, this, &EditHistory::closeStep);
    connect(&workspace, &Workspace::layersPlaced, this, [this] { m_stack.clear(); });
}

// The commands hold references to the models; they go before the models do.
EditHistory::~EditHistory() { m_stack.clear(); }

void EditHistory::undo()
{
    closeStep();
    m_stack.undo();
}

void EditHistory::redo()
{
    closeStep();
    m_stack.redo();
}

const MoveCommand *EditHistory::openMove() const
{
    // Only the command on top can be open: whatever is pushed over a run, or
    // undone, closes it first.
    const QUndoCommand *top = m_stack.index() > 0 ? m_stack.command(m_stack.index() - 1) : nullptr;
    const auto *move = dynamic_cast<const MoveCommand *>(top);
    return move && move->isOpen() ? move : nullptr;
}

void EditHistory::closeStep()
{
    if (const MoveCommand *move = openMove())
        move->close();
}

void EditHistory::moveLayer(Layer layer, QPoint to) { move(layer, m_workspace.reachable(layer, to), MoveCommand::Reach::WithinRange); }

void EditHistory::move(Layer layer, QPoint to, MoveCommand::Reach reach)
{
    const QPoint from = m_workspace.barsOf(layer);
    if (to == from)
        return;
    const MoveCommand *open = openMove();
    if (!open || open->layer() != layer)
        closeStep();
    // Pushed on an open run of the layer, it joins the run.
    m_stack.push(new MoveCommand(m_workspace, layer, from, to, reach));
}

void EditHistory::placeOffsets(const OffsetBars &bars, qint16 type)
{
    const bool moves = bars.cell != m_workspace.barsOf(Layer::Cell) || bars.shadow != m_workspace.barsOf(Layer::Shadow);
    if (!moves && (type == 0 || type == m_workspace.state().JSDType))
        return;
    closeStep();
    // Within the macro the step below stays on top, so neither move joins a
    // run, and the moves after it start a step of their own.
    m_stack.beginMacro(QStringLiteral("Przesuniecia"));
    move(Layer::Cell, bars.cell, MoveCommand::Reach::Widened);
    move(Layer::Shadow, bars.shadow, MoveCommand::Reach::Widened);
    if (type != 0)
        (void)JSDImage_Click(qint16(type - 1));
    m_stack.endMacro();
}

void EditHistory::changeFrames(FrameStepper &frames, const OffsetLog &to, const QString &text)
{
    OffsetLog from = frames.log();
    if (from == to)
        return;
    push(new FramesCommand(frames, std::move(from), to, text));
}

Workspace::BoxChoice EditHistory::JSDImage_Click(qint16 index)
{
    Workspace::BoxChoice choice = m_workspace.boxChoice(index);
    if (choice.refused || choice.selection.type == 0)
        return choice;
    Workspace::BoxSelection before = m_workspace.boxSelection();
    if (choice.selection == before)
        m_workspace.restoreBox(choice.selection);
    else
        push(new BoxCommand(m_workspace, std::move(before), choice.selection));
    return choice;
}

void EditHistory::add(qint16 type)
{
    editList(true, [type](BuildList &list) { list.add(type); });
}

void EditHistory::remove()
{
    editList(m_list.selection() >= 0, [](BuildList &list) { list.remove(); });
}

void EditHistory::moveSelected(int by)
{
    const int to = m_list.selection() + by;
    editList(m_list.selection() >= 0 && by != 0 && to >= 0 && to < m_list.count(),
             [by](BuildList &list) { list.moveSelected(by); });
}

void EditHistory::load(const QList<int> &entries)
{
    editList(!sameEntries(entries, m_list.entries()), [entries](BuildList &list) { list.load(entries); });
}

void EditHistory::editList(bool edits, std::function<void(BuildList &)> edit)
{
    // An edit that changes no entry still moves the selection, as the list
    // does; pushed, it would drop the steps that redo could bring back.
    if (!edits)
        return edit(m_list);
    push(new ListCommand(m_list, std::move(edit)));
}

void EditHistory::push(QUndoCommand *command)
{
    closeStep();
    m_stack.push(command);
}

} // namespace tarvelin
