#include "core/framematch.h"
#include "pictures/pictureload.h"
#include "render/bitmapbas.h"
#include "testsupport.h"

#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

using namespace tarvelin;

// Matching a frame to the previous one: frames moved by known amounts
// found exactly, within the reach and past it, ties in their documented
// order, frames with nothing to match by, and random frames against a
// count of every shift, with what is opaque read from the blit's own
// drawing.

namespace {

constexpr QRgb KeyRgb = qRgb(255, 0, 255);

// A walker's outline, 19 x 29, no two of its translates alike: a head, a
// body leaning forward, one arm out and two legs apart, with a key-coloured
// hole in the body. Four colours, so that it survives a palette picture.
bool inFigure(int x, int y)
{
    if (y < 7)
        return (x - 9) * (x - 9) + (y - 3) * (y - 3) <= 10;
    if (y < 18)
        return (x >= 6 + (18 - y) / 4 && x <= 12 + (18 - y) / 4 && !(x == 9 && y == 12)) || (y == 9 && x > 12);
    return (x >= 5 - (y - 18) / 3 && x <= 7 - (y - 18) / 3) || (x >= 11 + (y - 18) / 4 && x <= 13 + (y - 18) / 4);
}
constexpr QSize FigureSize(19, 29);

qint64 figureCount()
{
    qint64 n = 0;
    for (int y = 0; y < FigureSize.height(); ++y)
        for (int x = 0; x < FigureSize.width(); ++x)
            n += inFigure(x, y);
    return n;
}

QImage keyPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(KeyRgb);
    return picture;
}

QImage figureAt(QSize size, QPoint at)
{
    QImage picture = keyPicture(size);
    for (int y = 0; y < FigureSize.height(); ++y)
        for (int x = 0; x < FigureSize.width(); ++x)
            if (inFigure(x, y))
                picture.setPixel(at.x() + x, at.y() + y, qRgb(40 * ((x + y) % 4), 90, 30));
    return picture;
}

QImage rectangleAt(QSize size, QRect rect)
{
    QImage picture = keyPicture(size);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            picture.setPixel(x, y, qRgb(20, 200, 20));
    return picture;
}

// The positions the blit draws a picture over, row by row: every pixel it
// changes on a black canvas or a white one, so that no colour it copies
// goes unseen.
std::vector<char> drawnBy(const QImage &picture)
{
    std::vector<char> drawn(size_t(picture.width()) * size_t(picture.height()));
    for (const QRgb fill : {qRgb(0, 0, 0), qRgb(255, 255, 255)}) {
        QImage canvas(picture.size(), QImage::Format_RGB32);
        canvas.fill(fill);
        DrawingContext dest(canvas);
        DrawingContext src(picture);
        // A layer's key: its top-left pixel.
        BlitTransparent(dest, 0, 0, picture.width(), picture.height(), src, 0, 0, src.pixel(0, 0));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (dest.surface().pixel(x, y) != fill)
                    drawn[size_t(y) * size_t(picture.width()) + size_t(x)] = 1;
    }
    return drawn;
}

// Every shift counted position by position, the best taken in the order
// the header states.
FrameMatch bruteForce(const QImage &previous, const QImage &current)
{
    const std::vector<char> p = drawnBy(previous), c = drawnBy(current);
    std::vector<QPoint> opaque;
    for (int y = 0; y < current.height(); ++y)
        for (int x = 0; x < current.width(); ++x)
            if (c[size_t(y) * size_t(current.width()) + size_t(x)])
                opaque.emplace_back(x, y);
    std::vector<QPoint> order;
    for (int dy = -MatchReach; dy <= MatchReach; ++dy)
        for (int dx = -MatchReach; dx <= MatchReach; ++dx)
            order.emplace_back(dx, dy);
    std::sort(order.begin(), order.end(), [](QPoint a, QPoint b) {
        return std::tuple(std::abs(a.x()) + std::abs(a.y()), std::abs(a.y()), a.y(), a.x()) <
               std::tuple(std::abs(b.x()) + std::abs(b.y()), std::abs(b.y()), b.y(), b.x());
    });
    FrameMatch best;
    for (const QPoint s : order) {
        qint64 n = 0;
        for (const QPoint at : opaque) {
            const QPoint over = at + s;
            n += over.x() >= 0 && over.y() >= 0 && over.x() < previous.width() && over.y() < previous.height() &&
                 p[size_t(over.y()) * size_t(previous.width()) + size_t(over.x())];
        }
        if (n > best.overlap)
            best = {s, n};
    }
    return best;
}

