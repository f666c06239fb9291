#pragma once

#include "base/programfolders.h"
#include "base/progress.h"
#include "base/refusal.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <algorithm>
#include <functional>

namespace tarvelin {

// Whether two lists hold the same box types. Not QList's ==: Qt 6.4 compares
// lists of numbers with memcmp, which must not be given the null data of a
// list never filled, even for no bytes, while an emptied list has data.
inline bool sameEntries(const QList<int> &a, const QList<int> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend());
}

// The list as it stands at one moment: the entries, the selected entry and
// the count caption. An edit reports the one before it, so undo can put it
// back.
struct ListSnapshot
{
    QList<int> entries;
    int selection = -1;
    QString caption;
    bool operator==(const ListSnapshot &other) const
    {
        return sameEntries(entries, other.entries) && selection == other.selection && caption == other.caption;
    }
};

// The JSD builder's list as a document: box types in build order, the
// selected entry, the count caption, the list file it was last saved to or
// loaded from, and the build of TARVELIN.JSD from it. Each edit that changes
// the entries is a step on the list's own undo stack, made by the step's
// redo; the list counts as saved while the stack is clean.
class BuildList : public QObject
{
    Q_OBJECT

public:
    explicit BuildList(QObject *parent = nullptr);

    QUndoStack &undoStack() { return m_undoStack; }
    const QUndoStack &undoStack() const { return m_undoStack; }

    const QList<int> &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }

    // The selected entry's index, -1 for none. An index outside the list
    // selects nothing. Not an edit.
    int selection() const { return m_selection; }
    void setSelection(int index);

    // Appends the type and selects it.
    void add(qint16 type);
    // Removes the selected entry, if any, and selects the last one; with
    // nothing selected only the selection moves, which is no step.
    void remove();
    // Whether the selected entry can move `by` places towards the end
    // (negative: towards the start): something is selected, by is not 0 and
    // the entry stays in the list.
    bool canMoveSelected(int by) const;
    // Moves it so, the selection following it; nothing when it cannot.
    void moveSelected(int by);
    // Replaces the whole list, as a loaded file does; nothing is selected.
    // The same entries again are no step.
    void load(const QList<int> &entries);

    ListSnapshot snapshot() const { return {m_entries, m_selection, m_countCaption}; }

    // Whether the entries changed since the last build, save, load or read:
    // the stack is not clean. An undo back to then counts as unchanged.
    bool changedSinceSaved() const { return !m_undoStack.isClean(); }
    // The entries as they stand are those of a build or of a JSD read back.
    void markSaved() { m_undoStack.setClean(); }
    // The entries as they stand are those of the list file at path, just
    // loaded: saving again goes there.
    void markSavedAs(const QString &path);

    QString countCaption() const { return m_countCaption; }

    // The list file last saved or loaded, empty before the first.
    QString filePath() const { return m_filePath; }
    // Writes the list file at path; then the list counts as saved there.
    Done saveFile(const QString &path);

    // The output a build writes into the folders' writable one.
    static QString outputPath(const ProgramFolders &folders);
    // Whether a build must ask first: an empty list would replace an output
    // that holds records.
    bool buildWouldEmptyOutput(const ProgramFolders &folders) const;
    // Writes TARVELIN.JSD into the writable folder; then the list counts as
    // saved. Gives how many bytes were written. progress as writeJsdFileTo's.
    Result<qint64> buildFile(const ProgramFolders &folders, const Progress &progress = {});

signals:
    void entriesChanged();
    void selectionChanged(int index);
    void countCaptionChanged(const QString &caption);

private:
    friend class ListCommand;

    // An edit as a step: its redo makes it with make, its undo puts the list
    // back as it is now.
    void pushEdit(std::function<void(BuildList &)> make);
    // Puts the list back as it was at a snapshot, for the steps' undo and
    // redo: not an edit.
    void restore(const ListSnapshot &snapshot);
    void setCountCaption();
    void setEntries(const QList<int> &entries, int selection);

    QUndoStack m_undoStack;
    QList<int> m_entries;
    int m_selection = -1;
    QString m_countCaption;
    QString m_filePath;
};

} // namespace tarvelin
