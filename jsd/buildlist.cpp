/*
 * Keeps the entries, one selected index (-1 for none) and the count caption in step. An edit takes
 * a snapshot first, changes the entries, announces them, renews the caption, sets the selection
 * and emits edited last, so a listener to edited finds the list complete. restore shares
 * setEntries with moveSelected and load but emits no edited itself. Saving and building mark the
 * list saved only once the write has succeeded.
 */
#include "jsd/buildlist.h"

#include "base/layout.h"
#include "base/textformat.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdwriter.h"
#include "jsd/listfile.h"

#include <QDir>
#include <QFileInfo>

namespace tarvelin {

BuildList::BuildList(QObject *parent) : QObject(parent)
{
    const std::string_view text = layout::control("IloscJSD").text;
    m_countCaption = QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void BuildList::setSelection(int index)
{
    // An index outside the list clears the selection instead of moving to the nearest entry: with
    // 3 entries, 3 becomes -1.
    if (index < 0 || index >= count())
        index = -1;
    if (index == m_selection)
        return;
    m_selection = index;
    emit selectionChanged(index);
}

void BuildList::add(qint16 type)
{
    const ListSnapshot before = snapshot();
    m_entries << type;
    emit entriesChanged();
    setCountCaption();
    setSelection(count() - 1);
    emit edited(before);
}

void BuildList::remove()
{
    const ListSnapshot before = snapshot();
    if (m_selection >= 0) {
        m_entries.removeAt(m_selection);
        // The entry is gone: nothing is selected until the last one is.
        m_selection = -1;
        emit entriesChanged();
        setCountCaption();
    }
    // This runs with nothing selected too: that call only selects the last entry, and the next one
    // removes it. Once the list is empty, count() - 1 is -1, which is no selection.
    setSelection(count() - 1);
    if (!sameEntries(before.entries, m_entries))
        emit edited(before);
}

bool BuildList::moveSelected(int by)
{
    const int to = m_selection + by;
    // With 3 entries and index 2 selected, by = 1 gives 3, which equals count() and is turned
    // down.
    if (m_selection < 0 || by == 0 || to < 0 || to >= count())
        return false;
    const ListSnapshot before = snapshot();
    QList<int> entries = m_entries;
    entries.move(m_selection, to);
    setEntries(entries, to);
    emit edited(before);
    return true;
}

void BuildList::load(const QList<int> &entries)
{
    const ListSnapshot before = snapshot();
    setEntries(entries, -1);
    if (!sameEntries(before.entries, m_entries))
        emit edited(before);
}

void BuildList::restore(const ListSnapshot &snapshot)
{
    setEntries(snapshot.entries, snapshot.selection);
    // The caption too: a list taken back to before its first edit reads as
    // it did then, not as a list emptied by hand.
    if (m_countCaption != snapshot.caption) {
        m_countCaption = snapshot.caption;
        emit countCaptionChanged(m_countCaption);
    }
}

void BuildList::setEntries(const QList<int> &entries, int selection)
{
    if (!sameEntries(entries, m_entries)) {
        m_entries = entries;
        // The view rebuilds its rows from the entries and shows the model's
        // selection, so the old index must not outlive the old rows.
        m_selection = -1;
        emit entriesChanged();
        setCountCaption();
    }
    // After a change of entries m_selection is -1, so selecting index 2 again still emits
    // selectionChanged.
    setSelection(selection);
}

void BuildList::setCountCaption()
{
    m_countCaption = QStringLiteral("Total JSD = ") + numberText(count());
    emit countCaptionChanged(m_countCaption);
}

Done BuildList::saveFile(const QString &path)
{
    if (Done saved = saveListFile(path, m_entries); !saved)
        return saved;
    markSavedAs(path);
    return {};
}

void BuildList::markSavedAs(const QString &path)
{
    markSaved();
    m_filePath = path;
}

QString BuildList::outputPath(const QString &programDir)
{
    return QDir(programDir).filePath(QLatin1String(JsdOutputName));
}

bool BuildList::buildWouldEmptyOutput(const QString &programDir) const
{
    const QFileInfo output(outputPath(programDir));
    // An output file no larger than the header does not count, nor does a missing one.
    return count() == 0 && output.isFile() && output.size() > JsdHeaderSize;
}

Result<qint64> BuildList::buildFile(const QString &programDir)
{
    Result<qint64> written = writeJsdFileTo(programDir, m_entries, outputPath(programDir));
    if (written)
        markSaved();
    return written;
}

} // namespace tarvelin