// keyShare percent of the pixels the key, the others one of four kinds: a
// colour, the key's colour under another alpha or top byte (transparent in
// RGB32 only), a colour at alpha 0, any pixel at all.
QImage randomPicture(Random &r, QSize size, QImage::Format format, int keyShare)
{
    const QRgb key = qRgb(r.below(256), r.below(256), r.below(256));
    QImage picture(size, format);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            quint32 px = key;
            if (r.below(100) >= keyShare) {
                switch (r.below(4)) {
                case 0:
                    px = qRgb(r.below(256), r.below(256), r.below(256));
                    break;
                case 1:
                    px = (key & 0x00ffffffu) | quint32(r.below(255)) << 24;
                    break;
                case 2:
                    px = qRgba(r.below(256), r.below(256), r.below(256), 0);
                    break;
                default:
                    px = qRgba(r.below(256), r.below(256), r.below(256), r.below(256));
                }
            }
            line[x] = format == QImage::Format_ARGB32_Premultiplied ? qPremultiply(px) : px;
        }
    }
    reinterpret_cast<quint32 *>(picture.scanLine(0))[0] =
        format == QImage::Format_ARGB32_Premultiplied ? qPremultiply(key) : key;
    return picture;
}

} // namespace

class TestFrameMatch : public QObject
{
    Q_OBJECT

private slots:
    void knownShift_data();
    void knownShift();
    void transparentFramesAsPasted();
    void pastTheReach_data();
    void pastTheReach();
    void ties_data();
    void ties();
    void nothingToMatch_data();
    void nothingToMatch();
    void againstEveryShift_data();
    void againstEveryShift();
};

// The same figure placed in each frame: the match puts it over itself,
// whatever the frames' sizes and formats.
void TestFrameMatch::knownShift_data()
{
    QTest::addColumn<QSize>("previousSize");
    QTest::addColumn<QPoint>("previousAt");
    QTest::addColumn<QSize>("currentSize");
    QTest::addColumn<QPoint>("currentAt");
    QTest::addColumn<QImage::Format>("currentFormat");

    const QSize frame(100, 100);
    const auto rgb = QImage::Format_RGB32;
    QTest::newRow("in place") << frame << QPoint(40, 40) << frame << QPoint(40, 40) << rgb;
    QTest::newRow("right and up") << frame << QPoint(45, 37) << frame << QPoint(40, 40) << rgb;
    QTest::newRow("left and down") << frame << QPoint(33, 52) << frame << QPoint(40, 40) << rgb;
    QTest::newRow("reach: up left") << frame << QPoint(8, 8) << frame << QPoint(40, 40) << rgb;
    QTest::newRow("reach: down right") << frame << QPoint(72, 70) << frame << QPoint(40, 38) << rgb;
    QTest::newRow("reach: up right") << frame << QPoint(72, 8) << frame << QPoint(40, 40) << rgb;
    QTest::newRow("reach: down left") << frame << QPoint(8, 70) << frame << QPoint(40, 38) << rgb;
    QTest::newRow("reach: sideways only") << frame << QPoint(8, 40) << frame << QPoint(40, 40) << rgb;
    QTest::newRow("reach: down only") << frame << QPoint(40, 70) << frame << QPoint(40, 38) << rgb;
    QTest::newRow("across words") << QSize(300, 90) << QPoint(120, 5) << QSize(300, 90) << QPoint(90, 20) << rgb;
    QTest::newRow("other sizes") << QSize(300, 40) << QPoint(20, 5) << QSize(45, 100) << QPoint(5, 30) << rgb;
    QTest::newRow("palette picture") << frame << QPoint(43, 31) << frame << QPoint(40, 40)
                                     << QImage::Format_Indexed8;
    QTest::newRow("with alpha") << frame << QPoint(43, 31) << frame << QPoint(40, 40) << QImage::Format_ARGB32;
    QTest::newRow("widest frames") << QSize(32767, 40) << QPoint(32740, 4) << QSize(32767, 40) << QPoint(32730, 9)
                                   << rgb;
    QTest::newRow("tallest frames") << QSize(40, 32767) << QPoint(4, 32730) << QSize(40, 32767) << QPoint(12, 32738)
                                    << rgb;
}

