/*
 * Lists the recently opened images, shadows and frames and opens them again. fill() rebuilds the
 * entries from the folder memory each time the menu is about to show, and each entry carries its
 * own copy of what it opens. Choosing one runs reopen(), which either passes the paths to the file
 * input or, if one is gone, drops the entry and says so.
 */
#include "ui/recentmenu.h"

#include "ui/fileinput.h"
#include "ui/foldermemory.h"
#include "base/textformat.h"

#include <QDir>
#include <QFileInfo>

namespace tarvelin {

namespace {

// A name as a menu shows it: an ampersand is a letter, not a shortcut.
QString menuName(const QString &name)
{
    QString shown = name;
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString nameOf(const QString &path)
{
    // fileName() is empty for a path that ends in a slash, such as the root of a drive, so the
    // whole path stands in for the name.
    const QFileInfo file(path);
    return file.fileName().isEmpty() ? QDir::toNativeSeparators(path) : file.fileName();
}

} // namespace

RecentMenu::RecentMenu(FolderMemory &folders, FileInput &files, std::function<void(const QString &)> message,
                       QWidget *parent)
    : QMenu(tr("Ostatnie"), parent), m_folders(folders), m_files(files), m_message(std::move(message))
{
    setObjectName(QStringLiteral("recent"));
    connect(this, &QMenu::aboutToShow, this, &RecentMenu::fill);
    // Gives the menu its entries before it is first shown; later changes are picked up through
    // aboutToShow.
    fill();
}

QString RecentMenu::entryText(const RecentOpening &opened)
{
    // The entry must hold at least one path: first() may not be called on an empty list.
    const QString first = nameOf(opened.paths.first());
    //: %1 a file's name
    switch (opened.kind) {
    case RecentOpening::Kind::Image:
        return tr("Obraz: %1").arg(first);
    case RecentOpening::Kind::Shadow:
        //: %1 a file's name
        return tr("Cien: %1").arg(first);
    case RecentOpening::Kind::Frames:
        break;
    }
    //: %1 a folder's name
    if (opened.paths.size() == 1)
        return tr("Klatki: %1 (folder)").arg(first);
    // At least 1 here. Four paths leave 3 others and read "i 3 inne"; thirteen leave 12 and read
    // "i 12 innych".
    const qint64 others = opened.paths.size() - 1;
    // Passed as text so that arg() fills both markers in one pass; a file name that itself
    // contains %2 then stays as it is.
    const QString count = QString::number(others);
    switch (polishPlural(others)) {
    case PolishPlural::One:
        //: %1 the first file's name, %2 how many files more: 1
        return tr("Klatki: %1 i %2 inny").arg(first, count);
    case PolishPlural::Few:
        //: %1 the first file's name, %2 how many files more: 2-4, 22-24, ...
        return tr("Klatki: %1 i %2 inne").arg(first, count);
    case PolishPlural::Many:
        break;
    }
    //: %1 the first file's name, %2 how many files more: 5-21, 25-31, ...
    return tr("Klatki: %1 i %2 innych").arg(first, count);
}

void RecentMenu::fill()
{
    // Also deletes the previous actions, which the menu owns, and their connections with them.
    clear();
    const QList<RecentOpening> recent = m_folders.recent();
    if (recent.isEmpty()) {
        addAction(tr("Brak"))->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const RecentOpening &opened = recent[i];
        // 1 to 9, then 0 for the tenth, as the keys lie.
        const QString key = QStringLiteral("&%1 ").arg((i + 1) % 10);
        // Only the entry's text is escaped; the ampersand in key has to stay single to make the
        // digit a shortcut.
        QAction *entry = addAction(key + menuName(entryText(opened)));
        QStringList paths;
        for (const QString &path : opened.paths)
            paths << QDir::toNativeSeparators(path);
        entry->setToolTip(paths.join(QLatin1Char('\n')));
        entry->setStatusTip(paths.first());
        // opened is captured by value, since the list it refers to is gone once fill() returns.
        connect(entry, &QAction::triggered, this, [this, opened] { reopen(opened); });
    }
    setToolTipsVisible(true);
}

void RecentMenu::reopen(const RecentOpening &opened)
{
    // Every path is checked before anything is opened, so a set of frames is not opened in part.
    // One missing file drops the whole entry, which leaves the menu at the next fill().
    for (const QString &path : opened.paths)
        if (!QFileInfo::exists(path)) {
            m_folders.forget(opened);
            //: %1 the file or folder
            m_message(tr("Nie ma juz %1: usunieto z listy ostatnich.").arg(QDir::toNativeSeparators(path)));
            return;
        }
    switch (opened.kind) {
    case RecentOpening::Kind::Image:
        return m_files.openImage(opened.paths.first());
    case RecentOpening::Kind::Shadow:
        return m_files.openShadow(opened.paths.first());
    case RecentOpening::Kind::Frames:
        return m_files.openFrames(opened.paths, opened.first);
    }
}

} // namespace tarvelin
