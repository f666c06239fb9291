#include "pictures/pictureload.h"

#include "base/basemessages.h"
#include "base/fileaccess.h"
#include "pictures/bmprle.h"
#include "pictures/picturemessages.h"
#include "pictures/pcxread.h"
#include "base/physicalmemory.h"
#include "pictures/sdlimage.h"
#include "pictures/tgaread.h"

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
#include <optional>
#include <vector>

namespace tarvelin {

namespace {

constexpr qint64 MB = 1 << 20;
constexpr qint64 LargestSide = 32767;
constexpr int PcxLongestLine = 32767;

qint64 limitBytes() { return qint64(pictureMemoryLimitMB()) * MB; }

PictureRefusal failure(PictureFault fault, const QString &reason, QSize size = {}, const QString &detail = {})
{
    return {{reason, detail}, fault, size};
}

PictureRefusal tooBig(QSize size, const QString &why)
{
    const QString detail = pictureSizeDetail(size, why);
    return failure(PictureFault::TooBig, pictureTooBigReason(detail), size, detail);
}

PictureRefusal overMemoryLimit(QSize size)
{
    return tooBig(size, overMemoryLimitWhy(pictureMemoryLimitMB()));
}

PictureRefusal outOfMemory(QSize size)
{
    const QString detail = outOfMemoryDetail(size);
    return failure(PictureFault::TooBig, pictureTooBigReason(detail), size, detail);
}

PictureRefusal truncated(QSize size)
{
    return failure(PictureFault::Truncated, truncatedReason(), size, truncatedDetail());
}

PictureRefusal damaged(QSize size = {})
{
    return failure(PictureFault::Damaged, damagedReason(), size);
}

// The program keeps every picture as RGB32; a decoder that works in a deeper
// format needs that much more while it reads. Sides up to 65535 and 8 bytes
// a pixel stay far inside 64 bits; the division keeps any int size there.
bool overLimit(QSize size, QImage::Format decodedAs)
{
    const int bits = decodedAs == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(decodedAs).bitsPerPixel();
    return qint64(size.width()) * size.height() > limitBytes() / (std::max(bits, 32) / 8);
}

// Why a picture of that size is not taken, before any of it is decoded: the
// memory limit, then the bars' reach.
std::optional<PictureRefusal> sizeRefusal(QSize size, QImage::Format decodedAs = QImage::Format_RGB32)
{
    if (overLimit(size, decodedAs))
        return overMemoryLimit(size);
    if (size.width() > LargestSide || size.height() > LargestSide)
        return tooBig(size, longSideWhy(LargestSide));
    return std::nullopt;
}

// What the data holds of its picture. Qt's BMP and GIF decoders stop quietly
// at the end of the data or at codes they cannot follow and hand back the
// pixels they never reached, and its BMP reader takes a header of any
// unknown size for the oldest kind, so the structure is checked here before
// they run.
enum class Extent { Complete, Short, Broken, Unknown };

quint16 le16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 le32(const char *p) { return qFromLittleEndian<quint32>(p); }

// A run-length encoded BMP, which the program decodes itself: Qt's decoder
// leaves the pixels its deltas and ends of line skip unwritten.
struct BmpRle
{
    bool fourBit = false;
    QList<QRgb> palette;
    qint64 pixelsStart = 0;
};

struct Inspection
{
    Extent extent = Extent::Unknown;
    // What a BMP or GIF header declares (a GIF's screen, which Qt decodes
    // whole, where its reader tells the first image's size).
    QSize declared;
    // The most pixels Qt's reader of that format takes, and its name.
    qint64 largestPixels = 0;
    const char *formatName = nullptr;
    std::optional<BmpRle> rle;
};

// Qt's BMP reader takes no picture of more pixels than 16384 x 16384, its
// GIF reader none of that many or more.
constexpr qint64 BmpLargestPixels = qint64(16384) * 16384;
constexpr qint64 GifLargestPixels = qint64(16384) * 16384 - 1;

bool knownBmpInfoSize(qint64 size)
{
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

Inspection inspectBmp(QIODevice &device)
{
    Inspection result;
    result.largestPixels = BmpLargestPixels;
    result.formatName = "BMP";
    const qint64 size = device.size();
    const QByteArray head = device.read(14 + 40);
    const char *h = head.constData();
    result.extent = Extent::Short;
    if (head.size() < 18)
        return result;
    const qint64 dataOffset = le32(h + 10);
    const qint64 infoSize = le32(h + 14);
    result.extent = Extent::Broken;
    if (!knownBmpInfoSize(infoSize))
        return result;
    result.extent = Extent::Short;
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0, coloursUsed = 0;
    if (infoSize == 12) {
        if (head.size() < 26)
            return result;
        width = le16(h + 18);
        height = le16(h + 20);
        bits = le16(h + 24);
    } else {
        if (head.size() < 54)
            return result;
        width = qint32(le32(h + 18));
        height = qint32(le32(h + 22));
        bits = le16(h + 28);
        compression = le32(h + 30);
        coloursUsed = le32(h + 46);
    }
    if (14 + infoSize > size)
        return result;
    result.extent = Extent::Unknown;
    if (width <= 0 || height == 0 || bits <= 0 || bits > 32)
        return result;
    const qint64 rows = height < 0 ? -height : height;
    if (width <= std::numeric_limits<int>::max() && rows <= std::numeric_limits<int>::max())
        result.declared = QSize(int(width), int(rows));

    // Masks after a 40-byte header, then the palette, then the pixels, which
    // the header's data offset may put further on still.
    qint64 start = 14 + infoSize;
    if (infoSize == 40 && compression == 3)
        start += 12;
    else if (infoSize == 40 && compression == 6)
        start += 16;
    const qint64 paletteStart = start;
    const int entryBytes = infoSize == 12 ? 3 : 4;
    if (bits <= 8)
        start += (coloursUsed ? qint64(coloursUsed) : qint64(1) << bits) * entryBytes;
    start = std::max(start, dataOffset);

    switch (compression) {
    case 0:
    case 3:
    case 6: {
        // Whole rows padded to 4 bytes; compared by division, since a
        // declared side may be anything up to 2^31.
        const qint64 rowBytes = (width * bits + 31) / 32 * 4;
        result.extent = start <= size && rows <= (size - start) / rowBytes ? Extent::Complete : Extent::Short;
        return result;
    }
    case 1:
    case 2: {
        const bool fourBit = compression == 2;
        if (bits != (fourBit ? 4 : 8) || height < 0 || !result.declared.isValid()) {
            result.extent = Extent::Broken;
            return result;
        }
        if (start >= size || !device.seek(start)) {
            result.extent = Extent::Short;
            return result;
        }
        const bool complete = readBmpRle(device.readAll(), int(width), int(rows), fourBit, nullptr);
        result.extent = complete ? Extent::Complete : Extent::Short;
        // Indices past the palette's end, too, are black.
        BmpRle rle{fourBit, QList<QRgb>(1 << bits, qRgb(0, 0, 0)), start};
        const qint64 colours = std::min<qint64>(coloursUsed ? coloursUsed : 1 << bits, 1 << bits);
        if (!device.seek(paletteStart))
            return result;
        const QByteArray palette = device.read(colours * entryBytes);
        for (qint64 i = 0; i < colours && (i + 1) * entryBytes <= palette.size(); ++i) {
            const char *entry = palette.constData() + i * entryBytes;
            rle.palette[i] = qRgb(uchar(entry[2]), uchar(entry[1]), uchar(entry[0]));
        }
        result.rle = std::move(rle);
        return result;
    }
    default:
        return result;
    }
}

// Follows the first image's LZW codes far enough to see that they give all
// its pixels: Qt paints what a broken or early-ending stream leaves out.
// Only the length of each code's string is kept, not the string.
Extent lzwExtent(const QByteArray &codes, int rootBits, qint64 pixels)
{
    if (rootBits < 1 || rootBits > 11)
        return Extent::Broken;
    const int clear = 1 << rootBits, end = clear + 1;
    std::vector<qint64> lengths(4096, 1);
    int next = clear + 2, width = rootBits + 1, previous = -1;
    qint64 made = 0;
    qsizetype at = 0;
    quint32 bits = 0;
    int bitCount = 0;
    while (made < pixels) {
        for (; bitCount < width; bitCount += 8) {
            if (at == codes.size())
                return Extent::Short;
            bits |= quint32(uchar(codes[at++])) << bitCount;
        }
        const int code = int(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;
        if (code == clear) {
            next = clear + 2;
            width = rootBits + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            return Extent::Short;
        qint64 length;
        if (previous < 0) {
            if (code > clear)
                return Extent::Broken;
            length = 1;
        } else if (code < next) {
            length = lengths[code];
        } else if (code == next && next < 4096) {
            length = lengths[previous] + 1;
        } else {
            return Extent::Broken;
        }
        if (previous >= 0 && next < 4096) {
            lengths[next] = lengths[previous] + 1;
            if (++next == 1 << width && width < 12)
                ++width;
        }
        made += length;
        previous = code;
    }
    return Extent::Complete;
}

Inspection inspectGif(QIODevice &device)
{
    Inspection result;
    result.largestPixels = GifLargestPixels;
    result.formatName = "GIF";
    result.extent = Extent::Short;
    const qint64 size = device.size();
    const QByteArray head = device.read(13);
    if (head.size() < 13)
        return result;
    result.declared = QSize(le16(head.constData() + 6), le16(head.constData() + 8));
    qint64 pos = 13;
    const auto colourTable = [](uchar packed) { return packed & 0x80 ? qint64(3) << ((packed & 7) + 1) : 0; };
    pos += colourTable(uchar(head[10]));

    const auto bytesAt = [&](qint64 at, qint64 count, QByteArray *bytes) {
        if (at + count > size || !device.seek(at))
            return false;
        *bytes = device.read(count);
        return bytes->size() == count;
    };
    const auto subBlocks = [&](QByteArray *data) {
        for (;;) {
            QByteArray length;
            if (!bytesAt(pos, 1, &length))
                return false;
            const int count = uchar(length[0]);
            ++pos;
            if (count == 0)
                return true;
            QByteArray block;
            if (!bytesAt(pos, count, &block))
                return false;
            if (data)
                *data += block;
            pos += count;
        }
    };

    for (;;) {
        QByteArray introducer;
        if (!bytesAt(pos, 1, &introducer))
            return result;
        ++pos;
        if (introducer[0] == 0x21) {
            ++pos; // the extension's label
            if (!subBlocks(nullptr))
                return result;
        } else if (introducer[0] == 0x2c) {
            QByteArray descriptor;
            if (!bytesAt(pos, 9, &descriptor))
                return result;
            const int width = le16(descriptor.constData() + 4), height = le16(descriptor.constData() + 6);
            const qint64 pixels = qint64(width) * height;
            // Qt paints nothing of a screen whose image has no pixels.
            if (pixels == 0) {
                result.extent = Extent::Broken;
                return result;
            }
            // A side the screen leaves at 0 is as long as the image reaches.
            if (result.declared.width() == 0)
                result.declared.setWidth(le16(descriptor.constData()) + width);
            if (result.declared.height() == 0)
                result.declared.setHeight(le16(descriptor.constData() + 2) + height);
            pos += 9 + colourTable(uchar(descriptor[8]));
            QByteArray rootBits, codes;
            if (!bytesAt(pos, 1, &rootBits))
                return result;
            ++pos;
            if (!subBlocks(&codes))
                return result;
            result.extent = lzwExtent(codes, uchar(rootBits[0]), pixels);
            return result;
        } else {
            result.extent = Extent::Unknown;
            return result;
        }
    }
}

Inspection inspect(QIODevice &device)
{
    const QByteArray magic = device.peek(4);
    Inspection result;
    if (magic.startsWith("BM"))
        result = inspectBmp(device);
    else if (magic.startsWith("GIF8"))
        result = inspectGif(device);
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
    return {};
}

QStringList pictureMimeTypes()
{
    QStringList types;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        types << QStringLiteral("image/") + QString::fromLatin1(format.toLower());
    // PNG keeps everything and is what most programs offer first.
    const qsizetype png = types.indexOf(QStringLiteral("image/png"));
    if (png > 0)
        types.move(png, 0);
    return types;
}

LoadedPicture decodeBmpRle(QIODevice &device, QSize size, const BmpRle &rle)
{
    QImage picture(size, QImage::Format_Indexed8);
    if (picture.isNull())
        return outOfMemory(size);
    picture.setColorTable(rle.palette);
    picture.fill(0);
    if (!device.seek(rle.pixelsStart) ||
        !readBmpRle(device.readAll(), size.width(), size.height(), rle.fourBit, &picture))
        return truncated(size);
    return picture;
}

LoadedPicture decodeWithSdlPicture(const QByteArray &bytes, SdlKind kind, QSize declared)
{
    QImage picture;
    switch (decodeWithSdl(bytes, kind, &picture)) {
    case SdlResult::Decoded:
        return picture;
    case SdlResult::Truncated:
        return truncated(declared);
    case SdlResult::OutOfMemory:
        return outOfMemory(declared);
    case SdlResult::NoDecoder:
        return failure(PictureFault::UnknownFormat, noSdlReason(kind == SdlKind::Pcx), declared);
    case SdlResult::Damaged:
        break;
    }
    return damaged(declared);
}

// SDL2_image allocates as it likes and reads a line as its header says, so
// the header is held against the program's limits and the kinds SDL reads
// before it starts.
LoadedPicture decodePcxPicture(QIODevice &device, const PcxHeader &header)
{
    if (!header.size.isValid())
        return damaged();
    if (auto refused = sizeRefusal(header.size))
        return *refused;
    if (!header.decodable())
        return failure(PictureFault::UnknownFormat, unsupportedPcxReason(header.bitsPerPlane, header.planes),
                       header.size);
    if (!header.linesHoldWidth())
        return damaged(header.size);
    // SDL2_image takes the line's length for a signed 16-bit number.
    if (header.bytesPerLine > PcxLongestLine)
        return tooBig(header.size, longPcxLineWhy(PcxLongestLine));
    const QByteArray bytes = device.readAll();
    if (!pcxHoldsPixels(bytes, header))
        return truncated(header.size);
    return decodeWithSdlPicture(bytes, SdlKind::Pcx, header.size);
}

LoadedPicture decodeTgaPicture(QIODevice &device, QSize declared)
{
    if (auto refused = sizeRefusal(declared))
        return *refused;
    const QByteArray bytes = device.readAll();
    if (!tgaHoldsPixels(bytes))
        return truncated(declared);
    return decodeWithSdlPicture(bytes, SdlKind::Tga, declared);
}

} // namespace

int pictureMemoryLimitMB()
{
    static const int limit = [] {
        qint64 bytes = LargestSide * LargestSide * 4;
        if (const qint64 memory = physicalMemoryBytes(); memory > 0)
            bytes = std::min(bytes, memory / 2);
        return int((bytes + MB - 1) / MB);
    }();
    return limit;
}

void applyPictureMemoryLimit() { QImageReader::setAllocationLimit(pictureMemoryLimitMB()); }

LoadedPicture decodePicture(QIODevice &device)
{
    applyPictureMemoryLimit();
    if (const PcxHeader pcx = pcxHeader(device.peek(PcxHeaderSize)); pcx.isPcx)
        return decodePcxPicture(device, pcx);
    const Inspection inspected = inspect(device);
    if (inspected.extent == Extent::Broken)
        return damaged(inspected.declared);

    const QByteArray format = formatBySignature(device);
    if (format.isEmpty()) {
        if (const QSize tga = tgaSize(device.peek(TgaHeaderSize)); tga.isValid())
            return decodeTgaPicture(device, tga);
    }
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    const QSize size = inspected.declared.isValid() ? inspected.declared : reader.size();
    if (size.isValid()) {
        if (auto refused = sizeRefusal(size, reader.imageFormat()))
            return *refused;
        if (inspected.formatName && qint64(size.width()) * size.height() > inspected.largestPixels)
            return tooBig(size, tooManyPixelsWhy(inspected.largestPixels, inspected.formatName));
    }
    if (inspected.extent == Extent::Short)
        return truncated(size);
    if (inspected.rle)
        return decodeBmpRle(device, size, *inspected.rle);

    QImage picture = reader.read();
    if (!picture.isNull()) {
        // What a decoder made, not only what a header said, stays within the bars.
        if (auto refused = sizeRefusal(picture.size()))
            return *refused;
        return picture;
    }
    switch (reader.error()) {
    case QImageReader::DeviceError:
        return failure(PictureFault::Unreadable, unreadablePictureReason(device.errorString()), size);
    case QImageReader::UnsupportedFormatError:
        return failure(PictureFault::UnknownFormat, unknownFormatReason());
    default:
        // Within the limit, yet not even an empty picture of that size fits.
        if (size.isValid() && QImage(size, QImage::Format_RGB32).isNull())
            return outOfMemory(size);
        return damaged(size);
    }
}

QImage readShippedPicture(const QString &path, const char *format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

LoadedPicture loadPicture(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return failure(PictureFault::NotAFile, notAFilePictureReason());

    QFile file(path);
    const QString why = openForReading(file).detail();
    // A folder on the way that cannot be searched, or is a file, is not a
    // missing picture.
    if (why == systemReason(ENOENT))
        return failure(PictureFault::Missing, why);
    if (!why.isEmpty())
        return failure(PictureFault::Unreadable, unreadablePictureReason(why));
    return decodePicture(file);
}

LoadedPicture pictureFromMimeData(const QMimeData *data)
{
    const PictureRefusal none = failure(PictureFault::NoPicture, noPictureReason());
    if (!data)
        return none;
    // The first picture the data offers decides, unless it does not even
    // read as a picture and a later one does.
    PictureRefusal refused = none;
    for (const QString &type : pictureMimeTypes()) {
        if (!data->hasFormat(type))
            continue;
        QByteArray bytes = data->data(type);
        if (bytes.isEmpty())
            continue;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        LoadedPicture offered = decodePicture(buffer);
        if (offered)
            return offered;
        if (refused.fault == PictureFault::NoPicture && offered.refusal().fault != PictureFault::UnknownFormat &&
            offered.refusal().size.isValid())
            refused = offered.refusal();
    }
    if (refused.fault != PictureFault::NoPicture)
        return refused;

    // A picture this program put there itself travels undecoded.
    if (data->hasImage()) {
        QImage picture = qvariant_cast<QImage>(data->imageData());
        if (!picture.isNull()) {
            if (auto refused = sizeRefusal(picture.size()))
                return *refused;
            return picture;
        }
    }
    return none;
}

PictureFault faultOf(const LoadedPicture &loaded)
{
    return loaded ? PictureFault::None : loaded.refusal().fault;
}

bool flattenPicture(QImage &picture, QRgb background)
{
    if (picture.isNull())
        return false;
    const auto over = [background](QRgb premultiplied) {
        const int clear = 255 - qAlpha(premultiplied);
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
            picture.reinterpretAsFormat(QImage::Format_RGB32);
            return true;
        }
    }
    picture.convertTo(QImage::Format_RGB32);
    return !picture.isNull();
}

} // namespace tarvelin
