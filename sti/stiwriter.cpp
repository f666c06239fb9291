/*
 * Turns a series of frames into the bytes of an indexed STI in memory, and can hand them on to
 * replace a file. Maker first collects all frames: pictures are cropped and encoded with
 * provisional colour numbers, while stored frames that share the palette are only pointed to. If
 * the frames are one file's own subimages in order, its bytes are given back with the offsets
 * patched. Otherwise the copied rows are read to learn which palette entries they use, the palette
 * is settled, the provisional numbers are replaced by entries, and everything is joined. That
 * order matters, as no entry is known to be free before every frame has been seen.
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

#include <bitset>
#include <limits>
#include <new>
#include <vector>

namespace tarvelin {

namespace {

// The place and the count are each written into one byte of the application data.
constexpr int MaxFramesPerDirection = 255;
// Width and height are 16-bit fields in the subimage's header.
constexpr int MaxSide = std::numeric_limits<quint16>::max();

// Takes 64 bits so that a sum can be tested before it is narrowed.
bool fitsI16(qint64 value)
{
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

bool fitsI16(QPoint offset) { return fitsI16(offset.x()) && fitsI16(offset.y()); }

// A subimage of the file being made.
struct Placed
{
    // Encoded rows one after another. Those of a copied frame stay empty until readCopiedRows.
    QByteArray rows;
    QPoint offset;
    // Set to 0 by 0 on purpose: a default QSize is -1 by -1, which would count as an area of 1 in
    // assemble.
    QSize size{0, 0};
    QByteArray applicationData; // 16 bytes, or none
    // A stored frame keeps its file's application data as it is.
    bool stored = false;
    // Copied as stored. Its rows are read once every frame is made, and
    // only when the STI is not its file given back whole.
    const StiFile *copied = nullptr;
    // Means something only while copied is set.
    qsizetype subimage = 0;
    // Its literal bytes are numbers of the frames' colours until the
    // palette is known.
    bool mapped = false;
};

// The colours of the frames mapped onto the palette, numbered from 1 in
// the order they are first met.
class Colours
{
public:
    // Counted on past 255, so a refusal can give the count; the number is
    // then no colour's, and the file is refused.
    uchar number(QRgb colour)
    {
        // Saves the hash lookup in a run of one colour. The test for empty is needed because
        // m_last starts at 0, which is a QRgb value like any other.
        if (colour == m_last && !m_colours.isEmpty())
            return m_lastNumber;
        auto found = m_numbers.constFind(colour);
        if (found == m_numbers.constEnd()) {
            m_colours.append(colour);
            // The size is taken after the append, so the first colour gets 1 and 0 stays free for
            // transparent pixels.
            found = m_numbers.insert(colour, int(m_colours.size()));
        }
        m_last = colour;
        // The 256th colour wraps to 0 here; mappedPalette refuses so many colours before any such
        // number is used.
        m_lastNumber = uchar(found.value());
        return m_lastNumber;
    }
    const QList<QRgb> &colours() const { return m_colours; }

private:
    QHash<QRgb, int> m_numbers;
    // Colour number n is at index n - 1.
    QList<QRgb> m_colours;
    QRgb m_last = 0;
    uchar m_lastNumber = 0;
};

// Good for one call of make, since what it gathers is never reset. It holds the making by
// reference and stored files by pointer, so all of them must live until make returns.
class Maker
{
public:
    explicit Maker(const StiMaking &making) : m_making(making) {}

    Result<QByteArray> make(qsizetype count, const StiFrameMaker &frame);

private:
    Refusal refused(const QString &reason) const
    {
        return writeRefusal(QDir::toNativeSeparators(m_making.name), reason);
    }
    Result<Placed> fromPicture(const QImage &given, QPoint offset, int f);
    Result<Placed> fromStored(const StiFile &file, qsizetype subimage, QPoint offset, int f);
    bool givesFileBack() const;
    Done readCopiedRows(std::bitset<256> &used);
    Result<std::array<QRgb, 256>> mappedPalette(std::bitset<256> used);
    Result<QByteArray> assemble(const std::array<QRgb, 256> &palette);

    const StiMaking &m_making;
    QList<Placed> m_placed;
    Colours m_colours;
    // The file whose palette the STI takes: the first stored frame's.
    const StiFile *m_paletteFile = nullptr;
    // Each number of m_colours's entry in the palette.
    std::array<uchar, 256> m_entryOf{};
};

// A frame with no opaque pixel, or a stored one without pixels: a
// subimage of no size at its offsets.
Placed withoutPixels(QPoint offset)
{
    Placed placed;
    placed.offset = offset;
    return placed;
}

// Finds the box around the opaque pixels and encodes only that, moving the offset by the box's
// corner. A picture at (-4, -9) whose opaque pixels span (2, 3) to (6, 8) becomes 5 by 6 pixels at
// (-2, -6). Its literal bytes are numbers in m_colours and become palette entries only at the end
// of make.
Result<Placed> Maker::fromPicture(const QImage &given, QPoint offset, int f)
{
    // A null picture is one memory did not suffice for.
    if (given.isNull())
        return refused(stiFrameOutOfMemoryReason(f));
    const QImage::Format format = given.format();
    // These formats keep each pixel as a 32-bit QRgb, which the scan lines are read as below;
    // others are converted first.
    const bool direct = format == QImage::Format_ARGB32 || format == QImage::Format_RGB32 ||
                        format == QImage::Format_ARGB32_Premultiplied;
    const QImage picture = direct ? given : given.convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull())
        return refused(stiFrameOutOfMemoryReason(f));
    // Asked of the converted picture, since a conversion to ARGB32 leaves nothing premultiplied.
    const bool premultiplied = picture.format() == QImage::Format_ARGB32_Premultiplied;
    const int width = picture.width(), height = picture.height();
    // Each bound starts beyond the opposite edge, so the first opaque pixel moves all of them and
    // right stays -1 when there is none.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        int first = 0;
        while (first < width && !qAlpha(line[first]))
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        // Needs no lower bound, as the opaque pixel at first stops it at the latest.
        while (!qAlpha(line[last]))
            --last;
        left = qMin(left, first);
        right = qMax(right, last);
        top = qMin(top, y);
        bottom = y;
    }
    if (right < 0) {
        // Nothing is cropped here, so the offset is tested as it was given.
        if (!fitsI16(offset))
            return refused(stiOffsetRangeReason(f));
        Placed empty = withoutPixels(offset);
        empty.mapped = true;
        return empty;
    }
    const QRect opaque(QPoint(left, top), QPoint(right, bottom));
    if (opaque.width() > MaxSide || opaque.height() > MaxSide)
        return refused(stiFrameSideReason(f));
    // Added in 64 bits, because an offset near the limits of int would overflow before the range
    // is tested.
    const qint64 x = qint64(offset.x()) + opaque.left(), y = qint64(offset.y()) + opaque.top();
    if (!fitsI16(x) || !fitsI16(y))
        return refused(stiOffsetRangeReason(f));
    Placed placed;
    placed.offset = QPoint(int(x), int(y));
    placed.size = opaque.size();
    placed.mapped = true;
    std::vector<uchar> indices(size_t(opaque.width()));
    for (int row = opaque.top(); row <= opaque.bottom(); ++row) {
        const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(row)) + opaque.left();
        for (int i = 0; i < opaque.width(); ++i) {
            const QRgb pixel = line[i];
            // At full strength whatever its alpha, as the picture's colour.
            const QRgb colour = 0xff000000u | (premultiplied ? qUnpremultiply(pixel) : pixel);
            // Only opaque pixels are numbered, so a colour hidden under alpha 0 takes no palette
            // entry.
            indices[size_t(i)] = qAlpha(pixel) ? m_colours.number(colour) : 0;
        }
        appendEtrleRow(placed.rows, indices.data(), opaque.width());
    }
    return placed;
}

// A frame whose file has the chosen palette is only noted, and its rows are read later. Any other
// is decoded and goes through fromPicture, which may crop it and move its offset.
Result<Placed> Maker::fromStored(const StiFile &file, qsizetype subimage, QPoint offset, int f)
{
    // The refusal names the file being read, not the one being made.
    if (subimage < 0 || subimage >= file.subimageCount())
        return stiReadRefusal(file.name(), stiNoSubimageReason(int(subimage)));
    if (!fitsI16(offset))
        return refused(stiOffsetRangeReason(f));
    // The first stored frame sets the palette, and so matches it below and is copied.
    if (!m_paletteFile)
        m_paletteFile = &file;
    Placed placed;
    // Compares the colours, not the files, so frames of several files with equal palettes can all
    // be copied.
    if (file.palette() == m_paletteFile->palette()) {
        placed.copied = &file;
        placed.subimage = subimage;
        placed.offset = offset;
        placed.size = file.subimage(subimage).size;
    } else {
        const Result<QImage> decoded = file.frame(subimage);
        if (!decoded)
            return decoded.refusal();
        // A null image here is a subimage without pixels. It must not reach fromPicture, which
        // would refuse it as lack of memory.
        if (decoded->isNull()) {
            placed = withoutPixels(offset);
        } else {
            Result<Placed> mapped = fromPicture(decoded.value(), offset, f);
            if (!mapped)
                return mapped;
            placed = std::move(mapped.value());
        }
    }
    // Set for decoded frames too, so that assemble leaves their application data as it was.
    placed.stored = true;
    placed.applicationData = file.applicationData(subimage);
    return placed;
}

// For a file of 3 subimages only the frames 0, 1, 2 pass; 0, 2, 1 or 0, 1 do not. The same StiFile
// object is required, so a second one loaded from the same path does not count.
bool Maker::givesFileBack() const
{
    if (!m_paletteFile || m_placed.size() != m_paletteFile->subimageCount())
        return false;
    for (qsizetype i = 0; i < m_placed.size(); ++i)
        if (m_placed[i].copied != m_paletteFile || m_placed[i].subimage != i)
            return false;
    return true;
}

// Fills in the rows of the copied frames and marks in used the entries they draw with, which
// mappedPalette must not overwrite.
Done Maker::readCopiedRows(std::bitset<256> &used)
{
    for (Placed &placed : m_placed) {
        if (!placed.copied)
            continue;
        Result<QByteArray> rows = placed.copied->storedRows(placed.subimage);
        if (!rows)
            return rows.refusal();
        placed.rows = std::move(rows.value());
        const auto *data = reinterpret_cast<const uint8_t *>(placed.rows.constData());
        // Only literal bytes are palette entries; the bytes that give run lengths must not be
        // counted as colours.
        eachEtrleLiteralRun(data, placed.rows.size(), [&used, data](qint64 at, qint64 count) {
            for (qint64 i = at; i < at + count; ++i)
                used.set(data[i]);
        });
    }
    return {};
}

// Gives the palette to write and fills m_entryOf on the way. The set of used entries is its own
// copy, in which it also marks the entries it hands out.
Result<std::array<QRgb, 256>> Maker::mappedPalette(std::bitset<256> used)
{
    const QList<QRgb> &colours = m_colours.colours();
    std::array<QRgb, 256> palette{};
    if (!m_paletteFile) {
        if (colours.size() > 255)
            return refused(stiTooManyColoursReason(colours.size()));
        for (qsizetype n = 0; n < colours.size(); ++n) {
            palette[size_t(n + 1)] = colours[n];
            m_entryOf[size_t(n + 1)] = uchar(n + 1);
        }
        return palette;
    }
    palette = m_paletteFile->palette();
    // Every colour the palette has keeps its entry; only then do the others
    // take the entries no frame uses, so none takes an entry a later colour
    // would have found.
    std::vector<int> entry(size_t(colours.size()), 0);
    // Starts at 1, as entry 0 is transparent, and stops at the first match: a colour at both 5 and
    // 9 gets 5.
    for (qsizetype n = 0; n < colours.size(); ++n)
        for (int e = 1; e < 256 && !entry[size_t(n)]; ++e)
            if (palette[size_t(e)] == colours[n])
                entry[size_t(n)] = e;
    for (const int e : entry)
        if (e)
            used.set(size_t(e));
    qsizetype missing = 0;
    int next = 1;
    for (qsizetype n = 0; n < colours.size(); ++n) {
        if (entry[size_t(n)])
            continue;
        // The search never goes back, since no entry is freed once it is used.
        while (next < 256 && used[size_t(next)])
            ++next;
        if (next == 256) {
            // Counts on instead of refusing at once, so the refusal can give the full number.
            ++missing;
            continue;
        }
        entry[size_t(n)] = next;
        palette[size_t(next)] = colours[n];
        used.set(size_t(next));
    }
    // With entries 0 to 200 used by copied frames and 60 new colours, 55 find a place and 5 are
    // missing: 256 - 1 + 5 gives 260 colours.
    if (missing)
        return refused(stiTooManyColoursReason(qsizetype(used.count()) - used[0] + missing));
    for (qsizetype n = 0; n < colours.size(); ++n)
        m_entryOf[size_t(n + 1)] = uchar(entry[size_t(n)]);
    return palette;
}

// Sums up the sizes first, so the limits are tested before the file's memory is taken. Then it
// appends the header, the palette, the subimage headers, the rows and the application data, in
// that order.
Result<QByteArray> Maker::assemble(const std::array<QRgb, 256> &palette)
{
    const qint64 count = m_placed.size();
    // Starting at -1 lets even a first frame of no area set largestSize, which would otherwise
    // stay at -1 by -1.
    qint64 stored = 0, original = 0, largest = -1;
    QSize largestSize;
    bool anyData = m_making.framesPerDirection > 0;
    for (const Placed &placed : m_placed) {
        stored += placed.rows.size();
        const qint64 area = qint64(placed.size.width()) * placed.size.height();
        original += area;
        if (area > largest) {
            largest = area;
            largestSize = placed.size;
        }
        anyData = anyData || !placed.applicationData.isEmpty();
    }
    const qint64 pixelBlock = StiSubimageHeadersStart + StiSubimageHeaderSize * count;
    const qint64 dataSize = anyData ? StiApplicationDataSize * count : 0;
    // The reader's limit, which also keeps every offset within 32 bits.
    if (pixelBlock + stored + dataSize > StiMaxFileBytes)
        return refused(stiFileTooBigReason(StiMaxFileBytes >> 20));
    // This counts unpacked pixels, which the limit on the file's bytes does not bound.
    if (original > std::numeric_limits<quint32>::max())
        return refused(stiOriginalSizeReason());

    // Starting from the stored file's header keeps the bytes that are not set below.
    QByteArray bytes = m_paletteFile ? m_paletteFile->header() : QByteArray(StiHeaderSize, '\0');
    bytes.reserve(pixelBlock + stored + dataSize);
    bytes.replace(0, 4, "STCI");
    putU32(bytes, 4, quint32(original));
    putU32(bytes, 8, quint32(stored));
    const quint32 known = StiFlagRgb | StiFlagIndexed | StiFlagZlib | StiFlagEtrle;
    // Clears the four known flags before setting two, so the other bits of a stored file's header
    // stay.
    putU32(bytes, 16, (u32At(bytes, 16) & ~known) | StiFlagIndexed | StiFlagEtrle);
    // The size of the one frame with the largest area, not the largest of each side: 10 by 4 and 3
    // by 9 give 10 by 4.
    putU16(bytes, 20, quint32(largestSize.height()));
    putU16(bytes, 22, quint32(largestSize.width()));
    putU32(bytes, 24, 256);
    putU16(bytes, 28, quint32(count));
    bytes[30] = bytes[31] = bytes[32] = 8;
    bytes[44] = 8;
    putU32(bytes, 48, quint32(dataSize));
    for (const QRgb colour : palette) {
        bytes += char(qRed(colour));
        bytes += char(qGreen(colour));
        bytes += char(qBlue(colour));
    }
    QByteArray subimage(StiSubimageHeaderSize, '\0');
    qint64 dataOffset = 0;
    for (const Placed &placed : m_placed) {
        // Counted from the start of the pixel block: rows of 100 and 50 bytes put the third
        // subimage at 150.
        putU32(subimage, 0, quint32(dataOffset));
        putU32(subimage, 4, quint32(placed.rows.size()));
        // A negative offset goes in as its low 16 bits: -4 is written as 0xfffc.
        putU16(subimage, StiOffsetField, quint32(placed.offset.x()));
        putU16(subimage, StiOffsetField + 2, quint32(placed.offset.y()));
        putU16(subimage, 12, quint32(placed.size.height()));
        putU16(subimage, 14, quint32(placed.size.width()));
        bytes += subimage;
        dataOffset += placed.rows.size();
    }
    // Each frame's rows let go of once they are in.
    for (Placed &placed : m_placed) {
        bytes += placed.rows;
        placed.rows = QByteArray();
    }
    if (!anyData)
        return bytes;
    const int perDirection = m_making.framesPerDirection;
    for (qint64 i = 0; i < count; ++i) {
        const Placed &placed = m_placed[i];
        // Once one frame has application data, every frame needs its 16 bytes, or the blocks after
        // it would belong to the wrong subimages.
        QByteArray data = placed.applicationData.isEmpty() ? QByteArray(StiApplicationDataSize, '\0')
                                                           : placed.applicationData;
        // With 4 frames per direction, frame 6 is numbered 2 of 4. This overwrites only those two
        // fields of the data a picture came with.
        if (perDirection > 0 && !placed.stored) {
            data[StiAnimationFrameField] = char(i % perDirection);
            data[StiAnimationCountField] = char(perDirection);
        }
        bytes += data;
    }
    return bytes;
}

Result<QByteArray> Maker::make(qsizetype count, const StiFrameMaker &frame)
{
    // The count and the frames per direction are tested before the first frame is asked for.
    if (count <= 0)
        return refused(stiNoFramesReason());
    if (count > std::numeric_limits<quint16>::max())
        return refused(stiTooManyFramesReason(count));
    const int perDirection = m_making.framesPerDirection;
    if (perDirection < 0 || perDirection > MaxFramesPerDirection)
        return refused(stiFramesPerDirectionRangeReason(perDirection));
    if (perDirection > 0 && count % perDirection != 0)
        return refused(stiFramesPerDirectionReason(count, perDirection));
    m_placed.reserve(count);
    for (qsizetype f = 0; f < count; ++f) {
        // The picture is let go of at the end of each turn, but a stored file is still read after
        // the loop and must outlive it.
        Result<StiFrame> made = frame(f);
        if (!made)
            return made.refusal();
        const StiFrame &given = made.value();
        Result<Placed> placed = [&]() -> Result<Placed> {
            if (!given.stored)
                return fromPicture(given.picture, given.offset, int(f));
            if (given.stored->indexed())
                return fromStored(*given.stored, given.subimage, given.offset, int(f));
            // An RGB file's one picture has no palette to keep: it is
            // mapped as a picture is.
            const Result<QImage> decoded = given.stored->frame(given.subimage);
            if (!decoded)
                return decoded.refusal();
            return fromPicture(decoded.value(), given.offset, int(f));
        }();
        if (!placed)
            return placed.refusal();
        // An indexed stored frame has its data from fromStored already. One from an RGB file goes
        // without, and the data given beside it is not looked at.
        if (!given.stored) {
            if (!given.applicationData.isEmpty() && given.applicationData.size() != StiApplicationDataSize)
                return refused(stiApplicationDataLengthReason(int(f)));
            placed->applicationData = given.applicationData;
        }
        m_placed.append(std::move(placed.value()));
    }
    if (givesFileBack()) {
        Result<QByteArray> bytes = m_paletteFile->storedBytes();
        if (!bytes)
            return bytes;
        // Only offsets that differ are written, so all other bytes stay as the file has them.
        for (qsizetype i = 0; i < m_placed.size(); ++i)
            if (m_placed[i].offset != m_paletteFile->subimage(i).offset)
                putStiOffset(bytes.value(), i, m_placed[i].offset);
        return bytes;
    }
    std::bitset<256> used;
    if (Done read = readCopiedRows(used); !read)
        return read.refusal();
    const Result<std::array<QRgb, 256>> colours = mappedPalette(used);
    if (!colours)
        return colours.refusal();
    // Must run after mappedPalette and only once, as a second pass would take entries for numbers.
    // Copied rows are left out because they hold entries already.
    for (Placed &placed : m_placed) {
        if (!placed.mapped)
            continue;
        auto *data = reinterpret_cast<uint8_t *>(placed.rows.data());
        eachEtrleLiteralRun(data, placed.rows.size(), [this, data](qint64 at, qint64 length) {
            for (qint64 i = at; i < at + length; ++i)
                data[i] = m_entryOf[data[i]];
        });
    }
    return assemble(colours.value());
}

} // namespace

Result<QByteArray> makeSti(qsizetype count, const StiFrameMaker &frame, const StiMaking &making)
{
    // Catches failed allocations in the frame maker too; other exceptions pass through.
    try {
        return Maker(making).make(count, frame);
    } catch (const std::bad_alloc &) {
        return writeRefusal(QDir::toNativeSeparators(making.name), stiFileOutOfMemoryReason());
    }
}

// The list is held by reference, which is enough because every frame is asked for before the call
// returns.
Result<QByteArray> makeSti(const QList<StiFrame> &frames, const StiMaking &making)
{
    return makeSti(frames.size(), [&frames](qsizetype i) { return Result<StiFrame>(frames[i]); }, making);
}

// The bytes are complete before the path is touched, so a refused frame leaves the old file alone.
// The frames are not numbered by direction here.
Done writeSti(const QString &path, const QList<StiFrame> &frames)
{
    const Result<QByteArray> bytes = makeSti(frames, {path});
    if (!bytes)
        return bytes.refusal();
    return replaceFile(path, bytes.value());
}

} // namespace tarvelin
