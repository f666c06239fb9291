#pragma once

#include "base/progress.h"
#include "base/refusal.h"
#include "core/frameset.h"
#include "core/layer.h"
#include "core/offsetlog.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <memory>
#include <optional>
#include <utility>

namespace tarvelin {

class Workspace;

// The largest opaque box, a side, of a frame Ctrl+M matches: two frames at
// it take about a second, at the 16-bit limit about a minute.
inline constexpr int MatchSideLimit = 4096;

// A frame set as a document: its frames and their files, the offset log,
// which STI files its rows are not written into yet, and the frame on
// screen, which it shows in the workspace. Each frame's image and shadow are
// read and refused as a file paste refuses them, then placed in one step
// (Workspace::placeLayers): a frame with a row in the log at exactly the
// offsets of its row, a frame not visited yet with the offsets of the frame
// before it on screen.
//
// The log is what the frames hold; the workspace only shows the frame on
// screen. A row changes where the user changed that frame (a move, offsets
// typed or pasted, a palette click, a change of many frames): showing a
// frame, stepping on or off it, or anything the bars do by themselves
// writes nothing into it. A frame without a row yet (a picture file) is
// logged with the offsets it was left with.
//
// Its undo stack holds the steps that change its rows: those made on its
// frames and the changes of many frames. The log counts as saved while the
// stack is clean: as the set opened, as Ctrl+Shift+S saved it, or undone
// back to either.
class FrameSetDocument : public QObject
{
    Q_OBJECT

public:
    explicit FrameSetDocument(Workspace &workspace, QObject *parent = nullptr);

    QUndoStack &undoStack() { return m_undoStack; }
    const QUndoStack &undoStack() const { return m_undoStack; }

    // A new set, shown from frame first; the log and the steps start again,
    // and so do the workspace's, whose moves were made on other pictures.
    // An empty set changes nothing.
    void open(FrameSet set, int first = 0);
    // Steps forward (delta 1) or back (-1); refused, with no reason and
    // nothing changed, when there is no frame that way.
    Done step(int delta);
    // Frame index on screen, as a step there shows it: the frame on screen
    // logged first, the set open again at it if it had ended. Undo and redo
    // of a step made on that frame go there first.
    void show(int index);
    // Ends the set when another picture has taken the frame's place: the
    // frame on screen is logged with the offsets it was left with, before
    // that picture came, and the log keeps the set's rows only. The set's
    // frames stay known, so the log is still saved beside them.
    void close(const Offsets &leftWith);

    bool isOpen() const { return m_index >= 0; }
    int index() const { return m_index; }
    int count() const { return m_set.count(); }
    const FrameSet &frames() const { return m_set; }
    // "3/40 walk_03.png", or nothing without a set.
    QString caption() const;

    // Every frame's offsets as it was left, and the frame on screen's as
    // they stand now.
    OffsetLog log() const;
    // The row of frame index, or null when it has none.
    const Offsets *rowOf(int index) const;
    // The row of frame index as log() gives it, without a copy of the log:
    // the frame on screen's as it stands now; nothing when it has none.
    std::optional<Offsets> loggedRow(int index) const;
    // In place of the log, the frame on screen moved to its row there, as
    // for a change of many frames at once and its undo.
    void setLog(const OffsetLog &log);
    // The frame as the title and messages name it: its file's name, an STI
    // frame as stiFrameName names it ("CRATES.STI:2").
    QString fileName(int index) const;
    // The frame's row in the log: its file's path as the set holds it, with
    // ":i" for a subimage ("/sprites/CRATES.STI:2"), so frames of two files
    // of one name never share a row.
    QString rowName(int index) const;

    // Whether the frame on screen is a subimage of an STI file.
    bool showsStiFrame() const;
    // Ctrl+Shift+O with an STI over a frame of an STI file (showsStiFrame):
    // that file becomes the shadow of every frame of the STI on screen,
    // each row's shadow columns its stored offsets, and the frame is shown
    // again. Gives the note on the subimage counts (empty when they agree);
    // refused, changing nothing, when the file cannot be read. Its stored
    // offsets are nothing the user did: no step, the log saved as it was.
    Result<QString> setStiShadow(const QString &path);
    // Each STI file whose subimages are frames of the set, with its shadow
    // STI (path empty and file null without one), in frame order: what
    // Ctrl+W writes the log into.
    struct StiPair
    {
        QString imagePath, shadowPath;
        StiFile *image = nullptr, *shadow = nullptr;
    };
    QList<StiPair> stiFiles() const;

    // The rows of the log to to, all in one step on the stack, the frame
    // on screen moved to its new row (FramesCommand); none when no row
    // changes.
    void changeFrames(const OffsetLog &to, const QString &text);

