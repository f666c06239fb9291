#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tarvelin {

class FolderMemory;

// The dialogs that choose the pictures and frame sets to open, the offset
// log's file and the STI a frame set is written to. Each picture dialog starts in the folder it was last
// left in, kept in the folder memory; the log's starts beside the frames.
class FileDialogs
{
public:
    // What the user chose, or nothing when the dialog was cancelled. Tests
    // put their own in place of the file dialogs.
    struct Chooser
    {
        std::function<QString(const QString &caption, const QString &folder, const QString &filter)> openFile;
        std::function<QStringList(const QString &caption, const QString &folder, const QString &filter)> openFiles;
        std::function<QString(const QString &caption, const QString &folder)> openFolder;
        std::function<QString(const QString &caption, const QString &path, const QString &filter)> saveFile;
    };

    // Where Ctrl+E writes, and how many frames a direction the STI's
    // animation has (0: none).
    struct StiTarget
    {
        QString path;
        int framesPerDirection = 0;
    };
    // Its dialog: the file, and the number starting at framesPerDirection.
    using StiChooser = std::function<StiTarget(const QString &caption, const QString &path, const QString &filter,
                                               int framesPerDirection)>;

    FileDialogs(QWidget *window, FolderMemory &folders);

    // Ctrl+E's dialog then asks chooser.saveFile, and the number stays.
    void setChooser(Chooser chooser);
    void setStiChooser(StiChooser chooser) { m_stiChooser = std::move(chooser); }

    // Each returns what was chosen, empty when the dialog was cancelled.
    QString chooseImage();
    QString chooseShadow();
    // Several files, or one file for its whole folder, shown from it.
    struct Frames
    {
        QStringList paths;
        QString first;
    };
    Frames chooseFrames();
    QString chooseFrameFolder();
    // Always at offsets.csv in the folder of the set's frames: a folder
    // remembered from another set would offer that set's log to be replaced.
    QString chooseLogFile(const QString &framesFolder);
    // Where Ctrl+E writes the set's STI, starting at name in the set's folder
    // for the same reason, and its frames a direction.
    StiTarget chooseStiFile(const QString &framesFolder, const QString &name, int framesPerDirection);

private:
    QString choosePicture(const QString &caption, const char *purpose);

    FolderMemory &m_folders;
    Chooser m_chooser;
    StiChooser m_stiChooser;
};

} // namespace tarvelin
