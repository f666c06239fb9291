/*
 * Parses STI files into headers, palette and application data, hands out decoded pictures on
 * request, and patches subimage offsets back into the file. An object made from bytes serves later
 * requests from m_bytes; an opened one goes back to m_path. The digest decides whether the content
 * is still the one parsed, while the stamp is a shortcut that lets stored read just the range it
 * needs. Reads through const methods may renew that stamp, so they do change shared state. Writing
 * runs checkChanges, withOffsets, replaceFile and takeWritten in that order, and the object's own
 * offsets follow once the new bytes are confirmed.
 */
#include "sti/stifile.h"

#include "base/atomicfile.h"
#include "base/fileaccess.h"
#include "base/sizedread.h"
#include "sti/etrle.h"
#include "sti/littleendian.h"
#include "sti/stimessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <new>

namespace tarvelin {

namespace {

// Chosen by measuring (BM_StiDigest): SHA-1 goes through a file at a GB a
// second, four times as fast as SHA-256 here, and no accidental change of a
// file gives the same SHA-1.
constexpr QCryptographicHash::Algorithm DigestAlgorithm = QCryptographicHash::Sha1;

QByteArray digestOf(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, DigestAlgorithm); }

// Works on a file the caller has already opened, so that stamps can be taken from the same handle
// before and after the read. Running out of memory becomes an ordinary refusal, since a file
// within the limit can still be 512 MB.
Result<QByteArray> readOpen(QFile &file, const QString &shown)
{
    try {
        Result<QByteArray> bytes = readAtItsSize(file, StiMaxFileBytes, stiFileTooBigReason(StiMaxFileBytes >> 20));
        if (!bytes)
            return stiReadRefusal(shown, bytes.detail());
        return bytes;
    } catch (const std::bad_alloc &) {
        return stiReadRefusal(shown, stiFileOutOfMemoryReason());
    }
}

Done openStored(QFile &file, const QString &shown)
{
    if (Done opened = openForReading(file); !opened)
        return stiReadRefusal(shown, opened.detail());
    return {};
}

// The file's bytes, refused by its size before a byte is read.
Result<QByteArray> readWhole(const QString &path, const QString &shown)
{
    QFile file(path);
    if (Done opened = openStored(file, shown); !opened)
        return opened.refusal();
    return readOpen(file, shown);
}

// One side is widened before the multiplication: two sides of 65535 give 4294836225, too much for
// an int. The limit itself passes, so 8192 by 8192 is accepted.
bool fitsPixels(QSize size) { return qint64(size.width()) * size.height() <= StiMaxFramePixels; }

// Guards putU16, which keeps the low 16 bits: 40000 would be stored without complaint and read
// back as -25536.
bool fitsI16(int value)
{
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

QRgb fromRgb565(quint32 pixel)
{
    const quint32 r = pixel >> 11, g = (pixel >> 5) & 0x3f, b = pixel & 0x1f;
    // Each channel's top bits are repeated below it, so the full range is reached: 5-bit 31
    // becomes 248 + 7 = 255 and 16 becomes 128 + 4 = 132, while 0 stays 0. The alpha of 0xff keeps
    // the pixel distinct from a transparent one.
    return 0xff000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

} // namespace

// The bytes must be those of an indexed file that has this subimage; nothing is checked here.
// Subimage 2 has its header at 832 + 32, so its X goes to byte 872 and its Y to 874.
void putStiOffset(QByteArray &bytes, qsizetype subimage, QPoint offset)
{
    const qint64 at = StiSubimageHeadersStart + StiSubimageHeaderSize * subimage + StiOffsetField;
    // A negative offset survives the unsigned casts: -3 is stored as 0xfffd, which i16At reads as
    // -3 again.
    putU16(bytes, at, quint32(offset.x()));
    putU16(bytes, at + 2, quint32(offset.y()));
}

Result<StiFile> StiFile::open(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (Done opened = openStored(file, shown); !opened)
        return opened.refusal();
    // Taken before the read, so that comparing it with a second stamp afterwards covers the whole
    // time the bytes were being read.
    const std::optional<FileStamp> before = fileStamp(file);
    const Result<QByteArray> bytes = readOpen(file, shown);
    if (!bytes)
        return bytes.refusal();
    Result<StiFile> sti = parse(bytes.value(), shown);
    if (!sti)
        return sti;
    // Absolute, so later reads reach the same file after a change of working directory. A path
    // that is not empty also tells stored to read from disk rather than from m_bytes.
    sti->m_path = QFileInfo(path).absoluteFilePath();
    sti->m_digest = digestOf(bytes.value());
    // A file written while it was read may not be what the bytes are: its
    // stamp is then not trusted, and the next read compares the bytes.
    if (before && before == fileStamp(file) && before->size == bytes->size())
        sti->m_stamp = before;
    return sti;
}

Result<StiFile> StiFile::fromBytes(const QByteArray &bytes, const QString &name)
{
    Result<StiFile> sti = parse(bytes, name);
    if (sti) {
        sti->m_bytes = bytes;
        sti->m_digest = digestOf(bytes);
    }
    return sti;
}

// Each length is checked before the bytes it covers are read, because u16At and its siblings check
// nothing. The ranges accepted here are what stored, applicationData and putStiOffset later rely
// on. A refusal drops the half-filled object.
Result<StiFile> StiFile::parse(const QByteArray &bytes, const QString &name)
{
    const auto refused = [&name](const QString &reason) { return Result<StiFile>(stiReadRefusal(name, reason)); };
    const qint64 size = bytes.size();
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
    sti.m_header = bytes.left(StiHeaderSize);
    if ((flags & StiFlagRgb) && bitsPerPixel == 16) {
        // fromRgb565 has its shifts fixed for these masks, so another layout would come out in
        // wrong colours.
        if (u32At(bytes, 24) != 0xf800 || u32At(bytes, 28) != 0x07e0 || u32At(bytes, 32) != 0x001f ||
            u32At(bytes, 36) != 0)
            return refused(stiMasksReason());
        StiSubimage only;
        // Height is stored before width, here and in the subimage headers.
        only.size = QSize(int(u16At(bytes, 22)), int(u16At(bytes, 20)));
        // An RGB file is one picture: without pixels it is none.
        if (only.size.isEmpty())
            return refused(stiEmptySubimageReason(0));
        if (!fitsPixels(only.size))
            return refused(stiFrameTooBigReason(0, StiMaxFramePixels));
        // Two bytes a pixel, so 640 by 480 takes 614400. The pixel limit above keeps the result at
        // 134217728 or less, which fits 32 bits.
        only.dataLength = quint32(2 * qint64(only.size.width()) * only.size.height());
        if (StiHeaderSize + only.dataLength > size)
            return refused(stiOutsideReason(stiSubimagePart(0)));
        // The pixels follow the header directly, and dataOffset stays 0, so storedRows finds them
        // by the same sum as in an indexed file.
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
    // With 3 subimages the pixel block starts at 832 + 48 = 880.
    const qint64 pixelBlock = StiSubimageHeadersStart + StiSubimageHeaderSize * count;
    if (pixelBlock > size)
        return refused(stiOutsideReason(stiSubimageHeadersPart()));
    // Held in 64 bits so that adding the block's start to a length near 4 GB cannot wrap and slip
    // past the check.
    const qint64 stored = u32At(bytes, 8);
    if (pixelBlock + stored > size)
        return refused(stiOutsideReason(stiPixelBlockPart()));
    const qint64 applicationData = u32At(bytes, 48);
    // Either absent or exactly 16 bytes a subimage: 3 subimages allow 0 or 48. applicationData
    // slices by index on the strength of this.
    if (applicationData != 0 && applicationData != StiApplicationDataSize * count)
        return refused(stiApplicationDataSizeReason(quint32(applicationData), count));
    if (pixelBlock + stored + applicationData > size)
        return refused(stiOutsideReason(stiApplicationDataPart()));
    sti.m_subimages.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qint64 at = StiSubimageHeadersStart + StiSubimageHeaderSize * i;
        StiSubimage sub;
        sub.dataOffset = u32At(bytes, at);
        sub.dataLength = u32At(bytes, at + 4);
        sub.offset = QPoint(i16At(bytes, at + StiOffsetField), i16At(bytes, at + StiOffsetField + 2));
        sub.size = QSize(int(u16At(bytes, at + 14)), int(u16At(bytes, at + 12)));
        // Widened before adding, as two 32-bit values could wrap to a small sum. Once this holds,
        // the subimage's bytes lie inside the pixel block and stored need not check them again.
        if (qint64(sub.dataOffset) + sub.dataLength > stored)
            return refused(stiOutsideReason(stiSubimagePart(i)));
        if (!fitsPixels(sub.size))
            return refused(stiFrameTooBigReason(i, StiMaxFramePixels));
        sti.m_subimages.append(sub);
    }
    for (int c = 0; c < 256; ++c) {
        const qint64 at = StiHeaderSize + 3 * c;
        // qRgb sets alpha to 0xff, which decodeEtrle requires of its palette.
        sti.m_palette[c] = qRgb(uchar(bytes[at]), uchar(bytes[at + 1]), uchar(bytes[at + 2]));
    }
    sti.m_pixelBlock = pixelBlock;
    sti.m_applicationData = bytes.mid(pixelBlock + stored, applicationData);
    return sti;
}

QByteArray StiFile::applicationData(qsizetype i) const
{
    if (m_applicationData.isEmpty() || i < 0 || i >= m_subimages.size())
        return {};
    return m_applicationData.mid(StiApplicationDataSize * i, StiApplicationDataSize);
}

std::optional<StiAnimationFrame> StiFile::animationFrame(qsizetype i) const
{
    const QByteArray data = applicationData(i);
    // The empty case must be tested first, since the count byte can be indexed only when the 16
    // bytes are there.
    if (data.isEmpty() || uchar(data[StiAnimationCountField]) == 0)
        return std::nullopt;
    return StiAnimationFrame{uchar(data[StiAnimationFrameField]), uchar(data[StiAnimationCountField])};
}

bool StiFile::sameBytes(const QByteArray &bytes) const { return digestOf(bytes) == m_digest; }

// The stamp must have been taken from this file before the call. It is kept only if the digest
// matches and a second stamp agrees after the read, so later calls to stored can take the short
// way again.
Result<QByteArray> StiFile::wholeIfUnchanged(QFile &file, std::optional<FileStamp> stamp) const
{
    // stored may already have moved the position in an attempt at a partial read.
    if (!file.seek(0))
        return stiReadRefusal(m_name, file.errorString());
    Result<QByteArray> bytes = readOpen(file, m_name);
    if (!bytes)
        return bytes;
    if (!sameBytes(bytes.value()))
        return stiReadRefusal(m_name, stiChangedOnDiskReason());
    // The same bytes under another stamp (the file touched, or copied back):
    // the new stamp stands for them, unless the file changed while read.
    if (stamp && stamp == fileStamp(file) && stamp->size == bytes->size())
        m_stamp = stamp;
    return bytes;
}

// Takes a range that parse has accepted. Memory serves it directly; a file with the trusted stamp
// is read for just that range; anything else, including a short read or a stamp that changed
// meanwhile, falls through to reading and digesting the whole file.
Result<QByteArray> StiFile::stored(qint64 at, qint64 length) const
{
    if (m_path.isEmpty())
        return m_bytes.mid(at, length);
    QFile file(m_path);
    if (Done opened = openStored(file, m_name); !opened)
        return opened.refusal();
    const std::optional<FileStamp> stamp = fileStamp(file);
    // Two empty optionals compare equal, so presence is tested first; otherwise a file without a
    // stamp would match an object without one.
    if (stamp && stamp == m_stamp) {
        try {
            QByteArray bytes(length, Qt::Uninitialized);
            const bool read = file.seek(at) && file.read(bytes.data(), length) == length;
            // Read whole and still the file it was: an edit in place while
            // it was read changes the stamp.
            if (read && stamp == fileStamp(file))
                return bytes;
        } catch (const std::bad_alloc &) {
            return stiReadRefusal(m_name, stiFileOutOfMemoryReason());
        }
    }
    Result<QByteArray> whole = wholeIfUnchanged(file, stamp);
    if (!whole)
        return whole;
    return whole->mid(at, length);
}

Result<QByteArray> StiFile::storedRows(qsizetype i) const
{
    if (i < 0 || i >= m_subimages.size())
        return stiReadRefusal(m_name, stiNoSubimageReason(int(i)));
    return stored(m_pixelBlock + m_subimages[i].dataOffset, m_subimages[i].dataLength);
}

Result<QByteArray> StiFile::storedBytes() const
{
    if (m_path.isEmpty())
        return m_bytes;
    QFile file(m_path);
    if (Done opened = openStored(file, m_name); !opened)
        return opened.refusal();
    return wholeIfUnchanged(file, fileStamp(file));
}

Result<QImage> StiFile::frame(qsizetype i) const
{
    if (i < 0 || i >= m_subimages.size())
        return stiReadRefusal(m_name, stiNoSubimageReason(int(i)));
    const StiSubimage &sub = m_subimages[i];
    // Answered before the picture is made, because a QImage without pixels is null too and would
    // be reported below as lack of memory.
    if (sub.size.isEmpty())
        return QImage();
    const Result<QByteArray> rows = storedRows(i);
    if (!rows)
        return rows.refusal();
    QImage picture(sub.size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return stiReadRefusal(m_name, stiOutOfMemoryReason(int(i)));
    const auto *data = reinterpret_cast<const uint8_t *>(rows->constData());
    if (!m_indexed) {
        for (int y = 0; y < sub.size.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            // Stored rows have no padding, so at width 5 row 3 starts at byte 30. parse set
            // dataLength to exactly two bytes a pixel, which keeps the last row within the data.
            const uint8_t *row = data + qint64(2) * sub.size.width() * y;
            // Low byte first: the bytes 0x00 0xf8 make 0xf800, which becomes 0xffff0000, full red.
            for (int x = 0; x < sub.size.width(); ++x)
                line[x] = fromRgb565(quint32(row[2 * x]) | quint32(row[2 * x + 1]) << 8);
        }
        return picture;
    }
    const EtrleFault fault = decodeEtrle(data, rows->size(), m_palette, picture);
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

// Reads the given path, which may differ from m_path, and leaves the kept stamp alone.
Done StiFile::unchangedOnDisk(const QString &path) const
{
    const QString shown = QDir::toNativeSeparators(path);
    const Result<QByteArray> onDisk = readWhole(path, shown);
    if (!onDisk)
        return onDisk.refusal();
    if (!sameBytes(onDisk.value()))
        return writeRefusal(shown, stiChangedOnDiskReason());
    return {};
}

// Needs no disk access. It must pass before a change's subimage is used as an index, in
// writeOffsets as well as in putStiOffset.
Done StiFile::checkChanges(const QString &shown, const QList<OffsetChange> &changes) const
{
    // An RGB file's header holds its masks where an indexed file's
    // subimage headers would be: no offset goes there.
    if (!m_indexed)
        return writeRefusal(shown, stiRgbOffsetsReason());
    for (const OffsetChange &change : changes) {
        if (change.subimage < 0 || change.subimage >= m_subimages.size())
            return writeRefusal(shown, stiNoSubimageReason(int(change.subimage)));
        if (!fitsI16(change.offset.x()) || !fitsI16(change.offset.y()))
            return writeRefusal(shown, stiOffsetRangeReason(int(change.subimage)));
    }
    return {};
}

Result<QByteArray> StiFile::withOffsets(const QString &path, const QList<OffsetChange> &changes) const
{
    const QString shown = QDir::toNativeSeparators(path);
    if (Done fine = checkChanges(shown, changes); !fine)
        return fine.refusal();
    Result<QByteArray> bytes = readWhole(path, shown);
    if (!bytes)
        return bytes;
    // Matching bytes have the headers parsed here, so the subimages checked above exist in them
    // and the patches land in their headers.
    if (!sameBytes(bytes.value()))
        return writeRefusal(shown, stiChangedOnDiskReason());
    for (const OffsetChange &change : changes)
        putStiOffset(bytes.value(), change.subimage, change.offset);
    return bytes;
}

void StiFile::takeWritten(const QByteArray &bytes)
{
    // Bytes that are no STI, or that the file does not hold (the write
    // failed, or another program wrote it since), are not taken: the file
    // is then whatever it is, and the next read finds out.
    Result<StiFile> written = parse(bytes, m_name);
    if (!written)
        return;
    written->m_path = m_path;
    // Path and digest are set before the file is read back, since wholeIfUnchanged compares
    // against the digest of the object it is called on. All of this happens on a separate object,
    // so an early return leaves this one untouched.
    written->m_digest = digestOf(bytes);
    if (m_path.isEmpty()) {
        written->m_bytes = bytes;
    } else {
        // Read back under the stamp it then stands for.
        QFile file(m_path);
        if (!openForReading(file) || !written->wholeIfUnchanged(file, fileStamp(file)))
            return;
    }
    *this = std::move(written.value());
}

Result<int> StiFile::writeOffsets(const QString &path, const QList<OffsetChange> &changes)
{
    if (Done fine = checkChanges(QDir::toNativeSeparators(path), changes); !fine)
        return fine.refusal();
    QList<QPoint> offsets;
    for (const StiSubimage &sub : m_subimages)
        offsets << sub.offset;
    // Applied in list order, as withOffsets does, so for a subimage listed twice the last offset
    // counts in both.
    for (const OffsetChange &change : changes)
        offsets[change.subimage] = change.offset;
    int changed = 0;
    // Compares final offsets with present ones, so three entries of which one moves its subimage
    // count as 1, and setting an offset to its present value counts as none.
    for (qsizetype i = 0; i < offsets.size(); ++i)
        changed += offsets[i] != m_subimages[i].offset;
    // Returns before the file is read, so a file changed on disk is not noticed in this case.
    if (changed == 0)
        return 0;
    const Result<QByteArray> next = withOffsets(path, changes);
    if (!next)
        return next.refusal();
    if (Done written = replaceFile(path, next.value()); !written)
        return written.refusal();
    // The count is returned whether or not the bytes are taken: the write has succeeded by then,
    // and this object keeps its old offsets if m_path does not hold the new bytes.
    takeWritten(next.value());
    return changed;
}

} // namespace tarvelin
