#include "render/bitmapbas.h"
#include "testsupport.h"
#include "render/blitrows.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

using namespace tarvelin;

// Every allocation through operator new is counted, so a test can show that
// the 32-bit path allocates nothing.
namespace {
std::atomic<long> allocations{0};
}

void *operator new(std::size_t size)
{
    ++allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr ColorRef Key = colorRef(255, 0, 255);
constexpr QRgb KeyRgb = qRgb(255, 0, 255);

// The colours a source is drawn from: index 0 is the key. The others differ
// from it in every format under test, the key's own colour at half alpha
// and a wholly transparent pixel among them.
const QList<QRgb> SourceTable = {KeyRgb,
                                 qRgb(200, 64, 10),
                                 qRgb(10, 220, 30),
                                 qRgb(40, 90, 250),
                                 qRgb(255, 255, 255),
                                 qRgba(255, 0, 255, 128),
                                 qRgba(10, 200, 30, 0),
                                 qRgba(30, 90, 200, 200)};

enum class Layout { KeyOnly, NoKey, Blobs };

// Where the key lies: nowhere, everywhere, or at the corner, along a band
// and in islands well inside the picture.
bool isKeyAt(Layout layout, int x, int y)
{
    switch (layout) {
    case Layout::KeyOnly:
        return true;
    case Layout::NoKey:
        return false;
    case Layout::Blobs:
        return (x < 3 && y < 2) || (x + 2 * y) % 7 == 3 || ((x - 6) * (x - 6) + (y - 5) * (y - 5) < 5);
    }
    return false;
}

constexpr int HalfAlphaKey = 5;

int colourIndexAt(Layout layout, int x, int y)
{
    return isKeyAt(layout, x, y) ? 0 : 1 + (x * 5 + y * 3) % (int(SourceTable.size()) - 1);
}

// A format without alpha keeps only the colour of the half-transparent key,
// which then is the key; a format with alpha tells the two apart.
bool isKeyIn(QImage::Format format, Layout layout, int x, int y)
{
    const bool keepsAlpha = format == QImage::Format_Indexed8 ||
                            QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
    return colourIndexAt(layout, x, y) == 0 || (!keepsAlpha && colourIndexAt(layout, x, y) == HalfAlphaKey);
}

QImage indexedSource(QSize size, Layout layout)
{
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable(SourceTable);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, uint(colourIndexAt(layout, x, y)));
    return image;
}

QImage source(QImage::Format format, QSize size, Layout layout)
{
    const QImage indexed = indexedSource(size, layout);
    return format == QImage::Format_Indexed8 ? indexed : indexed.convertToFormat(format);
}

// What the destination shows before the blit: a gradient unlike any source
// colour.
QImage destination(QImage::Format format, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(20 + 9 * x, 120, 40 + 11 * y, 255 - 3 * x));
    if (format == QImage::Format_Indexed8) {
        const QList<QRgb> table = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 60, 10), qRgb(10, 220, 30),
                                   qRgb(40, 90, 250), qRgb(120, 120, 120), qRgb(128, 0, 128)};
        return image.convertToFormat(format, table, Qt::ThresholdDither);
    }
    return image.convertToFormat(format);
}

// Source pixels in the destination's own format, as Qt converts them.
QImage inFormatOf(const QImage &image, const QImage &like)
{
    if (like.format() == QImage::Format_Indexed8)
        return image.convertToFormat(QImage::Format_ARGB32)
            .convertToFormat(like.format(), like.colorTable(), Qt::ThresholdDither);
    return image.convertToFormat(like.format());
}

