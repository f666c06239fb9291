#pragma once

#include "core/framestepper.h"
#include "core/picturepaste.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tarvelin {

class FolderMemory;
class Workspace;

// Pictures and frame sets from files, for the window: the open dialogs
// (each remembers its folder), drops on the picture views, stepping through
// a frame set, the offsets as text on the clipboard and the offset log saved
// as CSV. Every picture takes the paste path of its layer, as the clipboard
// buttons do. The window's title shows the frame and what was copied or
// saved after the program's own title.
class FileInput : public QObject
{
    Q_OBJECT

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

    // A drop on one of imageViews is the image, on shadowView the shadow.
    // The dialogs keep their folders in folders.
    FileInput(QWidget *window, Workspace &workspace, FolderMemory &folders, QList<QWidget *> imageViews,
              QWidget *shadowView, std::function<void(const QString &)> message, std::function<void()> beep);

    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    // Asked before a new frame set throws away a log not saved; it calls
    // replace once the answer allows the new set.
    void setLogQuestion(std::function<void(std::function<void()> replace)> ask) { m_askLog = std::move(ask); }

    void openImage(const QString &path);
    void openShadow(const QString &path);
    // Several files, or folders, as one frame set, shown from the frame of
    // the image file first (the first frame when it is none of them). Over
    // a log not saved it opens only once the log question allows it.
    void openFrames(const QStringList &paths, const QString &first = {});
    void step(int delta);
    void copyOffsets();
    // False, with the reason said, when nothing was saved.
    bool saveLog(const QString &path);
    // A single picture in place of the frame on screen ends the set, so it
    // is never logged under the frame's name; the title says so. leftWith
    // are the offsets from before the picture came.
    void endFrames(const Offsets &leftWith);
    // Whether the offset log holds moves or steps not saved yet.
    bool logChanged() const;

    const FrameStepper &frames() const { return m_frames; }

    // The dialogs behind the keys: Ctrl+O, Ctrl+Shift+O, Ctrl+F (one file
    // stands for its whole folder), Ctrl+Shift+F and Ctrl+Shift+S.
    void chooseImage();
    void chooseShadow();
    void chooseFrames();
    void chooseFrameFolder();
    // False when the dialog was cancelled or the log not saved.
    bool chooseLogFile();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void replaceFrames(const FrameSet &set, const QString &first);
    void report(const QStringList &messages);
    void setNote(const QString &note);
    void showTitle();
    QString folder(const char *purpose) const;
    void remember(const char *purpose, const QString &folder);

    QWidget *m_window;
    Workspace &m_workspace;
    FolderMemory &m_folders;
    QList<QWidget *> m_imageViews;
    QWidget *m_shadowView;
    std::function<void(const QString &)> m_message;
    std::function<void()> m_beep;
    Chooser m_chooser;
    std::function<void(std::function<void()> replace)> m_askLog;
    FrameStepper m_frames;
    OffsetLog m_savedLog; // the log as last saved, or as its set opened
    QString m_plainTitle;
    QString m_note;
    QString m_copied; // the line the clipboard was given, while it holds it
};

} // namespace tarvelin
