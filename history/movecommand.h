#pragma once

#include "core/layer.h"
#include "base/step.h"

#include <QPoint>

namespace tarvelin {

class Workspace;

// One layer's pair of bars (the cell's or the shadow's), from where a run of
// moves began to where it ends. A move joins the run on top of its stack
// when it comes with the run's number (EditHistory gives a new number once
// the run is closed); a run that ends where it began is dropped. The bars
// stood at both ends on the frame the move was made on, so undone or redone
// they reach them, widening their ranges where the ranges of the frame
// shown again do not (Workspace::reachLayer).
class MoveCommand : public Step
{
public:
    // text: the step's name, translated once by its maker, not on every
    // move of a bar.
    MoveCommand(const QString &text, Workspace &workspace, BarLayer layer, QPoint from, QPoint to, int run,
                QUndoCommand *parent = nullptr);

    int id() const override { return m_run; }
    bool mergeWith(const QUndoCommand *other) override;

    BarLayer layer() const { return m_layer; }

private:
    void apply() override;
    void revert() override;

    Workspace &m_workspace;
    BarLayer m_layer;
    QPoint m_from, m_to;
    int m_run;
};

} // namespace tarvelin
