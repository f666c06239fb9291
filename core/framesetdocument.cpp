/*
 * Keeps one frame of a set on the workspace, and the offset log in step with what the user does
 * there. Opening, stepping and rereading end in place, which loads a frame's pictures, lays them
 * at the frame's row and notes what the workspace then shows. Later moves live in the workspace
 * until recordShown folds them into a log, so it has to run before another frame takes over. Work
 * on many frames builds a new log from log(), and changeFrames turns that into one undo step.
 */
#include "core/framesetdocument.h"

#include "base/basemessages.h"
#include "base/drawingcontext.h"
#include "core/coremessages.h"
#include "core/framematch.h"
#include "core/framescommand.h"
#include "core/picturepaste.h"
#include "core/stiframes.h"
#include "core/stioffsets.h"
#include "core/stipicture.h"
#include "render/bitmapbas.h"
#include "core/workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <optional>
#include <tuple>


namespace tarvelin {

FrameSetDocument::FrameSetDocument(Workspace &workspace, QObject *parent) : QObject(parent), m_workspace(workspace) {}

void FrameSetDocument::open(FrameSet set, int first)
{
    // An empty set is turned away before anything is cleared, so the set open until now stays.
    if (set.isEmpty())
        return;
    // The steps of the set before and the moves of the pictures before it
    // were made on frames and pictures no longer there.
    m_undoStack.clear();
    m_workspace.undoStack().clear();
    m_set = std::move(set);
    m_log.clear();
    // Indexed STI frames start with a row made of their stored offsets; other frames have none
    // until recordShown or a step writes one.
    QList<OffsetLog::Row> stored;
    for (int i = 0; i < m_set.count(); ++i)
        if (m_set.indexedSti(i))
            stored.append({rowName(i), storedOffsets(m_set, i)});
    m_log.recordNew(stored);
    // framesReplaced goes out before a frame is placed; with m_shown false, a listener asking for
    // log() cannot write the old screen's offsets into the new set's rows.
    m_index = -1;
    m_shown = false;
    filesReplaced();
    place(qBound(0, first, m_set.count() - 1));
}

void FrameSetDocument::filesReplaced()
{
    ++m_filesTaken;
    emit framesReplaced();
}

Done FrameSetDocument::step(int delta)
{
    const int next = m_index + delta;
    if (!isOpen() || next < 0 || next >= m_set.count())
        return Refusal{};
    show(next);
    return {};
}

void FrameSetDocument::show(int index)
{
    if (index < 0 || index >= m_set.count())
        return;
    // Recorded first because place overwrites m_index and m_placed, which recordShown needs to
    // know whose row it is and what was moved.
    recordShown(m_log, currentOffsets(m_workspace));
    place(index);
}

void FrameSetDocument::close(const Offsets &leftWith)
{
    // The caller gives the offsets to record; the workspace is not asked for them. The set and its
    // log are kept, and just the shown frame is given up.
    recordShown(m_log, leftWith);
    m_index = -1;
    m_shown = false;
}

namespace {

// A frame's picture of one layer, read as a file paste reads it, or from
// the set's STI file; a picture file keeps the top-left rule.
Result<QImage> framePicture(const Workspace &workspace, const FrameSet &set, PictureLayer layer, const QString &path,
                            qsizetype subimage, std::optional<ColorRef> *key)
{
    if (subimage >= 0) {
        // The STI has to be in the set already. key is filled on this way alone; for a picture
        // file it stays empty, which matchedToPrevious and opaqueBox take as the top-left pixel.
        const PictureArea &area = layer == PictureLayer::Image ? workspace.ImageSource() : workspace.ShadowSource();
        Result<KeyedPicture> keyed = keyedStiFrame(*set.sti(path), subimage, area.backColor().rgb());
        if (!keyed)
            return keyed.refusal();
        *key = keyed->key;
        return std::move(keyed->picture);
    }
    LoadedPicture read = loadPicture(path);
    if (const Done ready = readyFilePicture(workspace, layer, read, path); !ready)
        return ready.refusal();
    return std::move(read.value());
}

} // namespace

void FrameSetDocument::place(int index)
{
    // Set before the picture is read, so a frame that fails still becomes the current one and step
    // can go on past it. m_shown is false then, which keeps whatever the workspace still holds out
    // of this frame's row.
    m_index = index;
    const Frame &frame = m_set.frame(index);
    Workspace::Keys keys;
    Result<QImage> image = framePicture(m_workspace, m_set, PictureLayer::Image, frame.image, frame.subimage, &keys.image);
    if (!image) {
        m_shown = false;
        return emit frameShown({image.message()});
    }
    QStringList messages;
    QImage shadow;
    if (!frame.shadow.isEmpty()) {
        Result<QImage> read = framePicture(m_workspace, m_set, PictureLayer::Shadow, frame.shadow, frame.subimage, &keys.shadow);
        if (!read)
            messages << read.message();
        else
            shadow = std::move(read.value());
    }
    std::optional<Offsets> at;
    if (const Offsets *row = rowOf(index))
        at = *row;
    const Workspace::Placed placed = m_workspace.placeLayers(std::move(image.value()), std::move(shadow), at, keys);
    if (!placed.image) {
        m_shown = false;
        return emit frameShown({placed.image.message()});
    }
    m_shown = true;
    // Comes after placeLayers, so that the baseline is what the workspace really shows, which can
    // differ from the row it was given.
    notePlaced();
    if (!placed.shadow)
        messages << placed.shadow.message();
    if (!placed.box)
        messages << placed.box.message();
    emit frameShown(messages);
}

void FrameSetDocument::notePlaced()
{
    m_placed = currentOffsets(m_workspace);
    m_placedBoxChoices = m_workspace.boxChoices();
}

bool FrameSetDocument::showsStiFrame() const { return isOpen() && m_set.frame(m_index).subimage >= 0; }

Result<QString> FrameSetDocument::setStiShadow(const QString &path)
{
    // Opened before anything is changed, so a refused file leaves the set, the log and the screen
    // as they were.
    Result<StiFile> read = StiFile::open(path);
    if (!read)
        return read.refusal();
    // place below lays the frame at its row again, so moves not recorded by now would be lost.
    recordShown(m_log, currentOffsets(m_workspace));
    const QString image = m_set.frame(m_index).image;
    const QString note = m_set.setStiShadow(image, path, std::make_shared<StiFile>(std::move(read.value())));
    for (int i = 0; i < m_set.count(); ++i) {
        if (m_set.frame(i).image != image || !m_set.indexedSti(i))
            continue;
        // The new shadow brings its own offsets: the row's shadow fields are overwritten with the
        // stored ones, while image offsets and type stay as logged.
        const Offsets stored = storedOffsets(m_set, i);
        const Offsets *logged = rowOf(i);
        Offsets row = logged ? *logged : stored;
        row.shadowX = stored.shadowX;
        row.shadowY = stored.shadowY;
        m_log.record(rowName(i), row);
    }
    filesReplaced();
    place(m_index);
    return note;
}

QList<FrameSetDocument::StiPair> FrameSetDocument::stiFiles() const
{
    QList<StiPair> pairs;
    for (int i = 0; i < m_set.count(); ++i) {
        const Frame &frame = m_set.frame(i);
        if (!m_set.indexedSti(i))
            continue;
        // Frames of one STI stand next to each other in the set, so comparing with the last pair
        // is enough to give each file one entry. The pointers belong to m_set and hold only while
        // it keeps those files.
        if (pairs.isEmpty() || pairs.last().imagePath != frame.image)
            pairs.append({frame.image, {}, m_set.sti(frame.image), nullptr});
        // Frames past a shorter shadow's count have none; the first has it.
        if (!frame.shadow.isEmpty() && !pairs.last().shadow) {
            pairs.last().shadowPath = frame.shadow;
            pairs.last().shadow = m_set.sti(frame.shadow);
        }
    }
    return pairs;
}

QString FrameSetDocument::caption() const
{
    if (!isOpen())
        return {};
    // One arg call takes all three, so that a "%1" inside a file name is not replaced in turn.
    return QStringLiteral("%1/%2 %3")
        .arg(QString::number(m_index + 1), QString::number(m_set.count()),
             fileName(m_index));
}

namespace {

QString fileNameIn(const FrameSet &set, int index)
{
    const Frame &frame = set.frame(index);
    const QString file = QFileInfo(frame.image).fileName();
    // An RGB STI holds one picture and no offsets: it is named as a file.
    return set.indexedSti(index) ? stiFrameName(file, frame.subimage) : file;
}

QString rowNameIn(const FrameSet &set, int index)
{
    // Keyed by the full path, where fileNameIn gives the name alone, so that equal names from two
    // folders do not share a row.
    const Frame &frame = set.frame(index);
    return set.indexedSti(index) ? stiFrameName(frame.image, frame.subimage) : frame.image;
}

} // namespace

QString FrameSetDocument::fileName(int index) const { return fileNameIn(m_set, index); }

QString FrameSetDocument::rowName(int index) const { return rowNameIn(m_set, index); }

const Offsets *FrameSetDocument::rowOf(int index) const { return m_log.find(rowName(index)); }

std::optional<Offsets> FrameSetDocument::loggedRow(int index) const
{
    const Offsets *row = rowOf(index);
    // Only the frame on screen can have moves not yet in m_log; for another one the row is the
    // answer.
    if (index != m_index || !isOpen() || !m_shown)
        return row ? std::optional(*row) : std::nullopt;
    // A log of one row lets recordShown work out the merged offsets without touching m_log. The
    // find after it has a row to give: either it was put in here or recordShown adds it.
    OffsetLog one;
    if (row)
        one.record(rowName(index), *row);
    recordShown(one, currentOffsets(m_workspace));
    return *one.find(rowName(index));
}

void FrameSetDocument::setLog(const OffsetLog &log)
{
    m_log = log;
    if (!isOpen() || !m_shown)
        return;
    // The pictures stay loaded and just move. The baseline is noted anew, or the next recordShown
    // would take this move for the user's. A frame without a row in the new log stays where it is.
    if (const Offsets *row = rowOf(m_index)) {
        m_workspace.moveToOffsets(*row);
        notePlaced();
    }
}

void FrameSetDocument::recordShown(OffsetLog &log, const Offsets &shown) const
{
    if (!isOpen() || !m_shown)
        return;
    const QString name = rowName(m_index);
    const Offsets *row = log.find(name);
    if (!row)
        return log.record(name, shown);
    // Field by field, so a number the user did not touch stays as the row
    // holds it, whatever the workspace shows of it; the type only after a
    // palette click on this frame, so a type the palette could not show
    // stays as the row holds it.
    Offsets kept = *row;
    // Say the row holds 500 and the workspace showed 400 once placed: still 400 keeps the 500,
    // while 410 writes 410, the number on screen, not 510.
    for (const auto &[field, now, then] :
         {std::tuple{&kept.imageX, shown.imageX, m_placed.imageX}, {&kept.imageY, shown.imageY, m_placed.imageY},
          {&kept.shadowX, shown.shadowX, m_placed.shadowX}, {&kept.shadowY, shown.shadowY, m_placed.shadowY}})
        if (now != then)
            *field = now;
    if (m_workspace.boxChoices() != m_placedBoxChoices)
        kept.type = shown.type;
    if (kept != *row)
        log.record(name, kept);
}

OffsetLog FrameSetDocument::log() const
{
    // A copy with the screen's pending moves folded in; m_log itself is not changed. Work on many
    // frames starts from this so that those moves are not dropped.
    OffsetLog log = m_log;
    recordShown(log, currentOffsets(m_workspace));
    return log;
}

OffsetLog FrameSetDocument::everyFrameAt(const Offsets &offsets) const
{
    const OffsetLog now = log();
    OffsetLog all;
    for (int i = 0; i < count(); ++i) {
        const QString file = rowName(i);
        const Offsets *row = now.find(file);
        Offsets o = offsets;
        // No type chosen takes none away: each frame keeps its own.
        if (o.type == 0)
            o.type = row ? row->type : 0;
        all.record(file, o);
    }
    return all;
}

OffsetLog FrameSetDocument::everyFrameShifted(PictureLayer layer, QPoint by) const
{
    return *everyFrameShifted(layer, by, {});
}

std::optional<OffsetLog> FrameSetDocument::everyFrameShifted(PictureLayer layer, QPoint by,
                                                             const Progress &progress) const
{
    const OffsetLog now = log();
    // Frames without a row take the screen's offsets as their start and are shifted from there.
    const Offsets onScreen = currentOffsets(m_workspace);
    OffsetLog all;
    qsizetype next = 0;
    for (int i = 0; i < count(); ++i) {
        if (!goOn(progress, {i, count(), 0}))
            return std::nullopt;
        const QString file = rowName(i);
        const Offsets *row = now.find(file, next);
        Offsets o = row ? *row : onScreen;
        // Offsets only: a frame not visited yet has no type chosen.
        if (!row)
            o.type = 0;
        // References into o, so the additions change that layer alone: a shadow at (10, 5) moved
        // by (3, -2) ends at (13, 3), and the image's numbers stay.
        qint32 &x = layer == PictureLayer::Shadow ? o.shadowX : o.imageX;
        qint32 &y = layer == PictureLayer::Shadow ? o.shadowY : o.imageY;
        x += by.x();
        y += by.y();
        all.record(file, o);
    }
    return all;
}

namespace {

// What a match would cost the frame: the box of what the blit draws of it.
QRect opaqueBox(const QImage &picture, std::optional<ColorRef> key)
{
    const DrawingContext context(picture);
    return OpaqueBounds(context, picture.rect(), key ? *key : context.pixel(0, 0));
}

} // namespace

Result<OffsetLog> FrameSetDocument::matchedToPrevious() const
{
    if (!isOpen() || !m_shown || m_index == 0)
        return Refusal{noPreviousFrame(), {}};
    const Frame &previousFrame = m_set.frame(m_index - 1);
    std::optional<ColorRef> previousKey;
    Result<QImage> previous =
        framePicture(m_workspace, m_set, PictureLayer::Image, previousFrame.image, previousFrame.subimage, &previousKey);
    if (!previous)
        return previous.refusal();
    const QImage &current = m_workspace.ImageSize().picture();
    const std::optional<ColorRef> currentKey =
        m_set.frame(m_index).subimage >= 0 ? std::optional(m_workspace.ImageSource().keyColor()) : std::nullopt;
    const std::tuple<const QImage *, std::optional<ColorRef>, int> frames[] = {
        {&previous.value(), previousKey, m_index - 1}, {&current, currentKey, m_index}};
    for (const auto &[picture, key, index] : frames) {
        const QSize box = opaqueBox(*picture, key).size();
        // The match's time grows with the boxes' area, so a single side over the limit, in either
        // frame, refuses it before it starts.
        if (box.width() > MatchSideLimit || box.height() > MatchSideLimit)
            return Refusal{matchTooBig(fileName(index), box, MatchSideLimit), {}};
    }
    const FrameMatch match = matchFrames(previous.value(), current, previousKey, currentKey);
    // Nothing to match by: the frame stays where it is.
    if (match.overlap == 0)
        return log();
    const Offsets now = currentOffsets(m_workspace);
    // A previous frame without a row has no place to go by, so the current frame's own offsets
    // stand in for it.
    const Offsets *before = rowOf(m_index - 1);
    Offsets matched = now;
    matched.imageX = (before ? before->imageX : now.imageX) + match.shift.x();
    matched.imageY = (before ? before->imageY : now.imageY) + match.shift.y();
    // The shadow moves by as much as the image did. With the previous image at 100, a shift of 3
    // and this one now at 90, the image goes to 103 and shadowX gains 13.
    matched.shadowX += matched.imageX - now.imageX;
    matched.shadowY += matched.imageY - now.imageY;
    OffsetLog all = log();
    all.record(rowName(m_index), matched);
    return all;
}

Result<QList<int>> FrameSetDocument::chosenTypes() const
{
    if (!isOpen())
        return Refusal{noFramesForList(), {}};
    const OffsetLog now = log();
    QList<int> types;
    QStringList untyped;
    qsizetype next = 0;
    for (int i = 0; i < count(); ++i) {
        const Offsets *row = now.find(rowName(i), next);
        const int type = row ? row->type : 0;
        // 0 stands for no type chosen. It still goes into types, but that list is given back only
        // if no frame lacks a type, so callers get one nonzero type a frame, in set order.
        if (type == 0)
            untyped << fileName(i);
        types << type;
    }
    if (!untyped.isEmpty()) {
        constexpr qsizetype shownAtMost = 5;
        return Refusal{framesWithoutType(untyped.first(qMin(shownAtMost, untyped.size())),
                                         untyped.size() - qMin(shownAtMost, untyped.size())),
                       {}};
    }
    return types;
}

void FrameSetDocument::changeFrames(const OffsetLog &to, const QString &text)
{
    // from includes the moves pending on screen, so undoing comes back to them and not to the last
    // recorded rows. An unchanged log makes no step.
    OffsetLog from = log();
    if (from == to)
        return;
    m_undoStack.push(new FramesCommand(*this, std::move(from), to, text));
}

Done FrameSetDocument::saveLog(const QString &path)
{
    const OffsetLog now = log();
    if (now.isEmpty())
        return Refusal{emptyLogRefusal(), {}};
    if (Done saved = now.save(path); !saved)
        return saved;
    m_undoStack.setClean();
    return {};
}

Result<QStringList> FrameSetDocument::writeSti(const Progress &progress)
{
    const OffsetLog now = log();
    QStringList notes;
    const QList<StiPair> pairs = stiFiles();
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const StiPair &pair = pairs[i];
        // Between pairs, each written whole or not at all.
        if (!goOn(progress, {i, pairs.size(), 0}))
            return Refusal{(notes + QStringList{stoppedNote()}).join(QLatin1Char('\n')), stoppedNote()};
        const Result<QStringList> written =
            writeLogToSti(now, pair.imagePath, *pair.image, pair.imagePath, pair.shadow, pair.shadowPath);
        // Pairs before this one stay written, so their notes are put ahead of the refusal. Later
        // pairs are not tried.
        if (!written)
            return Refusal{(notes + QStringList{written.message()}).join(QLatin1Char('\n')), written.detail()};
        notes << written.value();
    }
    return notes;
}

