/*
 * Asks the user for file and folder paths through replaceable callbacks. The constructor fills a
 * Chooser and a StiChooser with Qt dialogs, and setChooser swaps both at once. Picture, shadow and
 * frame choices start in a folder taken from the folder memory and write one back only after
 * something was chosen, while the log and the STI start at a name in the frames' folder and leave
 * the memory alone. A cancelled dialog comes through as an empty path or list, which is what
 * callers test for.
 */
#include "ui/filedialogs.h"

#include "core/frameset.h"
#include "ui/foldermemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace tarvelin {

namespace {

QString allFiles() { return QCoreApplication::translate("FileDialogs", "Wszystkie pliki (*)"); }

QString pictureFilter()
{
    // Both cases of a suffix are listed because matching may be case sensitive: png gives *.png
    // *.PNG. Where it is, a name like a.Png matches neither and shows up under the all-files
    // entry.
    QStringList patterns;
    for (const QString &suffix : pictureSuffixes())
        patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    //: %1 the patterns of the picture files
    return QCoreApplication::translate("FileDialogs", "Obrazki (%1)").arg(patterns.join(QLatin1Char(' '))) +
           QStringLiteral(";;") + allFiles();
}

FileDialogs::Chooser fileDialogs(QWidget *window)
{
    // The callbacks fill Chooser by position, so their order must follow its fields: openFile and
    // saveFile have the same signature, and swapping them would still compile. They keep the bare
    // window pointer, so the window must outlive them.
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

// Qt's own save dialog, which takes a field of the program's: the number
// of frames a direction.
FileDialogs::StiChooser stiDialog(QWidget *window)
{
    return [window](const QString &caption, const QString &path, const QString &filter, int framesPerDirection) {
        // The dialog gets the folder here and the file name separately through selectFile:
        // /set/a.sti opens in /set with a.sti filled in.
        QFileDialog dialog(window, caption, QFileInfo(path).path(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A native dialog would not show widgets added to Qt's layout, so the field below depends
        // on this option.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.selectFile(QFileInfo(path).fileName());
        auto *perDirection = new QSpinBox(&dialog);
        perDirection->setObjectName(QStringLiteral("framesPerDirection"));
        // The range comes before setValue, which clamps: under a spin box's default range of 0 to
        // 99, a starting number of 120 would become 99.
        perDirection->setRange(0, 255);
        // Qt shows this text in place of the range's minimum, so it appears at 0, the number for
        // no animation, and depends on the minimum staying 0.
        perDirection->setSpecialValueText(QCoreApplication::translate("FileDialogs", "brak animacji"));
        perDirection->setValue(framesPerDirection);
        auto *label = new QLabel(QCoreApplication::translate("FileDialogs", "Klatek na kierunek:"), &dialog);
        label->setBuddy(perDirection);
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            // rowCount is one past the last row, so the field goes below what Qt laid out and
            // moves nothing.
            const int row = grid->rowCount();
            grid->addWidget(label, row, 0);
            grid->addWidget(perDirection, row, 1);
        }
        // The number is returned even after a cancel; the empty path alone tells the caller that
        // nothing was chosen.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return FileDialogs::StiTarget{{}, perDirection->value()};
        return FileDialogs::StiTarget{dialog.selectedFiles().first(), perDirection->value()};
    };
}

} // namespace

FileDialogs::FileDialogs(QWidget *window, FolderMemory &folders)
    : m_folders(folders), m_chooser(fileDialogs(window)), m_stiChooser(stiDialog(window))
{
}

void FileDialogs::setChooser(Chooser chooser)
{
    m_chooser = std::move(chooser);
    // The save callback is copied from m_chooser, since the parameter has been moved from by now.
    // This replaces an StiChooser set earlier, so setStiChooser has to be called after setChooser
    // to take effect.
    m_stiChooser = [save = m_chooser.saveFile](const QString &caption, const QString &path, const QString &filter,
                                               int framesPerDirection) {
        return StiTarget{save(caption, path, filter), framesPerDirection};
    };
}

QString FileDialogs::choosePicture(const QString &caption, const char *purpose)
{
    // purpose is the key in the folder memory, so images and shadows each keep a starting folder
    // of their own.
    const QString path = m_chooser.openFile(caption, m_folders.folder(QLatin1String(purpose)), pictureFilter());
    if (!path.isEmpty())
        m_folders.remember(QLatin1String(purpose), QFileInfo(path).absolutePath());
    return path;
}

QString FileDialogs::chooseImage()
{
    return choosePicture(QCoreApplication::translate("FileDialogs", "Otworz obraz"), "image");
}

QString FileDialogs::chooseShadow()
{
    return choosePicture(QCoreApplication::translate("FileDialogs", "Otworz cien"), "shadow");
}

FileDialogs::Frames FileDialogs::chooseFrames()
{
    const QStringList paths =
        m_chooser.openFiles(QCoreApplication::translate("FileDialogs", "Otworz klatki (jeden plik: caly jego folder)"),
                            m_folders.folder(QStringLiteral("frames")), pictureFilter());
    if (paths.isEmpty())
        return {};
    // Choosing /a/f3.png alone gives the paths {/a} with /a/f3.png as first; choosing /a/f1.png
    // and /a/f2.png gives just those two and an empty first.
    const QString at = QFileInfo(paths.first()).absolutePath();
    m_folders.remember(QStringLiteral("frames"), at);
    if (paths.size() == 1)
        return {{at}, paths.first()};
    return {paths, {}};
}

QString FileDialogs::chooseFrameFolder()
{
    const QString path = m_chooser.openFolder(QCoreApplication::translate("FileDialogs", "Otworz folder klatek"),
                                              m_folders.folder(QStringLiteral("frames")));
    // The key is shared with chooseFrames, but the chosen folder itself is remembered and not its
    // parent, so the next frame dialog starts inside it.
    if (!path.isEmpty())
        m_folders.remember(QStringLiteral("frames"), path);
    return path;
}

QString FileDialogs::chooseLogFile(const QString &framesFolder)
{
    return m_chooser.saveFile(QCoreApplication::translate("FileDialogs", "Zapisz dziennik przesuniec"),
                              QDir(framesFolder).filePath(QStringLiteral("offsets.csv")),
                              QStringLiteral("CSV (*.csv);;") + allFiles());
}

FileDialogs::StiTarget FileDialogs::chooseStiFile(const QString &framesFolder, const QString &name,
                                                  int framesPerDirection)
{
    return m_stiChooser(QCoreApplication::translate("FileDialogs", "Eksportuj STI"), QDir(framesFolder).filePath(name),
                        QStringLiteral("STI (*.sti *.STI);;") + allFiles(), framesPerDirection);
}

} // namespace tarvelin
