#pragma once

#include "core/layer.h"

#include <QPoint>
#include <QUndoCommand>

namespace tarvelin {

class Workspace;

// One layer's pair of bars (the cell's or the shadow's), from where a run of
// moves began to where it ends. The next move of the same layer joins the
// run until the run is closed; a run that ends where it began is dropped.
// A move to offsets typed or pasted widens the bars' ranges to reach them
// (Workspace::reachLayer), each time it is made.
class MoveCommand : public QUndoCommand
{
public:
    enum class Reach { WithinRange, Widened };
    MoveCommand(Workspace &workspace, Layer layer, QPoint from, QPoint to, Reach reach = Reach::WithinRange);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    Layer layer() const { return m_layer; }
    bool isOpen() const { return !m_closed; }
    // Only the run on top of the stack is open, and the stack hands it out
    // as const: closing it changes no state that undo or redo reads.
    void close() const { m_closed = true; }

private:
    Workspace &m_workspace;
    Layer m_layer;
    QPoint m_from, m_to;
    Reach m_reach;
    mutable bool m_closed = false;
};

} // namespace tarvelin
