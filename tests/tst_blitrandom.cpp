#include "render/bitmapbas.h"
#include "testsupport.h"
#include "render/blitrows.h"

#include <QTest>

#include <array>

using namespace tarvelin;

// The blit against a pixel-by-pixel reference over thousands of random
// pictures, keys and places, through each pair of row functions the CPU
// has: the vector select for pictures without a description, and the
// fused loop of rows and runs (with its own select for rows of short runs)
// for the others. Sources are blitted again after they changed, so that runs kept
// from an earlier blit can show. The bounds of what a blit would copy are
// checked against the same pictures.

namespace {

constexpr std::array<QImage::Format, 3> Formats = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                                   QImage::Format_ARGB32_Premultiplied};

// Rows of five kinds, mixed in one picture: long runs, single pixels at
// random (too short for runs), the key only, no key at all, and pixels
// that equal the key only in their colour bits.
QImage randomSource(Random &r, QSize size, QImage::Format format, quint32 key)
{
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        const int kind = r.below(5);
        bool inRun = r.below(2);
        for (int x = 0; x < size.width(); ++x) {
            quint32 px = r.next();
            bool isKey = false;
            switch (kind) {
            case 0:
                if (r.below(23) == 0)
                    inRun = !inRun;
                isKey = inRun;
                break;
            case 1:
                isKey = r.below(2);
                break;
            case 2:
                isKey = true;
                break;
            case 3:
                break;
            default:
                isKey = r.below(3) == 0;
                if (r.below(4) == 0)
                    px = (key & 0x00ffffffu) | (px & 0xff000000u);
            }
            if (format == QImage::Format_ARGB32_Premultiplied) {
                // Only what a premultiplied picture can hold: no colour
                // above its alpha.
                const quint32 a = px >> 24;
                px = (a << 24) | (qMin((px >> 16) & 0xff, a) << 16) | (qMin((px >> 8) & 0xff, a) << 8) |
                     qMin(px & 0xff, a);
            }
            line[x] = isKey ? key : px;
        }
    }
    return image;
}

// What the destination's format makes of one source pixel: made opaque,
// premultiplied or unpremultiplied by Qt's own per-pixel rules.
quint32 arrives(quint32 px, QImage::Format from, QImage::Format to)
{
    if (from == QImage::Format_RGB32)
        return px | 0xff000000u;
    if (from == QImage::Format_ARGB32 && to == QImage::Format_ARGB32_Premultiplied)
        px = qPremultiply(px);
    if (from == QImage::Format_ARGB32_Premultiplied && to != QImage::Format_ARGB32_Premultiplied)
        px = qUnpremultiply(px);
    return to == QImage::Format_RGB32 ? px | 0xff000000u : px;
}

QImage reference(const QImage &before, const QImage &src, int destX, int destY, int width, int height, int srcX,
                 int srcY, ColorRef transColor)
{
    QImage result = before.copy();
    const quint32 mask = src.format() == QImage::Format_RGB32 ? 0x00ffffffu : 0xffffffffu;
    const quint32 key = (0xff000000u | rgbFromColorRef(transColor)) & mask;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const qint64 dx = qint64(destX) + i, dy = qint64(destY) + j;
            const qint64 sx = qint64(srcX) + i, sy = qint64(srcY) + j;
            if (dx < 0 || dy < 0 || dx >= result.width() || dy >= result.height() || sx < 0 || sy < 0 ||
                sx >= src.width() || sy >= src.height())
                continue;
            const quint32 px = reinterpret_cast<const quint32 *>(src.constScanLine(int(sy)))[sx];
            if ((px & mask) == key)
                continue;
            reinterpret_cast<quint32 *>(result.scanLine(int(dy)))[dx] = arrives(px, src.format(), result.format());
        }
    return result;
}

QString difference(const QImage &actual, const QImage &wanted)
{
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const quint32 a = reinterpret_cast<const quint32 *>(actual.constScanLine(y))[x];
            const quint32 w = reinterpret_cast<const quint32 *>(wanted.constScanLine(y))[x];
            if (a != w)
                return QStringLiteral("at (%1, %2): %3, expected %4").arg(x).arg(y).arg(a, 8, 16).arg(w, 8, 16);
        }
    return {};
}

// A pixel the blit would copy from within that bounds leave out, or
// bounds reaching past within or the surface.
QString boundsFault(const QImage &src, const QRect &within, ColorRef transColor, const QRect &bounds)
{
    const QRect area = within & src.rect();
    if (!bounds.isEmpty() && !area.contains(bounds))
        return QStringLiteral("bounds (%1, %2) %3 x %4 reach outside")
            .arg(bounds.x())
            .arg(bounds.y())
            .arg(bounds.width())
            .arg(bounds.height());
    const quint32 mask = src.format() == QImage::Format_RGB32 ? 0x00ffffffu : 0xffffffffu;
    const quint32 key = (0xff000000u | rgbFromColorRef(transColor)) & mask;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((reinterpret_cast<const quint32 *>(src.constScanLine(y))[x] & mask) != key &&
                !bounds.contains(x, y))
                return QStringLiteral("(%1, %2) left out of the bounds").arg(x).arg(y);
    return {};
}

struct RowPair
{
    KeyRow key;
    RunsBlit runs;
};

