// The magnifier's pixels without a window: every canvas pixel a square of
// whole device pixels, grey past the canvas's edge, the onion skin mixing
// only where the shadow is the top layer, the crosshair inverting one
// device pixel's line, and a change of the canvas drawn into the kept frame
// exactly as a frame drawn afresh shows it. The game's view and the
// previous frame against a reference made here pixel by pixel.

#include "core/magnifierrenderer.h"
#include "workspacefixture.h"

#include <QTest>

#include <functional>
#include <optional>

using namespace tarvelin;

namespace {

constexpr QRgb OffCanvas = qRgb(96, 96, 96);

const QImage Image = imagePicture(QSize(17, 9));
const QImage Shadow = shadowPicture(QSize(11, 8));

QRgb halfway(QRgb a, QRgb b)
{
    return qRgb((qRed(a) + qRed(b) + 1) / 2, (qGreen(a) + qGreen(b) + 1) / 2, (qBlue(a) + qBlue(b) + 1) / 2);
}

// Every device pixel of the frame is the colour want gives it.
void frameShows(const QImage &frame, const std::function<QRgb(int, int)> &want)
{
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb wanted = want(x, y) | 0xff000000;
            if (frame.pixel(x, y) != wanted)
                QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(frame.pixel(x, y), 8, 16)
                                     .arg(wanted, 8, 16)));
        }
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

// A cell whose colours darken to a fraction: 201 * 3/4 is 150.75 and
// 130 * 3/4 is 97.5, so rounding other than down shows.
QImage oddCell()
{
    QImage cell(20, 10, QImage::Format_RGB32);
    cell.fill(qRgb(255, 0, 255));
    for (int y = 1; y < cell.height() - 1; ++y)
        for (int x = 1 + (y % 2); x < cell.width() - 1; ++x)
            cell.setPixel(x, y, y == 4 ? qRgb(0, 128, 0) : qRgb(201, 130, 6));
    return cell;
}

QRgb quarterDarker(QRgb c) { return qRgb(qRed(c) * 3 / 4, qGreen(c) * 3 / 4, qBlue(c) * 3 / 4); }

// The image, and the cell and the shadow each placed from the image's
// corner; with no shadow given, none is pasted.
struct Placed : DeskBase
{
    std::unique_ptr<Workspace> model;

    Placed(QPoint cellFrom, std::optional<QPoint> shadowFrom)
    {
        cell = oddCell();
        dir.writePicture(QStringLiteral("IMAGES/CELL.BMP"), cell);
        model = std::make_unique<Workspace>(dir.path());
        readModel = model.get();
        log.report(model->Form_Load().message());
        log.report(model->pasteImage(Image).message());
        if (shadowFrom) {
            log.report(model->pasteShadow(Shadow).message());
            moveBar(*model, QStringLiteral("HSScroll"), shadowFrom->x());
            moveBar(*model, QStringLiteral("VSScroll"), shadowFrom->y());
        }
        moveBar(*model, QStringLiteral("HScroll"), cellFrom.x());
        moveBar(*model, QStringLiteral("VScroll"), cellFrom.y());
    }
};

