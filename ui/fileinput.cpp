/*
 * Carries out the window's file actions and file drops on the workspace and the frame set
 * document. A single picture is pasted and ends an open frame set, while several files, a folder
 * or an indexed STI are read into a FrameSet first and placed only after a question about unsaved
 * work. Changes to all frames are worked out as a whole OffsetLog and then handed to changeFrames.
 * Refusals reach the user through m_message or a beep, and the title bar carries the open set's
 * caption with a short note.
 */
#include "ui/fileinput.h"

#include "core/coremessages.h"
#include "core/stioffsets.h"
#include "core/stipicture.h"
#include "core/workspace.h"
#include "history/edithistory.h"
#include "jsd/jsdfile.h"
#include "ui/frameshiftdialog.h"
#include "base/basemessages.h"
#include "ui/busycursor.h"
#include "ui/longwork.h"
#include "ui/foldermemory.h"
#include "ui/filedrops.h"
#include "ui/keymap.h"
#include "ui/offsetsclipboard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace tarvelin {

namespace {

// Every message names a file by its absolute path, however it was given.
QString absolute(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

// An STI's first subimage pasted into a layer as a picture file is, keyed
// on its transparent pixels.
Done pasteStiPicture(Workspace &workspace, PictureLayer layer, const StiFile &sti)
{
    // Image and shadow each have their own back colour, so it is taken from the area of the layer
    // that will receive the picture.
    const PictureArea &area = layer == PictureLayer::Image ? workspace.ImageSource() : workspace.ShadowSource();
    Result<KeyedPicture> keyed = keyedStiFrame(sti, 0, area.backColor().rgb());
    if (!keyed)
        return keyed.refusal();
    return layer == PictureLayer::Image ? workspace.pasteImage(std::move(keyed->picture), keyed->key)
                                 : workspace.pasteShadow(std::move(keyed->picture), keyed->key);
}

} // namespace

// The workspace, frame set, list and folder memory are kept as references and must outlive this
// object, which the window owns as its QObject parent.
FileInput::FileInput(QWidget *window, Workspace &workspace, FrameSetDocument &frames, BuildList &list,
                     FolderMemory &folders, QList<QWidget *> imageViews, QWidget *shadowView,
                     std::function<void(const QString &)> message, std::function<void()> beep)
    : QObject(window), m_window(window), m_workspace(workspace), m_frames(frames), m_list(list), m_folders(folders),
      m_message(std::move(message)), m_beep(std::move(beep)), m_dialogs(window, folders), m_title(window),
      m_clipboard(new OffsetsClipboard(this)),
      // Short enough for the title bar of the window's fixed width to show it whole.
      m_copiedNote(QCoreApplication::translate("FileInput", "przesuniecia w schowku")),
      m_noShadow(QCoreApplication::translate("FileInput", "bez cienia"))
{
    setObjectName(QStringLiteral("FileInput"));
    onAction(window, "openImage", this, &FileInput::chooseImage);
    onAction(window, "openShadow", this, &FileInput::chooseShadow);
    onAction(window, "openFrames", this, &FileInput::chooseFrames);
    onAction(window, "openFrameFolder", this, &FileInput::chooseFrameFolder);
    onAction(window, "nextFrame", this, [this] { step(1); });
    onAction(window, "previousFrame", this, [this] { step(-1); });
    onAction(window, "applyToAllFrames", this, &FileInput::applyToAllFrames);
    onAction(window, "shiftAllFrames", this, &FileInput::askFrameShift);
    onAction(window, "matchFrame", this, &FileInput::matchToPrevious);
    onAction(window, "listFromFrames", this, &FileInput::listFromFrames);
    onAction(window, "copyOffsets", this, &FileInput::copyOffsets);
    onAction(window, "saveLog", this, &FileInput::chooseLogFile);
    onAction(window, "writeSti", this, &FileInput::writeSti);
    onAction(window, "reread", this, &FileInput::reread);

    // No pointer is kept: the parent given as the last argument owns the object. Drops go through
    // the same open methods as the dialogs, so both get the same checks and messages.
    new FileDrops(std::move(imageViews), shadowView,
                  {[this](const QString &path) { openImage(path); }, [this](const QString &path) { openShadow(path); },
                   [this](const QStringList &paths) { openFrames(paths); }},
                  this);
    // Once the copy is gone from the clipboard the note about it no longer holds, so the title is
    // redrawn without one.
    connect(m_clipboard, &OffsetsClipboard::copyReplaced, this, [this] { showTitle({}); });
    // step and replaceFrames do not set the title for the new frame themselves; that is left to
    // this connection.
    connect(&m_frames, &FrameSetDocument::frameShown, this, &FileInput::frameShown);
    m_shiftDialog = new FrameShiftDialog(window, [this](PictureLayer layer, QPoint by) { shiftFrames(layer, by); });
}

void FileInput::openImage(const QString &given)
{
    const QString path = absolute(given);
    if (isStiName(path))
        return openSti(path);
    const BusyCursor busy;
    // The offsets are read before the paste, which may change them, because endFrames needs those
    // the frame set was left with.
    const Offsets leftWith = currentOffsets(m_workspace);
    const Done pasted = pasteFile(m_workspace, PictureLayer::Image, path);
    // Only a successful paste ends the frame set and enters the recent openings; after a refusal
    // the set stays open.
    if (pasted) {
        endFrames(leftWith);
        m_folders.rememberOpened({RecentOpening::Kind::Image, {path}, {}});
    }
    report({pasted.message()});
}

void FileInput::openSti(const QString &path)
{
    // The STI is read as a frame set even if it turns out to hold one plain picture, because the
    // choice between the two needs its contents.
    const FrameSet set = readFrames([&path](const Progress &progress) { return FrameSet::fromSti(path, progress); });
    if (set.stopped())
        return;
    // This has to come before frame(0) is read below, which needs at least one frame. The notes
    // are the only explanation the user gets here.
    if (set.isEmpty())
        return report(set.stiNotes());
    const RecentOpening opened{RecentOpening::Kind::Image, {path}, {}};
    const StiFile &sti = *set.sti(set.frame(0).image);
    // An indexed STI takes the place of the open set, so it goes through the question about
    // unsaved work. The RGB case below goes through the paste instead and does not ask.
    if (sti.indexed())
        return replaceFramesAsking(set, {}, opened);
    // An RGB STI is one picture, pasted as a picture file is.
    const BusyCursor busy;
    const Offsets leftWith = currentOffsets(m_workspace);
    const Done pasted = pasteStiPicture(m_workspace, PictureLayer::Image, sti);
    if (pasted) {
        endFrames(leftWith);
        m_folders.rememberOpened(opened);
    }
    report({pasted.message()});
}

void FileInput::endFrames(const Offsets &leftWith)
{
    // With no set open nothing happens, so both picture paths can call this after a paste without
    // checking.
    if (!m_frames.isOpen())
        return;
    // The set is closed before the title is drawn, since showTitle would otherwise still put the
    // set's caption there.
    m_frames.close(leftWith);
    showTitle(QCoreApplication::translate("FileInput", "koniec klatek"));
}

void FileInput::openShadow(const QString &given)
{
    const QString path = absolute(given);
    const BusyCursor busy;
    // The lambda lets each of the three cases return its own Done, so that remembering the file
    // and reporting a refusal are written once below.
    const Done opened = [&]() -> Done {
        if (!isStiName(path))
            return pasteFile(m_workspace, PictureLayer::Shadow, path);
        // While an STI frame is shown, the shadow STI goes to the frame set and not into the
        // workspace. Its note is reported here because the returned Done carries only success.
        if (m_frames.showsStiFrame()) {
            const Result<QString> note = m_frames.setStiShadow(path);
            if (!note)
                return note.refusal();
            report({note.value()});
            return {};
        }
        // Over a picture: the STI's first subimage, as a picture file's shadow.
        Result<StiFile> sti = StiFile::open(path);
        if (!sti)
            return sti.refusal();
        return pasteStiPicture(m_workspace, PictureLayer::Shadow, sti.value());
    }();
    if (opened)
        m_folders.rememberOpened({RecentOpening::Kind::Shadow, {path}, {}});
    report({opened.message()});
}

void FileInput::openFrames(const QStringList &given, const QString &givenFirst)
{
    QStringList paths;
    for (const QString &path : given)
        paths << absolute(path);
    // An empty first stays empty, because replaceFrames reads that as starting at frame 0.
    const QString first = givenFirst.isEmpty() ? QString() : absolute(givenFirst);
    const FrameSet set = readFrames([&paths](const Progress &progress) { return FrameSet::fromPaths(paths, progress); });
    // A stop is checked before emptiness, so a user who stopped the reading is not told that there
    // were no pictures.
    if (set.stopped())
        return;
    if (set.isEmpty()) {
        //: %1 the first file or folder chosen
        m_message(QCoreApplication::translate("FileInput", "Brak obrazkow do otwarcia jako klatki: %1.")
                      .arg(QDir::toNativeSeparators(paths.value(0))));
        report(QStringList{set.leftOutReason()} + set.stiNotes());
        return;
    }
    // Only once the new set is known to open: a choice of no pictures
    // leaves the log as it is, with nothing to ask.
    replaceFramesAsking(set, first, {RecentOpening::Kind::Frames, paths, first});
}

FrameSet FileInput::readFrames(const std::function<FrameSet(const Progress &)> &read)
{
    // The set is declared outside the inner block so that LongWork is gone before the title is
    // restored.
    FrameSet set;
    {
        LongWork work(m_window, QCoreApplication::translate("FileInput", "Otwieranie zestawu"), true);
        //: %1 how many frames were found so far
        const QString counted = QCoreApplication::translate("FileInput", "otwieranie klatek: %1");
        // The count goes straight to m_title with an empty caption, bypassing showTitle, so during
        // the reading the title shows progress and not the set still open.
        work.setWatcher([this, counted](const ProgressStep &at) {
            m_title.show({}, {counted.arg(QString::number(at.found))});
        });
        set = read(work.progress());
    }
    // The set on screen stays until the new one is placed: stopped, empty
    // or still to be asked about, the title is its own again.
    showTitle(lastingNote());
    return set;
}

void FileInput::replaceFramesAsking(const FrameSet &set, const QString &first, const RecentOpening &opened)
{
    // The callback captures set, first and opened by value, because the answer may come after this
    // function has returned. With nothing unsaved, or no m_askLog given, the set is replaced at
    // once.
    if ((logChanged() || !unwrittenSti().isEmpty()) && m_askLog)
        return m_askLog([this, set, first, opened] { replaceFrames(set, first, opened); });
    replaceFrames(set, first, opened);
}

void FileInput::replaceFrames(const FrameSet &set, const QString &first, const RecentOpening &opened)
{
    const BusyCursor busy;
    // What was left out is reported before the set opens, so it comes ahead of messages about the
    // frame then shown.
    report(QStringList{set.leftOutReason()} + set.stiNotes());
    // A first that is not in the set gives a negative index, which qMax turns into 0, so the set
    // still opens at its first frame.
    const int start = first.isEmpty() ? 0 : qMax(0, set.indexOf(first));
    m_frames.open(set, start);
    m_folders.rememberOpened(opened);
}

void FileInput::step(int delta)
{
    Done stepped;
    {
        // The block ends the busy cursor before the beep.
        const BusyCursor busy;
        stepped = m_frames.step(delta);
    }
    if (!stepped)
        m_beep();
}

void FileInput::frameShown(const QStringList &messages)
{
    // Drawing the lasting note drops a passing one, such as the name of a log just saved.
    showTitle(lastingNote());
    report(messages);
}

void FileInput::applyToAllFrames()
{
    if (!m_frames.isOpen())
        return m_beep();
    // The offsets on screen are read once and put into a log for all frames, which is then applied
    // in a single call.
    changeFrames(m_frames.everyFrameAt(currentOffsets(m_workspace)),
                 QCoreApplication::translate("FileInput", "Przesuniecia na wszystkie klatki"));
}

void FileInput::askFrameShift()
{
    if (!m_frames.isOpen())
        return m_beep();
    // Nothing moves yet: the answer arrives in shiftFrames through the callback given to the
    // dialog in the constructor.
    m_shiftDialog->ask();
}

void FileInput::shiftFrames(PictureLayer layer, QPoint by)
{
    // The set may have ended while the dialog was up.
    if (!m_frames.isOpen())
        return m_beep();
    LongWork work(m_window, QCoreApplication::translate("FileInput", "Przesuwanie klatek"), true);
    // Stopped, no frame moved.
    if (const std::optional<OffsetLog> shifted = m_frames.everyFrameShifted(layer, by, work.progress()))
        changeFrames(*shifted, QCoreApplication::translate("FileInput", "Przesuniecie wszystkich klatek"));
}

void FileInput::matchToPrevious()
{
    // The lambda limits the busy cursor to the matching, so it is gone before a refusal is shown.
    Result<OffsetLog> matched = [this] {
        const BusyCursor busy;
        return m_frames.matchedToPrevious();
    }();
    if (!matched) {
        m_beep();
        m_message(matched.message());
        return;
    }
    changeFrames(matched.value(), QCoreApplication::translate("FileInput", "Dopasowanie do poprzedniej klatki"));
}

void FileInput::listFromFrames()
{
    // A list holds what a JSD file holds: a longer one would only be
    // refused by "Buduj". A set too long is refused before its types are
    // worked out, which no type given to a frame would mend.
    const Done fits = checkJsdCount(m_frames.isOpen() ? m_frames.count() : 0);
    // The types are worked out only when the count fits. Otherwise the refusal is carried over
    // into the same kind of Result, so that one check below covers both failures.
    const Result<QList<int>> types = fits ? m_frames.chosenTypes() : Result<QList<int>>(fits.refusal());
    // An empty message means success here, so each refusal must have text; one without it would
    // fall through to types.value().
    const QString refused = types.message();
    if (!refused.isEmpty()) {
        m_beep();
        m_message(refused);
        return;
    }
    m_list.load(types.value());
}

// Applying, shifting and matching all end here, each with a finished log, so a refused or stopped
// calculation has changed nothing.
void FileInput::changeFrames(const OffsetLog &to, const QString &text)
{
    m_frames.changeFrames(to, text);
    // The title is redrawn because the note of a saved log would no longer be true of the changed
    // offsets.
    showTitle(lastingNote());
}

// The clipboard is asked each time instead of keeping a flag, so the note can return after a
// passing one and disappears once the copy is gone.
QString FileInput::lastingNote() const { return m_clipboard->holdsCopy() ? m_copiedNote : QString(); }

void FileInput::copyOffsets()
{
    m_clipboard->copy(offsetsLine(currentOffsets(m_workspace)));
    showTitle(m_copiedNote);
}

bool FileInput::saveLog(const QString &path)
{
    Done saved;
    {
        // Thousands of rows, and the wait for the disk.
        const BusyCursor busy;
        saved = m_frames.saveLog(path);
    }
    // A failure gives both a message and false, so a caller that goes on only after a save can
    // stop without saying anything more.
    if (!saved) {
        m_message(saved.message());
        return false;
    }
    //: %1 the log's file name, in the title bar
    showTitle(QCoreApplication::translate("FileInput", "zapisano %1").arg(QFileInfo(path).fileName()));
    return true;
}

bool FileInput::writeSti()
{
    if (m_frames.stiFiles().isEmpty()) {
        m_beep();
        return false;
    }
    // LongWork lives only inside the lambda, so the work is over before notes or a refusal are
    // shown.
    const Result<QStringList> notes = [this] {
        LongWork work(m_window, QCoreApplication::translate("FileInput", "Zapisywanie przesuniec w STI"), true);
        return m_frames.writeSti(work.progress());
    }();
    if (!notes) {
        // The pairs written before the one refused say so first; stopped
        // by the user, the stop is a note too.
        const bool stopped = notes.detail() == stoppedNote();
        // The last line is the refusal and those before it are notes: with lines a, b and c,
        // m_note gets a and b and m_message gets c. A single line goes to m_message alone, and
        // after a stop all lines go to m_note. split returns at least one line even for empty
        // text, so last() has something to return.
        const QStringList lines = notes.message().split(QLatin1Char('\n'));
        if ((stopped || lines.size() > 1) && m_note)
            m_note(stopped ? lines : lines.first(lines.size() - 1));
        if (!stopped)
            m_message(lines.last());
        return false;
    }
    // Success with an empty list means that there was nothing to write, which is said outright so
    // that the action does not end in silence.
    if (m_note)
        m_note(notes->isEmpty() ? QStringList{stiNothingToWrite()} : notes.value());
    return true;
}

void FileInput::reread()
{
    if (!m_frames.isOpen())
        return m_beep();
    // Rereading has two steps: here the files are only read, and take below puts the result into
    // the set, so a question can come between them.
    const Result<FrameSetDocument::Reread> read = [this] {
        LongWork work(m_window, QCoreApplication::translate("FileInput", "Wczytywanie ponowne"), true);
        return m_frames.reread(work.progress());
    }();
    if (!read) {
        // Stopped by the user, nothing was taken.
        if (read.detail() != stoppedNote())
            m_message(read.message());
        return;
    }
    // The result is captured by value because m_askReread may call this after reread has returned.
    // keepMine is passed on to takeReread and decides the conflicts.
    const auto take = [this, reread = read.value()](bool keepMine) {
        // The set may have ended while the question was up.
        if (!m_frames.isOpen())
            return m_beep();
        QStringList files;
        for (const auto &[path, file] : reread.files)
            files << QFileInfo(path).fileName();
        QStringList notes;
        {
            // The busy cursor covers only the taking, not the notes that follow.
            const BusyCursor busy;
            notes = m_frames.takeReread(reread, keepMine);
        }
        if (m_note)
            m_note({files.isEmpty() ? nothingReread() : rereadNote(files)});
        report(notes);
    };
    const QStringList &both = read->conflicts;
    // Without conflicts there is nothing to ask, and with no m_askReread there is no one to ask;
    // both go on with keepMine set.
    if (both.isEmpty() || !m_askReread)
        return take(true);
    constexpr qsizetype shownAtMost = 5;
    // At most five conflicts are listed and the rest only counted: 8 give five names and 3 more, 3
    // give three names and 0 more. qMin is needed because first() must not be given more than the
    // list holds.
    m_askReread(rereadConflictQuestion(both.first(qMin(shownAtMost, both.size())),
                                       both.size() - qMin(shownAtMost, both.size())),
                take);
}

void FileInput::chooseImage()
{
    // The chosen path takes the same way as a dropped one, so an STI picked here may also open as
    // a frame set. After a cancel nothing is touched.
    if (const QString path = m_dialogs.chooseImage(); !path.isEmpty())
        openImage(path);
}

void FileInput::chooseShadow()
{
    if (const QString path = m_dialogs.chooseShadow(); !path.isEmpty())
        openShadow(path);
}

void FileInput::chooseFrames()
{
    const FileDialogs::Frames chosen = m_dialogs.chooseFrames();
    // When one file was chosen, paths holds its folder and first the file, so the whole folder
    // opens at that picture.
    if (!chosen.paths.isEmpty())
        openFrames(chosen.paths, chosen.first);
}

void FileInput::chooseFrameFolder()
{
    if (const QString path = m_dialogs.chooseFrameFolder(); !path.isEmpty())
        openFrames({path});
}

bool FileInput::chooseLogFile()
{
    // With an empty log no dialog opens, and saveLog is called with an empty path for its answer.
    // This also keeps frame(0) below from being read without a log.
    if (m_frames.log().isEmpty())
        return saveLog({});
    const QString path = m_dialogs.chooseLogFile(QFileInfo(m_frames.frames().frame(0).image).absolutePath());
    // A cancelled dialog and a failed save both return false; after a cancel no message is shown.
    return !path.isEmpty() && saveLog(path);
}

void FileInput::report(const QStringList &messages)
{
    // Empty texts are skipped, so callers can pass on a result's message without first checking
    // whether it succeeded.
    for (const QString &text : messages)
        if (!text.isEmpty())
            m_message(text);
}

void FileInput::showTitle(const QString &note)
{
    // This return has to come first, because looking up the current frame below needs an open set.
    if (!m_frames.isOpen())
        return m_title.show({}, {note});
    // Last, so it stays where the eye finds it whatever the note says; the
    // shadow shown is the frame before's.
    const bool noShadow = m_frames.frames().frame(m_frames.index()).shadow.isEmpty();
    // The note about a missing shadow is worked out afresh on each call, so it follows the current
    // frame and stands beside the passing or lasting note.
    m_title.show(m_frames.caption(), {note, noShadow ? m_noShadow : QString()});
}

} // namespace tarvelin
