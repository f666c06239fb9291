/*
 * Checks how a Workspace composes its canvas from the image, the shadow, the cell and the JSD box.
 * The drawing tests write pictures and positions straight into the workspace through openParts and
 * stateOf, run a display method or a bar change, and compare the canvas pixel by pixel with a
 * picture built on its own. That picture starts from blankCanvas or paintPattern and is drawn with
 * stamp, in the same order as the workspace draws, since a later layer covers an earlier one. The
 * cell picture written by initTestCase has to be on disk before window() loads a workspace.
 */
#include "core/workspace.h"
#include "testsupport.h"
#include "workspacefixture.h"

#include <QTest>

#include <limits>

using namespace tarvelin;

namespace {

// The background that the canvas and the source areas are expected to start with: blankCanvas
// fills with it, transparent pixels show it, and an image area without a picture has it as its
// key.
const QRgb CanvasBack = qRgb(212, 208, 200);
const QSize Canvas(285, 223);

// A picture on a plain background (its top-left colour), with a band of
// changing colours and background-coloured islands inside the band.
QImage layerPicture(QSize size, QRgb back, int seed, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Column 0 is kept out of the band, so the top-left pixel is the background, which
            // stamp takes as its key. With seed 4, pixel (5, 0) is in the band, as 9 % 9 = 0, and
            // no island, as 19 % 11 = 8; its colour is (69, 0, 44).
            const bool band = (x + y + seed) % 9 < 5 && x > 0;
            const bool island = (x * 3 + y * 7 + seed) % 11 == 0;
            // Blue is 40 plus the seed, at most 53 with the seeds used here, while the backgrounds
            // have 0 or 255. A band pixel therefore can't match the key by chance and go missing
            // from the expected picture.
            image.setPixel(x, y, band && !island ? qRgb((x * 13 + seed) & 0xff, (y * 29) & 0xff, 40 + seed) : back);
        }
    return image.convertToFormat(format);
}

// Draws a picture the plain way: every pixel that is not the picture's
// top-left colour lands on the canvas, clipped to it.
void stamp(QImage &canvas, const QImage &picture, int left, int top)
{
    // The picture must not be null, since a null image has no pixel (0, 0); barChange leaves out
    // its empty pictures for this reason. The key is compared as a whole QRgb, alpha included.
    const QRgb key = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int cx = left + x, cy = top + y;
            if (canvas.valid(cx, cy) && picture.pixel(x, y) != key)
                canvas.setPixel(cx, cy, picture.pixel(x, y));
        }
}

QImage blankCanvas()
{
    QImage canvas(Canvas, QImage::Format_RGB32);
    canvas.fill(CanvasBack);
    return canvas;
}

// Something on the canvas that no layer draws, so that "draws nothing" shows.
QImage paintPattern(Workspace &window)
{
    QImage &surface = openParts(window).WorkImage.hDC().surface();
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            surface.setPixel(x, y, qRgb((x * 7) & 0xff, (y * 5) & 0xff, (x ^ y) & 0xff));
    // A deep copy, so that drawing on the surface afterwards leaves the returned pixels alone, and
    // a test can stamp its expected layers on them.
    return surface.copy();
}

// Returns a reference, which shows whatever is drawn next. A test that needs the pixels as they
// are now has to copy them, as displayObrazTwice does.
const QImage &canvasOf(const Workspace &window) { return window.WorkImage().surfaceContext().surface(); }

// A macro and not a function, because QVERIFY2 returns from the function it stands in: inside a
// helper it would leave only the helper and the test would run on. An empty string from
// firstDifference means the two pictures are equal.
#define COMPARE_CANVAS(actual, wanted)                                                                                 \
    do {                                                                                                               \
        const QString difference = firstDifference(actual, wanted);                                                    \
        QVERIFY2(difference.isEmpty(), qPrintable(difference));                                                        \
    } while (false)

enum class Drawn { Image, Shadow, Box };

// What the tests need to drive one layer without knowing which it is. The members are references
// into the workspace, so setting x or y changes its state directly, and the struct must not
// outlive the workspace it came from.
struct LayerParts
{
    PictureHolder &holder;
    PictureArea &source;
    qint32 &x;
    qint32 &y;
    void (Workspace::*display)();
};