const QImage Ghost = layerPicture(QSize(13, 7), qRgb(9, 9, 9), qRgb(250, 10, 90), qRgb(30, 200, 40));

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
        frameShows(frame, [&](int x, int y) {
            const QRgb want = canvasPixel(origin + QPoint(x / size, y / size));
            return crosshair && (x == column || y == row) ? want ^ 0x00ffffff : want;
        });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(off > 0, pastTheCanvas);
        QCOMPARE(mixed > 0, onion && !pastTheCanvas);
    }

    // G and P against a reference: in the game's view the cell, then the
    // shadow as a darkening of what lies under it, the image on top; C
    // mixes the shadow into the image that hides it; P mixes the previous
    // frame half over what either view shows. Each row names where its
    // shadow darkens and checks that it did.
    void gameViewAndPreviousFrame_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QPoint>("cellFrom");
        QTest::addColumn<std::optional<QPoint>>("shadowFrom");
        QTest::addColumn<bool>("game");
        QTest::addColumn<bool>("onion");
        // The previous frame's corner from the cell's, or none; far to the
        // top left it is placed just past the canvas's corner instead.
        QTest::addColumn<std::optional<QPoint>>("previous");
        // Where the shadow shows in the game's view: darkening the cell,
        // the canvas's background, and hidden under the image.
        QTest::addColumn<bool>("overCell");
        QTest::addColumn<bool>("overBack");
        QTest::addColumn<bool>("underImage");
        const std::optional<QPoint> none;
        QTest::newRow("x1 game, shadow under the image") << 1 << QPoint(30, 14) << std::optional(QPoint(3, 1)) << true
                                                        << false << none << false << true << true;
        QTest::newRow("x3 game, shadow over the cell") << 3 << QPoint(28, 2) << std::optional(QPoint(31, 3)) << true
                                                      << false << none << true << false << false;
        QTest::newRow("x2 game, shadow over the background") << 2 << QPoint(28, 2) << std::optional(QPoint(0, 20))
                                                            << true << false << none << false << true << false;
        QTest::newRow("x4 game, shadow over image, cell and background")
            << 4 << QPoint(8, -4) << std::optional(QPoint(12, 3)) << true << false << none << true << true << true;
        QTest::newRow("x2 game, no shadow") << 2 << QPoint(5, 3) << none << true << false << none << false << false
                                            << false;
        QTest::newRow("x3 game and onion skin") << 3 << QPoint(8, -4) << std::optional(QPoint(12, 3)) << true << true
                                                << none << true << true << true;
        QTest::newRow("x1 previous frame over the canvas")
            << 1 << QPoint(8, -4) << std::optional(QPoint(12, 3)) << false << false << std::optional(QPoint(-3, -2))
            << false << false << false;
        QTest::newRow("x2 previous frame over the game's view")
            << 2 << QPoint(8, -4) << std::optional(QPoint(12, 3)) << true << false << std::optional(QPoint(2, 3))
            << true << true << true;
        QTest::newRow("x3 previous frame, onion skin, past the canvas's corner")
            << 3 << QPoint(8, -4) << std::optional(QPoint(12, 3)) << false << true << std::optional(QPoint(-40, -30))
            << false << false << false;
    }
    void gameViewAndPreviousFrame()
    {
        QFETCH(int, size);
        QFETCH(QPoint, cellFrom);
        QFETCH(std::optional<QPoint>, shadowFrom);
        QFETCH(bool, game);
        QFETCH(bool, onion);
        QFETCH(std::optional<QPoint>, previous);
        QFETCH(bool, overCell);
        QFETCH(bool, overBack);
        QFETCH(bool, underImage);
        Placed w(cellFrom, shadowFrom);
        QCOMPARE(w.cellAt() - w.imageAt(), cellFrom);
        const QImage shadow = shadowFrom ? Shadow : QImage();
        const bool atCorner = previous && previous->x() < -20;
        const QPoint ghostAt = atCorner ? QPoint(-5, -3) : w.cellAt() + previous.value_or(QPoint());
        MagnifierRenderer render(*w.model);
        render.setPixelSize(size);
        const QPoint origin = atCorner ? QPoint(-3, -2) : w.imageAt() - QPoint(4, 6);
        render.setOrigin(origin);
        render.setGameView(game);
        render.setOnionSkin(onion);
        render.setPreviousShown(true);
        if (previous)
            render.setPreviousFrame(PlacedPicture{Ghost, ghostAt});
        const QImage frame = render.frame(QSize(60, 36) * size, 1.0);

        CanvasModel under = w.emptyCanvas(), full = w.emptyCanvas();
        under.draw(Image, w.imageAt());
        full.draw(Image, w.imageAt());
        full.draw(shadow, w.shadowAt());
        full.draw(w.cell, w.cellAt());
        QCOMPARE(w.canvas(), full.image());
        const QRgb back = w.emptyCanvas().image().pixel(0, 0);
        int darkCell = 0, darkBack = 0, hidden = 0, ghosted = 0;
        const auto designed = [&](QPoint p) -> QRgb {
            if (!onion || !covers(shadow, w.shadowAt(), p) || covers(w.cell, w.cellAt(), p))
                return full.image().pixel(p);
            return halfway(shadow.pixel(p - w.shadowAt()), under.image().pixel(p));
        };
        const auto inGame = [&](QPoint p) -> QRgb {
            const bool shaded = covers(shadow, w.shadowAt(), p);
            if (covers(Image, w.imageAt(), p)) {
                hidden += shaded;
                const QRgb image = Image.pixel(p - w.imageAt());
                return onion && shaded ? halfway(shadow.pixel(p - w.shadowAt()), image) : image;
            }
            const bool onCell = covers(w.cell, w.cellAt(), p);
            if (shaded)
                ++(onCell ? darkCell : darkBack);
            const QRgb below = onCell ? w.cell.pixel(p - w.cellAt()) : back;
            return shaded ? quarterDarker(below) : below;
        };
        const auto shownPixel = [&](QPoint p) -> QRgb {
            if (!full.image().rect().contains(p))
                return OffCanvas;
            const QRgb base = game ? inGame(p) : designed(p);
            if (!previous || !covers(Ghost, ghostAt, p))
                return base;
            ++ghosted;
            return halfway(Ghost.pixel(p - ghostAt), base);
        };
        frameShows(frame, [&](int x, int y) { return shownPixel(origin + QPoint(x / size, y / size)); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(darkCell > 0, overCell);
        QCOMPARE(darkBack > 0, overBack);
        QCOMPARE(hidden > 0, underImage);
        QCOMPARE(ghosted > 0, previous.has_value());
    }

    // A move of a layer reaches the kept frame through the canvas's change
    // reports: afterwards it is what a frame drawn afresh shows, and only
    // the squares over the changed pixels were drawn again. With an overlay
    // that follows the cell, and with the previous frame placed against a
    // cell that moved, the whole frame is drawn instead.
    void changesDrawnIntoTheFrame_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("by");
        QTest::addColumn<bool>("onion");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("game");
        QTest::addColumn<bool>("previous");
        QTest::newRow("shadow right") << "HSScroll" << 2 << false << false << false << false;
        QTest::newRow("shadow up, onion skin") << "VSScroll" << -3 << true << false << false << false;
        QTest::newRow("cell left") << "HScroll" << -1 << false << false << false << false;
        QTest::newRow("cell down, grid") << "VScroll" << 1 << false << true << false << false;
        QTest::newRow("shadow left, game's view") << "HSScroll" << -2 << false << false << true << false;
        QTest::newRow("cell right, game's view and onion skin") << "HScroll" << 2 << true << false << true << false;
        QTest::newRow("cell up, previous frame") << "VScroll" << -1 << false << false << false << true;
    }
    void changesDrawnIntoTheFrame()
    {
        QFETCH(QString, bar);
        QFETCH(int, by);
        QFETCH(bool, onion);
        QFETCH(bool, grid);
        QFETCH(bool, game);
        QFETCH(bool, previous);
        Scene w;
        const int size = 3;
        const QSize device(40 * size, 30 * size);
        const QPoint origin = w.cellAt() - QPoint(12, 10);
        const auto set = [&](MagnifierRenderer &r) {
            r.setPixelSize(size);
            r.setOrigin(origin);
            r.setOnionSkin(onion);
            r.setGrid(grid);
            r.setGameView(game);
            r.setPreviousShown(true);
            // Where the cell stands now, as its owner hands it on.
            if (previous)
                r.setPreviousFrame(PlacedPicture{Ghost, w.cellAt() + QPoint(2, 1)});
        };
        MagnifierRenderer render(*w.model);
        set(render);
        const QImage before = render.frame(device, 1.0).copy();
        bool whole = false;
        QRegion drawn;
        connect(&render.canvas(), &PictureArea::changed, this, [&](const QRect &pixels) {
            if (previous)
                render.setPreviousFrame(PlacedPicture{Ghost, w.cellAt() + QPoint(2, 1)});
            const MagnifierRenderer::Repaint repaint = render.canvasChanged(pixels);
            whole |= repaint.whole;
            drawn += repaint.device;
        });
        moveBar(*w.model, bar, barOf(*w.model, bar).value() + by);
        QCOMPARE(whole, grid || previous);
        const QImage after = render.frame(device, 1.0);

        MagnifierRenderer fresh(*w.model);
        set(fresh);
        QCOMPARE(after, fresh.frame(device, 1.0));
        QVERIFY(after != before);
        if (!whole)
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (after.pixel(x, y) != before.pixel(x, y))
                        QVERIFY2(drawn.contains(QPoint(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
};

QTEST_MAIN(TestMagnifierRenderer)
#include "tst_magnifierrenderer.moc"
