/*
 * Decodes pictures from files, devices and clipboard or drag data, and reports each failure as a
 * fault with a message and, where known, the picture's size. The entry points for files and MIME
 * data lead to decodePicture, which sends PCX to its own decoder and gives the rest to
 * QImageReader. Before Qt decodes, the size is held against one memory limit shared by the whole
 * program, and BMP and GIF data is walked to see that it is all there. Flattening onto a
 * background colour is a separate step for the caller.
 */
#include "core/pictureload.h"

#include "core/fileaccess.h"
#include "core/pcxread.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <limits>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tarvelin {

namespace {

constexpr qint64 MB = 1 << 20;
// Only caps the memory limit: a square of this side at 4 bytes a pixel comes to 4096 MB once
// rounded up.
constexpr qint64 LargestSide = 32767;
// Qt's BMP reader takes no picture of more pixels than 16384 x 16384.
constexpr qint64 BmpLargestPixels = qint64(16384) * 16384;

qint64 limitBytes() { return qint64(pictureMemoryLimitMB()) * MB; }

LoadedPicture failure(PictureFault fault, const QString &error, QSize size = {}, const QString &detail = {})
{
    LoadedPicture result;
    result.error = error;
    result.fault = fault;
    result.size = size;
    result.detail = detail;
    return result;
}

// overLimit tells the two causes apart in the message: true for a size past the program's limit,
// false for one within it that memory could not be found for.
LoadedPicture tooBig(QSize size, bool overLimit)
{
    const QString detail = overLimit ? QStringLiteral("%1 x %2, ponad %3 MB")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(pictureMemoryLimitMB())
                                     : QStringLiteral("%1 x %2, brak pamieci").arg(size.width()).arg(size.height());
    return failure(PictureFault::TooBig, QStringLiteral("obrazek jest za duzy (%1)").arg(detail), size, detail);
}

LoadedPicture truncated(QSize size)
{
    const QString detail = QStringLiteral("dane koncza sie przedwczesnie");
    return failure(PictureFault::Truncated, QStringLiteral("plik jest uszkodzony (%1)").arg(detail), size, detail);
}

// The program keeps every picture as RGB32; a decoder that works in a deeper
// format needs that much more while it reads.
bool overLimit(QSize size, QImage::Format decodedAs)
{
    // An unknown format counts as 32 bits, and a shallower one is raised to that below. So 1000 x
    // 1000 pixels cost 4,000,000 bytes at 8 bits and 8,000,000 at 64.
    const int bits = decodedAs == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(decodedAs).bitsPerPixel();
    return qint64(size.width()) * size.height() * (std::max(bits, 32) / 8) > limitBytes();
}

// Whether the data holds all its picture needs. Qt's BMP and GIF decoders
// stop quietly at the end of the data and hand back the rows they never
// reached, so the structure is checked here before they run.
enum class Extent { Complete, Short, Unknown };

quint16 le16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 le32(const char *p) { return qFromLittleEndian<quint32>(p); }

// Walks the run-length commands without decoding a pixel and counts the rows they finish. The data
// is complete at an end-of-bitmap command or once all rows are passed, so a missing end mark after
// the last row does no harm.
Extent rleExtent(const QByteArray &data, qint64 rows, bool fourBit)
{
    qsizetype pos = 0;
    qint64 row = 0;
    while (row < rows) {
        if (pos + 2 > data.size())
            return Extent::Short;
        const uchar count = uchar(data[pos]), code = uchar(data[pos + 1]);
        pos += 2;
        // A run is just its count and its colour, both already read.
        if (count != 0)
            continue;
        if (code == 0) {
            ++row;
        } else if (code == 1) {
            return Extent::Complete;
        } else if (code == 2) {
            if (pos + 2 > data.size())
                return Extent::Short;
            // A jump carries a step right and a step down; only the second moves the row count.
            row += uchar(data[pos + 1]);
            pos += 2;
        } else {
            // Literal pixels, padded to an even number of bytes: a code of 5 takes 5 bytes at 8
            // bits a pixel, padded to 6, and 3 bytes at 4 bits, padded to 4.
            const qsizetype bytes = fourBit ? (code + 1) / 2 : code;
            pos += (bytes + 1) & ~qsizetype(1);
            if (pos > data.size())
                return Extent::Short;
        }
    }
    return Extent::Complete;
}

// Works out from the headers where the pixels must end and compares that with the device's size.
// Unknown means the header is of a kind not judged here, and the verdict is left to Qt's reader.
Extent bmpExtent(QIODevice &device, QSize *declared)
{
    const qint64 size = device.size();
    const QByteArray head = device.read(14 + 40);
    const char *h = head.constData();
    // The file header's 14 bytes and the 4 that give the info header's length, which decides how
    // the rest is laid out.
    if (head.size() < 18)
        return Extent::Short;
    const qint64 dataOffset = le32(h + 10);
    const qint64 infoSize = le32(h + 14);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0, coloursUsed = 0;
    if (infoSize == 12) {
        if (head.size() < 26)
            return Extent::Short;
        width = le16(h + 18);
        height = le16(h + 20);
        bits = le16(h + 24);
    } else if (infoSize >= 40) {
        if (head.size() < 54)
            return Extent::Short;
        // Signed, unlike the 12-byte header's 16-bit sizes: a negative height marks rows stored
        // from the top down.
        width = qint32(le32(h + 18));
        height = qint32(le32(h + 22));
        bits = le16(h + 28);
        compression = le32(h + 30);
        coloursUsed = le32(h + 46);
    } else {
        return Extent::Unknown;
    }
    if (14 + infoSize > size)
        return Extent::Short;
    if (width <= 0 || height == 0 || bits <= 0 || bits > 32)
        return Extent::Unknown;
    const qint64 rows = height < 0 ? -height : height;
    // QSize holds ints, so a side past their range leaves declared invalid.
    if (width <= std::numeric_limits<int>::max() && rows <= std::numeric_limits<int>::max())
        *declared = QSize(int(width), int(rows));

    // Masks after a 40-byte header, then the palette, then the pixels, which
    // the header's data offset may put further on still.
    qint64 start = 14 + infoSize;
    if (infoSize == 40 && compression == 3)
        start += 12;
    else if (infoSize == 40 && compression == 6)
        start += 16;
    // A colour count of zero means the full palette. At 8 bits with a 40-byte header that is 256
    // entries of 4 bytes, so the pixels start no earlier than 14 + 40 + 1024 = 1078.
    if (bits <= 8)
        start += (coloursUsed ? qint64(coloursUsed) : qint64(1) << bits) * (infoSize == 12 ? 3 : 4);
    start = std::max(start, dataOffset);

    switch (compression) {
    case 0:
    case 3:
    case 6:
        // Each row is padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which take 3
        // words or 12 bytes.
        return start + (width * bits + 31) / 32 * 4 * rows <= size ? Extent::Complete : Extent::Short;
    case 1:
    case 2:
        if (start >= size || !device.seek(start))
            return Extent::Short;
        // The compressed length cannot be computed from the size, so the commands themselves are
        // walked.
        return rleExtent(device.readAll(), rows, compression == 2);
    default:
        return Extent::Unknown;
    }
}

// Complete once the first image's data reaches its terminating block; the
// decoder reads nothing more.
Extent gifExtent(QIODevice &device)
{
    const qint64 size = device.size();
    const QByteArray head = device.read(13);
    if (head.size() < 13)
        return Extent::Short;
    qint64 pos = 13;
    // The low three bits give the table's size: 7 stands for 256 colours of 3 bytes, or 768 bytes.
    // Without the top bit there is no table.
    const auto colourTable = [](uchar packed) { return packed & 0x80 ? qint64(3) << ((packed & 7) + 1) : 0; };
    pos += colourTable(uchar(head[10]));

    // Seeks on each call, so pos alone says where the walk stands, not the device's own position.
    const auto byteAt = [&](qint64 at, uchar *value) {
        char c;
        if (at >= size || !device.seek(at) || !device.getChar(&c))
            return false;
        *value = uchar(c);
        return true;
    };
    // Each sub-block is a length byte and that many bytes of data, and a length of zero ends the
    // chain. Data that stops before that zero makes this false.
    const auto skipSubBlocks = [&] {
        for (;;) {
            uchar length;
            if (!byteAt(pos, &length))
                return false;
            pos += 1 + length;
            if (length == 0)
                return true;
            if (pos > size)
                return false;
        }
    };

    for (;;) {
        uchar introducer;
        if (!byteAt(pos, &introducer))
            return Extent::Short;
        ++pos;
        if (introducer == 0x21) {
            ++pos; // the extension's label
            if (!skipSubBlocks())
                return Extent::Short;
        } else if (introducer == 0x2c) {
            uchar packed;
            // The descriptor is 9 bytes after its introducer; the last of them holds the flags of
            // the local colour table.
            if (!byteAt(pos + 8, &packed))
                return Extent::Short;
            pos += 9 + colourTable(packed) + 1; // descriptor, table, LZW code size
            return pos <= size && skipSubBlocks() ? Extent::Complete : Extent::Short;
        } else {
            return Extent::Unknown;
        }
    }
}

// declared is set for a BMP, whose reader refuses some sizes before it
// tells them.
Extent extent(QIODevice &device, QSize *declared)
{
    const QByteArray magic = device.peek(4);
    Extent result = Extent::Unknown;
    if (magic.startsWith("BM"))
        result = bmpExtent(device, declared);
    else if (magic.startsWith("GIF8"))
        result = gifExtent(device);
    // The walks leave the device anywhere, while the signature check and the reader that follow
    // need it at the start.
    device.seek(0);
    return result;
}

// The format the first bytes name, for the few formats whose signature is
// certain, so the reader need not ask every plugin.
QByteArray formatBySignature(QIODevice &device)
{
    const QByteArray magic = device.peek(8);
    if (magic.startsWith("BM"))
        return "bmp";
    if (magic.startsWith("GIF87a") || magic.startsWith("GIF89a"))
        return "gif";
    if (magic.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (magic.startsWith("\xff\xd8\xff"))
        return "jpeg";
    // An empty name makes decodePicture switch the reader's own detection on.
    return {};
}

QStringList pictureMimeTypes()
{
    QStringList types;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        types << QStringLiteral("image/") + QString::fromLatin1(format.toLower());
    // PNG keeps everything and is what most programs offer first.
    const qsizetype png = types.indexOf(QStringLiteral("image/png"));
    // Neither an absent PNG (-1) nor one already in front (0) needs moving.
    if (png > 0)
        types.move(png, 0);
    return types;
}

// SDL2_image allocates as it likes, so the declared size is held against
// the program's limit before it starts.
LoadedPicture decodePcxPicture(QIODevice &device, QSize declared)
{
    if (overLimit(declared, QImage::Format_RGB32))
        return tooBig(declared, true);
    LoadedPicture result;
    switch (decodePcx(device.readAll(), &result.picture)) {
    case PcxResult::Decoded:
        result.size = result.picture.size();
        return result;
    case PcxResult::Truncated:
        return truncated(declared);
    case PcxResult::OutOfMemory:
        return tooBig(declared, false);
    case PcxResult::NoDecoder:
        // Filed as an unknown format, so pictureFromMimeData goes on to the next type offered and
        // does not keep this as its refusal.
        return failure(PictureFault::UnknownFormat, QStringLiteral("brak biblioteki SDL2_image do plikow PCX"), declared);
    case PcxResult::Damaged:
        break;
    }
    return failure(PictureFault::Damaged, QStringLiteral("plik jest uszkodzony"), declared);
}

} // namespace

int pictureMemoryLimitMB()
{
    // Worked out once, so every check and every message in a run uses the same figure.
    static const int limit = [] {
        qint64 bytes = LargestSide * LargestSide * 4;
#ifdef Q_OS_UNIX
        const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
        // At most half the physical memory: a machine with 4 GB gets 2048 MB. Where sysconf does
        // not know, it gives -1 and the cap above stands.
        if (pages > 0 && pageSize > 0)
            bytes = std::min(bytes, qint64(pages) * pageSize / 2);
#endif
        // Rounded up, so the limit is at least 1; QImageReader would take 0 as no limit at all.
        return int((bytes + MB - 1) / MB);
    }();
    return limit;
}

// Qt keeps this limit for the whole process, not for one reader.
void applyPictureMemoryLimit() { QImageReader::setAllocationLimit(pictureMemoryLimitMB()); }

// The order of the checks decides which fault is reported: size comes before completeness, so a
// huge picture in a short file is too big, not truncated. Extent::Unknown stops nothing.
LoadedPicture decodePicture(QIODevice &device)
{
    applyPictureMemoryLimit();
    // Peeking leaves the bytes in place, so data that is no PCX still reads from its start below.
    if (const QSize pcx = pcxSize(device.peek(PcxHeaderSize)); pcx.isValid())
        return decodePcxPicture(device, pcx);
    QSize declared;
    const Extent complete = extent(device, &declared);

    const QByteArray format = formatBySignature(device);
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    QSize size = reader.size();
    if (!size.isValid() && declared.isValid()) {
        size = declared;
        if (overLimit(size, QImage::Format_RGB32))
            return tooBig(size, true);
        // A 20000 x 20000 BMP needs about 1526 MB and may pass the memory limit, but its
        // 400,000,000 pixels are more than the reader's 268,435,456.
        if (qint64(size.width()) * size.height() > BmpLargestPixels) {
            const QString detail =
                QStringLiteral("%1 x %2, ponad %3 punktow w BMP").arg(size.width()).arg(size.height()).arg(BmpLargestPixels);
            return failure(PictureFault::TooBig, QStringLiteral("obrazek jest za duzy (%1)").arg(detail), size, detail);
        }
    }
    // The reader's format counts here, so a picture decoded at 64 bits a pixel reaches the limit
    // at half the pixels.
    if (size.isValid() && overLimit(size, reader.imageFormat()))
        return tooBig(size, true);
    if (complete == Extent::Short)
        return truncated(size);

    QImage picture = reader.read();
    if (!picture.isNull()) {
        LoadedPicture result;
        result.picture = std::move(picture);
        result.size = result.picture.size();
        return result;
    }
    switch (reader.error()) {
    case QImageReader::DeviceError:
        return failure(PictureFault::Unreadable, QStringLiteral("nie mozna odczytac pliku: %1").arg(device.errorString()),
                       size);
    case QImageReader::UnsupportedFormatError:
        return failure(PictureFault::UnknownFormat, QStringLiteral("nieznany format obrazka"));
    default:
        // Within the limit, yet not even an empty picture of that size fits.
        if (size.isValid() && QImage(size, QImage::Format_RGB32).isNull())
            return tooBig(size, false);
        return failure(PictureFault::Damaged, QStringLiteral("plik jest uszkodzony"), size);
    }
}

// Does without the checks of decodePicture: only the given format is tried, and a failure comes
// back as a null image with no reason.
QImage readShippedPicture(const QString &path, const char *format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

LoadedPicture loadPicture(const QString &path)
{
    const QFileInfo info(path);
    // A path that does not exist passes this test, so that opening it gives the reason.
    if (info.exists() && !info.isFile())
        return failure(PictureFault::NotAFile, QStringLiteral("to nie jest plik"));

    QFile file(path);
    const QString why = openForReading(file);
    // A folder on the way that cannot be searched, or is a file, is not a
    // missing picture.
    if (why == systemReason(ENOENT))
        return failure(PictureFault::Missing, why);
    if (!why.isEmpty())
        return failure(PictureFault::Unreadable, QStringLiteral("nie mozna odczytac pliku: ") + why);
    return decodePicture(file);
}

LoadedPicture pictureFromMimeData(const QMimeData *data)
{
    LoadedPicture none = failure(PictureFault::NoPicture, QStringLiteral("brak obrazka"));
    if (!data)
        return none;
    // The first picture the data offers decides, unless it does not even
    // read as a picture and a later one does.
    LoadedPicture refused = none;
    for (const QString &type : pictureMimeTypes()) {
        if (!data->hasFormat(type))
            continue;
        QByteArray bytes = data->data(type);
        if (bytes.isEmpty())
            continue;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        LoadedPicture offered = decodePicture(buffer);
        // A later type that decodes wins even over an earlier one that was refused.
        if (offered.fault == PictureFault::None)
            return offered;
        // Keeps the first refusal that came with a size, as that data did read as a picture. It is
        // returned only if no type decodes.
        if (refused.fault == PictureFault::NoPicture && offered.fault != PictureFault::UnknownFormat &&
            offered.size.isValid())
            refused = std::move(offered);
    }
    if (refused.fault != PictureFault::NoPicture)
        return refused;

    // A picture this program put there itself travels undecoded.
    if (data->hasImage()) {
        QImage picture = qvariant_cast<QImage>(data->imageData());
        if (!picture.isNull()) {
            if (overLimit(picture.size(), QImage::Format_RGB32))
                return tooBig(picture.size(), true);
            LoadedPicture result;
            // The size is taken before the move, which leaves picture without it.
            result.size = picture.size();
            result.picture = std::move(picture);
            return result;
        }
    }
    return none;
}

// Blends the picture onto the background and leaves it as RGB32. False means it was null already
// or a conversion failed, which leaves it null.
bool flattenPicture(QImage &picture, QRgb background)
{
    if (picture.isNull())
        return false;
    const auto over = [background](QRgb premultiplied) {
        const int clear = 255 - qAlpha(premultiplied);
        // The colour is already scaled by its alpha, so only the background's share is added,
        // rounded. At alpha 128 a red of 128 over 255 gives 128 + (255 * 127 + 127) / 255 = 255.
        const auto channel = [clear](int top, int under) { return top + (under * clear + 127) / 255; };
        return qRgb(channel(qRed(premultiplied), qRed(background)), channel(qGreen(premultiplied), qGreen(background)),
                    channel(qBlue(premultiplied), qBlue(background)));
    };
    if (picture.hasAlphaChannel()) {
        if (picture.colorCount() > 0) {
            // A palette picture: flattening its colours flattens every pixel.
            QList<QRgb> colours = picture.colorTable();
            for (QRgb &colour : colours)
                colour = over(qPremultiply(colour));
            picture.setColorTable(colours);
        } else {
            // Same depth: converted and blended where it lies.
            picture.convertTo(QImage::Format_ARGB32_Premultiplied);
            if (picture.isNull())
                return false;
            for (int y = 0; y < picture.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    line[x] = over(line[x]);
            }
            // qRgb has set every alpha byte to 255, as RGB32 wants, so the pixels can be renamed
            // without a copy.
            picture.reinterpretAsFormat(QImage::Format_RGB32);
            return true;
        }
    }
    // Reached by pictures without alpha and by palette ones, whose colours are opaque by now.
    picture.convertTo(QImage::Format_RGB32);
    return !picture.isNull();
}

} // namespace tarvelin
