#pragma once

#include "ui/filedialogs.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace tarvelin {

class FileInput;
class FolderMemory;

// Ctrl+E, "Eksportuj STI": the open frame set written as an indexed ETRLE
// STI, each frame at the offsets it has now (a frame not visited yet where
// a step would start it), and, when its frames have shadows, their shadows
// at the shadow offsets as NAME_SH.STI beside it. The frames' shadows go
// together or not at all: a set where only some frames have one is refused
// naming the first without, so the shadow STI always pairs subimage i with
// frame i. An STI frame goes as it is stored, at its offsets from the log.
// Both files are made before either is written.
class StiExport : public QObject
{
    Q_OBJECT

public:
    // message shows what went wrong, note what was written.
    StiExport(QWidget *window, const FileInput &files, FolderMemory &folders,
              std::function<void(const QString &)> message, std::function<void(const QStringList &)> note,
              std::function<void()> beep);

    void setChooser(FileDialogs::Chooser chooser) { m_dialogs.setChooser(std::move(chooser)); }
    void setStiChooser(FileDialogs::StiChooser chooser) { m_dialogs.setStiChooser(std::move(chooser)); }

    // Asks where, starting at FOLDER.STI (the set's folder's name in
    // capitals) in that folder, and how many frames a direction (as last
    // chosen), and writes there; without a set it beeps and says so.
    void chooseFile();
    // False, with the reason said, when nothing was written. A file the set
    // reads that is written over is taken by the set as it is now, so a
    // later Ctrl+W finds it as the set knows it.
    bool exportTo(const QString &path, int framesPerDirection = 0);

private:
    QWidget *m_window;
    const FileInput &m_files;
    FileDialogs m_dialogs;
    std::function<void(const QString &)> m_message;
    std::function<void(const QStringList &)> m_note;
    std::function<void()> m_beep;
    int m_framesPerDirection = 0;
};

} // namespace tarvelin