QStringList FrameSetDocument::unwrittenSti() const
{
    const OffsetLog now = log();
    // A file whose changes cannot be worked out counts as differing, so it is named rather than
    // passed over.
    const auto differs = [&now](const StiFile &sti, const QString &file, PictureLayer layer) {
        const Result<QList<StiFile::OffsetChange>> changes = stiOffsetChanges(sti, file, now, layer);
        return !changes || !changes.value().isEmpty();
    };
    QStringList names;
    for (const StiPair &pair : stiFiles()) {
        if (differs(*pair.image, pair.imagePath, PictureLayer::Image))
            names << QFileInfo(pair.imagePath).fileName();
        // The shadow's offsets are looked up under the image's path too, because rows are named
        // after the image.
        if (pair.shadow && differs(*pair.shadow, pair.imagePath, PictureLayer::Shadow))
            names << QFileInfo(pair.shadowPath).fileName();
    }
    return names;
}

Result<FrameSetDocument::Reread> FrameSetDocument::reread(const Progress &progress) const
{
    Reread read;
    const QStringList paths = m_set.stiPaths();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (!goOn(progress, {i, paths.size(), 0}))
            return Refusal{stoppedNote(), stoppedNote()};
        Result<StiFile> file = StiFile::open(paths[i]);
        if (!file)
            return file.refusal();
        if (!file->sameBytes(*m_set.sti(paths[i])))
            read.files.append({paths[i], std::make_shared<StiFile>(std::move(file.value()))});
    }
    // A trial run on a copy of the set: the merged log is thrown away and just the conflicts are
    // kept. keepMine makes no difference to which frames those are.
    FrameSet next = m_set;
    for (const auto &[path, file] : read.files)
        next.replaceSti(path, file);
    mergedLog(next, true, &read.conflicts);
    return read;
}