LayerParts partsOf(Workspace &w, Drawn layer)
{
    switch (layer) {
    case Drawn::Image:
        return {openParts(w).ImageSize, openParts(w).ImageSource, stateOf(w).ImageX, stateOf(w).ImageY, &Workspace::DisplayObraz};
    case Drawn::Shadow:
        return {openParts(w).ShadowSize, openParts(w).ShadowSource, stateOf(w).ShadowX, stateOf(w).ShadowY, &Workspace::DisplayCien};
    case Drawn::Box:
        break;
    }
    // Drawn::Box leaves the switch and ends up here, so the function returns something on every
    // path. A new layer needs its own case, or it would be treated as the JSD box.
    return {openParts(w).JSDSize, openParts(w).JSDSource, stateOf(w).JSDX, stateOf(w).JSDY, &Workspace::DisplayJSD};
}

void addLayerRows()
{
    QTest::addColumn<Drawn>("layer");
    QTest::newRow("DisplayObraz") << Drawn::Image;
    QTest::newRow("DisplayCien") << Drawn::Shadow;
    QTest::newRow("DisplayJSD") << Drawn::Box;
}

constexpr qint32 Min32 = std::numeric_limits<qint32>::min();

// What happens between two cell-bar changes.
enum class Between { Nothing, NewImage, ImageMoved, CanvasColour, JsdDrawn, ShadowBar, ImageCleared, SourceColours };

} // namespace

// Test data columns hold their values through Qt's meta types, so both enums are declared to them.
// The macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Drawn)
Q_DECLARE_METATYPE(Between)

class TestLayers : public QObject
{
    Q_OBJECT

    ProgramDir m_dir;
    FeedbackLog m_log;

    // Gives a new workspace with Form_Load already run, so a test inherits no state or canvas from
    // another; only the directory and the log are shared.
    std::unique_ptr<Workspace> window()
    {
        auto w = std::make_unique<Workspace>(m_dir.path());
        m_log.report(w->Form_Load().message());
        return w;
    }

private slots:
    // Runs once before the other tests. Form_Load has to find this picture, since the tests expect
    // testCell() wherever the cell is drawn.
    void initTestCase() { QVERIFY(m_dir.writePicture(QStringLiteral("IMAGES/CELL.BMP"), testCell())); }

    void captions_data()
    {
        QTest::addColumn<QPoint>("box");
        QTest::addColumn<QPoint>("image");
        QTest::addColumn<QPoint>("shadow");
        QTest::addColumn<QString>("stiRow");
        QTest::addColumn<QString>("stiCol");
        // Captions are offsets from the cell, and a number that isn't negative gets a space where
        // the minus would stand. In "measured from the cell", the image gives 45 - 40 = 5 and -10
        // - (-7) = -3, the shadow 28 - 40 = -12 and 0 - (-7) = 7. The last row keeps the cell at x
        // = 0, so that the smallest 32-bit value goes through the subtraction without overflowing.
        QTest::newRow("image (5, -3)") << QPoint(0, 0) << QPoint(5, -3) << QPoint(0, 0) << "Obraz X,Y =  5, -3"
                                       << "Cien   X,Y =  0,  0";
        QTest::newRow("image (0, 0)") << QPoint(30, 40) << QPoint(30, 40) << QPoint(31, 39) << "Obraz X,Y =  0,  0"
                                      << "Cien   X,Y =  1, -1";
        QTest::newRow("shadow (-12, 7)") << QPoint(0, 0) << QPoint(0, 0) << QPoint(-12, 7) << "Obraz X,Y =  0,  0"
                                         << "Cien   X,Y = -12,  7";
        QTest::newRow("measured from the cell") << QPoint(40, -7) << QPoint(45, -10) << QPoint(28, 0)
                                                << "Obraz X,Y =  5, -3" << "Cien   X,Y = -12,  7";
        QTest::newRow("large negative") << QPoint(0, 100) << QPoint(Min32, 100 - 123456789) << QPoint(-70000, 0)
                                        << "Obraz X,Y = -2147483648, -123456789" << "Cien   X,Y = -70000, -100";
    }
    void captions()
    {
        QFETCH(QPoint, box);
        QFETCH(QPoint, image);
        QFETCH(QPoint, shadow);
        QFETCH(QString, stiRow);
        QFETCH(QString, stiCol);
        const auto w = window();
        stateOf(*w).BoxX = box.x();
        stateOf(*w).BoxY = box.y();
        stateOf(*w).ImageX = image.x();
        stateOf(*w).ImageY = image.y();
        stateOf(*w).ShadowX = shadow.x();
        stateOf(*w).ShadowY = shadow.y();

        w->GetBox();

        // By use, stiRow is the text wanted for the image's caption and stiCol the one for the
        // shadow's.
        QCOMPARE(w->imageCaption(), stiRow);
        QCOMPARE(w->shadowCaption(), stiCol);
    }