    // Logs for changing many frames at once, each with a row for every
    // frame, for setLog; a frame not visited yet counts as at the offsets
    // of the frame on screen, where a step would start it, but with no
    // type chosen (0): a type is given only by a palette click, or by
    // offsets that hold one. Every frame at offsets, and at their type
    // when they have one (each frame keeping its own otherwise):
    OffsetLog everyFrameAt(const Offsets &offsets) const;
    // Every frame's image offset (or the shadow's) moved by by; with
    // progress, which hears of each frame, nothing when it stopped.
    OffsetLog everyFrameShifted(PictureLayer layer, QPoint by) const;
    std::optional<OffsetLog> everyFrameShifted(PictureLayer layer, QPoint by, const Progress &progress) const;
    // The log with the frame on screen matched to the frame before it
    // (matchFrames): its image offset the previous frame's plus the shift,
    // its shadow moved by as much, so it keeps its place against the image.
    // Refused without a frame before, when that frame cannot be read, or
    // when either frame's opaque box is over MatchSideLimit a side.
    Result<OffsetLog> matchedToPrevious() const;

    // Whether the log holds steps not saved (the stack is not clean).
    bool logChanged() const { return !m_undoStack.isClean(); }
    // Ctrl+Shift+S: the log written as CSV to path in one step; then it
    // counts as saved. Refused when the log is empty or the file cannot be
    // written.
    Done saveLog(const QString &path);
    // Ctrl+W: the log's offsets into each STI file of the set and its
    // shadow STI, only the offsets that differ, each pair both or neither
    // (writeLogToSti). Gives the notes of every pair written; refused at the
    // first pair that cannot be, the pairs before it written. progress
    // hears of each pair before it is written; stopped, the refusal is the
    // notes of the pairs written and the stop (stoppedNote).
    Result<QStringList> writeSti(const Progress &progress = {});
    // The STI files whose offsets differ from the log's (also where the
    // log cannot be written into them), by name; empty when none does.
    QStringList unwrittenSti() const;

    // Ctrl+R, the set's files taken again from disk, in two steps so that
    // the window can ask between them. First each STI file of the set is
    // read again, and those whose bytes changed are kept; the frames whose
    // offsets both the user (not written) and the file changed, each
    // differently, are named. Refused, naming the file, when one cannot be
    // read; stopped by progress, which hears of each file, refused with
    // stoppedNote. Nothing changes.
    struct Reread
    {
        QList<std::pair<QString, std::shared_ptr<StiFile>>> files;
        QStringList conflicts;
    };
    Result<Reread> reread(const Progress &progress = {}) const;
    // Then the files read take the place of those before, and the frame on
    // screen is shown again from its files (a picture file's too), the
    // same frame where it is still there. Each row keeps what the user
    // made of it where the file did not change it, takes the file's
    // offsets where only the file changed them, and where both did,
    // keepMine says whose. That is one step (undone, every row is as it
    // was; the files stay as read), none when no row changes. A file whose
    // number of subimages changed changes the frames, and the steps
    // before, made on frames numbered as they were, go as a new set's do;
    // the log still counts as not saved when it was not. Gives what needs
    // the user's eye: the files with another number of subimages, the
    // frames whose size changed and the pairs' counts.
    QStringList takeReread(const Reread &reread, bool keepMine);
    // How many times the set's files were taken in: by open(), a new shadow
    // STI and takeReread(), so what was made from them before is known to
    // be old.
    int filesTaken() const { return m_filesTaken; }

    // Every frame's box type as its row of the log holds it, frame 0 first:
    // the build list of the set's structure file, whose records go with the
    // frames in order. Refused without a set, and when a frame has no type
    // chosen (no row, or type 0), naming such frames.
    Result<QList<int>> chosenTypes() const;

signals:
    // After a frame was shown, by whatever put it on screen, with what its
    // pictures said (a picture that could not be read, a box without its
    // picture).
    void frameShown(const QStringList &messages);
    // The frames' files were read anew (a new set, a new shadow STI, the
    // files taken again), just before a frame of them is shown: what was
    // read of the frames before may no longer be theirs.
    void framesReplaced();

private:
    void filesReplaced();
    void place(int index);
    // The frame on screen into log as the user has changed it since it was
    // placed, shown being what the workspace shows of it.
    void recordShown(OffsetLog &log, const Offsets &shown) const;
    // What the workspace showed of the frame on screen when it was placed
    // there, or moved to its row by setLog.
    void notePlaced();
    // The log of next, a set made of this one with files read again, as
    // takeReread says; the frames both changed are named into conflicts.
    OffsetLog mergedLog(const FrameSet &next, bool keepMine, QStringList *conflicts) const;

    Workspace &m_workspace;
    QUndoStack m_undoStack;
    FrameSet m_set;
    int m_index = -1;
    // Whether the frame at m_index reached the workspace: a frame whose
    // image could not be read is not logged.
    bool m_shown = false;
    OffsetLog m_log;
    Offsets m_placed;
    int m_placedBoxChoices = 0;
    int m_filesTaken = 0;
};

} // namespace tarvelin