// The expected result, pixel by pixel over the whole destination: a pixel
// changes only when it lies in the rectangle, its source pixel exists and is
// not of the key colour.
QImage expected(const QImage &before, const QImage &convertedSource, QImage::Format srcFormat, Layout layout,
                qint64 destX, qint64 destY, qint64 width, qint64 height, qint64 srcX, qint64 srcY)
{
    QImage result = before.copy();
    const int bytes = result.depth() / 8;
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            const qint64 i = x - destX, j = y - destY;
            if (i < 0 || j < 0 || i >= width || j >= height)
                continue;
            const qint64 sx = srcX + i, sy = srcY + j;
            if (sx < 0 || sy < 0 || sx >= convertedSource.width() || sy >= convertedSource.height())
                continue;
            if (isKeyIn(srcFormat, layout, int(sx), int(sy)))
                continue;
            for (int b = 0; b < bytes; ++b)
                result.scanLine(y)[x * bytes + b] = convertedSource.constScanLine(int(sy))[sx * bytes + b];
        }
    }
    return result;
}

// Byte for byte, padding bytes of each line left out.
bool sameBytes(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format() || a.colorTable() != b.colorTable())
        return false;
    const qsizetype used = qsizetype(a.width()) * a.depth() / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(used)) != 0)
            return false;
    return true;
}

constexpr qint32 Max32 = std::numeric_limits<qint32>::max();
constexpr qint32 Min32 = std::numeric_limits<qint32>::min();

// The image's pixels on memory of the test's own whose rows lie `padding`
// bytes further apart than the pixels need; every padding byte is 0xa5.
struct PaddedMemory
{
    std::vector<uchar> bytes;
    qsizetype bytesPerLine;

    PaddedMemory(const QImage &image, qsizetype padding)
        : bytesPerLine(qsizetype(image.width()) * image.depth() / 8 + padding)
    {
        bytes.assign(size_t(bytesPerLine * image.height()), 0xa5);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(bytes.data() + y * bytesPerLine, image.constScanLine(y), size_t(bytesPerLine - padding));
    }
};

// The row functions the machine can run, each by name.
enum class RowPath { Portable, Sse2, Avx2, Avx512 };

KeyRow rowFunction(RowPath path)
{
    switch (path) {
    case RowPath::Portable:
        return keyRowPortable;
#ifdef TARVELIN_X86
    case RowPath::Sse2:
        return keyRowSse2;
    case RowPath::Avx2:
        return __builtin_cpu_supports("avx2") ? keyRowAvx2 : nullptr;
    case RowPath::Avx512:
        return __builtin_cpu_supports("avx512f") ? keyRowAvx512 : nullptr;
#else
    case RowPath::Sse2:
    case RowPath::Avx2:
    case RowPath::Avx512:
        break;
#endif
    }
    return nullptr;
}

// A small generator of its own, so that every run and every machine sees the
// same pixels.
struct Pixels
{
    quint32 state;
    quint32 next()
    {
        state = state * 1664525u + 1013904223u;
        return state ^ (state >> 15);
    }
};

} // namespace

Q_DECLARE_METATYPE(Layout)
Q_DECLARE_METATYPE(RowPath)

