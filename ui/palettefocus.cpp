/*
 * Makes the palette a single Tab stop that is steered with the arrow keys. The constructor sorts
 * the members into rows, links them into the Tab chain and watches their events. Arrow keys go
 * through neighbour() to makeCurrent(), and clicks go to makeCurrent() directly. The member at
 * m_current is the one with a Tab focus policy, and the ring follows the focus events.
 */
#include "ui/palettefocus.h"

#include "base/layout.h"
#include "ui/focusring.h"
#include "ui/palettemember.h"

#include <QKeyEvent>

#include <cstdlib>

namespace tarvelin {

namespace {

// The band around a member lies in the gap between members, where no
// member's pixel is.
constexpr int RingWidth = 2;

} // namespace

PaletteFocus::PaletteFocus(std::span<PaletteMember *const> members, QWidget *after, QWidget *next,
                           QWidget *window)
    : QObject(window), m_members(members.begin(), members.end()), m_ring(new FocusRing(window))
{
    // The layout lists the members row by row, left to right: a member left
    // of its predecessor starts a row.
    int row = 0;
    // Members at x 10, 40, 70, 10, 40 get rows 0, 0, 0, 1, 1.
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (i > 0 && m_members[i]->x() < m_members[i - 1]->x())
            ++row;
        m_rowOf.push_back(row);
    }

    QWidget *previous = after;
    for (PaletteMember *member : m_members) {
        const int type = member->index() + 1;
        // The index is tested before the table is read; a negative one becomes a huge size_t and
        // fails the same test.
        const bool refused =
            size_t(member->index()) < layout::Palette.size() && layout::Palette[size_t(member->index())].refused;
        //: %1 the box type
        const QString name = refused ? tr("Typ %1 - niedostepny").arg(QString::number(type))
                                     //: %1 the box type
                                     : tr("Typ %1").arg(QString::number(type));
        member->setToolTip(name);
        member->setAccessibleName(name);
        // Chained while they take the focus: Qt leaves a control that takes
        // none out of any reordering.
        member->setFocusPolicy(Qt::TabFocus);
        member->installEventFilter(this);
        QWidget::setTabOrder(previous, member);
        previous = member;
        // m_current is a position in m_members, which need not equal the member's own index(), so
        // the position is looked up. After a click, Tab comes back to the member clicked last.
        connect(member, &PaletteMember::clicked, this, [this, member] {
            for (size_t i = 0; i < m_members.size(); ++i)
                if (m_members[i] == member)
                    makeCurrent(int(i));
        });
    }
    if (next)
        QWidget::setTabOrder(previous, next);
    // Member 0 keeps its Tab policy because m_current starts at 0; the two must agree.
    for (size_t i = 1; i < m_members.size(); ++i)
        m_members[i]->setFocusPolicy(Qt::NoFocus);
}

void PaletteFocus::makeCurrent(int index)
{
    if (index == m_current)
        return;
    // The focus moves along only if the old member had it. A click while the focus is in another
    // control changes the Tab stop and leaves the focus there.
    const bool focused = m_members[size_t(m_current)]->hasFocus();
    m_members[size_t(m_current)]->setFocusPolicy(Qt::NoFocus);
    m_current = index;
    m_members[size_t(index)]->setFocusPolicy(Qt::TabFocus);
    if (focused)
        m_members[size_t(index)]->setFocus(Qt::OtherFocusReason);
}

// Returns index itself when there is nowhere to go, so the arrows stop at the ends of a row and at
// the first and last rows instead of wrapping round.
int PaletteFocus::neighbour(int index, int key) const
{
    const int row = m_rowOf[size_t(index)];
    const int count = int(m_members.size());
    switch (key) {
    case Qt::Key_Left:
        return index > 0 && m_rowOf[size_t(index - 1)] == row ? index - 1 : index;
    case Qt::Key_Right:
        return index + 1 < count && m_rowOf[size_t(index + 1)] == row ? index + 1 : index;
    default:
        break;
    }
    // Up and down go to the member of the next row whose middle lies
    // nearest this one's.
    const int target = row + (key == Qt::Key_Down ? 1 : -1);
    const int middle = m_members[size_t(index)]->geometry().center().x();
    // index is never in the target row, so best == index means nothing found yet and the first
    // candidate is taken whatever its distance. With this middle at 50 and candidates at 20, 45
    // and 80, the distances 30, 5 and 30 choose 45; a tie keeps the earlier member.
    int best = index;
    int bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        if (m_rowOf[size_t(i)] != target)
            continue;
        const int distance = std::abs(m_members[size_t(i)]->geometry().center().x() - middle);
        if (best == index || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

bool PaletteFocus::eventFilter(QObject *watched, QEvent *event)
{
    auto *member = qobject_cast<PaletteMember *>(watched);
    if (!member)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        m_ring->showAround(member->geometry().adjusted(-RingWidth, -RingWidth, RingWidth, RingWidth), RingWidth);
        return false;
    case QEvent::FocusOut:
        // When the focus moves between members, Qt sends this event before the new member's
        // FocusIn, so the ring ends up shown.
        m_ring->hide();
        return false;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Combinations with Ctrl, Alt or Shift pass through. The keypad flag is let in because the
        // keypad's Enter carries it.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            makeCurrent(neighbour(m_current, key->key()));
            return true;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Holding the key down activates once; the repeats are still consumed below, so they
            // do not travel on to the parent widget.
            if (!key->isAutoRepeat())
                member->activate();
            return true;
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

} // namespace tarvelin