void TestFrameMatch::knownShift()
{
    QFETCH(QSize, previousSize);
    QFETCH(QPoint, previousAt);
    QFETCH(QSize, currentSize);
    QFETCH(QPoint, currentAt);
    QFETCH(QImage::Format, currentFormat);

    const QImage current = figureAt(currentSize, currentAt).convertToFormat(currentFormat);
    QCOMPARE(current.format(), currentFormat);
    const FrameMatch match = matchFrames(figureAt(previousSize, previousAt), current);
    QCOMPARE(match.shift, previousAt - currentAt);
    QCOMPARE(match.overlap, figureCount());
}

// Frames saved with a transparent background, as a paste holds them:
// flattened over the source area's background, which their top-left
// pixel then shows and keys out.
void TestFrameMatch::transparentFramesAsPasted()
{
    const auto transparentFrame = [](QPoint at) {
        QImage frame = figureAt(QSize(90, 90), at).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (frame.pixel(x, y) == KeyRgb)
                    frame.setPixel(x, y, qRgba(255, 255, 255, 0));
        return frame;
    };
    QImage previous = transparentFrame(QPoint(30, 20)), current = transparentFrame(QPoint(41, 24));
    QVERIFY(flattenPicture(previous, qRgb(212, 208, 200)));
    QVERIFY(flattenPicture(current, qRgb(212, 208, 200)));
    const FrameMatch match = matchFrames(previous, current);
    QCOMPARE(match.shift, QPoint(-11, -4));
    QCOMPARE(match.overlap, figureCount());
}

// A 100 x 80 block moved further than the reach: the best within it is at
// its edge on that axis, where the most of the block still meets.
void TestFrameMatch::pastTheReach_data()
{
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<QPoint>("shift");
    QTest::addColumn<qint64>("overlap");

    QTest::newRow("right") << QPoint(40, 0) << QPoint(32, 0) << qint64(92 * 80);
    QTest::newRow("up") << QPoint(0, -33) << QPoint(0, -32) << qint64(100 * 79);
    QTest::newRow("left and down") << QPoint(-50, 45) << QPoint(-32, 32) << qint64(82 * 67);
    QTest::newRow("left past, down within") << QPoint(-70, 12) << QPoint(-32, 12) << qint64(62 * 80);
}

void TestFrameMatch::pastTheReach()
{
    QFETCH(QPoint, moved);
    QFETCH(QPoint, shift);
    QFETCH(qint64, overlap);

    const QRect block(150, 150, 100, 80);
    const FrameMatch match =
        matchFrames(rectangleAt(QSize(400, 400), block), rectangleAt(QSize(400, 400), block.translated(-moved)));
    QCOMPARE(match.shift, shift);
    QCOMPARE(match.overlap, overlap);
}

// One opaque pixel in the previous frame, and one in this frame for each
// listed shift that puts it over that pixel: each listed shift overlaps by
// one, every other by nothing.
void TestFrameMatch::ties_data()
{
    QTest::addColumn<QList<QPoint>>("equal");
    QTest::addColumn<QPoint>("shift");

    QTest::newRow("staying first") << QList<QPoint>{{1, 0}, {0, 0}, {0, -1}} << QPoint(0, 0);
    QTest::newRow("left before right") << QList<QPoint>{{1, 0}, {-1, 0}} << QPoint(-1, 0);
    QTest::newRow("up before down") << QList<QPoint>{{0, 1}, {0, -1}} << QPoint(0, -1);
    QTest::newRow("sideways before up") << QList<QPoint>{{0, -1}, {1, 0}} << QPoint(1, 0);
    QTest::newRow("sideways before diagonal") << QList<QPoint>{{1, 1}, {-2, 0}} << QPoint(-2, 0);
    QTest::newRow("shorter before sideways") << QList<QPoint>{{3, 0}, {1, -1}} << QPoint(1, -1);
    QTest::newRow("four corners") << QList<QPoint>{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}} << QPoint(-1, -1);
    QTest::newRow("up, then left") << QList<QPoint>{{2, -5}, {-2, -5}, {-2, 5}} << QPoint(-2, -5);
    QTest::newRow("the reach's corners") << QList<QPoint>{{32, 32}, {32, -32}, {-32, 32}} << QPoint(32, -32);
}

