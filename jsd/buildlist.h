#pragma once

#include "jsd/jsdwriter.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace tarvelin {

// What one edit of the list changed: the entries, the selected entry and the
// count caption.
struct ListSnapshot
{
    QStringList entries;
    int selection = -1;
    QString caption;
    bool operator==(const ListSnapshot &) const = default;
};

// The JSD builder's list: box types as decimal texts in build order, the
// selected entry, the count caption, and the build of TARVELIN.JSD from it.
class BuildList : public QObject
{
    Q_OBJECT

public:
    explicit BuildList(QObject *parent = nullptr);

    const QStringList &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }

    // The selected entry's index, -1 for none. An index outside the list
    // selects nothing.
    int selection() const { return m_selection; }
    void setSelection(int index);

    // Appends the type and selects it.
    void add(qint16 type);
    // Removes the selected entry, if any, and selects the last one.
    void remove();
    // Moves the selected entry `by` places towards the end (negative: towards
    // the start); the selection follows it. False, and nothing changes, when
    // nothing is selected or the entry would leave the list.
    bool moveSelected(int by);
    // Replaces the whole list, as a loaded file does; nothing is selected.
    void load(const QStringList &entries);

    ListSnapshot snapshot() const { return {m_entries, m_selection, m_countCaption}; }
    // Puts the list back as it was at a snapshot. Not an edit: undo and redo
    // use it, and it is not reported as edited.
    void restore(const ListSnapshot &snapshot);

    // Whether the entries differ from those of the last build or save.
    bool changedSinceSaved() const { return m_entries != m_saved; }
    void markSaved() { m_saved = m_entries; }

    QString countCaption() const { return m_countCaption; }

    // Writes TARVELIN.JSD into programDir; on success the list counts as
    // saved. The result says how many bytes were written, or why nothing was.
    JsdWritten buildFile(const QString &programDir);

signals:
    void entriesChanged();
    void selectionChanged(int index);
    void countCaptionChanged(const QString &caption);
    // After every edit (add, remove, move, load) that changed the entries,
    // with the list as it was before it.
    void edited(const ListSnapshot &before);

private:
    void setCountCaption();
    void setEntries(const QStringList &entries, int selection);

    QStringList m_entries;
    int m_selection = -1;
    QStringList m_saved;
    QString m_countCaption;
};

} // namespace tarvelin