class TestBlit : public QObject
{
    Q_OBJECT

private slots:
    // Where the rectangle lies against both surfaces: the destination is
    // 16 x 12, the source 10 x 8.
    void geometry_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<int>("destX");
        QTest::addColumn<int>("destY");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("srcX");
        QTest::addColumn<int>("srcY");
        QTest::newRow("key only: unchanged") << Layout::KeyOnly << 2 << 3 << 10 << 8 << 0 << 0;
        QTest::newRow("no key: opaque copy") << Layout::NoKey << 2 << 3 << 10 << 8 << 0 << 0;
        QTest::newRow("key at the corner and inside") << Layout::Blobs << 2 << 3 << 10 << 8 << 0 << 0;
        QTest::newRow("width 0") << Layout::NoKey << 2 << 3 << 0 << 8 << 0 << 0;
        QTest::newRow("height 0") << Layout::NoKey << 2 << 3 << 10 << 0 << 0 << 0;
        QTest::newRow("negative width") << Layout::NoKey << 8 << 3 << -5 << 8 << 0 << 0;
        QTest::newRow("negative height") << Layout::NoKey << 2 << 8 << 10 << -4 << 0 << 0;
        QTest::newRow("past the right and bottom") << Layout::Blobs << 11 << 7 << 10 << 8 << 0 << 0;
        QTest::newRow("past the left and top") << Layout::Blobs << -4 << -3 << 10 << 8 << 0 << 0;
        QTest::newRow("larger than the destination") << Layout::Blobs << -2 << -1 << 40 << 30 << 0 << 0;
        QTest::newRow("wholly right") << Layout::NoKey << 16 << 0 << 10 << 8 << 0 << 0;
        QTest::newRow("wholly below") << Layout::NoKey << 0 << 12 << 10 << 8 << 0 << 0;
        QTest::newRow("wholly left") << Layout::NoKey << -10 << 0 << 10 << 8 << 0 << 0;
        QTest::newRow("wholly above") << Layout::NoKey << 0 << -8 << 10 << 8 << 0 << 0;
        QTest::newRow("source offset") << Layout::Blobs << 1 << 1 << 6 << 5 << 3 << 2;
        QTest::newRow("source rectangle past its edge") << Layout::Blobs << 0 << 0 << 14 << 11 << 4 << 3;
        QTest::newRow("negative source origin") << Layout::Blobs << 5 << 4 << 10 << 8 << -3 << -2;
        QTest::newRow("source wholly outside") << Layout::NoKey << 0 << 0 << 10 << 8 << 10 << 0;
        QTest::newRow("far right of 32 bits") << Layout::NoKey << Max32 << 0 << Max32 << 8 << 0 << 0;
        QTest::newRow("far left of 32 bits") << Layout::NoKey << Min32 << 0 << Max32 << 8 << 0 << 0;
        QTest::newRow("huge width from the origin") << Layout::NoKey << 3 << 2 << Max32 << Max32 << 0 << 0;
        QTest::newRow("source far outside") << Layout::NoKey << 0 << 0 << 10 << 8 << Min32 << Max32;
    }
    void geometry()
    {
        QFETCH(Layout, layout);
        QFETCH(int, destX);
        QFETCH(int, destY);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, srcX);
        QFETCH(int, srcY);
        const QImage picture = source(QImage::Format_RGB32, QSize(10, 8), layout);
        const QImage before = destination(QImage::Format_RGB32, QSize(16, 12));
        DrawingContext src(picture);
        DrawingContext dest(before.copy());

        BlitTransparent(dest, destX, destY, width, height, src, srcX, srcY, Key);

        const QImage wanted = expected(before, picture, QImage::Format_RGB32, layout, destX, destY, width, height, srcX, srcY);
        QVERIFY2(sameBytes(dest.surface(), wanted), qPrintable(firstDifference(dest.surface(), wanted)));
        QCOMPARE(src.bkColor(), Key);
        QCOMPARE(dest.bkColor(), Key);
    }

    // Rows of every length the 32-bit path splits differently: whole double
    // vectors, a single vector, a few pixels left over, at every alignment.
    void rowLengths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("destX");
        for (int width : {1, 3, 4, 7, 8, 9, 15, 16, 17, 24, 31, 33, 285})
            for (int destX : {0, 1, 3})
                QTest::addRow("%d wide at %d", width, destX) << width << destX;
    }
    void rowLengths()
    {
        QFETCH(int, width);
        QFETCH(int, destX);
        const QImage picture = source(QImage::Format_RGB32, QSize(width + 2, 5), Layout::Blobs);
        const QImage before = destination(QImage::Format_RGB32, QSize(width + 6, 7));
        DrawingContext src(picture);
        DrawingContext dest(before.copy());

        BlitTransparent(dest, destX, 1, width, 5, src, 1, 0, Key);

        const QImage wanted = expected(before, picture, QImage::Format_RGB32, Layout::Blobs, destX, 1, width, 5, 1, 0);
        QVERIFY2(sameBytes(dest.surface(), wanted), qPrintable(firstDifference(dest.surface(), wanted)));
    }

    // Every pair of formats: the key is tested in the source's format and
    // the other pixels arrive in the destination's. The rectangle hangs over
    // the destination's left edge and the source's bottom edge.
    void formats_data()
    {
        QTest::addColumn<QImage::Format>("srcFormat");
        QTest::addColumn<QImage::Format>("destFormat");
        const QList<QPair<const char *, QImage::Format>> formats = {
            {"RGB32", QImage::Format_RGB32},
            {"ARGB32", QImage::Format_ARGB32},
            {"ARGB32_Premultiplied", QImage::Format_ARGB32_Premultiplied},
            {"RGB16", QImage::Format_RGB16},
            {"RGB888", QImage::Format_RGB888},
            {"RGBA64", QImage::Format_RGBA64},
            {"Indexed8", QImage::Format_Indexed8},
        };
        for (const auto &[srcName, srcFormat] : formats)
            for (const auto &[destName, destFormat] : formats)
                QTest::addRow("%s onto %s", srcName, destName) << srcFormat << destFormat;
    }
    void formats()
    {
        QFETCH(QImage::Format, srcFormat);
        QFETCH(QImage::Format, destFormat);
        const QImage picture = source(srcFormat, QSize(10, 8), Layout::Blobs);
        const QImage before = destination(destFormat, QSize(16, 12));
        DrawingContext src(picture);
        DrawingContext dest(before.copy());

        BlitTransparent(dest, -2, 5, 10, 8, src, 0, 1, Key);

        const QImage wanted = expected(before, inFormatOf(picture, before), srcFormat, Layout::Blobs, -2, 5, 10, 8, 0, 1);
        QVERIFY2(sameBytes(dest.surface(), wanted), qPrintable(firstDifference(dest.surface(), wanted)));
        QVERIFY2(sameBytes(src.surface(), picture), "the source was written to");
    }

    // Colours that differ from the key only below the precision of one of
    // the two formats.
    void keyTestedInSourceFormat_data()
    {
        QTest::addColumn<QImage::Format>("srcFormat");
        QTest::addColumn<QImage::Format>("destFormat");
        QTest::addColumn<QRgb>("nearKey");
        QTest::addColumn<bool>("nearIsKey");
        QTest::addColumn<QRgb>("nearArrives");
        // (250, 2, 250) is the key's RGB16 value, but not the key in RGB32.
        QTest::newRow("RGB32 onto RGB16") << QImage::Format_RGB32 << QImage::Format_RGB16 << qRgb(250, 2, 250) << false
                                          << qRgb(255, 0, 255);
        // In an RGB16 source the same colour is the key.
        QTest::newRow("RGB16 onto RGB32") << QImage::Format_RGB16 << QImage::Format_RGB32 << qRgb(250, 2, 250) << true
                                          << QRgb(0);
    }
    void keyTestedInSourceFormat()
    {
        QFETCH(QImage::Format, srcFormat);
        QFETCH(QImage::Format, destFormat);
        QFETCH(QRgb, nearKey);
        QFETCH(bool, nearIsKey);
        QFETCH(QRgb, nearArrives);
        QImage picture(4, 1, QImage::Format_RGB32);
        picture.setPixel(0, 0, KeyRgb);
        picture.setPixel(1, 0, nearKey);
        picture.setPixel(2, 0, qRgb(0, 0, 255));
        picture.setPixel(3, 0, KeyRgb);
        picture = picture.convertToFormat(srcFormat);
        QImage before(4, 1, destFormat);
        before.fill(QColor(0, 255, 0));
        DrawingContext src(picture);
        DrawingContext dest(before);

        BlitTransparent(dest, 0, 0, 4, 1, src, 0, 0, Key);

        const QImage &after = dest.surface();
        QCOMPARE(after.pixel(0, 0), qRgb(0, 255, 0));
        QCOMPARE(after.pixel(1, 0), nearIsKey ? qRgb(0, 255, 0) : nearArrives);
        QCOMPARE(after.pixel(2, 0), qRgb(0, 0, 255));
        QCOMPARE(after.pixel(3, 0), qRgb(0, 255, 0));
    }

    // The top byte of an RGB32 pixel is padding: pictures made from foreign
    // memory may leave it 0. It takes no part in the key test, and a copied
    // pixel arrives opaque.
    void rgb32PaddingIsNotColour_data()
    {
        QTest::addColumn<QImage::Format>("destFormat");
        QTest::newRow("onto RGB32") << QImage::Format_RGB32;
        QTest::newRow("onto ARGB32") << QImage::Format_ARGB32;
        QTest::newRow("onto RGB16") << QImage::Format_RGB16;
    }
    void rgb32PaddingIsNotColour()
    {
        QFETCH(QImage::Format, destFormat);
        quint32 raw[12];
        for (int i = 0; i < 12; ++i)
            raw[i] = i % 3 == 0 ? 0x00ff00ffu : 0x00102030u + quint32(i);
        const QImage picture(reinterpret_cast<const uchar *>(raw), 12, 1, 48, QImage::Format_RGB32);
        QImage before(12, 1, destFormat);
        before.fill(QColor(0, 255, 0));
        DrawingContext src(picture);
        DrawingContext dest(before);

        BlitTransparent(dest, 0, 0, 12, 1, src, 0, 0, Key);

        for (int i = 0; i < 12; ++i) {
            const QRgb wanted = i % 3 == 0 ? before.pixel(i, 0) : inFormatOf(picture, before).pixel(i, 0);
            QCOMPARE(dest.surface().pixel(i, 0), wanted);
            if (dest.surface().depth() == 32)
                QCOMPARE(reinterpret_cast<const quint32 *>(dest.surface().constBits())[i] >> 24, 0xffu);
        }
    }

    // Pictures with a palette: one bit and eight bits a pixel.
    void indexedSources_data()
    {
        QTest::addColumn<QImage::Format>("srcFormat");
        QTest::addColumn<QImage::Format>("destFormat");
        QTest::newRow("Mono onto RGB32") << QImage::Format_Mono << QImage::Format_RGB32;
        QTest::newRow("MonoLSB onto ARGB32") << QImage::Format_MonoLSB << QImage::Format_ARGB32;
        QTest::newRow("Mono onto Indexed8") << QImage::Format_Mono << QImage::Format_Indexed8;
        QTest::newRow("RGB32 onto Mono") << QImage::Format_RGB32 << QImage::Format_Mono;
    }
    void indexedSources()
    {
        QFETCH(QImage::Format, srcFormat);
        QFETCH(QImage::Format, destFormat);
        const QSize size(13, 9);
        QImage picture(size, QImage::Format_Mono);
        picture.setColorTable({KeyRgb, qRgb(0, 0, 0)});
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, isKeyAt(Layout::Blobs, x, y) ? 0 : 1);
        picture = picture.convertToFormat(srcFormat);
        QImage before(size + QSize(3, 2), QImage::Format_Mono);
        before.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        before.fill(0);
        before = before.convertToFormat(destFormat, {qRgb(255, 255, 255), qRgb(0, 0, 0)});
        DrawingContext src(picture);
        DrawingContext dest(before);

        BlitTransparent(dest, 2, 1, size.width(), size.height(), src, 0, 0, Key);

        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                const bool inside = x >= 2 && y >= 1 && x < 2 + size.width() && y < 1 + size.height();
                const bool copied = inside && !isKeyAt(Layout::Blobs, x - 2, y - 1);
                QCOMPARE(dest.surface().pixel(x, y), copied ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
    }

    // Both contexts take the key as their background colour, even when
    // nothing is drawn.
    void backgroundColours_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("destX");
        QTest::newRow("drawn") << 4 << 0;
        QTest::newRow("width 0") << 0 << 0;
        QTest::newRow("wholly outside") << 4 << 100;
    }
    void backgroundColours()
    {
        QFETCH(int, width);
        QFETCH(int, destX);
        DrawingContext src(source(QImage::Format_RGB32, QSize(4, 4), Layout::Blobs));
        DrawingContext dest(destination(QImage::Format_RGB16, QSize(8, 8)));
        src.setBkColor(colorRef(1, 2, 3));
        dest.setBkColor(colorRef(4, 5, 6));
        const ColorRef key = colorRef(10, 220, 30);

        BlitTransparent(dest, destX, 0, width, 4, src, 0, 0, key);

        QCOMPARE(src.bkColor(), key);
        QCOMPARE(dest.bkColor(), key);
    }

    // A source that shares its pixels with a picture reads them in place and
    // stays shared; a destination that shares them detaches before writing.
    void sharedSurfaces()
    {
        const QImage picture = source(QImage::Format_RGB32, QSize(10, 8), Layout::Blobs);
        const QImage pictureBefore = picture.copy();
        DrawingContext src(picture);
        const QImage before = destination(QImage::Format_RGB32, QSize(16, 12));
        const QImage sharedWithDest = before;
        DrawingContext dest(before);

        BlitTransparent(dest, 1, 1, 10, 8, src, 0, 0, Key);

        QCOMPARE(src.surface().constBits(), picture.constBits());
        QVERIFY(sameBytes(picture, pictureBefore));
        QVERIFY(sameBytes(sharedWithDest, destination(QImage::Format_RGB32, QSize(16, 12))));
        QVERIFY(sameBytes(dest.surface(), expected(before, picture, QImage::Format_RGB32, Layout::Blobs, 1, 1, 10, 8, 0, 0)));
    }

    // A blit from a context onto itself reads the source as it was before
    // the call, whichever way the rectangles overlap.
    // On padded rows the context's own surface is shared with the source
    // the blit reads, so it detaches into rows of another length.
    void ontoItself_data()
    {
        QTest::addColumn<int>("destX");
        QTest::addColumn<int>("destY");
        QTest::addColumn<bool>("padded");
        QTest::newRow("down and right") << 2 << 1 << false;
        QTest::newRow("up and left") << -2 << -1 << false;
        QTest::newRow("down and left") << -3 << 2 << false;
        QTest::newRow("padded rows, down and right") << 2 << 1 << true;
        QTest::newRow("padded rows, up and left") << -2 << -1 << true;
    }
    void ontoItself()
    {
        QFETCH(int, destX);
        QFETCH(int, destY);
        QFETCH(bool, padded);
        const QImage picture = source(QImage::Format_RGB32, QSize(10, 8), Layout::Blobs);
        PaddedMemory memory(picture, 24);
        DrawingContext both(padded ? QImage(memory.bytes.data(), 10, 8, memory.bytesPerLine, QImage::Format_RGB32)
                                   : picture.copy());

        BlitTransparent(both, destX, destY, 10, 8, both, 0, 0, Key);

        const QImage wanted = expected(picture, picture, QImage::Format_RGB32, Layout::Blobs, destX, destY, 10, 8, 0, 0);
        QVERIFY2(sameBytes(both.surface(), wanted), qPrintable(firstDifference(both.surface(), wanted)));
    }

    // A destination whose rows are padded and whose pixels another picture
    // shares, or that lies on read-only memory: the blit detaches it into a
    // copy with rows of its own length and must write that copy's rows, not
    // the old ones. The memory it shared keeps every byte.
    void sharedPaddedDestination_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("RGB32, shared with a picture") << QImage::Format_RGB32 << false;
        QTest::newRow("RGB32, read-only memory") << QImage::Format_RGB32 << true;
        QTest::newRow("ARGB32_Premultiplied, shared with a picture") << QImage::Format_ARGB32_Premultiplied << false;
        QTest::newRow("RGB16, shared with a picture") << QImage::Format_RGB16 << false;
    }
    void sharedPaddedDestination()
    {
        QFETCH(QImage::Format, format);
        QFETCH(bool, readOnly);
        const QImage picture = source(QImage::Format_RGB32, QSize(10, 8), Layout::Blobs);
        const QImage before = destination(format, QSize(16, 12));
        PaddedMemory memory(before, 36);
        const std::vector<uchar> memoryBefore = memory.bytes;
        const QImage onMemory = readOnly ? QImage(static_cast<const uchar *>(memory.bytes.data()), 16, 12,
                                                  memory.bytesPerLine, format)
                                         : QImage(memory.bytes.data(), 16, 12, memory.bytesPerLine, format);
        QCOMPARE(onMemory.bytesPerLine(), memory.bytesPerLine);
        DrawingContext src(picture);
        DrawingContext dest(onMemory);

        BlitTransparent(dest, 3, 2, 10, 8, src, 0, 0, Key);

        const QImage wanted = expected(before, inFormatOf(picture, before), QImage::Format_RGB32, Layout::Blobs, 3, 2,
                                       10, 8, 0, 0);
        QVERIFY2(sameBytes(dest.surface(), wanted), qPrintable(firstDifference(dest.surface(), wanted)));
        QVERIFY(memory.bytes == memoryBefore);
        QVERIFY(sameBytes(onMemory, before));
    }

    // Each row function the CPU has, called directly, against a plain
    // reference: every length a vector loop splits differently, every
    // alignment of the destination, and source pixels that equal the key
    // only under the mask. The bytes around the row stay as they were.
    void rowFunctions_data()
    {
        QTest::addColumn<RowPath>("path");
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<quint32>("key");
        QTest::addColumn<quint32>("set");
        const QList<QPair<const char *, RowPath>> paths = {
            {"portable", RowPath::Portable}, {"SSE2", RowPath::Sse2}, {"AVX2", RowPath::Avx2},
            {"AVX-512", RowPath::Avx512}};
        for (const auto &[name, path] : paths) {
            QTest::addRow("%s, RGB32 source", name) << path << 0x00ffffffu << 0x00ff00ffu << 0xff000000u;
            QTest::addRow("%s, alpha kept", name) << path << 0xffffffffu << 0xffff00ffu << 0u;
            QTest::addRow("%s, alpha onto RGB32", name) << path << 0xffffffffu << 0xffff00ffu << 0xff000000u;
        }
    }
    void rowFunctions()
    {
        QFETCH(RowPath, path);
        QFETCH(quint32, mask);
        QFETCH(quint32, key);
        QFETCH(quint32, set);
        const KeyRow row = rowFunction(path);
        if (!row)
            QSKIP("this CPU has no such row function");
        constexpr qsizetype Guard = 16;
        Pixels pixels{key};
        for (qsizetype n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 23, 24, 25, 31, 32, 33, 40, 47, 48, 49, 63, 64,
                            65, 95, 96, 97, 285}) {
            for (qsizetype offset = 0; offset < 16; ++offset) {
                // The buffers start on 64 bytes, so the offset sets the
                // destination's alignment; the source lies one pixel off it.
                alignas(64) quint32 srcBuffer[300 + 2 * Guard];
                alignas(64) quint32 dstBuffer[300 + 2 * Guard];
                for (quint32 &px : srcBuffer) {
                    const quint32 r = pixels.next();
                    switch (r % 4) {
                    case 0:
                        px = key;
                        break;
                    case 1: // the key under the mask, anything above it
                        px = (key & mask) | (pixels.next() & ~mask);
                        break;
                    case 2: // one bit off the key
                        px = key ^ (1u << (pixels.next() % 32));
                        break;
                    default:
                        px = pixels.next();
                    }
                }
                for (quint32 &px : dstBuffer)
                    px = pixels.next();
                quint32 *dst = dstBuffer + Guard + offset;
                const quint32 *src = srcBuffer + Guard + offset + 1;
                std::vector<quint32> wanted(std::begin(dstBuffer), std::end(dstBuffer));
                for (qsizetype i = 0; i < n; ++i)
                    if ((src[i] & mask) != key)
                        wanted[size_t(Guard + offset + i)] = src[i] | set;
                const std::vector<quint32> srcBefore(std::begin(srcBuffer), std::end(srcBuffer));

                row(dst, src, n, mask, key, set);

                for (size_t i = 0; i < wanted.size(); ++i)
                    QVERIFY2(dstBuffer[i] == wanted[i],
                             qPrintable(QStringLiteral("%1 pixels at offset %2: pixel %3 is %4, expected %5")
                                            .arg(n)
                                            .arg(offset)
                                            .arg(qsizetype(i) - Guard - offset)
                                            .arg(dstBuffer[i], 8, 16)
                                            .arg(wanted[i], 8, 16)));
                QVERIFY(std::equal(srcBefore.begin(), srcBefore.end(), std::begin(srcBuffer)));
            }
        }
    }

    // 32 bits a pixel on both sides: nothing allocated, whatever the pair.
    void noAllocationFor32Bits_data()
    {
        QTest::addColumn<QImage::Format>("srcFormat");
        QTest::addColumn<QImage::Format>("destFormat");
        const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                          QImage::Format_ARGB32_Premultiplied};
        for (QImage::Format s : formats)
            for (QImage::Format d : formats)
                QTest::addRow("%d onto %d", int(s), int(d)) << s << d;
    }
    void noAllocationFor32Bits()
    {
        QFETCH(QImage::Format, srcFormat);
        QFETCH(QImage::Format, destFormat);
        DrawingContext src(source(srcFormat, QSize(40, 30), Layout::Blobs));
        DrawingContext dest(destination(destFormat, QSize(50, 40)));
        BlitTransparent(dest, 0, 0, 40, 30, src, 0, 0, Key); // first use may set up dispatch

        const long before = allocations.load();
        BlitTransparent(dest, -3, 4, 40, 30, src, 2, 1, Key);
        QCOMPARE(allocations.load() - before, 0L);
    }

    // Rows prepared ahead are all a blit over them needs: it finds nothing
    // more (and so allocates nothing), and neither do the bounds over them.
    // Rows outside are still found when first drawn, and drawn right.
    void preparedRowsNeedNothingMore()
    {
        QImage picture = source(QImage::Format_RGB32, QSize(40, 300), Layout::Blobs);
        DrawingContext src(picture);
        DrawingContext dest(destination(QImage::Format_RGB32, QSize(50, 400)));
        PrepareTransparent(src, 100, 200, Key);

        const long before = allocations.load();
        BlitTransparent(dest, 3, 0, 40, 100, src, 0, 100, Key);
        const QRect bounds = OpaqueBounds(src, QRect(0, 120, 40, 80), Key);
        QCOMPARE(allocations.load() - before, 0L);
        QVERIFY(!bounds.isEmpty());

        BlitTransparent(dest, 3, 200, 40, 100, src, 0, 200, Key);
        const QImage first = expected(destination(QImage::Format_RGB32, QSize(50, 400)), picture,
                                      QImage::Format_RGB32, Layout::Blobs, 3, 0, 40, 100, 0, 100);
        const QImage wanted = expected(first, picture, QImage::Format_RGB32, Layout::Blobs, 3, 200, 40, 100, 0, 200);
        QVERIFY2(sameBytes(dest.surface(), wanted), qPrintable(firstDifference(dest.surface(), wanted)));
    }
};

QTEST_GUILESS_MAIN(TestBlit)
#include "tst_blit.moc"
