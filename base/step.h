#pragma once

#include <QUndoCommand>

#include <functional>

namespace tarvelin {

// One undo step of any document. Each knows when it was made, so that one
// Ctrl+Z undoes the latest step of whichever document, and a step made on
// one frame of a set can show that frame again before it is undone or
// redone, so that no frame's row changes while another frame is shown.
class Step : public QUndoCommand
{
public:
    explicit Step(const QString &text, QUndoCommand *parent = nullptr);

    // Later steps have larger numbers; a step that takes a later one into
    // itself (a run of moves) takes its number too.
    quint64 order() const { return m_order; }

    // What puts back on screen what the step was made on, called before its
    // every undo and redo.
    void setShowWhereMade(std::function<void()> show) { m_showWhereMade = std::move(show); }

    void redo() final;
    void undo() final;

protected:
    // What redo and undo do, with the step's frame on screen; by default
    // the children's.
    virtual void apply() { QUndoCommand::redo(); }
    virtual void revert() { QUndoCommand::undo(); }
    void takeOrderOf(const Step &later) { m_order = later.m_order; }

private:
    quint64 m_order;
    std::function<void()> m_showWhereMade;
};

} // namespace tarvelin
