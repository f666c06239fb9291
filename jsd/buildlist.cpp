#include "jsd/buildlist.h"

#include "base/layout.h"
#include "base/textformat.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdwriter.h"
#include "jsd/listcommand.h"
#include "jsd/listfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarvelin {

BuildList::BuildList(QObject *parent) : QObject(parent)
{
    // The caption the window's label starts with, in the words the window
    // shows it in, so that a list taken back to before its first edit reads
    // as the label did. The table's texts are literals, ended by a zero.
    m_countCaption = QCoreApplication::translate("Layout", layout::control("IloscJSD").text.data());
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

void BuildList::pushEdit(std::function<void(BuildList &)> make) { m_undoStack.push(new ListCommand(*this, std::move(make))); }

void BuildList::add(qint16 type)
{
    pushEdit([type](BuildList &list) {
        list.m_entries << type;
        emit list.entriesChanged();
        list.setCountCaption();
        list.setSelection(list.count() - 1);
    });
}

void BuildList::remove()
{
    if (m_selection < 0)
        return setSelection(count() - 1);
    pushEdit([](BuildList &list) {
        list.m_entries.removeAt(list.m_selection);
        // The entry is gone: nothing is selected until the last one is.
        list.m_selection = -1;
        emit list.entriesChanged();
        list.setCountCaption();
        list.setSelection(list.count() - 1);
    });
}

bool BuildList::canMoveSelected(int by) const
{
    const int to = m_selection + by;
    return m_selection >= 0 && by != 0 && to >= 0 && to < count();
}

void BuildList::moveSelected(int by)
{
    if (!canMoveSelected(by))
        return;
    pushEdit([by](BuildList &list) {
        QList<int> entries = list.m_entries;
        const int to = list.m_selection + by;
        entries.move(list.m_selection, to);
        list.setEntries(entries, to);
    });
}

void BuildList::load(const QList<int> &entries)
{
    // The same entries again change the selection only, as a new list
    // shows nothing selected.
    if (sameEntries(entries, m_entries))
        return setSelection(-1);
    pushEdit([entries](BuildList &list) { list.setEntries(entries, -1); });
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
    //: The same in English. %1 the entries in the list, a space before the number
    m_countCaption = tr("Total JSD = %1").arg(numberText(count()));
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

QString BuildList::outputPath(const ProgramFolders &folders)
{
    return QDir(folders.writable()).filePath(QLatin1String(JsdOutputName));
}

bool BuildList::buildWouldEmptyOutput(const ProgramFolders &folders) const
{
    const QFileInfo output(outputPath(folders));
    return count() == 0 && output.isFile() && output.size() > JsdHeaderSize;
}

Result<qint64> BuildList::buildFile(const ProgramFolders &folders, const Progress &progress)
{
    Result<qint64> written = buildJsdFile(folders, m_entries, progress);
    if (written)
        markSaved();
    return written;
}

} // namespace tarvelin
