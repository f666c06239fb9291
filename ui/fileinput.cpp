#include "ui/fileinput.h"

#include "core/coremessages.h"
#include "core/stioffsets.h"
#include "core/stipicture.h"
#include "core/workspace.h"
#include "history/edithistory.h"
#include "jsd/jsdfile.h"
#include "ui/frameshiftdialog.h"
#include "ui/busycursor.h"
#include "ui/filedrops.h"
#include "ui/keymap.h"
#include "ui/offsetsclipboard.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace tarvelin {

namespace {

// Short enough for the title bar of the window's fixed width to show it whole.
QString copiedNote() { return QStringLiteral("przesuniecia w schowku"); }

// An STI's first subimage pasted into a layer as a picture file is, keyed
// on its transparent pixels.
Done pasteStiPicture(Workspace &workspace, Layer layer, const StiFile &sti)
{
    const PictureArea &area = layer == Layer::Image ? workspace.ImageSource() : workspace.ShadowSource();
    Result<KeyedPicture> keyed = keyedStiFrame(sti, 0, area.backColor().rgb());
    if (!keyed)
        return keyed.refusal();
    return layer == Layer::Image ? workspace.pasteImage(std::move(keyed->picture), keyed->key)
                                 : workspace.pasteShadow(std::move(keyed->picture), keyed->key);
}

bool differs(const StiFile &sti, const QString &file, const OffsetLog &log, Layer layer)
{
    const Result<QList<StiFile::OffsetChange>> changes = stiOffsetChanges(sti, file, log, layer);
    return !changes || !changes.value().isEmpty();
}

} // namespace

FileInput::FileInput(QWidget *window, Workspace &workspace, EditHistory &history, FolderMemory &folders,
                     QList<QWidget *> imageViews, QWidget *shadowView, std::function<void(const QString &)> message,
                     std::function<void()> beep)
    : QObject(window), m_workspace(workspace), m_history(history), m_message(std::move(message)), m_beep(std::move(beep)),
      m_dialogs(window, folders), m_title(window), m_clipboard(new OffsetsClipboard(this)), m_frames(workspace)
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

    new FileDrops(std::move(imageViews), shadowView,
                  {[this](const QString &path) { openImage(path); }, [this](const QString &path) { openShadow(path); },
                   [this](const QStringList &paths) { openFrames(paths); }},
                  this);
    connect(m_clipboard, &OffsetsClipboard::copyReplaced, this, [this] { showTitle({}); });
    m_shiftDialog = new FrameShiftDialog(window, [this](Layer layer, QPoint by) { shiftFrames(layer, by); });
}

void FileInput::openImage(const QString &path)
{
    if (isStiName(path))
        return openSti(path);
    const BusyCursor busy;
    const Offsets leftWith = currentOffsets(m_workspace);
    const Done pasted = pasteFile(m_workspace, Layer::Image, path);
    if (pasted)
        endFrames(leftWith);
    report({pasted.message()});
}

void FileInput::openSti(const QString &path)
{
    FrameSet set;
    {
        const BusyCursor busy;
        set = FrameSet::fromSti(path);
    }
    if (set.isEmpty())
        return report(set.stiNotes());
    const StiFile &sti = *set.sti(set.frame(0).image);
    if (sti.indexed())
        return replaceFramesAsking(set, {});
    // An RGB STI is one picture, pasted as a picture file is.
    const BusyCursor busy;
    const Offsets leftWith = currentOffsets(m_workspace);
    const Done pasted = pasteStiPicture(m_workspace, Layer::Image, sti);
    if (pasted)
        endFrames(leftWith);
    report({pasted.message()});
}

void FileInput::endFrames(const Offsets &leftWith)
{
    if (!m_frames.isOpen())
        return;
    m_frames.close(leftWith);
    showTitle(QStringLiteral("koniec klatek"));
}

bool FileInput::logChanged() const { return m_frames.log() != m_savedLog; }

void FileInput::openShadow(const QString &path)
{
    const BusyCursor busy;
    if (!isStiName(path))
        return report({pasteFile(m_workspace, Layer::Shadow, path).message()});
    QStringList messages;
    const bool logSaved = !logChanged();
    if (m_frames.setStiShadow(path, &messages)) {
        // The shadow's stored offsets are nothing the user did.
        if (logSaved)
            m_savedLog = m_frames.log();
        showTitle(lastingNote());
        return report(messages);
    }
    // Over a picture: the STI's first subimage, as a picture file's shadow.
    Result<StiFile> sti = StiFile::open(path);
    if (!sti)
        return report({sti.message()});
    report({pasteStiPicture(m_workspace, Layer::Shadow, sti.value()).message()});
}

void FileInput::openFrames(const QStringList &paths, const QString &first)
{
    FrameSet set;
    {
        const BusyCursor busy;
        set = FrameSet::fromPaths(paths);
    }
    if (set.isEmpty()) {
        m_message(QStringLiteral("Brak obrazkow do otwarcia jako klatki: %1.")
                      .arg(QDir::toNativeSeparators(paths.value(0))));
        report(QStringList{set.leftOutReason()} + set.stiNotes());
        return;
    }
    // Only once the new set is known to open: a choice of no pictures
    // leaves the log as it is, with nothing to ask.
    replaceFramesAsking(set, first);
}

void FileInput::replaceFramesAsking(const FrameSet &set, const QString &first)
{
    if ((logChanged() || !unwrittenSti().isEmpty()) && m_askLog)
        return m_askLog([this, set, first] { replaceFrames(set, first); });
    replaceFrames(set, first);
}