    // Before anything is pasted the source area takes the holder's layout
    // size and shows only its background, which is then the key.
    void layerWithoutPictureDrawsNothing_data() { addLayerRows(); }
    void layerWithoutPictureDrawsNothing()
    {
        QFETCH(Drawn, layer);
        const auto w = window();
        const LayerParts parts = partsOf(*w, layer);
        parts.x = 10;
        parts.y = -5;
        // The pattern is painted over the whole canvas, so a block of plain background drawn by
        // mistake would show up against it.
        const QImage before = paintPattern(*w);

        (w.get()->*parts.display)();

        COMPARE_CANVAS(canvasOf(*w), before);
        QCOMPARE(parts.source.innerPixels(), parts.holder.pixelSize());
    }

    // The key is the top-left pixel, whatever the picture's background: the
    // band's first colour here, found again all over the picture.
    void keyIsTopLeftPixel_data() { addLayerRows(); }
    void keyIsTopLeftPixel()
    {
        QFETCH(Drawn, layer);
        const auto w = window();
        const LayerParts parts = partsOf(*w, layer);
        QImage picture = layerPicture(QSize(37, 23), qRgb(0, 0, 255), 3);
        const QRgb key = qRgb(250, 10, 10);
        // One pixel in each row takes the key colour, such as (3, 8), since 8 * 5 % 37 = 3, so the
        // key has to be found away from the corner too. The blue background no longer matches the
        // corner and has to be drawn.
        for (int i = 0; i < 23; ++i)
            picture.setPixel((i * 5) % 37, i, key);
        picture.setPixel(0, 0, key);
        parts.holder.setPicture(picture);
        parts.x = 7;
        parts.y = 4;
        QImage wanted = paintPattern(*w);

        (w.get()->*parts.display)();

        stamp(wanted, picture, 7, 4);
        COMPARE_CANVAS(canvasOf(*w), wanted);
        // Drawing a layer leaves its key behind as the canvas's background colour, here the colour
        // of the corner and not the picture's blue.
        QCOMPARE(openParts(*w).WorkImage.hDC().bkColor(), colorRef(250, 10, 10));
        QCOMPARE(parts.source.innerPixels(), picture.size());
    }