// The row functions the blit picked, put back however the test ends.
struct RowsInUse
{
    BlitRows saved = blitRows();
    explicit RowsInUse(RowPair pair) { blitRows() = {pair.key, pair.runs}; }
    ~RowsInUse() { blitRows() = saved; }
};

} // namespace

Q_DECLARE_METATYPE(RowPair)

class TestBlitRandom : public QObject
{
    Q_OBJECT

private slots:
    void againstReference_data()
    {
        QTest::addColumn<RowPair>("rows");
        QTest::addColumn<quint32>("seed");
        struct Named
        {
            const char *name;
            KeyRow key;
            RunsBlit runs;
            bool avx2;
        };
        QList<Named> keys = {{"portable", keyRowPortable, runsBlitPortable, false}};
#ifdef TARVELIN_X86
        keys << Named{"SSE2", keyRowSse2, runsBlitSse2, false};
        if (__builtin_cpu_supports("avx2"))
            keys << Named{"AVX2", keyRowAvx2, runsBlitAvx2, true};
        if (__builtin_cpu_supports("avx512f"))
            keys << Named{"AVX-512", keyRowAvx512, runsBlitAvx512, true};
#endif
        quint32 seed = 1;
        for (const Named &select : keys)
            for (const Named &copy : keys)
                QTest::addRow("select %s, runs %s", select.name, copy.name)
                    << RowPair{select.key, copy.runs} << seed++;
    }
    void againstReference()
    {
        QFETCH(RowPair, rows);
        QFETCH(quint32, seed);
        const RowsInUse inUse(rows);
        Random r{seed * 2654435761u};
        for (int round = 0; round < 700; ++round) {
            const QImage::Format srcFormat = Formats[size_t(r.below(3))];
            const QImage::Format destFormat = Formats[size_t(r.below(3))];
            // Now and then wider than a run's columns can hold, or wide
            // enough for runs that take the copy's loop several turns.
            const QSize srcSize(r.below(60) == 0  ? r.between(65534, 65537)
                                : r.below(5) == 0 ? r.between(90, 400)
                                                  : r.between(1, 90),
                                r.between(1, 12));
            const QSize destSize(r.between(1, 100), r.between(1, 14));
            const ColorRef transColor = r.below(4) == 0 ? ColorRef(r.next() & 0xffffff) : colorRef(255, 0, 255);
            const quint32 keyPixel = 0xff000000u | rgbFromColorRef(transColor);
            QImage before(destSize, destFormat);
            for (int y = 0; y < destSize.height(); ++y)
                for (int x = 0; x < destSize.width(); ++x)
                    reinterpret_cast<quint32 *>(before.scanLine(y))[x] = arrives(r.next(), QImage::Format_ARGB32, destFormat);
            DrawingContext src(randomSource(r, srcSize, srcFormat, keyPixel));
            DrawingContext dest(before);
            QImage expected = before;

            // The same source drawn several times; between the blits it may
            // be written to, replaced or keyed by another colour.
            ColorRef key = transColor;
            for (int blit = 0; blit < 3; ++blit) {
                const int width = r.between(-2, srcSize.width() + 4);
                const int height = r.between(-1, srcSize.height() + 3);
                const int destX = r.between(-srcSize.width() - 2, destSize.width() + 1);
                const int destY = r.between(-srcSize.height() - 2, destSize.height() + 1);
                const int srcX = r.between(-3, qMin(srcSize.width(), 200));
                const int srcY = r.between(-3, srcSize.height());
                const QImage source = std::as_const(src).surface();
                expected = reference(expected, source, destX, destY, width, height, srcX, srcY, key);

                BlitTransparent(dest, destX, destY, width, height, src, srcX, srcY, key);

                const QString wrong = difference(dest.surface(), expected);
                QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("round %1, blit %2, %3 x %4 format %5 onto %6: %7")
                                                         .arg(round)
                                                         .arg(blit)
                                                         .arg(srcSize.width())
                                                         .arg(srcSize.height())
                                                         .arg(int(srcFormat))
                                                         .arg(int(destFormat))
                                                         .arg(wrong)));
                // The bounds of what would be copied, from the same kept
                // description of the source.
                const QRect within(r.between(-3, srcSize.width()), r.between(-2, srcSize.height()),
                                   r.between(-1, srcSize.width() + 3), r.between(-1, srcSize.height() + 2));
                const QString outside = boundsFault(source, within, key, OpaqueBounds(src, within, key));
                QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("round %1, blit %2: %3").arg(round).arg(blit).arg(outside)));

                switch (r.below(4)) {
                case 0: // a few pixels written, key and not
                    for (int n = r.between(1, 6); n > 0; --n)
                        reinterpret_cast<quint32 *>(src.surface().scanLine(r.below(srcSize.height())))
                            [r.below(srcSize.width())] = r.below(2) ? keyPixel : r.next();
                    break;
                case 1: // another picture of the same size
                    src.setSurface(randomSource(r, srcSize, srcFormat, keyPixel));
                    break;
                case 2: // another key
                    key = ColorRef(r.next() & 0xffffff);
                    break;
                default:
                    break;
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestBlitRandom)
#include "tst_blitrandom.moc"
