/*
 * Builds an STI file in memory in two passes and can put it on disk. The first pass checks and
 * crops each frame, adds its colours to a shared palette and encodes its rows. The second lays out
 * header, palette, subimage headers, rows and application data, which must wait until the encoded
 * lengths are known. Saving starts only once the whole file has been built.
 */
#include "sti/stiwriter.h"

#include "base/atomicfile.h"
#include "base/basemessages.h"
#include "sti/etrle.h"
#include "sti/littleendian.h"
#include "sti/stifile.h"
#include "sti/stimessages.h"

#include <QDir>
#include <QHash>

#include <limits>

namespace tarvelin {

namespace {

// Guards the later casts to 16 bits, which would silently wrap a larger offset.
bool fitsI16(int value)
{
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

// What the second pass needs of a frame once its picture is gone.
struct Encoded
{
    QByteArray rows;
    QPoint offset;
    QSize size;
};

} // namespace

Result<QByteArray> makeSti(const QList<StiFrame> &frames)
{
    if (frames.isEmpty())
        return reasonRefusal(stiNoFramesReason());
    if (frames.size() > std::numeric_limits<quint16>::max())
        return reasonRefusal(stiTooManyFramesReason(frames.size()));
    // A colour's index is its position in colours plus one; the two grow together.
    QHash<QRgb, int> indexOf;
    QList<QRgb> colours;
    QList<Encoded> encoded;
    bool anyApplicationData = false;
    for (int f = 0; f < frames.size(); ++f) {
        const StiFrame &frame = frames[f];
        if (!frame.applicationData.isEmpty() && frame.applicationData.size() != StiApplicationDataSize)
            return reasonRefusal(stiApplicationDataLengthReason(f));
        anyApplicationData = anyApplicationData || !frame.applicationData.isEmpty();
        // Not premultiplied, so a partly transparent pixel keeps its own colour, and each row can
        // be read as QRgb.
        const QImage picture = frame.picture.convertToFormat(QImage::Format_ARGB32);
        // The bounds start inside out: a 4x3 picture with nothing opaque keeps left 4 and right
        // -1, which makes an empty rectangle. A null picture ends the same way.
        int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
        for (int y = 0; y < picture.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(line[x])) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                    top = qMin(top, y);
                    bottom = y;
                }
        }
        const QRect opaque(QPoint(left, top), QPoint(right, bottom));
        if (opaque.isEmpty())
            return reasonRefusal(stiEmptyFrameReason(f));
        // Measured after the crop, so a picture 70000 wide with an opaque part 100 wide passes.
        if (opaque.width() > std::numeric_limits<quint16>::max() ||
            opaque.height() > std::numeric_limits<quint16>::max())
            return reasonRefusal(stiFrameSideReason(f));
        // An offset of (-10, -20) with the crop starting at (3, 5) becomes (-7, -15).
        const QPoint offset = frame.offset + opaque.topLeft();
        if (!fitsI16(offset.x()) || !fitsI16(offset.y()))
            return reasonRefusal(stiOffsetRangeReason(f));
        QImage indices(opaque.size(), QImage::Format_Indexed8);
        for (int y = 0; y < opaque.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(opaque.top() + y)) + opaque.left();
            uchar *out = indices.scanLine(y);
            for (int x = 0; x < opaque.width(); ++x) {
                if (!qAlpha(line[x])) {
                    out[x] = 0;
                    continue;
                }
                // Alpha is dropped, so pixels that differ only in alpha share one palette entry.
                const QRgb colour = qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
                auto found = indexOf.constFind(colour);
                if (found == indexOf.constEnd()) {
                    colours.append(colour);
                    // The size is taken after the append, so the first colour gets 1.
                    found = indexOf.insert(colour, int(colours.size()));
                }
                // Counted on past the limit, so the refusal gives the count.
                out[x] = uchar(found.value());
            }
        }
        encoded.append({encodeEtrle(indices), offset, opaque.size()});
    }
    // The 256th colour wraps to index 0 in a uchar, so rows encoded past the limit are wrong and
    // must be refused before use.
    if (colours.size() > 255)
        return reasonRefusal(stiTooManyColoursReason(colours.size()));

    const qint64 count = frames.size();
    const qint64 pixelBlock = StiSubimageHeadersStart + StiSubimageHeaderSize * count;
    qint64 stored = 0;
    for (const Encoded &e : encoded)
        stored += e.rows.size();
    const qint64 applicationData = anyApplicationData ? StiApplicationDataSize * count : 0;
    // Zero-filled, so palette entry 0, unused entries and fields not set below stay zero.
    QByteArray bytes(pixelBlock, '\0');
    bytes.replace(0, 4, "STCI");
    // Both sizes count the encoded rows alone, without application data.
    putU32(bytes, 4, quint32(stored));
    putU32(bytes, 8, quint32(stored));
    putU32(bytes, 16, StiFlagIndexed | StiFlagEtrle);
    putU32(bytes, 24, 256);
    putU16(bytes, 28, quint32(count));
    bytes[30] = bytes[31] = bytes[32] = 8;
    bytes[44] = 8;
    putU32(bytes, 48, quint32(applicationData));
    for (int c = 0; c < colours.size(); ++c) {
        const qint64 at = StiHeaderSize + 3 * (c + 1);
        bytes[at] = char(qRed(colours[c]));
        bytes[at + 1] = char(qGreen(colours[c]));
        bytes[at + 2] = char(qBlue(colours[c]));
    }
    // Offsets count from the start of the pixel block, not the file: rows of 10 and 7 bytes start
    // at 0 and 10.
    qint64 dataOffset = 0;
    for (qint64 i = 0; i < count; ++i) {
        const Encoded &e = encoded[i];
        const qint64 at = StiSubimageHeadersStart + StiSubimageHeaderSize * i;
        putU32(bytes, at, quint32(dataOffset));
        putU32(bytes, at + 4, quint32(e.rows.size()));
        // The cast keeps the two's complement bits: -7 is stored as 65529.
        putU16(bytes, at + StiOffsetField, quint16(e.offset.x()));
        putU16(bytes, at + StiOffsetField + 2, quint16(e.offset.y()));
        putU16(bytes, at + 12, quint32(e.size.height()));
        putU16(bytes, at + 14, quint32(e.size.width()));
        dataOffset += e.rows.size();
    }
    // Same order as the headers, whose offsets assume it.
    for (const Encoded &e : encoded)
        bytes += e.rows;
    if (anyApplicationData)
        for (const StiFrame &frame : frames)
            bytes += frame.applicationData.isEmpty() ? QByteArray(StiApplicationDataSize, '\0') : frame.applicationData;
    return bytes;
}

Done writeSti(const QString &path, const QList<StiFrame> &frames)
{
    // A refusal here returns before path is touched.
    const Result<QByteArray> bytes = makeSti(frames);
    if (!bytes)
        return writeRefusal(QDir::toNativeSeparators(path), bytes.detail());
    return replaceFile(path, bytes.value());
}

} // namespace tarvelin
