#include "core/edithistory.h"

#include <utility>

namespace tarvelin {

// While alive, the models change because of undo or redo: nothing is
// recorded, and what the history knows of the models is read again at the
// end.
class Replay
{
public:
    explicit Replay(EditHistory &history) : m_history(history)
    {
        m_history.closeStep();
        m_history.m_replaying = true;
    }
    ~Replay()
    {
        for (int i = 0; i < 4; ++i)
            m_history.m_values[size_t(i)] = m_history.m_bars[size_t(i)]->value();
        m_history.m_box = m_history.m_workspace.boxSelection();
        m_history.m_replaying = false;
    }
    Replay(const Replay &) = delete;
    Replay &operator=(const Replay &) = delete;

private:
    EditHistory &m_history;
};

namespace {

// Every command is pushed after its change has happened, so its first redo
// does nothing.
class Command : public QUndoCommand
{
public:
    explicit Command(EditHistory &history, const QString &text) : QUndoCommand(text), m_history(history) {}

    void undo() final
    {
        const Replay replay(m_history);
        apply(false);
    }
    void redo() final
    {
        if (m_pushed) {
            const Replay replay(m_history);
            apply(true);
        }
        m_pushed = true;
    }

protected:
    virtual void apply(bool forward) = 0;

private:
    EditHistory &m_history;
    bool m_pushed = false;
};

class ListCommand : public Command
{
public:
    ListCommand(EditHistory &history, BuildList &list, ListSnapshot before, ListSnapshot after)
        : Command(history, QStringLiteral("Lista")), m_list(list), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }

private:
    void apply(bool forward) override { m_list.restore(forward ? m_after : m_before); }

    BuildList &m_list;
    ListSnapshot m_before, m_after;
};

class BoxCommand : public Command
{
public:
    BoxCommand(EditHistory &history, Workspace &workspace, Workspace::BoxSelection before,
               Workspace::BoxSelection after)
        : Command(history, QStringLiteral("Typ pudla")), m_workspace(workspace), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }

private:
    void apply(bool forward) override { m_workspace.restoreBox(forward ? m_after : m_before); }

    Workspace &m_workspace;
    Workspace::BoxSelection m_before, m_after;
};

bool sameBox(const Workspace::BoxSelection &a, const Workspace::BoxSelection &b)
{
    return a.type == b.type && a.x == b.x && a.y == b.y && a.picture == b.picture;
}

} // namespace

// One layer's pair of bars, from where a run of moves began to where it is.
class MoveCommand : public Command
{
public:
    MoveCommand(EditHistory &history, int layer, std::array<int, 2> from, std::array<int, 2> to)
        : Command(history, QStringLiteral("Przesuniecie")), m_history(history), m_layer(layer), m_from(from), m_to(to)
    {
    }
    ~MoveCommand() override
    {
        if (m_history.m_openMove == this)
            m_history.m_openMove = nullptr;
    }

    int id() const override { return 1 + m_layer; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *move = static_cast<const MoveCommand *>(other);
        if (m_closed || move->m_layer != m_layer)
            return false;
        m_to = move->m_to;
        setObsolete(m_to == m_from);
        return true;
    }
    void close() { m_closed = true; }

private:
    void apply(bool forward) override
    {
        const std::array<int, 2> &values = forward ? m_to : m_from;
        for (int i = 0; i < 2; ++i)
            m_history.m_bars[size_t(2 * m_layer + i)]->setValue(values[size_t(i)]);
    }

    EditHistory &m_history;
    int m_layer;
    std::array<int, 2> m_from, m_to;
    bool m_closed = false;
};

EditHistory::EditHistory(Workspace &workspace, BuildList &list, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_list(list),
      m_bars{&workspace.HScroll, &workspace.VScroll, &workspace.HSScroll, &workspace.VSScroll},
      m_box(workspace.boxSelection())
{
    for (int i = 0; i < 4; ++i)
        watchBar(i);
    connect(&workspace, &Workspace::boxSelected, this, &EditHistory::boxSelected);
    connect(&list, &BuildList::edited, this, &EditHistory::listEdited);
}

// The stack deletes its commands, and a move command looks back here while it
// goes.
EditHistory::~EditHistory() { m_stack.clear(); }

void EditHistory::watchBar(int index)
{
    ScrollBar *bar = m_bars[size_t(index)];
    m_values[size_t(index)] = bar->value();
    // A new range comes with a new picture: moves after it are a step of
    // their own. A range that leaves the position outside clamps it at once,
    // and that move is the range's, not the user's.
    connect(bar, &ScrollBar::rangeChanged, this, [this, index](int minimum, int maximum) {
        closeStep();
        const int value = m_values[size_t(index)];
        if (value < minimum || value > maximum)
            m_clamping[size_t(index)] = true;
    });
    connect(bar, &ScrollBar::valueChanged, this, [this, index](int value) { barMoved(index, value); });
}

void EditHistory::barMoved(int index, int value)
{
    const int from = m_values[size_t(index)];
    m_values[size_t(index)] = value;
    if (m_replaying || std::exchange(m_clamping[size_t(index)], false))
        return;
    const int layer = index / 2, other = 2 * layer + (1 - index % 2);
    std::array<int, 2> before{}, after{};
    before[size_t(index % 2)] = from;
    after[size_t(index % 2)] = value;
    before[size_t(1 - index % 2)] = after[size_t(1 - index % 2)] = m_values[size_t(other)];
    auto *move = new MoveCommand(*this, layer, before, after);
    if (m_openMove && m_openMove->id() == move->id()) {
        m_stack.push(move); // merges into the open step
        return;
    }
    closeStep();
    m_stack.push(move);
    m_openMove = move;
}

void EditHistory::boxSelected()
{
    if (m_replaying)
        return;
    Workspace::BoxSelection after = m_workspace.boxSelection();
    if (sameBox(after, m_box))
        return;
    Workspace::BoxSelection before = std::exchange(m_box, after);
    push(new BoxCommand(*this, m_workspace, std::move(before), std::move(after)));
}

void EditHistory::listEdited(const ListSnapshot &before)
{
    if (!m_replaying)
        push(new ListCommand(*this, m_list, before, m_list.snapshot()));
}

void EditHistory::push(QUndoCommand *command)
{
    closeStep();
    m_stack.push(command);
}

void EditHistory::closeStep()
{
    if (m_openMove)
        m_openMove->close();
    m_openMove = nullptr;
}

} // namespace tarvelin
