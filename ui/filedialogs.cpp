/*
 * Runs the file dialogs through four replaceable functions, by default Qt's static QFileDialog
 * calls. Each picture or frame choice asks the folder memory for a start folder under a purpose
 * key and, only when something was chosen, stores a folder under the same key. The two save
 * dialogs leave the memory alone and start in the folder their caller passes. A cancelled dialog
 * gives an empty string or list.
 */
#include "ui/filedialogs.h"

#include "core/frameset.h"
#include "ui/foldermemory.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tarvelin {

namespace {

// Each suffix goes in as given and in capitals, so png gives "*.png *.PNG". Where names are
// matched by case, a file such as a.Png passes neither and appears only under the second filter.
QString pictureFilter()
{
    QStringList patterns;
    for (const QString &suffix : pictureSuffixes())
        patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    return QStringLiteral("Obrazki (%1);;Wszystkie pliki (*)").arg(patterns.join(QLatin1Char(' ')));
}

// The functions must stand in the order of Chooser's fields: openFile and saveFile have the same
// type, so swapping them would still compile. window is held as a bare pointer and must outlive
// their use.
FileDialogs::Chooser fileDialogs(QWidget *window)
{
    return {
        [window](const QString &caption, const QString &folder, const QString &filter) {
            return QFileDialog::getOpenFileName(window, caption, folder, filter);
        },
        [window](const QString &caption, const QString &folder, const QString &filter) {
            return QFileDialog::getOpenFileNames(window, caption, folder, filter);
        },
        [window](const QString &caption, const QString &folder) {
            return QFileDialog::getExistingDirectory(window, caption, folder);
        },
        [window](const QString &caption, const QString &path, const QString &filter) {
            return QFileDialog::getSaveFileName(window, caption, path, filter);
        },
    };
}

} // namespace

FileDialogs::FileDialogs(QWidget *window, FolderMemory &folders) : m_folders(folders), m_chooser(fileDialogs(window))
{
}

QString FileDialogs::choosePicture(const QString &caption, const char *purpose)
{
    const QString path = m_chooser.openFile(caption, m_folders.folder(QLatin1String(purpose)), pictureFilter());
    if (!path.isEmpty())
        m_folders.remember(QLatin1String(purpose), QFileInfo(path).absolutePath());
    return path;
}

QString FileDialogs::chooseImage() { return choosePicture(QStringLiteral("Otworz obraz"), "image"); }

QString FileDialogs::chooseShadow() { return choosePicture(QStringLiteral("Otworz cien"), "shadow"); }

FileDialogs::Frames FileDialogs::chooseFrames()
{
    const QStringList paths = m_chooser.openFiles(QStringLiteral("Otworz klatki (jeden plik: caly jego folder)"),
                                                  m_folders.folder(QStringLiteral("frames")), pictureFilter());
    if (paths.isEmpty())
        return {};
    const QString at = QFileInfo(paths.first()).absolutePath();
    m_folders.remember(QStringLiteral("frames"), at);
    // Picking /a/x.png gives paths {"/a"} and first "/a/x.png".
    if (paths.size() == 1)
        return {{at}, paths.first()};
    return {paths, {}};
}

QString FileDialogs::chooseFrameFolder()
{
    const QString path =
        m_chooser.openFolder(QStringLiteral("Otworz folder klatek"), m_folders.folder(QStringLiteral("frames")));
    // Shares its key with chooseFrames, but stores the chosen folder itself, not its parent.
    if (!path.isEmpty())
        m_folders.remember(QStringLiteral("frames"), path);
    return path;
}

QString FileDialogs::chooseLogFile(const QString &framesFolder)
{
    return m_chooser.saveFile(QStringLiteral("Zapisz dziennik przesuniec"),
                              QDir(framesFolder).filePath(QStringLiteral("offsets.csv")),
                              QStringLiteral("CSV (*.csv);;Wszystkie pliki (*)"));
}

QString FileDialogs::chooseStiFile(const QString &framesFolder, const QString &name)
{
    return m_chooser.saveFile(QStringLiteral("Eksportuj STI"), QDir(framesFolder).filePath(name),
                              QStringLiteral("STI (*.sti *.STI);;Wszystkie pliki (*)"));
}

} // namespace tarvelin