OffsetLog FrameSetDocument::mergedLog(const FrameSet &next, bool keepMine, QStringList *conflicts) const
{
    // Merges three states: the offsets stored in the open set's files (old), the log's (mine) and
    // those stored in next. m_set must still be the old set when this runs, since old is read from
    // it.
    const OffsetLog now = log();
    QHash<QString, int> before;
    for (int i = 0; i < m_set.count(); ++i)
        before.insert(rowName(i), i);
    QList<OffsetLog::Row> rows;
    for (int i = 0; i < next.count(); ++i) {
        const QString name = rowNameIn(next, i);
        const Offsets *row = now.find(name);
        if (!next.indexedSti(i)) {
            if (row)
                rows.append({name, *row});
            continue;
        }
        const Offsets stored = storedOffsets(next, i);
        const auto was = before.constFind(name);
        // A subimage new to the set starts at its stored offsets, as a set
        // that opens starts every one.
        if (!row || was == before.cend() || !m_set.indexedSti(*was)) {
            rows.append({name, stored});
            continue;
        }
        const Offsets old = storedOffsets(m_set, *was);
        Offsets kept = *row;
        bool both = false;
        // x and y are judged as one point. Old (10, 5), log (10, 8) and file (12, 5) is a conflict
        // though different numbers changed: keepMine leaves (10, 8), otherwise (12, 5) is taken,
        // not (12, 8). The type stays as logged.
        for (const auto &[mineX, mineY, oldX, oldY, fileX, fileY] :
             {std::tuple{&kept.imageX, &kept.imageY, old.imageX, old.imageY, stored.imageX, stored.imageY},
              {&kept.shadowX, &kept.shadowY, old.shadowX, old.shadowY, stored.shadowX, stored.shadowY}}) {
            const QPoint mine(*mineX, *mineY), was(oldX, oldY), file(fileX, fileY);
            // The file did not change the point, or both came to the same one: the log's value
            // stands and there is no conflict.
            if (file == was || mine == file)
                continue;
            const bool mineChanged = mine != was;
            both = both || mineChanged;
            // Where the user changed nothing, the file's new point is taken even with keepMine.
            if (!mineChanged || !keepMine) {
                *mineX = fileX;
                *mineY = fileY;
            }
        }
        if (both && conflicts)
            *conflicts << fileNameIn(next, i);
        rows.append({name, kept});
    }
    OffsetLog merged;
    merged.recordNew(rows);
    return merged;
}

