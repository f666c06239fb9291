#pragma once

#include "core/framesetdocument.h"
#include "core/picturepaste.h"
#include "ui/filedialogs.h"
#include "ui/foldermemory.h"
#include "ui/windowtitle.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tarvelin {

class BuildList;
class EditHistory;
class FrameShiftDialog;
class OffsetsClipboard;
class Workspace;

// Pictures and frame sets from files, for the window: a picture opened or
// dropped, a frame set opened and stepped through (the frame set document
// does the work), the offsets as text on the clipboard and the offset log
// saved as CSV. Every picture takes the paste path of its layer, as the
// clipboard buttons do. The title shows the frame and what was copied or
// saved; what the set's files and frames say is said as messages.
class FileInput : public QObject
{
    Q_OBJECT

public:
    using Chooser = FileDialogs::Chooser;

    // A drop on one of imageViews is the image, on shadowView the shadow.
    // The dialogs keep their folders in folders. Ctrl+Shift+B fills list.
    FileInput(QWidget *window, Workspace &workspace, FrameSetDocument &frames, BuildList &list, FolderMemory &folders,
              QList<QWidget *> imageViews, QWidget *shadowView, std::function<void(const QString &)> message,
              std::function<void()> beep);

    void setChooser(Chooser chooser) { m_dialogs.setChooser(std::move(chooser)); }
    // Asked before a new frame set throws away a log not saved; it calls
    // replace once the answer allows the new set.
    void setLogQuestion(std::function<void(std::function<void()> replace)> ask) { m_askLog = std::move(ask); }

    // Each names its files by their absolute paths, and what it opened is
    // remembered among the recent openings.
    void openImage(const QString &path);
    void openShadow(const QString &path);
    // Several files, or folders, as one frame set, shown from the frame of
    // the image file first (the first frame when it is none of them). Over
    // a log not saved it opens only once the log question allows it.
    void openFrames(const QStringList &paths, const QString &first = {});
    void step(int delta);
    // Ctrl+Shift+A: the frame on screen's offsets on every frame; Ctrl+Shift+M
    // asks by how much to move every frame (shiftFrames); Ctrl+M matches the
    // frame on screen to the one before it. Each is one step; without a set
    // each beeps and changes nothing.
    void applyToAllFrames();
    void askFrameShift();
    void shiftFrames(PictureLayer layer, QPoint by);
    void matchToPrevious();
    // Ctrl+Shift+B: the build list made of every frame's chosen box type,
    // frame 0 first, as one step; a frame without one is named and nothing
    // changes, and without a set it beeps as the other frame keys do. A set
    // of more frames than a JSD file holds entries is refused.
    void listFromFrames();
    void copyOffsets();
    // False, with the reason said, when nothing was saved.
    bool saveLog(const QString &path);
    // A single picture in place of the frame on screen ends the set, so it
    // is never logged under the frame's name; the title says so. leftWith
    // are the offsets from before the picture came.
    void endFrames(const Offsets &leftWith);
    // Whether the offset log holds steps not saved yet.
    bool logChanged() const { return m_frames.logChanged(); }

    // Ctrl+W: the log's offsets into each STI file of the set and its
    // shadow STI, only the offsets that changed; the notes say what was
    // written. Without an STI set it beeps as the frame keys do.
    // False, with the reason said, when a file was not written.
    bool writeSti();
    // The STI files whose offsets differ from the log's (also where the
    // log cannot be written into them), by name; empty when none does.
    QStringList unwrittenSti() const { return m_frames.unwrittenSti(); }
    // Where the notes of a write go.
    void setNote(std::function<void(const QStringList &)> note) { m_note = std::move(note); }

    // Ctrl+R: the set's STI files that changed on disk read again and the
    // frame on screen shown again from its files (FrameSetDocument::reread
    // and takeReread); when the user and a file both changed a frame's
    // offsets, the reread question asks first whose to keep. A note says
    // what was read, messages what changed in the frames. Without a set it
    // beeps as the frame keys do.
    void reread();
    // The question: take gets whether to keep the window's offsets, and is
    // not called when the answer is to cancel.
    using RereadQuestion = std::function<void(const QString &text, std::function<void(bool keepMine)> take)>;
    void setRereadQuestion(RereadQuestion ask) { m_askReread = std::move(ask); }

    const FrameSetDocument &frames() const { return m_frames; }

    // The dialogs behind the keys: Ctrl+O, Ctrl+Shift+O, Ctrl+F (one file
    // stands for its whole folder), Ctrl+Shift+F and Ctrl+Shift+S.
    void chooseImage();
    void chooseShadow();
    void chooseFrames();
    void chooseFrameFolder();
    // False when the dialog was cancelled or the log not saved.
    bool chooseLogFile();

private:
    // Ctrl+O, a drop or the argument with an STI: an indexed one opens as
    // the frame set of its subimages, an RGB one is pasted as a picture.
    void openSti(const QString &path);
    // The set in place of the one on screen, once the question about its
    // log not saved or its offsets not written (if any) is answered.
    // A set read by read, with the busy cursor, the progress dialog past
    // half a second and the frames counted in the title.
    FrameSet readFrames(const std::function<FrameSet(const Progress &)> &read);
    void replaceFramesAsking(const FrameSet &set, const QString &first, const RecentOpening &opened);
    void replaceFrames(const FrameSet &set, const QString &first, const RecentOpening &opened);
    void changeFrames(const OffsetLog &to, const QString &text);
    // A frame on screen, by a step, an undo or a redo: the title names it.
    void frameShown(const QStringList &messages);
    void report(const QStringList &messages);
    void showTitle(const QString &note);
    // What the title keeps saying over a step: what the clipboard holds is
    // still true of the new frame, "saved" was of the one before.
    QString lastingNote() const;

    QWidget *m_window;
    Workspace &m_workspace;
    FrameSetDocument &m_frames;
    BuildList &m_list;
    FolderMemory &m_folders;
    std::function<void(const QString &)> m_message;
    std::function<void()> m_beep;
    FileDialogs m_dialogs;
    WindowTitle m_title;
    OffsetsClipboard *m_clipboard;
    std::function<void(std::function<void()> replace)> m_askLog;
    std::function<void(const QStringList &)> m_note;
    RereadQuestion m_askReread;
    FrameShiftDialog *m_shiftDialog = nullptr;
    // Said over every step, so translated once.
    const QString m_copiedNote;
    const QString m_noShadow;
};

} // namespace tarvelin
