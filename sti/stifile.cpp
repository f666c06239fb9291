/*
 * Reads an STI file into memory, checks its headers against the file's real length, and decodes
 * pictures from the kept bytes on request. Both ways in end in fromBytes(), which fills in the
 * subimage table, palette and block positions; frame() and applicationData() then index m_bytes
 * without checking those bounds again, so they rest on its checks. Offset edits are made on
 * copies, compared with the disk, written, and only then taken into the object. Failures come back
 * as refusals that carry a file name and a reason.
 */
#include "sti/stifile.h"

#include "base/atomicfile.h"
#include "base/fileaccess.h"
#include "sti/etrle.h"
#include "sti/littleendian.h"
#include "sti/stimessages.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace tarvelin {

namespace {

// The file's bytes, refused by its size before a byte is read, and never
// more than one byte past the limit should it grow meanwhile.
Result<QByteArray> readWhole(const QString &path, const QString &shown)
{
    QFile file(path);
    if (Done opened = openForReading(file); !opened)
        return stiReadRefusal(shown, opened.detail());
    // Made once for both size checks below; the shift turns the byte limit into the 512 MB shown.
    const QString tooBig = stiFileTooBigReason(StiMaxFileBytes >> 20);
    if (file.size() > StiMaxFileBytes)
        return stiReadRefusal(shown, tooBig);
    // Asking for one byte past the limit tells a file of exactly the limit, which passes, from one
    // that grew after size() was taken.
    QByteArray bytes = file.read(StiMaxFileBytes + 1);
    // read() gives an empty array on failure as well as for an empty file, so the error has to be
    // asked for separately.
    if (file.error() != QFileDevice::NoError)
        return stiReadRefusal(shown, file.errorString());
    if (bytes.size() > StiMaxFileBytes)
        return stiReadRefusal(shown, tooBig);
    return bytes;
}

// Widened before multiplying: two 16-bit sides can give 65535 * 65535 = 4294836225, more than an
// int holds. A subimage of 8192 x 8192 is exactly at the limit and passes.
bool fitsPixels(QSize size) { return qint64(size.width()) * size.height() <= StiMaxFramePixels; }

// Widens each channel to 8 bits by repeating its top bits at the bottom, so full stays full: red
// 31 becomes 248 | 7 = 255, and 0xf800 gives 0xffff0000. The value must fit in 16 bits, as red is
// not masked.
QRgb fromRgb565(quint32 pixel)
{
    const quint32 r = pixel >> 11, g = (pixel >> 5) & 0x3f, b = pixel & 0x1f;
    return 0xff000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

} // namespace

Result<StiFile> StiFile::open(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const Result<QByteArray> bytes = readWhole(path, shown);
    if (!bytes)
        return bytes.refusal();
    return fromBytes(bytes.value(), shown);
}

// The checks run from the front of the file backwards, so that a field is read only once the bytes
// holding it are known to exist. A refusal at any point drops the half-filled local object.
Result<StiFile> StiFile::fromBytes(const QByteArray &bytes, const QString &name)
{
    const auto refused = [&name](const QString &reason) { return Result<StiFile>(stiReadRefusal(name, reason)); };
    const qint64 size = bytes.size();
    // The fixed header fields read below end at byte 51, so this one check covers them.
    if (size < StiHeaderSize)
        return refused(stiOutsideReason(stiHeaderPart()));
    if (!bytes.startsWith("STCI"))
        return refused(stiSignatureReason());
    const quint32 flags = u32At(bytes, 16);
    if (flags & StiFlagZlib)
        return refused(stiZlibReason());
    const int bitsPerPixel = uchar(bytes[44]);
    StiFile sti;
    sti.m_name = name;
    sti.m_bytes = bytes;
    if ((flags & StiFlagRgb) && bitsPerPixel == 16) {
        // fromRgb565() has its shifts built in, so other masks would decode to wrong colours.
        if (u32At(bytes, 24) != 0xf800 || u32At(bytes, 28) != 0x07e0 || u32At(bytes, 32) != 0x001f ||
            u32At(bytes, 36) != 0)
            return refused(stiMasksReason());
        StiSubimage only;
        // The height is stored before the width, here and in the subimage headers below.
        only.size = QSize(int(u16At(bytes, 22)), int(u16At(bytes, 20)));
        if (only.size.isEmpty())
            return refused(stiEmptySubimageReason(0));
        if (!fitsPixels(only.size))
            return refused(stiFrameTooBigReason(0, StiMaxFramePixels));
        // Two bytes a pixel; after the pixel limit this is at most 2^27, which fits 32 bits.
        only.dataLength = quint32(2 * qint64(only.size.width()) * only.size.height());
        if (StiHeaderSize + only.dataLength > size)
            return refused(stiOutsideReason(stiSubimagePart(0)));
        // The pixels follow the header directly, and dataOffset stays 0, so frame() finds them by
        // the same sum as in an indexed file.
        sti.m_pixelBlock = StiHeaderSize;
        sti.m_subimages = {only};
        return sti;
    }
    if (!(flags & StiFlagIndexed) || !(flags & StiFlagEtrle) || bitsPerPixel != 8)
        return refused(stiKindReason(flags, bitsPerPixel));
    sti.m_indexed = true;
    if (const quint32 colours = u32At(bytes, 24); colours != 256)
        return refused(stiPaletteSizeReason(colours));
    const int count = int(u16At(bytes, 28));
    if (count == 0)
        return refused(stiNoSubimagesReason());
    if (size < StiSubimageHeadersStart)
        return refused(stiOutsideReason(stiPalettePart()));
    // With 3 subimages: 64 + 768 + 16 * 3 = 880.
    const qint64 pixelBlock = StiSubimageHeadersStart + StiSubimageHeaderSize * count;
    if (pixelBlock > size)
        return refused(stiOutsideReason(stiSubimageHeadersPart()));
    // Held in 64 bits so that the sums below cannot wrap, whatever 32-bit sizes the file claims.
    const qint64 stored = u32At(bytes, 8);
    if (pixelBlock + stored > size)
        return refused(stiOutsideReason(stiPixelBlockPart()));
    // Either no block at all or 16 bytes for every subimage: with 3 subimages, 0 or 48.
    // applicationData() relies on this when it multiplies by the index.
    const qint64 applicationData = u32At(bytes, 48);
    if (applicationData != 0 && applicationData != StiApplicationDataSize * count)
        return refused(stiApplicationDataSizeReason(quint32(applicationData), count));
    if (pixelBlock + stored + applicationData > size)
        return refused(stiOutsideReason(stiApplicationDataPart()));
    for (int i = 0; i < count; ++i) {
        const qint64 at = StiSubimageHeadersStart + StiSubimageHeaderSize * i;
        StiSubimage sub;
        sub.dataOffset = u32At(bytes, at);
        sub.dataLength = u32At(bytes, at + 4);
        sub.offset = QPoint(i16At(bytes, at + StiOffsetField), i16At(bytes, at + StiOffsetField + 2));
        sub.size = QSize(int(u16At(bytes, at + 14)), int(u16At(bytes, at + 12)));
        // Measured against the pixel block, not the file, so a subimage cannot run on into the
        // application data. Without the cast, offset 0xffffffff and length 2 would wrap to 1 and
        // pass.
        if (qint64(sub.dataOffset) + sub.dataLength > stored)
            return refused(stiOutsideReason(stiSubimagePart(i)));
        if (sub.size.isEmpty())
            return refused(stiEmptySubimageReason(i));
        if (!fitsPixels(sub.size))
            return refused(stiFrameTooBigReason(i, StiMaxFramePixels));
        sti.m_subimages.append(sub);
    }
    // qRgb() sets alpha to 0xff, which decodeEtrle() needs for literal pixels to come out opaque.
    for (int c = 0; c < 256; ++c) {
        const qint64 at = StiHeaderSize + 3 * c;
        sti.m_palette[c] = qRgb(uchar(bytes[at]), uchar(bytes[at + 1]), uchar(bytes[at + 2]));
    }
    sti.m_pixelBlock = pixelBlock;
    // 0 can stand for "none" because a real block starts after the headers, never at 0.
    sti.m_applicationData = applicationData ? pixelBlock + stored : 0;
    return sti;
}

QByteArray StiFile::applicationData(qsizetype i) const
{
    if (!m_applicationData || i < 0 || i >= m_subimages.size())
        return {};
    return m_bytes.mid(m_applicationData + StiApplicationDataSize * i, StiApplicationDataSize);
}

// The data is either empty or 16 bytes long, so once the empty case is out bytes 4 and 5 exist.
std::optional<StiAnimationFrame> StiFile::animationFrame(qsizetype i) const
{
    const QByteArray data = applicationData(i);
    if (data.isEmpty() || uchar(data[5]) == 0)
        return std::nullopt;
    return StiAnimationFrame{uchar(data[4]), uchar(data[5])};
}

Result<QImage> StiFile::frame(qsizetype i) const
{
    if (i < 0 || i >= m_subimages.size())
        return stiReadRefusal(m_name, stiNoSubimageReason(int(i)));
    const StiSubimage &sub = m_subimages[i];
    QImage picture(sub.size, QImage::Format_ARGB32_Premultiplied);
    // fromBytes() let no empty size through, so a null image here means that the allocation
    // failed.
    if (picture.isNull())
        return stiReadRefusal(m_name, stiOutOfMemoryReason(int(i)));
    const auto *data = reinterpret_cast<const uint8_t *>(m_bytes.constData()) + m_pixelBlock + sub.dataOffset;
    if (!m_indexed) {
        for (int y = 0; y < sub.size.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            const uint8_t *row = data + qint64(2) * sub.size.width() * y;
            // Rows are packed without padding, low byte first: bytes 0x00 0xf8 make 0xf800, pure
            // red.
            for (int x = 0; x < sub.size.width(); ++x)
                line[x] = fromRgb565(quint32(row[2 * x]) | quint32(row[2 * x + 1]) << 8);
        }
        return picture;
    }
    // The image starts uninitialised. A Fine result means the runs filled each row to its width;
    // after a fault it is partly written and must not be returned.
    const EtrleFault fault = decodeEtrle(data, sub.dataLength, m_palette, picture);
    switch (fault.kind) {
    case EtrleFault::Fine:
        return picture;
    case EtrleFault::RowWidth:
        return stiReadRefusal(m_name, stiRowWidthReason(int(i), fault.row, sub.size.width()));
    case EtrleFault::RowEnd:
        break;
    }
    return stiReadRefusal(m_name, stiRowEndReason(int(i), fault.row));
}

Done StiFile::unchangedOnDisk(const QString &path) const
{
    const QString shown = QDir::toNativeSeparators(path);
    // The bytes themselves are compared, not the size and the time, which
    // an edit within the same second and of the same length would keep.
    const Result<QByteArray> onDisk = readWhole(path, shown);
    // A file that cannot be read back gives the reading error, not the "changed" reason.
    if (!onDisk)
        return onDisk.refusal();
    if (onDisk.value() != m_bytes)
        return writeRefusal(shown, stiChangedOnDiskReason());
    return {};
}

// All changes are checked and applied to copies first, so one bad change refuses the whole list
// and leaves both the disk and this object as they were.
Result<int> StiFile::writeOffsets(const QString &path, const QList<OffsetChange> &changes)
{
    const QString shown = QDir::toNativeSeparators(path);
    QByteArray next = m_bytes;
    QList<StiSubimage> subimages = m_subimages;
    int changed = 0;
    for (const OffsetChange &change : changes) {
        // A 16-bit RGB file has no subimage headers to hold offsets, so any change to one is
        // refused.
        if (!m_indexed || change.subimage < 0 || change.subimage >= subimages.size())
            return writeRefusal(shown, stiNoSubimageReason(int(change.subimage)));
        const QPoint offset = change.offset;
        // putU16() keeps just the low 16 bits: unchecked, 40000 would read back as -25536.
        constexpr int low = std::numeric_limits<qint16>::min(), high = std::numeric_limits<qint16>::max();
        if (offset.x() < low || offset.x() > high || offset.y() < low || offset.y() > high)
            return writeRefusal(shown, stiOffsetRangeReason(int(change.subimage)));
        StiSubimage &sub = subimages[change.subimage];
        if (sub.offset == offset)
            continue;
        // For subimage 2: 832 + 16 * 2 + 8 = 872, with X there and Y at 874.
        const qint64 at = StiSubimageHeadersStart + StiSubimageHeaderSize * change.subimage + StiOffsetField;
        putU16(next, at, offset.x());
        putU16(next, at + 2, offset.y());
        sub.offset = offset;
    }
    // Counted against the old offsets after the loop, so a subimage changed twice counts once, and
    // one moved and put back counts not at all.
    for (qsizetype i = 0; i < subimages.size(); ++i)
        changed += subimages[i].offset != m_subimages[i].offset;
    if (changed == 0)
        return 0;
    // next was built from the bytes read earlier; writing it over a file edited since would undo
    // those edits.
    if (Done unchanged = unchangedOnDisk(path); !unchanged)
        return unchanged.refusal();
    if (Done written = replaceFile(path, next); !written)
        return written.refusal();
    // Kept only after the write succeeded, so the next unchangedOnDisk() compares with what the
    // file now holds.
    m_bytes = next;
    m_subimages = subimages;
    return changed;
}

} // namespace tarvelin