    // A transparent pixel shows the area's background: a picture with a
    // transparent corner keys out its transparent pixels and every opaque
    // pixel of the background's colour.
    void transparentPixelsShowBackground()
    {
        const auto w = window();
        QImage picture(30, 20, QImage::Format_ARGB32);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                picture.setPixel(x, y, (x + y) % 4 == 0 ? qRgba(9, 9, 9, 0) : qRgb(x * 8, y * 12, 99));
        // With a transparent corner the key becomes the area's background. Pixel (5, 6) is opaque
        // but gets that same colour, so it has to drop out as well.
        picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
        picture.setPixel(5, 6, CanvasBack);
        openParts(*w).ImageSize.setPicture(picture);
        stateOf(*w).ImageX = -3;
        stateOf(*w).ImageY = 200;
        QImage wanted = paintPattern(*w);

        w->DisplayObraz();

        // stamp won't do here: it would compare raw pixels with the corner's raw value, and the
        // transparent (9, 9, 9) pixels differ from that and would be drawn. So each pixel is first
        // turned into the colour it shows, then left out if that is the background.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                const QRgb shown = qAlpha(picture.pixel(x, y)) == 0 ? CanvasBack : picture.pixel(x, y);
                if (shown != CanvasBack && wanted.valid(x - 3, y + 200))
                    wanted.setPixel(x - 3, y + 200, shown);
            }
        COMPARE_CANVAS(canvasOf(*w), wanted);
    }

    void displayObrazTwice()
    {
        const auto w = window();
        openParts(*w).ImageSize.setPicture(layerPicture(QSize(64, 48), qRgb(255, 0, 255), 1));
        stateOf(*w).ImageX = 100;
        stateOf(*w).ImageY = -10;
        paintPattern(*w);
        w->DisplayObraz();
        // copy() is needed, as canvasOf returns the live surface and the second drawing would
        // otherwise be compared with itself.
        const QImage once = canvasOf(*w).copy();

        w->DisplayObraz();

        COMPARE_CANVAS(canvasOf(*w), once);
    }

    // GetBox takes the cell from BoxSource, which keeps what start-up gave
    // it even when the cell holder gets another picture.
    void cellComesFromBoxSource()
    {
        const auto w = window();
        openParts(*w).BoxSize.setPicture(layerPicture(QSize(50, 50), qRgb(0, 0, 0), 2));
        stateOf(*w).BoxX = 3;
        // Near the bottom edge: the canvas is 223 high, so only rows 215 to 222 can show and the
        // rest of the cell has to be clipped.
        stateOf(*w).BoxY = 215;
        const QImage before = paintPattern(*w);

        w->GetBox();

        QImage wanted = before;
        stamp(wanted, testCell(), 3, 215);
        COMPARE_CANVAS(canvasOf(*w), wanted);
        QCOMPARE(w->BoxSource().innerPixels(), testCell().size());
    }

    // A bar change clears the canvas and draws the image, the shadow and the
    // cell, in that order, from the moved position.
    void barChange_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("value");
        QTest::addColumn<QRect>("image");  // position and size
        QTest::addColumn<QRect>("shadow"); // position and size
        QTest::addColumn<QPoint>("boxBefore");
        QTest::addColumn<QPoint>("boxAfter");
        QTest::addColumn<QPoint>("shadowAfter");
        const QRect image(100, 90, 60, 40);
        const QRect shadow(110, 95, 50, 30);
        // A bar's value counts from the image's corner. HScroll at 12 puts the cell at x = 100 +
        // 12 = 112, and HSScroll at 30 puts the shadow at x = 100 + 30 = 130, whatever its x was
        // before. Each bar changes one coordinate of one layer. The corner may be negative: with
        // the image at y = -15, VSScroll at 3 gives -12.
        QTest::newRow("HScroll") << "HScroll" << 12 << image << shadow << QPoint(100, 90) << QPoint(112, 90)
                                 << QPoint(110, 95);
        QTest::newRow("VScroll") << "VScroll" << 9 << image << shadow << QPoint(100, 90) << QPoint(100, 99)
                                 << QPoint(110, 95);
        QTest::newRow("HSScroll") << "HSScroll" << 30 << image << shadow << QPoint(100, 90) << QPoint(100, 90)
                                  << QPoint(130, 95);
        QTest::newRow("VSScroll") << "VSScroll" << 4 << image << shadow << QPoint(100, 90) << QPoint(100, 90)
                                  << QPoint(110, 94);
        QTest::newRow("image over the top-left corner")
            << "VSScroll" << 3 << QRect(-20, -15, 60, 40) << QRect(-30, 0, 50, 30) << QPoint(-20, -15)
            << QPoint(-20, -15) << QPoint(-30, -12);
        QTest::newRow("image larger than the canvas")
            << "HSScroll" << 250 << QRect(-8, -6, 300, 240) << QRect(0, 0, 50, 30) << QPoint(-8, -6) << QPoint(-8, -6)
            << QPoint(242, 0);
        QTest::newRow("nothing pasted") << "HScroll" << 7 << QRect() << QRect() << QPoint(0, 0) << QPoint(7, 0)
                                        << QPoint(0, 0);
    }
    void barChange()
    {
        QFETCH(QString, bar);
        QFETCH(int, value);
        QFETCH(QRect, image);
        QFETCH(QRect, shadow);
        QFETCH(QPoint, boxBefore);
        QFETCH(QPoint, boxAfter);
        QFETCH(QPoint, shadowAfter);
        const auto w = window();
        const QImage imagePicture = layerPicture(image.size(), qRgb(255, 0, 255), 4);
        const QImage shadowPicture = layerPicture(shadow.size(), qRgb(0, 255, 0), 6);
        // An empty QRect stands for nothing pasted: the holder is left as start-up made it, and
        // the position is still taken from the rectangle, as (0, 0).
        if (!image.isEmpty())
            openParts(*w).ImageSize.setPicture(imagePicture);
        if (!shadow.isEmpty())
            openParts(*w).ShadowSize.setPicture(shadowPicture);
        stateOf(*w).ImageX = image.x();
        stateOf(*w).ImageY = image.y();
        stateOf(*w).ShadowX = shadow.x();
        stateOf(*w).ShadowY = shadow.y();
        stateOf(*w).BoxX = boxBefore.x();
        stateOf(*w).BoxY = boxBefore.y();
        // A JSD box drawn before: the bar change must clear it away.
        openParts(*w).JSDSize.setPicture(layerPicture(QSize(40, 40), qRgb(0, 0, 0), 5));
        stateOf(*w).JSDX = 150;
        stateOf(*w).JSDY = 100;
        w->DisplayJSD();

        moveBar(*w, bar, value);

        QCOMPARE(QPoint(stateOf(*w).BoxX, stateOf(*w).BoxY), boxAfter);
        QCOMPARE(QPoint(stateOf(*w).ShadowX, stateOf(*w).ShadowY), shadowAfter);
        QCOMPARE(QPoint(stateOf(*w).ImageX, stateOf(*w).ImageY), image.topLeft());
        QCOMPARE(QPoint(stateOf(*w).JSDX, stateOf(*w).JSDY), QPoint(150, 100));
        QImage wanted = blankCanvas();
        if (!image.isEmpty())
            stamp(wanted, imagePicture, image.x(), image.y());
        if (!shadow.isEmpty())
            stamp(wanted, shadowPicture, shadowAfter.x(), shadowAfter.y());
        stamp(wanted, testCell(), boxAfter.x(), boxAfter.y());
        COMPARE_CANVAS(canvasOf(*w), wanted);
        // For the HScroll row the cell is at (112, 90), so the image's offset is (-12, 0) and the
        // shadow's (-2, 5), written as "Obraz X,Y = -12,  0" and "Cien   X,Y = -2,  5".
        const QPoint toImage = image.topLeft() - boxAfter;
        const QPoint toShadow = shadowAfter - boxAfter;
        QCOMPARE(w->imageCaption(), QStringLiteral("Obraz X,Y = %1%2, %3%4")
                                        .arg(toImage.x() < 0 ? "" : " ")
                                        .arg(toImage.x())
                                        .arg(toImage.y() < 0 ? "" : " ")
                                        .arg(toImage.y()));
        QCOMPARE(w->shadowCaption(), QStringLiteral("Cien   X,Y = %1%2, %3%4")
                                        .arg(toShadow.x() < 0 ? "" : " ")
                                        .arg(toShadow.x())
                                        .arg(toShadow.y() < 0 ? "" : " ")
                                        .arg(toShadow.y()));
    }

    // The shadow bars measure from the image, not from the cell: once the
    // cell bars have moved the cell off the image's corner, a shadow bar
    // still puts the shadow at the image's corner plus its value, and the
    // shadow's caption reads its offset from the moved cell.
    void shadowBarsAfterCellBars_data()
    {
        // In the first row the cell moves to (112, 99). HSScroll at 30 then puts the shadow at x =
        // 130, and VSScroll at 4 at y = 94. Measured from the cell, the image is at (-12, -9) and
        // the shadow at (18, -5). A shadow bar counting from the cell would have given x = 142.
        QTest::addColumn<QPoint>("cellBars");
        QTest::addColumn<QPoint>("shadowBars");
        QTest::addColumn<QPoint>("shadowAfterH");
        QTest::addColumn<QPoint>("shadowAfter");
        QTest::addColumn<QString>("stiRow");
        QTest::addColumn<QString>("stiCol");
        // The image lies at (100, 90), the shadow at (110, 95) before.
        QTest::newRow("both cell bars, then both shadow bars")
            << QPoint(12, 9) << QPoint(30, 4) << QPoint(130, 95) << QPoint(130, 94) << "Obraz X,Y = -12, -9"
            << "Cien   X,Y =  18, -5";
        QTest::newRow("shadow bars below the cell bars")
            << QPoint(40, 25) << QPoint(3, 2) << QPoint(103, 95) << QPoint(103, 92) << "Obraz X,Y = -40, -25"
            << "Cien   X,Y = -37, -23";
        QTest::newRow("horizontal cell bar only") << QPoint(20, 0) << QPoint(20, 6) << QPoint(120, 95)
                                                  << QPoint(120, 96) << "Obraz X,Y = -20,  0" << "Cien   X,Y =  0,  6";
        QTest::newRow("vertical cell bar only") << QPoint(0, 15) << QPoint(5, 15) << QPoint(105, 95)
                                                << QPoint(105, 105) << "Obraz X,Y =  0, -15" << "Cien   X,Y =  5,  0";
    }
    void shadowBarsAfterCellBars()
    {
        QFETCH(QPoint, cellBars);
        QFETCH(QPoint, shadowBars);
        QFETCH(QPoint, shadowAfterH);
        QFETCH(QPoint, shadowAfter);
        QFETCH(QString, stiRow);
        QFETCH(QString, stiCol);
        const auto w = window();
        const QImage imagePicture = layerPicture(QSize(60, 40), qRgb(255, 0, 255), 4);
        const QImage shadowPicture = layerPicture(QSize(50, 30), qRgb(0, 255, 0), 6);
        openParts(*w).ImageSize.setPicture(imagePicture);
        openParts(*w).ShadowSize.setPicture(shadowPicture);
        stateOf(*w).ImageX = 100;
        stateOf(*w).ImageY = 90;
        stateOf(*w).ShadowX = 110;
        stateOf(*w).ShadowY = 95;
        stateOf(*w).BoxX = 100;
        stateOf(*w).BoxY = 90;
        w->moveCell(cellBars.x(), cellBars.y());
        const QPoint cell = QPoint(100, 90) + cellBars;
        QCOMPARE(QPoint(stateOf(*w).BoxX, stateOf(*w).BoxY), cell);

        moveBar(*w, QStringLiteral("HSScroll"), shadowBars.x());
        // Checked between the two bars, because the horizontal one alone must leave the shadow's y
        // at 95.
        QCOMPARE(QPoint(stateOf(*w).ShadowX, stateOf(*w).ShadowY), shadowAfterH);
        moveBar(*w, QStringLiteral("VSScroll"), shadowBars.y());

        QCOMPARE(QPoint(stateOf(*w).ShadowX, stateOf(*w).ShadowY), shadowAfter);
        QCOMPARE(QPoint(stateOf(*w).BoxX, stateOf(*w).BoxY), cell);
        QCOMPARE(QPoint(stateOf(*w).ImageX, stateOf(*w).ImageY), QPoint(100, 90));
        QCOMPARE(w->imageCaption(), stiRow);
        QCOMPARE(w->shadowCaption(), stiCol);
        QImage wanted = blankCanvas();
        stamp(wanted, imagePicture, 100, 90);
        stamp(wanted, shadowPicture, shadowAfter.x(), shadowAfter.y());
        stamp(wanted, testCell(), cell.x(), cell.y());
        COMPARE_CANVAS(canvasOf(*w), wanted);
    }

    // A second bar change draws what the state says then, whatever the
    // first one drew and whatever changed in between.
    void secondBarChange_data()
    {
        QTest::addColumn<Between>("between");
        QTest::addColumn<bool>("otherImage");
        QTest::addColumn<QPoint>("imageAt");
        QTest::addColumn<QPoint>("shadowAt");
        QTest::addColumn<QPoint>("boxAt");
        QTest::addColumn<QRgb>("back");
        const QPoint image(20, 30), shadow(60, 50);
        // The second change sets HScroll to 40, so the cell's x is the image's x at that time plus
        // 40: 60 as a rule, 45 once the image is moved to x = 5, and 40 once it is taken away and
        // its x is 0. In the shadow bar's row, the shadow's y is 30 + 7 = 37.
        QTest::newRow("nothing") << Between::Nothing << false << image << shadow << QPoint(60, 30) << CanvasBack;
        QTest::newRow("new image") << Between::NewImage << true << image << shadow << QPoint(60, 30) << CanvasBack;
        QTest::newRow("image moved") << Between::ImageMoved << false << QPoint(5, 30) << shadow << QPoint(45, 30)
                                     << CanvasBack;
        QTest::newRow("canvas colour") << Between::CanvasColour << false << image << shadow << QPoint(60, 30)
                                       << qRgb(1, 2, 3);
        QTest::newRow("JSD box drawn") << Between::JsdDrawn << false << image << shadow << QPoint(60, 30)
                                       << CanvasBack;
        QTest::newRow("shadow bar") << Between::ShadowBar << false << image << QPoint(60, 37) << QPoint(60, 30)
                                    << CanvasBack;
        QTest::newRow("source colours") << Between::SourceColours << false << image << shadow << QPoint(60, 30)
                                        << CanvasBack;
        QTest::newRow("image taken away") << Between::ImageCleared << false << QPoint() << shadow << QPoint(40, 30)
                                          << CanvasBack;
    }
    void secondBarChange()
    {
        QFETCH(Between, between);
        QFETCH(bool, otherImage);
        QFETCH(QPoint, imageAt);
        QFETCH(QPoint, shadowAt);
        QFETCH(QPoint, boxAt);
        QFETCH(QRgb, back);
        const auto w = window();
        const QImage image = layerPicture(QSize(80, 60), qRgb(255, 0, 255), 10);
        const QImage other = layerPicture(QSize(80, 60), qRgb(255, 0, 255), 11);
        const QImage shadow = layerPicture(QSize(50, 40), qRgb(0, 255, 0), 12);
        openParts(*w).ImageSize.setPicture(image);
        openParts(*w).ShadowSize.setPicture(shadow);
        stateOf(*w).ImageX = 20;
        stateOf(*w).ImageY = 30;
        stateOf(*w).ShadowX = 60;
        stateOf(*w).ShadowY = 50;
        // HScroll moves the cell only sideways, so its y has to be set by hand to match the
        // image's; the wanted cell positions rely on this 30.
        stateOf(*w).BoxY = 30;
        moveBar(*w, QStringLiteral("HScroll"), 12);

        switch (between) {
        case Between::Nothing:
            break;
        case Between::NewImage:
            openParts(*w).ImageSize.setPicture(other);
            break;
        case Between::ImageMoved:
            stateOf(*w).ImageX = 5;
            break;
        case Between::CanvasColour:
            openParts(*w).WorkImage.setBackColor(QColor(back));
            break;
        case Between::JsdDrawn:
            openParts(*w).JSDSize.setPicture(layerPicture(QSize(40, 40), qRgb(0, 0, 0), 13));
            stateOf(*w).JSDX = 70;
            stateOf(*w).JSDY = 60;
            w->DisplayJSD();
            break;
        case Between::ShadowBar:
            moveBar(*w, QStringLiteral("VSScroll"), 7);
            break;
        case Between::SourceColours:
            // Overwrites the keys that the first drawing left in the source areas. The next
            // drawing has to set them again from the pictures, or the wrong colour would be keyed
            // out.
            openParts(*w).ImageSource.hDC().setBkColor(colorRef(1, 1, 1));
            openParts(*w).ShadowSource.hDC().setBkColor(colorRef(2, 2, 2));
            break;
        case Between::ImageCleared:
            openParts(*w).ImageSize.setPicture(QImage());
            stateOf(*w).ImageX = 0;
            stateOf(*w).ImageY = 30;
            break;
        }
        moveBar(*w, QStringLiteral("HScroll"), 40);

        QCOMPARE(QPoint(stateOf(*w).BoxX, stateOf(*w).BoxY), boxAt);
        QImage wanted(Canvas, QImage::Format_RGB32);
        wanted.fill(back);
        if (between != Between::ImageCleared)
            stamp(wanted, otherImage ? other : image, imageAt.x(), imageAt.y());
        stamp(wanted, shadow, shadowAt.x(), shadowAt.y());
        stamp(wanted, testCell(), boxAt.x(), boxAt.y());
        COMPARE_CANVAS(canvasOf(*w), wanted);
        // The cell is drawn last, so its key is the one left on the canvas. The source areas each
        // keep their own key; without a picture, the image's falls back to the plain background.
        QCOMPARE(openParts(*w).WorkImage.hDC().bkColor(), colorRefFromRgb(testCell().pixel(0, 0)));
        QCOMPARE(openParts(*w).ShadowSource.hDC().bkColor(), colorRef(0, 255, 0));
        QCOMPARE(openParts(*w).ImageSource.hDC().bkColor(),
                 between == Between::ImageCleared ? colorRef(212, 208, 200)
                                                  : colorRefFromRgb((otherImage ? other : image).pixel(0, 0)));
    }

    // A copy of the canvas taken earlier keeps its pixels when the canvas
    // is cleared and drawn again.
    void earlierCopyOfCanvasKeepsItsPixels()
    {
        const auto w = window();
        openParts(*w).ImageSize.setPicture(layerPicture(QSize(80, 60), qRgb(255, 0, 255), 8));
        moveBar(*w, QStringLiteral("HScroll"), 5);
        // Copying a QImage shares its pixels until one side is written to, so held may still point
        // at the canvas's memory. heldPixels is a deep copy to compare against. Drawing straight
        // into the shared memory would change held as well.
        const QImage held = canvasOf(*w);
        const QImage heldPixels = held.copy();

        moveBar(*w, QStringLiteral("HScroll"), 60);

        COMPARE_CANVAS(held, heldPixels);
        // Makes sure that the second bar change did alter the canvas; otherwise the comparison
        // above would prove nothing.
        QVERIFY(firstDifference(canvasOf(*w), heldPixels).size() > 0);
    }

    // Drawing again with the same picture rebuilds nothing: an opaque RGB32
    // picture is shown from its own memory, any other is converted once.
    void samePictureIsNotRebuilt_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<bool>("shared");
        QTest::newRow("RGB32") << QImage::Format_RGB32 << true;
        QTest::newRow("RGB888") << QImage::Format_RGB888 << false;
        QTest::newRow("ARGB32") << QImage::Format_ARGB32 << false;
        QTest::newRow("Indexed8") << QImage::Format_Indexed8 << false;
    }
    void samePictureIsNotRebuilt()
    {
        QFETCH(QImage::Format, format);
        QFETCH(bool, shared);
        const auto w = window();
        const QImage picture = layerPicture(QSize(300, 200), qRgb(255, 0, 255), 9, format);
        openParts(*w).ImageSize.setPicture(picture);
        openParts(*w).ShadowSize.setPicture(picture);
        w->DisplayObraz();
        const QImage &surface = w->ImageSource().surfaceContext().surface();
        // A QImage gets another cache key when its contents are changed or replaced, so the same
        // key and the same pixel address after more drawing mean that the surface was left alone.
        // constBits() is used because bits() could detach the image and change both.
        const qint64 built = surface.cacheKey();
        const uchar *pixels = surface.constBits();

        w->DisplayObraz();
        moveBar(*w, QStringLiteral("HScroll"), 3);
        moveBar(*w, QStringLiteral("VSScroll"), 4);

        QCOMPARE(w->ImageSource().surfaceContext().surface().cacheKey(), built);
        QCOMPARE(w->ImageSource().surfaceContext().surface().constBits(), pixels);
        // Only the RGB32 picture is expected to be shown from its own memory. For the other
        // formats the addresses have to differ, which shows that a converted copy was made.
        QCOMPARE(pixels == picture.constBits(), shared);
        QCOMPARE(w->ImageSize().picture().cacheKey(), picture.cacheKey());
    }
};

QTEST_MAIN(TestLayers)
#include "tst_layers.moc"
