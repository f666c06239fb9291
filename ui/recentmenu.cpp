#include "ui/recentmenu.h"

#include "jsd/buildsummary.h"
#include "ui/fileinput.h"
#include "ui/foldermemory.h"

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
    const QFileInfo file(path);
    return file.fileName().isEmpty() ? QDir::toNativeSeparators(path) : file.fileName();
}

} // namespace

RecentMenu::RecentMenu(FolderMemory &folders, FileInput &files, std::function<void(const QString &)> message,
                       QWidget *parent)
    : QMenu(QStringLiteral("Ostatnie"), parent), m_folders(folders), m_files(files), m_message(std::move(message))
{
    setObjectName(QStringLiteral("recent"));
    connect(this, &QMenu::aboutToShow, this, &RecentMenu::fill);
    fill();
}

QString RecentMenu::entryText(const RecentOpening &opened)
{
    switch (opened.kind) {
    case RecentOpening::Kind::Image:
        return QStringLiteral("Obraz: ") + nameOf(opened.paths.first());
    case RecentOpening::Kind::Shadow:
        return QStringLiteral("Cien: ") + nameOf(opened.paths.first());
    case RecentOpening::Kind::Frames:
        break;
    }
    const QString first = nameOf(opened.paths.first());
    if (opened.paths.size() > 1)
        return QStringLiteral("Klatki: ") + first + QStringLiteral(" i ") +
               countedWord(opened.paths.size() - 1, "inny", "inne", "innych");
    return QStringLiteral("Klatki: ") + first + QStringLiteral(" (folder)");
}

void RecentMenu::fill()
{
    clear();
    const QList<RecentOpening> recent = m_folders.recent();
    if (recent.isEmpty()) {
        addAction(QStringLiteral("Brak"))->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const RecentOpening &opened = recent[i];
        // 1 to 9, then 0 for the tenth, as the keys lie.
        const QString key = QStringLiteral("&%1 ").arg((i + 1) % 10);
        QAction *entry = addAction(key + menuName(entryText(opened)));
        QStringList paths;
        for (const QString &path : opened.paths)
            paths << QDir::toNativeSeparators(path);
        entry->setToolTip(paths.join(QLatin1Char('\n')));
        entry->setStatusTip(paths.first());
        connect(entry, &QAction::triggered, this, [this, opened] { reopen(opened); });
    }
    setToolTipsVisible(true);
}

void RecentMenu::reopen(const RecentOpening &opened)
{
    for (const QString &path : opened.paths)
        if (!QFileInfo::exists(path)) {
            m_folders.forget(opened);
            m_message(QStringLiteral("Nie ma juz ") + QDir::toNativeSeparators(path) +
                      QStringLiteral(": usunieto z listy ostatnich."));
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