QStringList FrameSetDocument::takeReread(const Reread &reread, bool keepMine)
{
    if (!isOpen())
        return {};
    // Has to come first: the merge and the copy of the old rows both read m_log, and place will
    // lay the frame anew.
    recordShown(m_log, currentOffsets(m_workspace));
    FrameSet next = m_set;
    QStringList notes;
    for (const auto &[path, file] : reread.files) {
        const StiFile *old = m_set.sti(path);
        if (old && old->subimageCount() != file->subimageCount())
            notes << stiSubimagesChanged(QDir::toNativeSeparators(path), old->subimageCount(), file->subimageCount());
        if (const QString note = next.replaceSti(path, file); !note.isEmpty())
            notes << note;
    }
    const OffsetLog merged = mergedLog(next, keepMine, nullptr);

    // The frames as they were numbered, and the frame on screen among them.
    QHash<QString, int> before;
    for (int i = 0; i < m_set.count(); ++i)
        before.insert(rowName(i), i);
    const QString shownName = rowName(m_index);
    const QString shownImage = m_set.frame(m_index).image;
    const QSize shownSize = m_workspace.ImageSize().picture().size();
    bool renumbered = next.count() != m_set.count();
    int shown = -1, lastOfImage = -1;
    QStringList resized;
    OffsetLog kept;
    QList<OffsetLog::Row> keptRows;
    for (int i = 0; i < next.count(); ++i) {
        const QString name = rowNameIn(next, i);
        const auto was = before.constFind(name);
        renumbered = renumbered || was == before.cend() || *was != i;
        if (name == shownName)
            shown = i;
        if (next.frame(i).image == shownImage)
            lastOfImage = i;
        // A row undone goes back to what it was; a frame new to the set has
        // its stored offsets either way.
        if (const Offsets *row = was == before.cend() ? merged.find(name) : m_log.find(name))
            keptRows.append({name, *row});
        if (was == before.cend() || next.frame(i).subimage < 0)
            continue;
        const Frame &frame = next.frame(i);
        // An STI that was not replaced is the same object in both sets, so then != now skips it.
        // The break names a frame once when both its layers changed size.
        for (const QString &path : {frame.image, frame.shadow})
            if (const StiFile *now = path.isEmpty() ? nullptr : next.sti(path))
                if (const StiFile *then = m_set.sti(path); then && then != now &&
                                                           frame.subimage < then->subimageCount() &&
                                                           frame.subimage < now->subimageCount() &&
                                                           then->subimage(frame.subimage).size !=
                                                               now->subimage(frame.subimage).size) {
                    resized << fileNameIn(next, i);
                    break;
                }
    }
    kept.recordNew(keptRows);
    // The shown frame is gone: fall back to the last frame of its file, or else to the same number
    // held within the new set. With subimage 7 shown and 5 left, that is subimage 4.
    if (shown < 0)
        shown = lastOfImage >= 0 ? lastOfImage : qBound(0, m_index, next.count() - 1);

    m_set = std::move(next);
    // The old rows go in first; the merged ones come with the step pushed at the end, so that
    // undoing it has these to go back to.
    m_log = kept;
    filesReplaced();
    if (renumbered) {
        // Steps made on frames by their numbers: those no longer hold.
        const bool saved = m_undoStack.isClean();
        m_undoStack.clear();
        if (!saved)
            m_undoStack.resetClean();
    }
    place(shown);
    // A picture file has no STI to compare, so its size on screen is used, and only if the same
    // frame is shown again and did load.
    if (m_shown && m_set.frame(m_index).subimage < 0 && m_workspace.ImageSize().picture().size() != shownSize &&
        rowName(m_index) == shownName)
        resized << fileName(m_index);
    if (!resized.isEmpty()) {
        constexpr qsizetype shownAtMost = 5;
        notes << framesResized(resized.first(qMin(shownAtMost, resized.size())),
                               resized.size() - qMin(shownAtMost, resized.size()));
    }
    // Pushed after place, so that the step moves a frame already loaded. If the merge changed no
    // row there is nothing to undo and no step.
    if (merged != m_log)
        //: The undo step of Ctrl+R (Wczytaj ponownie)
        m_undoStack.push(new FramesCommand(*this, m_log, merged, tr("Wczytanie ponowne")));
    return notes;
}

} // namespace tarvelin