void TestFrameMatch::ties()
{
    QFETCH(QList<QPoint>, equal);
    QFETCH(QPoint, shift);

    const QPoint centre(40, 40);
    QImage previous = keyPicture(QSize(81, 81));
    previous.setPixel(centre, qRgb(0, 0, 0));
    QImage current = keyPicture(QSize(81, 81));
    for (const QPoint s : equal)
        current.setPixel(centre - s, qRgb(0, 0, 0));
    const FrameMatch match = matchFrames(previous, current);
    QCOMPARE(match.shift, shift);
    QCOMPARE(match.overlap, qint64(1));
}

// No shift within the reach makes anything meet: the frame stays.
void TestFrameMatch::nothingToMatch_data()
{
    QTest::addColumn<QImage>("previous");
    QTest::addColumn<QImage>("current");

    const QImage figure = figureAt(QSize(100, 100), QPoint(40, 40));
    // The top byte of an RGB32 pixel is padding: a frame of the key's
    // colour under other top bytes is all key.
    QImage keyByColour = keyPicture(QSize(70, 70));
    for (int y = 0; y < keyByColour.height(); ++y)
        for (int x = y == 0 ? 1 : 0; x < keyByColour.width(); ++x)
            reinterpret_cast<quint32 *>(keyByColour.scanLine(y))[x] = quint32(x + y) << 24 | (KeyRgb & 0xffffffu);

    QTest::newRow("too far apart") << figureAt(QSize(400, 40), QPoint(2, 5)) << figureAt(QSize(400, 40), QPoint(300, 5));
    // Shift 33 would meet one column.
    QTest::newRow("one pixel past the reach")
        << rectangleAt(QSize(200, 200), QRect(100, 100, 10, 10)) << rectangleAt(QSize(200, 200), QRect(58, 100, 10, 10));
    QTest::newRow("no previous picture") << QImage() << figure;
    QTest::newRow("no picture now") << figure << QImage();
    QTest::newRow("neither") << QImage() << QImage();
    QTest::newRow("previous all key") << keyPicture(QSize(100, 100)) << figure;
    QTest::newRow("all key now") << figure << keyPicture(QSize(300, 300));
    QTest::newRow("one pixel each") << keyPicture(QSize(1, 1)) << keyPicture(QSize(1, 1));
    QTest::newRow("key by its colour bits") << keyByColour << figureAt(QSize(70, 70), QPoint(20, 20));
}

void TestFrameMatch::nothingToMatch()
{
    QFETCH(QImage, previous);
    QFETCH(QImage, current);

    const FrameMatch match = matchFrames(previous, current);
    QCOMPARE(match.shift, QPoint(0, 0));
    QCOMPARE(match.overlap, qint64(0));
}

// Random frames of random sizes, formats and keys against a count of every
// shift over the pixels the blit draws. Frames wider or taller than the
// reach, and rows across several words, come in every run.
void TestFrameMatch::againstEveryShift_data()
{
    QTest::addColumn<QSize>("largest");
    QTest::addColumn<int>("keyShare");
    QTest::addColumn<quint32>("seed");

    QTest::newRow("small, half key") << QSize(20, 20) << 50 << 1u;
    QTest::newRow("wide, mostly key") << QSize(200, 12) << 90 << 2u;
    QTest::newRow("tall, mostly key") << QSize(12, 150) << 90 << 3u;
    QTest::newRow("square, little key") << QSize(40, 40) << 10 << 4u;
    QTest::newRow("sparse") << QSize(140, 40) << 98 << 5u;
}

void TestFrameMatch::againstEveryShift()
{
    QFETCH(QSize, largest);
    QFETCH(int, keyShare);
    QFETCH(quint32, seed);

    constexpr QImage::Format Formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                          QImage::Format_ARGB32_Premultiplied};
    for (quint32 round = 0; round < 40; ++round) {
        Random r{seed * 1000 + round};
        const auto randomSize = [&] {
            return QSize(r.between(1, largest.width()), r.between(1, largest.height()));
        };
        const QImage previous = randomPicture(r, randomSize(), Formats[r.below(3)], keyShare);
        const QImage current = randomPicture(r, randomSize(), Formats[r.below(3)], keyShare);
        const FrameMatch wanted = bruteForce(previous, current);
        const FrameMatch match = matchFrames(previous, current);
        const QByteArray where = QByteArray("seed ") + QByteArray::number(seed) + " round " + QByteArray::number(round);
        QVERIFY2(match.shift == wanted.shift && match.overlap == wanted.overlap, where);
    }
}

QTEST_GUILESS_MAIN(TestFrameMatch)
#include "tst_framematch.moc"
