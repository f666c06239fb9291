// The magnifier's pixels without a window: every canvas pixel a square of
// whole device pixels, grey past the canvas's edge, the onion skin mixing
// only where the shadow is the top layer, the crosshair inverting one
// device pixel's line, and a change of the canvas drawn into the kept frame
// exactly as a frame drawn afresh shows it.

#include "core/magnifierrenderer.h"
#include "workspacefixture.h"

#include <QTest>

using namespace tarvelin;

namespace {

constexpr QRgb OffCanvas = qRgb(96, 96, 96);

const QImage Image = imagePicture(QSize(17, 9));
const QImage Shadow = shadowPicture(QSize(11, 8));

QRgb halfway(QRgb a, QRgb b)
{
    return qRgb((qRed(a) + qRed(b) + 1) / 2, (qGreen(a) + qGreen(b) + 1) / 2, (qBlue(a) + qBlue(b) + 1) / 2);
}

bool covers(const QImage &layer, QPoint at, QPoint pixel)
{
    const QPoint p = pixel - at;
    return layer.rect().contains(p) && (layer.pixel(p) & 0xffffff) != (layer.pixel(0, 0) & 0xffffff);
}

// Both layers pasted and overlapping, the shadow reaching past the image
// onto the canvas's background, the cell over part of both.
struct Scene : Desk
{
    Scene()
    {
        pasteImage(Image);
        pasteShadow(Shadow);
        moveBar(*model, QStringLiteral("HSScroll"), barOf(*model, QStringLiteral("HSScroll")).value() + 9);
        moveBar(*model, QStringLiteral("VSScroll"), barOf(*model, QStringLiteral("VSScroll")).value() + 4);
        moveBar(*model, QStringLiteral("HScroll"), barOf(*model, QStringLiteral("HScroll")).value() + 6);
    }
};

} // namespace

class TestMagnifierRenderer : public QObject
{
    Q_OBJECT

private slots:
    // Each block of the frame is one colour: the canvas's, grey off the
    // canvas, the onion skin's mix, inverted on the crosshair's lines.
    void pixels_data()
    {
        QTest::addColumn<int>("size");
        // The frame's origin from the cell's corner, or from the canvas's
        // where the frame reaches past the canvas.
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<bool>("pastTheCanvas");
        QTest::addColumn<bool>("onion");
        QTest::addColumn<bool>("crosshair");
        QTest::newRow("x1 on the cell") << 1 << QPoint(-4, -3) << false << false << false;
        QTest::newRow("x3 over the canvas's corner") << 3 << QPoint(-7, -5) << true << false << false;
        QTest::newRow("x2 onion skin") << 2 << QPoint(-3, -2) << false << true << false;
        QTest::newRow("x3 onion skin, the shadow past the image") << 3 << QPoint(2, -2) << false << true << false;
        QTest::newRow("x1 crosshair") << 1 << QPoint(-5, -4) << false << false << true;
        QTest::newRow("x4 crosshair and onion skin") << 4 << QPoint(-2, -3) << false << true << true;
        QTest::newRow("x2 onion skin past the canvas's corner") << 2 << QPoint(-3, -4) << true << true << false;
    }
    void pixels()
    {
        QFETCH(int, size);
        QFETCH(QPoint, from);
        QFETCH(bool, pastTheCanvas);
        QFETCH(bool, onion);
        QFETCH(bool, crosshair);
        Scene w;
        const QPoint origin = pastTheCanvas ? from : w.cellAt() + from;
        MagnifierRenderer render(*w.model);
        render.setPixelSize(size);
        render.setOrigin(origin);
        render.setOnionSkin(onion);
        render.setCrosshair(crosshair);
        const QSize device(30 * size - size / 2, 22 * size - size / 2);
        const QImage frame = render.frame(device, 1.0);
        QCOMPARE(frame.size(), QSize(30, 22) * size);

        CanvasModel under = w.emptyCanvas(), full = w.emptyCanvas();
        under.draw(Image, w.imageAt());
        full.draw(Image, w.imageAt());
        full.draw(Shadow, w.shadowAt());
        full.draw(w.cell, w.cellAt());
        QCOMPARE(w.canvas(), full.image());
        int mixed = 0, off = 0;
        const auto canvasPixel = [&](QPoint p) -> QRgb {
            if (!full.image().rect().contains(p)) {
                ++off;
                return OffCanvas;
            }
            if (!onion || !covers(Shadow, w.shadowAt(), p) || covers(w.cell, w.cellAt(), p))
                return full.image().pixel(p);
            ++mixed;
            return halfway(Shadow.pixel(p - w.shadowAt()), under.image().pixel(p));
        };
        const int column = (w.cellAt().x() - origin.x()) * size, row = (w.cellAt().y() - origin.y()) * size;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                QRgb want = canvasPixel(origin + QPoint(x / size, y / size)) | 0xff000000;
                if (crosshair && (x == column || y == row))
                    want ^= 0x00ffffff;
                if (frame.pixel(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 is %3, not %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(frame.pixel(x, y), 8, 16)
                                         .arg(want, 8, 16)));
            }
        QCOMPARE(off > 0, pastTheCanvas);
        QCOMPARE(mixed > 0, onion && !pastTheCanvas);
    }

    // A move of a layer reaches the kept frame through the canvas's change
    // reports: afterwards it is what a frame drawn afresh shows, and only
    // the squares over the changed pixels were drawn again. With an overlay
    // that follows the cell, the whole frame is drawn instead.
    void changesDrawnIntoTheFrame_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("by");
        QTest::addColumn<bool>("onion");
        QTest::addColumn<bool>("grid");
        QTest::newRow("shadow right") << "HSScroll" << 2 << false << false;
        QTest::newRow("shadow up, onion skin") << "VSScroll" << -3 << true << false;
        QTest::newRow("cell left") << "HScroll" << -1 << false << false;
        QTest::newRow("cell down, grid") << "VScroll" << 1 << false << true;
    }
    void changesDrawnIntoTheFrame()
    {
        QFETCH(QString, bar);
        QFETCH(int, by);
        QFETCH(bool, onion);
        QFETCH(bool, grid);
        Scene w;
        const int size = 3;
        const QSize device(40 * size, 30 * size);
        const QPoint origin = w.cellAt() - QPoint(12, 10);
        const auto set = [&](MagnifierRenderer &r) {
            r.setPixelSize(size);
            r.setOrigin(origin);
            r.setOnionSkin(onion);
            r.setGrid(grid);
        };
        MagnifierRenderer render(*w.model);
        set(render);
        const QImage before = render.frame(device, 1.0).copy();
        bool whole = false;
        QRegion drawn;
        connect(&render.canvas(), &PictureArea::changed, this, [&](const QRect &pixels) {
            const MagnifierRenderer::Repaint repaint = render.canvasChanged(pixels);
            whole |= repaint.whole;
            drawn += repaint.device;
        });
        moveBar(*w.model, bar, barOf(*w.model, bar).value() + by);
        QCOMPARE(whole, grid);
        const QImage after = render.frame(device, 1.0);

        MagnifierRenderer fresh(*w.model);
        set(fresh);
        QCOMPARE(after, fresh.frame(device, 1.0));
        QVERIFY(after != before);
        if (!grid)
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (after.pixel(x, y) != before.pixel(x, y))
                        QVERIFY2(drawn.contains(QPoint(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
};

QTEST_MAIN(TestMagnifierRenderer)
#include "tst_magnifierrenderer.moc"
