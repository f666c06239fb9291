/*
 * Carries offsets from a log, whose rows name subimages as file:index, into STI files. stiRowsOf
 * matches the rows of a CSV log to one STI and renames them to the path it was given;
 * writeLogToSti finds rows by that exact name, has stiOffsetChanges work out what differs for each
 * layer, builds the new bytes in memory and hands them to replaceFiles together. All of them tell
 * subimage rows from others by parseStiFrameName, so it and stiFrameName must keep to one form.
 */
#include "core/stioffsets.h"

#include "base/atomicfile.h"
#include "base/basemessages.h"
#include "core/coremessages.h"
#include "sti/stimessages.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <limits>
#include <utility>

namespace tarvelin {

QString stiFrameName(const QString &stiFileName, qsizetype subimage)
{
    return stiFileName + QLatin1Char(':') + QString::number(subimage);
}

std::optional<StiFrameRef> parseStiFrameName(const QString &name)
{
    // The last colon divides the name, so that of a drive stays with the file: C:/A.STI:2 gives
    // C:/A.STI and 2.
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    // This covers both a name without a colon (-1) and one that starts with its only colon, which
    // would leave no file name.
    if (colon <= 0)
        return std::nullopt;
    const QStringView index = QStringView(name).sliced(colon + 1);
    // Only the form stiFrameName writes: ASCII digits, no sign or blanks.
    if (index.isEmpty() || index.size() > 9)
        return std::nullopt;
    for (const QChar c : index)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // At most nine digits get here, so the value is 999999999 at the highest and the conversion
    // cannot overflow. Leading zeros pass: 007 gives 7.
    return StiFrameRef{name.left(colon), index.toLongLong()};
}

Result<QList<StiFile::OffsetChange>> stiOffsetChanges(const StiFile &sti, const QString &file, const OffsetLog &log,
                                                      PictureLayer layer)
{
    QList<StiFile::OffsetChange> changes;
    for (const OffsetLog::Row &row : log.rows()) {
        const std::optional<StiFrameRef> frame = parseStiFrameName(row.file);
        if (!frame || frame->file != file)
            continue;
        // A frame past a shorter shadow STI's subimages has no shadow.
        if (frame->subimage >= sti.subimageCount() && layer == PictureLayer::Shadow)
            continue;
        // Named as the title names the frame: a set's rows hold whole paths.
        const QString shown = stiFrameName(QFileInfo(frame->file).fileName(), frame->subimage);
        // Only the image layer can be refused here, as the shadow layer has skipped such a row
        // above.
        if (frame->subimage >= sti.subimageCount())
            return Refusal{stiLogSubimageRefusal(shown, sti.subimageCount()), {}};
        const Offsets &o = row.offsets;
        const qint64 x = layer == PictureLayer::Shadow ? o.shadowX : o.imageX;
        const qint64 y = layer == PictureLayer::Shadow ? o.shadowY : o.imageY;
        constexpr qint64 low = std::numeric_limits<qint16>::min(), high = std::numeric_limits<qint16>::max();
        // Both ends of the signed 16-bit range are allowed: 32767 is taken, 32768 refused. The
        // test comes before the values are narrowed to int for the QPoint.
        if (x < low || x > high || y < low || y > high)
            return Refusal{stiLogOffsetRangeRefusal(shown), {}};
        const QPoint offset{int(x), int(y)};
        // Equal offsets are left out, so an empty list means that the file needs no write;
        // writeLogToSti skips such a file.
        if (sti.subimage(frame->subimage).offset != offset)
            changes.append({frame->subimage, offset});
    }
    return changes;
}

namespace {

bool namesAFrameOf(const OffsetLog &log, const QString &file)
{
    for (const OffsetLog::Row &row : log.rows())
        if (const std::optional<StiFrameRef> frame = parseStiFrameName(row.file); frame && frame->file == file)
            return true;
    return false;
}

} // namespace

Result<QStringList> writeLogToSti(const OffsetLog &log, const QString &file, StiFile &image, const QString &imagePath,
                                  StiFile *shadow, const QString &shadowPath)
{
    // Without this test a log about other files would give no changes and pass for a successful
    // write with nothing to do.
    if (!namesAFrameOf(log, file))
        return Refusal{stiLogWithoutFrames(QFileInfo(imagePath).fileName()), {}};
    // One file that may be written. sti is borrowed from the caller. The image stands first and
    // the shadow, if there is one, second; the loop below chooses the layer by that position.
    struct Target
    {
        StiFile *sti;
        QString path;
        QList<StiFile::OffsetChange> changes;
    };
    QList<Target> targets{{&image, imagePath, {}}};
    if (shadow)
        targets.append({shadow, shadowPath, {}});
    // The changes of both files are worked out before any bytes are made, so a row refused for the
    // shadow stops the image's write too.
    for (qsizetype i = 0; i < targets.size(); ++i) {
        Result<QList<StiFile::OffsetChange>> changes =
            stiOffsetChanges(*targets[i].sti, file, log, i == 0 ? PictureLayer::Image : PictureLayer::Shadow);
        if (!changes)
            return changes.refusal();
        targets[i].changes = std::move(changes.value());
    }
    // Both files are written as one, each checked against its bytes on
    // disk under the write's lock: a file another program changed since it
    // was read refuses the pair, and nothing is written to either.
    const qsizetype changed = std::count_if(targets.cbegin(), targets.cend(),
                                            [](const Target &target) { return !target.changes.isEmpty(); });
    // Holds only the files that change, in the order of targets, which the loop after the write
    // relies on to match them up again.
    QList<FileReplacement> files;
    for (const Target &target : targets)
        if (!target.changes.isEmpty()) {
            Result<QByteArray> bytes = target.sti->withOffsets(target.path, target.changes);
            // A pair says that neither file changed, as replaceFiles does.
            if (!bytes)
                return changed > 1 ? filesRefusal(bytes.refusal(), {}) : bytes.refusal();
            files.append({target.path, std::move(bytes.value())});
        }
    // Rows that all agree with the files are a success without notes, and replaceFiles is not
    // called.
    if (files.isEmpty())
        return QStringList();
    const Done written = replaceFiles(files, [&targets] {
        for (const Target &target : targets)
            if (!target.changes.isEmpty())
                if (Done unchanged = target.sti->unchangedOnDisk(target.path); !unchanged)
                    return unchanged;
        return Done();
    });
    // takeWritten comes only after this point, so a refused write leaves image and shadow holding
    // what they held before.
    if (!written)
        return written.refusal();
    QStringList notes;
    // Moves on only for a target that was written: with the image unchanged and the shadow
    // changed, files[0] is the shadow's.
    qsizetype next = 0;
    for (Target &target : targets) {
        if (target.changes.isEmpty())
            continue;
        // What was written is what the file holds now.
        target.sti->takeWritten(files[next++].bytes);
        notes << stiOffsetsWritten(QFileInfo(target.path).fileName(), int(target.changes.size()));
    }
    return notes;
}

namespace {

// Whether two paths lead to one file, through links and however spelled.
bool sameFile(const QString &a, const QString &b)
{
    // canonicalFilePath is empty for a file that does not exist; without the test for that, two
    // missing files would count as the same one.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

Result<OffsetLog> stiRowsOf(const OffsetLog &log, const QString &csvPath, const QString &stiPath)
{
    const QDir folder = QFileInfo(csvPath).absoluteDir();
    const QString stiName = QFileInfo(stiPath).fileName();
    // Thousands of rows name a few files: each is looked up once.
    QHash<QString, bool> isTheSti;
    QHash<qsizetype, QString> rowOfSubimage;
    OffsetLog rows;
    QList<OffsetLog::Row> taken;
    for (const OffsetLog::Row &row : log.rows()) {
        const std::optional<StiFrameRef> frame = parseStiFrameName(row.file);
        if (!frame)
            continue;
        auto known = isTheSti.constFind(frame->file);
        if (known == isTheSti.constEnd()) {
            const QString file = QDir::fromNativeSeparators(frame->file);
            // A relative name is taken from the CSV's folder, while an absolute one stays as it
            // is.
            const QString there = folder.absoluteFilePath(file);
            const bool alone = !file.contains(QLatin1Char('/'));
            known = isTheSti.insert(frame->file, sameFile(there, stiPath) ||
                                                     (alone && !QFileInfo::exists(there) && file == stiName));
        }
        if (!known.value())
            continue;
        // Rows are compared by subimage, not by spelling: A.STI:2 and ./A.STI:2 collide when both
        // lead to this STI, even if their offsets agree.
        if (const auto before = rowOfSubimage.constFind(frame->subimage); before != rowOfSubimage.constEnd())
            return Refusal{stiLogRowsOfOneSubimage(before.value(), row.file), {}};
        rowOfSubimage.insert(frame->subimage, row.file);
        // Renamed to stiPath whatever the row's own spelling was, because writeLogToSti compares
        // the file part exactly.
        taken.append({stiFrameName(stiPath, frame->subimage), row.offsets});
    }
    rows.recordNew(taken);
    return rows;
}

} // namespace tarvelin