void FileInput::replaceFrames(const FrameSet &set, const QString &first)
{
    const BusyCursor busy;
    const QString leftOut = set.leftOutReason();
    const int start = first.isEmpty() ? 0 : qMax(0, set.indexOf(first));
    const QStringList messages = m_frames.open(set, start);
    // A set just opened holds nothing the user did yet.
    m_savedLog = m_frames.log();
    showTitle(lastingNote());
    report(QStringList{leftOut} + set.stiNotes() + messages);
}

void FileInput::step(int delta)
{
    if (!m_frames.isOpen()) {
        m_beep();
        return;
    }
    QStringList messages;
    {
        const BusyCursor busy;
        if (!m_frames.step(delta, &messages)) {
            m_beep();
            return;
        }
    }
    showTitle(lastingNote());
    report(messages);
}

void FileInput::applyToAllFrames()
{
    if (!m_frames.isOpen())
        return m_beep();
    changeFrames(m_frames.everyFrameAt(currentOffsets(m_workspace)), QStringLiteral("Przesuniecia na wszystkie klatki"));
}

void FileInput::askFrameShift()
{
    if (!m_frames.isOpen())
        return m_beep();
    m_shiftDialog->ask();
}

void FileInput::shiftFrames(Layer layer, QPoint by)
{
    // The set may have ended while the dialog was up.
    if (!m_frames.isOpen())
        return m_beep();
    changeFrames(m_frames.everyFrameShifted(layer, by), QStringLiteral("Przesuniecie wszystkich klatek"));
}

void FileInput::matchToPrevious()
{
    Result<OffsetLog> matched = [this] {
        const BusyCursor busy;
        return m_frames.matchedToPrevious();
    }();
    if (!matched) {
        m_beep();
        m_message(matched.message());
        return;
    }
    changeFrames(matched.value(), QStringLiteral("Dopasowanie do poprzedniej klatki"));
}

void FileInput::listFromFrames()
{
    // A list holds what a JSD file holds: a longer one would only be
    // refused by "Buduj". A set too long is refused before its types are
    // worked out, which no type given to a frame would mend.
    const Done fits = checkJsdCount(m_frames.isOpen() ? m_frames.count() : 0);
    const Result<QList<int>> types = fits ? m_frames.chosenTypes() : Result<QList<int>>(fits.refusal());
    const QString refused = types.message();
    if (!refused.isEmpty()) {
        m_beep();
        m_message(refused);
        return;
    }
    m_history.load(types.value());
}

void FileInput::changeFrames(const OffsetLog &to, const QString &text)
{
    m_history.changeFrames(m_frames, to, text);
    showTitle(lastingNote());
}

QString FileInput::lastingNote() const { return m_clipboard->holdsCopy() ? copiedNote() : QString(); }

void FileInput::copyOffsets()
{
    m_clipboard->copy(offsetsLine(currentOffsets(m_workspace)));
    showTitle(copiedNote());
}

bool FileInput::saveLog(const QString &path)
{
    const OffsetLog log = m_frames.log();
    if (log.isEmpty()) {
        m_message(QStringLiteral("Dziennik przesuniec jest pusty: najpierw otworz klatki (Ctrl+F)."));
        return false;
    }
    QString error;
    {
        // Thousands of rows, and the wait for the disk.
        const BusyCursor busy;
        error = log.save(path).message();
    }
    if (!error.isEmpty()) {
        m_message(error);
        return false;
    }
    m_savedLog = log;
    showTitle(QStringLiteral("zapisano %1").arg(QFileInfo(path).fileName()));
    return true;
}

bool FileInput::writeSti()
{
    const QList<FrameStepper::StiPair> files = m_frames.stiFiles();
    if (files.isEmpty()) {
        m_beep();
        return false;
    }
    const OffsetLog log = m_frames.log();
    QStringList notes;
    const BusyCursor busy;
    for (const FrameStepper::StiPair &pair : files) {
        const Result<QStringList> written =
            writeLogToSti(log, pair.imagePath, *pair.image, pair.imagePath, pair.shadow, pair.shadowPath);
        if (!written) {
            if (!notes.isEmpty() && m_note)
                m_note(notes);
            m_message(written.message());
            return false;
        }
        notes << written.value();
    }
    if (m_note)
        m_note(notes.isEmpty() ? QStringList{stiNothingToWrite()} : notes);
    return true;
}

QStringList FileInput::unwrittenSti() const
{
    const OffsetLog log = m_frames.log();
    QStringList names;
    for (const FrameStepper::StiPair &pair : m_frames.stiFiles()) {
        if (differs(*pair.image, pair.imagePath, log, Layer::Image))
            names << QFileInfo(pair.imagePath).fileName();
        if (pair.shadow && differs(*pair.shadow, pair.imagePath, log, Layer::Shadow))
            names << QFileInfo(pair.shadowPath).fileName();
    }
    return names;
}

void FileInput::chooseImage()
{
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
    if (m_frames.log().isEmpty())
        return saveLog({});
    const QString path = m_dialogs.chooseLogFile(QFileInfo(m_frames.frames().frame(0).image).absolutePath());
    return !path.isEmpty() && saveLog(path);
}

void FileInput::report(const QStringList &messages)
{
    for (const QString &text : messages)
        if (!text.isEmpty())
            m_message(text);
}

void FileInput::showTitle(const QString &note)
{
    if (!m_frames.isOpen())
        return m_title.show({}, {note});
    // Last, so it stays where the eye finds it whatever the note says; the
    // shadow shown is the frame before's.
    const bool noShadow = m_frames.frames().frame(m_frames.index()).shadow.isEmpty();
    m_title.show(m_frames.caption(), {note, noShadow ? QStringLiteral("bez cienia") : QString()});
}

} // namespace tarvelin
