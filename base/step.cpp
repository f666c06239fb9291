#include "base/step.h"

namespace tarvelin {

namespace {

// Steps are made on the GUI thread only.
quint64 lastOrder = 0;

} // namespace

Step::Step(const QString &text, QUndoCommand *parent) : QUndoCommand(text, parent), m_order(++lastOrder) {}

void Step::redo()
{
    if (m_showWhereMade)
        m_showWhereMade();
    apply();
}

void Step::undo()
{
    if (m_showWhereMade)
        m_showWhereMade();
    revert();
}

} // namespace tarvelin
