/*
 * Carries offsets from a log into an STI and, when given, its shadow STI. Log rows name subimages
 * as file:number, which parseStiFrameName takes apart; stiOffsetChanges keeps the rows of the
 * wanted file whose offsets differ from the stored ones. writeLogToSti gathers the changes for
 * both files, checks the files on disk and only then writes, so a refusal before the writing
 * starts leaves both as they were.
 */
#include "core/stioffsets.h"

#include "core/coremessages.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace tarvelin {

QString stiFrameName(const QString &stiFileName, qsizetype subimage)
{
    return stiFileName + QLatin1Char(':') + QString::number(subimage);
}

std::optional<StiFrameRef> parseStiFrameName(const QString &name)
{
    // The last colon splits, so C:/a.sti:3 gives C:/a.sti and 3. A colon at position 0 would leave
    // no file name.
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    // A name ending in the colon gives an empty view, refused below. With nine digits at most, the
    // number stays under 1000000000 and the conversion cannot overflow.
    const QStringView index = QStringView(name).sliced(colon + 1);
    // Only the form stiFrameName writes: ASCII digits, no sign or blanks.
    if (index.isEmpty() || index.size() > 9)
        return std::nullopt;
    for (const QChar c : index)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return StiFrameRef{name.left(colon), index.toLongLong()};
}

Result<QList<StiFile::OffsetChange>> stiOffsetChanges(const StiFile &sti, const QString &logName, const OffsetLog &log,
                                                      Layer layer)
{
    QList<StiFile::OffsetChange> changes;
    for (const OffsetLog::Row &row : log.rows()) {
        const std::optional<StiFrameRef> frame = parseStiFrameName(row.file);
        if (!frame || frame->file.compare(logName, Qt::CaseInsensitive) != 0)
            continue;
        // A frame past a shorter shadow STI's subimages has no shadow.
        if (frame->subimage >= sti.subimageCount() && layer == Layer::Shadow)
            continue;
        // For the image the same excess is refused: a file of 12 subimages numbers them 0 to 11,
        // so a row for 12 does not fit it.
        if (frame->subimage >= sti.subimageCount())
            return Refusal{stiLogSubimageRefusal(row.file, sti.subimageCount()), {}};
        const Offsets &o = row.offsets;
        const qint64 x = layer == Layer::Shadow ? o.shadowX : o.imageX;
        const qint64 y = layer == Layer::Shadow ? o.shadowY : o.imageY;
        // The limits are those of a signed 16-bit number, so 32767 passes and 32768 is refused.
        constexpr qint64 low = std::numeric_limits<qint16>::min(), high = std::numeric_limits<qint16>::max();
        if (x < low || x > high || y < low || y > high)
            return Refusal{stiLogOffsetRangeRefusal(row.file), {}};
        const QPoint offset{int(x), int(y)};
        // An offset the file already has is left out, so an empty list means there is nothing to
        // change, and writeLogToSti then skips the disk check.
        if (sti.subimage(frame->subimage).offset != offset)
            changes.append({frame->subimage, offset});
    }
    return changes;
}

namespace {

// Needed because stiOffsetChanges gives the same empty list for a log that agrees with the file
// and for one that never mentions it.
bool namesAFrameOf(const OffsetLog &log, const QString &logName)
{
    for (const OffsetLog::Row &row : log.rows())
        if (const std::optional<StiFrameRef> frame = parseStiFrameName(row.file);
            frame && frame->file.compare(logName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

Result<QStringList> writeLogToSti(const OffsetLog &log, const QString &logName, StiFile &image,
                                  const QString &imagePath, StiFile *shadow, const QString &shadowPath)
{
    if (!namesAFrameOf(log, logName))
        return Refusal{stiLogWithoutFrames(logName), {}};
    struct Target
    {
        StiFile *sti;
        QString path;
        QList<StiFile::OffsetChange> changes;
    };
    // The image must stay at index 0: the loop below picks the layer by position.
    QList<Target> targets{{&image, imagePath, {}}};
    if (shadow)
        targets.append({shadow, shadowPath, {}});
    for (qsizetype i = 0; i < targets.size(); ++i) {
        Result<QList<StiFile::OffsetChange>> changes =
            stiOffsetChanges(*targets[i].sti, logName, log, i == 0 ? Layer::Image : Layer::Shadow);
        if (!changes)
            return changes.refusal();
        targets[i].changes = std::move(changes.value());
    }
    // Checked first, both of them: an image written beside a shadow that
    // then turns out changed would leave the pair half written.
    for (const Target &target : targets)
        if (!target.changes.isEmpty())
            if (Done unchanged = target.sti->unchangedOnDisk(target.path); !unchanged)
                return unchanged.refusal();
    QStringList notes;
    for (Target &target : targets) {
        const QString shown = QFileInfo(target.path).fileName();
        // A target without changes comes here too; a count of 0 gives the note that its offsets
        // are unchanged.
        const Result<int> written = target.sti->writeOffsets(target.path, target.changes);
        if (!written) {
            // What was written stays written; the note says so before the refusal.
            return Refusal{(notes + QStringList{written.message()}).join(QLatin1Char('\n')), written.detail()};
        }
        notes << (written.value() == 0 ? stiOffsetsUnchanged(shown) : stiOffsetsWritten(shown, written.value()));
    }
    return notes;
}

} // namespace tarvelin
