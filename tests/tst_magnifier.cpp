// The magnifier ("Lupa"): opened with F2, every canvas pixel an exact
// square of device pixels at any zoom and scale factor, following the
// canvas at once, its overlays only in its own window. CTest runs this at
// scale factors 1, 1.5 and 2.

#include "ui/fileinput.h"
#include "ui/magnifier.h"
#include "ui/pictureareaview.h"
#include "paintwatch.h"
#include "windowfixture.h"

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace tarvelin;

namespace {

const QImage Image = imagePicture(QSize(41, 20));
const QImage Shadow = shadowPicture(QSize(25, 15));
const QImage Cell = testCell(QSize(21, 11));

QRgb halfway(QRgb a, QRgb b)
{
    return qRgb((qRed(a) + qRed(b) + 1) / 2, (qGreen(a) + qGreen(b) + 1) / 2, (qBlue(a) + qBlue(b) + 1) / 2);
}

// The window on screen with an odd-sized cell (its diamond's corners fall
// on pixel centres), both layers pasted and overlapping, the magnifier open.
struct Lupa
{
    ProgramDir dir;
    FeedbackLog log;
    std::unique_ptr<Tarvelin> window;
    Magnifier *magnifier = nullptr;

    Lupa()
    {
        dir.writePicture(QStringLiteral("IMAGES/CELL.BMP"), Cell);
        window = std::make_unique<Tarvelin>(dir.path(), feedbackTo(log));
        QGuiApplication::clipboard()->setImage(Image);
        control<QPushButton>(*window, "btn_PasteImage")->click();
        QGuiApplication::clipboard()->setImage(Shadow);
        control<QPushButton>(*window, "Btn_PasteShadow")->click();
        bar("HSScroll")->setValue(9);
        bar("VSScroll")->setValue(6);
        bar("HScroll")->setValue(4);
        bar("VScroll")->setValue(3);
        window->show();
    }
    bool open()
    {
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        QTest::keyClick(window.get(), Qt::Key_F2);
        magnifier = window->magnifier();
        if (!magnifier || !magnifier->isVisible())
            return false;
        // The same view at every scale factor, whatever the screen's size.
        magnifier->resize(480, 400);
        return QTest::qWaitForWindowExposed(magnifier);
    }
    // Open with a view of exactly that many canvas pixels at x4, chosen
    // after opening: opened, a view too small for the sprite takes a lower
    // zoom.
    bool showing(QSize pixels)
    {
        // At x4 a canvas pixel is four logical pixels at every scale factor.
        if (!open() || !reopened(pixels * 4))
            return false;
        magnifier->setZoom(4);
        return magnifier->devicePixelsPerPixel() == qRound(4 * magnifier->view()->devicePixelRatioF());
    }
    // Opened again with a view of that many logical pixels.
    bool reopened(QSize view)
    {
        magnifier->view()->setFixedSize(view);
        magnifier->hide();
        magnifier->show();
        return QTest::qWaitForWindowExposed(magnifier) && magnifier->view()->size() == view;
    }
    QScrollBar *bar(const char *name) const { return control<QScrollBar>(*window, name); }
    const WorkspaceState &state() const { return window->workspace().state(); }
    QImage canvas() const
    {
        return window->workspace().WorkImage().surfaceContext().surface().convertToFormat(QImage::Format_RGB32);
    }
    // What the magnifier's view paints, in device pixels.
    QImage shown() const
    {
        QCoreApplication::processEvents();
        return magnifier->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// Every whole block of the view is one uniform square of the colour the
// expectation gives for its canvas pixel.
void blocksShow(const Magnifier &m, const QImage &shown, const std::function<QRgb(int, int)> &expected)
{
    const int n = m.devicePixelsPerPixel();
    const QPoint origin = m.origin();
    int checked = 0;
    for (int by = 0; (by + 1) * n <= shown.height(); ++by)
        for (int bx = 0; (bx + 1) * n <= shown.width(); ++bx) {
            const QRgb want = expected(origin.x() + bx, origin.y() + by) | 0xff000000;
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    if (shown.pixel(bx * n + x, by * n + y) != want)
                        QFAIL(qPrintable(QStringLiteral("canvas pixel (%1, %2) at zoom %3 (%4 device pixels): "
                                                        "device (%5, %6) is %7, not %8")
                                             .arg(origin.x() + bx)
                                             .arg(origin.y() + by)
                                             .arg(m.zoom())
                                             .arg(n)
                                             .arg(x)
                                             .arg(y)
                                             .arg(shown.pixel(bx * n + x, by * n + y), 8, 16)
                                             .arg(want, 8, 16)));
            ++checked;
        }
    QVERIFY(checked > 0);
}

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

std::function<QRgb(int, int)> canvasPixels(const QImage &canvas)
{
    return [canvas](int x, int y) { return canvas.rect().contains(x, y) ? canvas.pixel(x, y) : qRgb(96, 96, 96); };
}

} // namespace

class TestMagnifier : public QObject
{
    Q_OBJECT

private slots:
    void f2OpensAndCloses()
    {
        Lupa w;
        QVERIFY(w.open());
        QCOMPARE(w.magnifier->zoom(), Magnifier::DefaultZoom);
        QVERIFY(!w.magnifier->crosshair() && !w.magnifier->grid() && !w.magnifier->onionSkin());
        QTest::keyClick(w.window.get(), Qt::Key_F2);
        QVERIFY(!w.magnifier->isVisible());
        QTest::keyClick(w.window.get(), Qt::Key_F2);
        QVERIFY(w.magnifier->isVisible());
        QTest::keyClick(w.magnifier, Qt::Key_F2);
        QVERIFY(!w.magnifier->isVisible());
    }

    // F2 and Esc close the magnifier by its own keys: shown on its own,
    // with no window whose F2 would answer first.
    void itsOwnKeysCloseIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("F2") << int(Qt::Key_F2);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void itsOwnKeysCloseIt()
    {
        QFETCH(int, key);
        Desk desk;
        Magnifier magnifier(*desk.model);
        magnifier.show();
        QVERIFY(QTest::qWaitForWindowExposed(&magnifier));
        QTest::keyClick(&magnifier, Qt::Key(key));
        QVERIFY(!magnifier.isVisible());
    }

    // A square of whole device pixels for each canvas pixel, equal to it,
    // at every zoom; the zoom is as near the asked one as the scale factor
    // allows a whole square.
    void pixelsAreExactSquares_data()
    {
        QTest::addColumn<int>("zoom");
        for (const int zoom : {1, 2, 3, 4, 8})
            QTest::addRow("x%d", zoom) << zoom;
    }
    void pixelsAreExactSquares()
    {
        QFETCH(int, zoom);
        Lupa w;
        QVERIFY(w.open());
        w.magnifier->setZoom(zoom);
        const qreal ratio = w.magnifier->view()->devicePixelRatioF();
        QCOMPARE(w.magnifier->devicePixelsPerPixel(), qMax(1, qRound(zoom * ratio)));
        blocksShow(*w.magnifier, w.shown(), canvasPixels(w.canvas()));
    }

    // It follows the canvas at once: what is on screen after a nudge or a
    // drag through the bars is the new canvas, and the cell stays in view.
    void followsTheCanvas_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("value");
        QTest::newRow("cell right") << "HScroll" << 5;
        QTest::newRow("cell to the far end") << "HScroll" << 61;
        QTest::newRow("cell up past the canvas") << "VScroll" << -11;
        QTest::newRow("shadow down") << "VSScroll" << 40;
    }
    void followsTheCanvas()
    {
        QFETCH(QString, bar);
        QFETCH(int, value);
        Lupa w;
        QVERIFY(w.open());
        w.magnifier->setZoom(8);
        w.shown();
        const QImage canvasBefore = w.canvas();
        const QPoint originBefore = w.magnifier->origin();
        PaintWatch watch(w.magnifier->view());
        w.bar(qPrintable(bar))->setValue(value);
        QCoreApplication::processEvents();
        // Every changed canvas pixel in view is painted again at once.
        const QImage canvasAfter = w.canvas();
        const int n0 = w.magnifier->devicePixelsPerPixel();
        const qreal ratio0 = w.magnifier->view()->devicePixelRatioF();
        int changed = 0;
        for (int y = 0; y < canvasAfter.height(); ++y)
            for (int x = 0; x < canvasAfter.width(); ++x) {
                if (canvasAfter.pixel(x, y) == canvasBefore.pixel(x, y) && w.magnifier->origin() == originBefore)
                    continue;
                const QPoint device = (QPoint(x, y) - w.magnifier->origin()) * n0 + QPoint(n0 / 2, n0 / 2);
                const QPoint logical = (QPointF(device) / ratio0).toPoint();
                if (!w.magnifier->view()->rect().contains(logical))
                    continue;
                ++changed;
                QVERIFY2(watch.painted.contains(logical), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        QVERIFY(changed > 0);
        blocksShow(*w.magnifier, w.shown(), canvasPixels(w.canvas()));
        const int n = w.magnifier->devicePixelsPerPixel();
        const QSize view = QSizeF(QSizeF(w.magnifier->view()->size()) * w.magnifier->view()->devicePixelRatioF()).toSize();
        const QRect visible(w.magnifier->origin(), view / n);
        QVERIFY2(visible.contains(QRect(QPoint(w.state().BoxX, w.state().BoxY), Cell.size())),
                 qPrintable(QStringLiteral("cell at %1,%2").arg(w.state().BoxX).arg(w.state().BoxY)));
    }

    // The view moves the least that keeps two canvas pixels between the
    // cell and each edge: nudged towards an edge one pixel at a time, it
    // stays until the cell comes that near, then moves with the cell.
    void followKeepsAMargin_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("step");
        QTest::newRow("right") << "HScroll" << 1;
        QTest::newRow("bottom") << "VScroll" << 1;
        QTest::newRow("left") << "HScroll" << -1;
        QTest::newRow("top") << "VScroll" << -1;
    }
    void followKeepsAMargin()
    {
        QFETCH(QString, bar);
        QFETCH(int, step);
        Lupa w;
        const QSize view(31, 21);
        QVERIFY(w.showing(view));
        const bool horizontal = bar.startsWith('H');
        int scrolled = 0;
        for (int i = 0; i < 8; ++i) {
            const QPoint before = w.magnifier->origin();
            w.bar(qPrintable(bar))->setValue(w.bar(qPrintable(bar))->value() + step);
            const QRect cell(QPoint(w.state().BoxX, w.state().BoxY), Cell.size());
            const QRect roomy = QRect(before, view).adjusted(2, 2, -2, -2);
            const QPoint origin = w.magnifier->origin();
            QVERIFY2(QRect(origin, view).adjusted(2, 2, -2, -2).contains(cell),
                     qPrintable(QStringLiteral("step %1: cell %2,%3, view from %4,%5")
                                    .arg(i)
                                    .arg(cell.x())
                                    .arg(cell.y())
                                    .arg(origin.x())
                                    .arg(origin.y())));
            const QPoint moved = roomy.contains(cell) ? QPoint() : (horizontal ? QPoint(step, 0) : QPoint(0, step));
            QCOMPARE(origin - before, moved);
            scrolled += !moved.isNull();
        }
        QVERIFY(scrolled > 0);
    }

    // A cell that fits the view but not with both margins keeps its
    // top-left margin, and the view stays put while the cell does.
    void cellNearlyAsWideAsTheView_data()
    {
        QTest::addColumn<int>("wider");
        for (const int wider : {1, 2, 3})
            QTest::addRow("%d wider", wider) << wider;
    }
    void cellNearlyAsWideAsTheView()
    {
        QFETCH(int, wider);
        Lupa w;
        QVERIFY(w.showing(Cell.size() + QSize(wider, wider)));
        // After every change of the canvas, a nudge being several.
        QList<QPoint> fromCell;
        connect(&w.window->workspace().WorkImage(), &PictureArea::changed, this,
                [&w, &fromCell] { fromCell << w.magnifier->origin() - QPoint(w.state().BoxX, w.state().BoxY); });
        for (int i = 0; i < 4; ++i)
            w.bar("HSScroll")->setValue(w.bar("HSScroll")->value() + 1);
        w.bar("HScroll")->setValue(w.bar("HScroll")->value() + 1);
        w.bar("VSScroll")->setValue(w.bar("VSScroll")->value() + 1);
        QVERIFY(fromCell.size() >= 6);
        QCOMPARE(fromCell, QList<QPoint>(fromCell.size(), QPoint(-2, -2)));
    }

    // The overlays follow the cell though the view does not scroll: after
    // the nudge the view is what a view drawn afresh shows.
    void overlaysFollowANudge_data()
    {
        QTest::addColumn<int>("overlay");
        QTest::newRow("grid") << int(Qt::Key_S);
        QTest::newRow("crosshair") << int(Qt::Key_K);
    }
    void overlaysFollowANudge()
    {
        QFETCH(int, overlay);
        Lupa w;
        QVERIFY(w.open());
        QTest::keyClick(w.magnifier, Qt::Key(overlay));
        const QImage before = w.shown();
        const QPoint origin = w.magnifier->origin();
        w.bar("HScroll")->setValue(w.bar("HScroll")->value() + 1);
        const QImage after = w.shown();
        QCOMPARE(w.magnifier->origin(), origin);
        QVERIFY(!samePixels(after, before));
        QTest::keyClick(w.magnifier, Qt::Key(overlay));
        QTest::keyClick(w.magnifier, Qt::Key(overlay));
        QVERIFY(samePixels(after, w.shown()));
    }

    // Whatever the magnifier shows, the canvas stays byte for byte as it is
    // without it, on screen and in the workspace.
    void canvasUntouched()
    {
        Lupa w;
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QWidget *canvasView = control<PictureAreaView>(*w.window, "WorkImage");
        const QImage before = canvasView->grab().toImage();
        const QImage model = w.canvas();
        QVERIFY(w.open());
        for (const Qt::Key key : {Qt::Key_K, Qt::Key_S, Qt::Key_C, Qt::Key_P, Qt::Key_G, Qt::Key_Plus, Qt::Key_Plus,
                                  Qt::Key_Plus, Qt::Key_Plus})
            QTest::keyClick(w.magnifier, key);
        QVERIFY(w.magnifier->crosshair() && w.magnifier->grid() && w.magnifier->onionSkin());
        QVERIFY(w.magnifier->previousShown() && w.magnifier->gameView());
        QCOMPARE(w.magnifier->zoom(), 8);
        w.shown();
        // The canvas's pixels; the style's sunken edge is no part of them.
        const qreal ratio = before.devicePixelRatio();
        const QRect inner = canvasView->contentsRect();
        const QRect device(QPointF(inner.topLeft() * ratio).toPoint(), QSizeF(inner.size() * ratio).toSize());
        QVERIFY(samePixels(canvasView->grab().toImage().copy(device), before.copy(device)));
        QCOMPARE(w.canvas(), model);
    }

    // The crosshair is one device pixel wide along the top and left edges of
    // the cell's corner pixel (BoxX, BoxY), inverting what is under it.
    void crosshairAtTheCell_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("x1") << 1;
        QTest::newRow("x4") << 4;
        QTest::newRow("x8") << 8;
    }
    void crosshairAtTheCell()
    {
        QFETCH(int, zoom);
        Lupa w;
        QVERIFY(w.open());
        w.magnifier->setZoom(zoom);
        QTest::keyClick(w.magnifier, Qt::Key_K);
        const QImage shown = w.shown();
        const QImage canvas = w.canvas();
        const int n = w.magnifier->devicePixelsPerPixel();
        const QPoint origin = w.magnifier->origin();
        const int column = (w.state().BoxX - origin.x()) * n, row = (w.state().BoxY - origin.y()) * n;
        QVERIFY(column >= 0 && column < shown.width() && row >= 0 && row < shown.height());
        const auto under = [&](int x, int y) {
            return canvasPixels(canvas)(origin.x() + x / n, origin.y() + y / n) | 0xff000000;
        };
        for (int y = 0; y + 1 < shown.height(); y += 3)
            for (int x = 0; x + 1 < shown.width(); x += 3) {
                const bool onLine = x == column || y == row;
                const QRgb want = onLine ? (under(x, y) ^ 0x00ffffff) : under(x, y);
                QCOMPARE(shown.pixel(x, y), want);
            }
        for (int y = 0; y < shown.height(); ++y)
            QCOMPARE(shown.pixel(column, y), under(column, y) ^ 0x00ffffff);
        for (int x = 0; x < shown.width(); ++x)
            QCOMPARE(shown.pixel(x, row), under(x, row) ^ 0x00ffffff);
        if (column + 1 < shown.width() && row + 1 < shown.height() && n > 1)
            QCOMPARE(shown.pixel(column + 1, row + 1), under(column + 1, row + 1));
    }

    // The grid's lines run through the corners of the cell's diamond, the
    // middles of the cell picture's edges, and not through its middle.
    void gridThroughTheDiamond()
    {
        Lupa w;
        QVERIFY(w.open());
        w.magnifier->setZoom(8);
        QTest::keyClick(w.magnifier, Qt::Key_S);
        const QImage shown = w.shown();
        const int n = w.magnifier->devicePixelsPerPixel();
        const QPoint origin = w.magnifier->origin();
        const QPoint cell(w.state().BoxX, w.state().BoxY);
        const auto gridNear = [&](QPoint canvasPixel) {
            // Within a quarter of a canvas pixel of the pixel's centre.
            const QPoint centre = (canvasPixel - origin) * n + QPoint(n / 2, n / 2);
            const int near = qMax(1, n / 4);
            for (int dy = -near; dy <= near; ++dy)
                for (int dx = -near; dx <= near; ++dx)
                    if (shown.pixel(centre + QPoint(dx, dy)) == qRgb(0, 200, 255))
                        return true;
            return false;
        };
        for (const QPoint corner : {QPoint(10, 0), QPoint(20, 5), QPoint(10, 10), QPoint(0, 5)})
            QVERIFY2(gridNear(cell + corner), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        QVERIFY(!gridNear(cell + QPoint(10, 5)));
        // The neighbour to the lower right shares the edge's far corner.
        QVERIFY(gridNear(cell + QPoint(30, 10)));
    }

    // Onion skin: where the shadow is the top layer it is shown half over
    // what it hides (the image or the canvas's colour); everything else
    // is the canvas.
    void onionSkin()
    {
        Lupa w;
        QVERIFY(w.open());
        w.magnifier->setZoom(2);
        QTest::keyClick(w.magnifier, Qt::Key_C);
        const QPoint imageAt(w.state().ImageX, w.state().ImageY), shadowAt(w.state().ShadowX, w.state().ShadowY);
        const QPoint cellAt(w.state().BoxX, w.state().BoxY);
        CanvasModel under(w.canvas().size()), full(w.canvas().size());
        under.draw(Image, imageAt);
        full.draw(Image, imageAt);
        full.draw(Shadow, shadowAt);
        full.draw(Cell, cellAt);
        QCOMPARE(w.canvas(), full.image());
        const auto covers = [](const QImage &layer, QPoint at, int x, int y) {
            const QPoint p = QPoint(x, y) - at;
            return layer.rect().contains(p) && (layer.pixel(p) & 0xffffff) != (layer.pixel(0, 0) & 0xffffff);
        };
        int mixedOverImage = 0;
        blocksShow(*w.magnifier, w.shown(), [&](int x, int y) -> QRgb {
            if (!full.image().rect().contains(x, y))
                return qRgb(96, 96, 96);
            if (!covers(Shadow, shadowAt, x, y) || covers(Cell, cellAt, x, y))
                return full.image().pixel(x, y);
            mixedOverImage += covers(Image, imageAt, x, y);
            return halfway(Shadow.pixel(QPoint(x, y) - shadowAt), under.image().pixel(x, y));
        });
        QVERIFY(mixedOverImage > 0);
    }

    // + and - and Ctrl+wheel change the zoom within x1 to x8; the window
    // names the keys of its zoom and overlays.
    void zoomKeys_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("zoom");
        QTest::newRow("+") << QStringList{"+"} << 5;
        QTest::newRow("=") << QStringList{"="} << 5;
        QTest::newRow("-") << QStringList{"-"} << 3;
        QTest::newRow("up to x8 and no further") << QStringList(6, "+") << 8;
        QTest::newRow("down to x1 and no further") << QStringList(5, "-") << 1;
        QTest::newRow("Ctrl+wheel up") << QStringList{"ctrl wheel up"} << 5;
        QTest::newRow("Ctrl+wheel down twice") << QStringList{"ctrl wheel down", "ctrl wheel down"} << 2;
        QTest::newRow("wheel without Ctrl") << QStringList{"wheel up"} << 4;
    }
    void zoomKeys()
    {
        QFETCH(QStringList, actions);
        QFETCH(int, zoom);
        Lupa w;
        QVERIFY(w.open());
        for (const QString &action : actions) {
            if (action.contains(QLatin1String("wheel"))) {
                QWidget *view = w.magnifier->view();
                const QPoint at = view->rect().center();
                const bool up = action.endsWith(QLatin1String("up"));
                QWheelEvent wheel(at, view->mapToGlobal(at), {}, QPoint(0, up ? 120 : -120), Qt::NoButton,
                                  action.startsWith(QLatin1String("ctrl")) ? Qt::ControlModifier : Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(view, &wheel);
            } else {
                QTest::keyClick(w.magnifier, action.at(0).toLatin1());
            }
        }
        QCOMPARE(w.magnifier->zoom(), zoom);
        QVERIFY(w.magnifier->windowTitle().contains(QStringLiteral("x%1").arg(zoom)));
        const QString shownKeys = control<QLabel>(*w.magnifier, "LupaKeys")->text();
        for (const char *named : {"+ / -", "K: krzyzyk", "S: siatka", "C: cien", "P: poprzednia klatka",
                                  "G: warstwy jak w grze", "Przesuwanie", "F2"})
            QVERIFY2(shownKeys.contains(QLatin1String(named)), named);
    }

    // P and G through their keys over a frame set: on the first frame P
    // has nothing to show and says so; a step on, the first frame's image
    // is shown half over the canvas where its offsets put it against the
    // cell; G then shows the layers in the game's order under it; both
    // keys again give the plain canvas back.
    void previousFrameAndGameView()
    {
        Lupa w;
        const QImage first = layerPicture(QSize(23, 12), qRgb(0, 0, 255), qRgb(250, 10, 90), qRgb(30, 200, 40));
        const QImage second = layerPicture(QSize(19, 14), qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(0, 128, 128));
        QVERIFY(QDir().mkpath(w.dir.file(QStringLiteral("WALK"))));
        QVERIFY(w.dir.writePicture(QStringLiteral("WALK/walk_1.bmp"), first));
        QVERIFY(w.dir.writePicture(QStringLiteral("WALK/walk_2.bmp"), second));
        w.window->fileInput().openFrames({w.dir.file(QStringLiteral("WALK"))});
        // The first frame left with the image 5, 3 from the cell.
        w.bar("HScroll")->setValue(-5);
        w.bar("VScroll")->setValue(-3);
        QVERIFY(w.open());
        const QLabel *keys = control<QLabel>(*w.magnifier, "LupaKeys");
        QTest::keyClick(w.magnifier, Qt::Key_P);
        QVERIFY(w.magnifier->previousShown());
        QVERIFY(keys->text().contains(QLatin1String("P: poprzednia klatka na pol sily (wl., brak poprzedniej klatki)")));
        QTest::keyClick(w.window.get(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.window->fileInput().frames().index(), 1);
        QVERIFY(keys->text().contains(QLatin1String("P: poprzednia klatka na pol sily (wl.)")));

        const QPoint cellAt(w.state().BoxX, w.state().BoxY);
        const QPoint imageAt(w.state().ImageX, w.state().ImageY), shadowAt(w.state().ShadowX, w.state().ShadowY);
        const QPoint ghostAt = cellAt + QPoint(5, 3);
        CanvasModel full(w.canvas().size());
        full.draw(second, imageAt);
        full.draw(Shadow, shadowAt);
        full.draw(Cell, cellAt);
        QCOMPARE(w.canvas(), full.image());
        const auto covers = [](const QImage &layer, QPoint at, QPoint p) {
            p -= at;
            return layer.rect().contains(p) && (layer.pixel(p) & 0xffffff) != (layer.pixel(0, 0) & 0xffffff);
        };
        const QRgb back = CanvasModel(QSize(1, 1)).image().pixel(0, 0);
        const auto inGame = [&](QPoint p) -> QRgb {
            if (covers(second, imageAt, p))
                return second.pixel(p - imageAt);
            const QRgb under = covers(Cell, cellAt, p) ? Cell.pixel(p - cellAt) : back;
            if (!covers(Shadow, shadowAt, p))
                return under;
            return qRgb(qRed(under) * 3 / 4, qGreen(under) * 3 / 4, qBlue(under) * 3 / 4);
        };
        for (const bool game : {false, true}) {
            if (game)
                QTest::keyClick(w.magnifier, Qt::Key_G);
            QCOMPARE(w.magnifier->gameView(), game);
            int ghosted = 0;
            blocksShow(*w.magnifier, w.shown(), [&](int x, int y) -> QRgb {
                const QPoint p(x, y);
                if (!full.image().rect().contains(p))
                    return qRgb(96, 96, 96);
                const QRgb base = game ? inGame(p) : full.image().pixel(p);
                if (!covers(first, ghostAt, p))
                    return base;
                ++ghosted;
                return halfway(first.pixel(p - ghostAt), base);
            });
            QVERIFY(ghosted > 0);
        }
        QTest::keyClick(w.magnifier, Qt::Key_G);
        QTest::keyClick(w.magnifier, Qt::Key_P);
        QVERIFY(!w.magnifier->gameView() && !w.magnifier->previousShown());
        blocksShow(*w.magnifier, w.shown(), [&](int x, int y) -> QRgb {
            return full.image().rect().contains(x, y) ? full.image().pixel(x, y) : qRgb(96, 96, 96);
        });
    }

    // Opened, it frames what is measured: the cell and the box of the
    // sprite's opaque pixels (with C the shadow's too), centred on them, at
    // the zoom chosen or the highest below it where they fit with two
    // pixels to spare; where not even x1 holds them, the cell stays in view
    // and the view shows the sprite, not the empty canvas past it.
    void framesTheSprite_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("height"); // the sprite's, standing on the cell
        QTest::addColumn<bool>("onion");
        for (const int height : {40, 100, 300})
            for (int zoom = Magnifier::MinZoom; zoom <= Magnifier::MaxZoom; ++zoom)
                for (const bool onion : {false, true})
                    QTest::addRow("%d high at x%d%s", height, zoom, onion ? " with C" : "") << zoom << height << onion;
    }
    void framesTheSprite()
    {
        QFETCH(int, chosen);
        QFETCH(int, height);
        QFETCH(bool, onion);
        Lupa w;
        // Opaque from the third column and row to the third from the end,
        // so the picture's own rectangle is not what is framed; the shadow
        // lies far to the right of it.
        QImage sprite(QSize(30, height), QImage::Format_RGB32);
        sprite.fill(qRgb(0, 0, 255));
        for (int y = 2; y < height - 2; ++y)
            for (int x = 2; x < 28; ++x)
                sprite.setPixel(x, y, qRgb(200, 90 + y % 100, 40));
        QGuiApplication::clipboard()->setImage(sprite);
        control<QPushButton>(*w.window, "btn_PasteImage")->click();
        // Opaque in its first and last rows and columns.
        const QImage shadow = shadowPicture(QSize(60, 12));
        QGuiApplication::clipboard()->setImage(shadow);
        control<QPushButton>(*w.window, "Btn_PasteShadow")->click();
        w.bar("HSScroll")->setValue(50);
        w.bar("VSScroll")->setValue(height - 10);
        // The cell under the sprite's foot.
        w.bar("HScroll")->setValue(4);
        w.bar("VScroll")->setValue(height - 8);
        QVERIFY(w.open());
        w.magnifier->setOnionSkin(onion);
        w.magnifier->setZoom(chosen);
        QVERIFY(w.reopened(QSize(200, 120)));

        const WorkspaceState &s = w.state();
        const QRect cell(QPoint(s.BoxX, s.BoxY), Cell.size());
        QRect measured = cell | QRect(s.ImageX + 2, s.ImageY + 2, 26, height - 4);
        if (onion)
            measured |= QRect(QPoint(s.ShadowX, s.ShadowY), shadow.size());
        const qreal ratio = w.magnifier->view()->devicePixelRatioF();
        const auto visible = [ratio](int zoom) {
            const int n = qMax(1, qRound(zoom * ratio));
            return QSize(int(200 * ratio) / n, int(120 * ratio) / n);
        };
        const auto fitsIn = [&measured](QSize view) {
            return measured.width() + 4 <= view.width() && measured.height() + 4 <= view.height();
        };
        int zoom = chosen;
        while (zoom > 1 && !fitsIn(visible(zoom)))
            --zoom;
        QCOMPARE(w.magnifier->zoom(), zoom);
        QCOMPARE(w.magnifier->windowTitle(), QStringLiteral("Lupa x%1").arg(zoom));
        const QRect view(w.magnifier->origin(), visible(zoom));
        const auto where = [&] {
            return QStringLiteral("view %1,%2 %3x%4, measured %5,%6 %7x%8")
                .arg(view.x()).arg(view.y()).arg(view.width()).arg(view.height())
                .arg(measured.x()).arg(measured.y()).arg(measured.width()).arg(measured.height());
        };
        QVERIFY2(view.adjusted(2, 2, -2, -2).contains(cell), qPrintable(where()));
        // Along each side, centred on what is measured where it fits, and
        // within it (and its margins) where it does not.
        const struct
        {
            int viewFirst, viewLast, first, last;
        } axes[] = {{view.left(), view.right(), measured.left(), measured.right()},
                    {view.top(), view.bottom(), measured.top(), measured.bottom()}};
        for (const auto &a : axes) {
            if (a.last - a.first + 1 + 4 <= a.viewLast - a.viewFirst + 1)
                QVERIFY2(qAbs((a.first - a.viewFirst) - (a.viewLast - a.last)) <= 1, qPrintable(where()));
            else
                QVERIFY2(a.viewFirst >= a.first - 2 && a.viewLast <= a.last + 2, qPrintable(where()));
        }
        if (!onion)
            blocksShow(*w.magnifier, w.shown(), canvasPixels(w.canvas()));
    }

    // C and G show the shadow as such, and from then on the view holds its
    // opaque pixels with the cell and the image; off again, it stays.
    void shadowKeysBringTheShadowIn_data()
    {
        QTest::addColumn<char>("key");
        QTest::newRow("C") << 'C';
        QTest::newRow("G") << 'G';
    }
    void shadowKeysBringTheShadowIn()
    {
        QFETCH(char, key);
        Lupa w;
        w.bar("HSScroll")->setValue(60);
        QVERIFY(w.open() && w.reopened(QSize(200, 120)));
        w.magnifier->setZoom(2);
        const WorkspaceState &s = w.state();
        const QRect shadow(QPoint(s.ShadowX, s.ShadowY), Shadow.size());
        const qreal ratio = w.magnifier->view()->devicePixelRatioF();
        const int n = w.magnifier->devicePixelsPerPixel();
        const QSize visible(int(200 * ratio) / n, int(120 * ratio) / n);
        QCOMPARE(visible, QSize(100, 60));
        QVERIFY(!QRect(w.magnifier->origin(), visible).contains(shadow));
        QTest::keyClick(w.magnifier, key);
        const QPoint origin = w.magnifier->origin();
        QVERIFY(QRect(origin, visible).adjusted(2, 2, -2, -2).contains(shadow));
        QVERIFY(QRect(origin, visible).adjusted(2, 2, -2, -2).contains(QRect(QPoint(s.ImageX, s.ImageY), Image.size())));
        QTest::keyClick(w.magnifier, key);
        QCOMPARE(w.magnifier->origin(), origin);
    }

    // The wheel, Shift+wheel, the bars' arrows and a middle-button drag
    // move the view and leave it there while the cell stays; a nudge that
    // would take the cell out of the view brings the view after it.
    void pans_data()
    {
        QTest::addColumn<QString>("input");
        // In canvas pixels, in steps of the bars' (an eighth of the view).
        QTest::addColumn<QPoint>("steps");
        QTest::addColumn<QPoint>("pixels");
        QTest::newRow("wheel down") << "wheel down" << QPoint(0, 1) << QPoint();
        QTest::newRow("wheel up") << "wheel up" << QPoint(0, -1) << QPoint();
        QTest::newRow("Shift+wheel down") << "shift wheel down" << QPoint(1, 0) << QPoint();
        QTest::newRow("Shift+wheel up") << "shift wheel up" << QPoint(-1, 0) << QPoint();
        QTest::newRow("the horizontal bar's right arrow") << "hbar" << QPoint(1, 0) << QPoint();
        QTest::newRow("the vertical bar's down arrow") << "vbar" << QPoint(0, 1) << QPoint();
        QTest::newRow("middle-button drag") << "drag" << QPoint() << QPoint(10, 6);
    }
    void pans()
    {
        QFETCH(QString, input);
        QFETCH(QPoint, steps);
        QFETCH(QPoint, pixels);
        Lupa w;
        QVERIFY(w.showing(QSize(64, 48)));
        QWidget *view = w.magnifier->view();
        const QPoint origin = w.magnifier->origin();
        const QPoint step(w.magnifier->horizontalBar()->singleStep(), w.magnifier->verticalBar()->singleStep());
        QCOMPARE(step, QPoint(8, 6));
        const QPoint centre = view->rect().center();
        if (input.contains(QLatin1String("wheel"))) {
            QWheelEvent wheel(centre, view->mapToGlobal(centre), {},
                              QPoint(0, input.endsWith(QLatin1String("up")) ? 120 : -120), Qt::NoButton,
                              input.startsWith(QLatin1String("shift")) ? Qt::ShiftModifier : Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
            QVERIFY(wheel.isAccepted());
        } else if (input == QLatin1String("drag")) {
            QTest::mousePress(view, Qt::MiddleButton, {}, centre);
            QTest::mouseMove(view, centre - QPoint(20, 12));
            QTest::mouseMove(view, centre - QPoint(40, 24));
            QTest::mouseRelease(view, Qt::MiddleButton, {}, centre - QPoint(40, 24));
        } else {
            QScrollBar *bar = input == QLatin1String("hbar") ? w.magnifier->horizontalBar() : w.magnifier->verticalBar();
            const QPoint end = bar->orientation() == Qt::Horizontal ? QPoint(bar->width() - 3, bar->height() / 2)
                                                                   : QPoint(bar->width() / 2, bar->height() - 3);
            QTest::mouseClick(bar, Qt::LeftButton, {}, end);
        }
        const QPoint moved(steps.x() * step.x() + pixels.x(), steps.y() * step.y() + pixels.y());
        QCOMPARE(w.magnifier->origin(), origin + moved);
        QCOMPARE(QPoint(w.magnifier->horizontalBar()->value(), w.magnifier->verticalBar()->value()), origin + moved);
        // What is shown is the canvas from there.
        const QImage canvas = w.canvas();
        blocksShow(*w.magnifier, w.shown(), [&](int x, int y) -> QRgb {
            return canvas.rect().contains(x, y) ? canvas.pixel(x, y) : qRgb(96, 96, 96);
        });
        // The shadow moving leaves the view where it was put.
        w.bar("HSScroll")->setValue(w.bar("HSScroll")->value() + 1);
        QCOMPARE(w.magnifier->origin(), origin + moved);
        // Panned far from the cell, a nudge of the cell brings the view to it.
        w.magnifier->horizontalBar()->setValue(w.magnifier->horizontalBar()->maximum());
        w.magnifier->verticalBar()->setValue(w.magnifier->verticalBar()->maximum());
        const QRect shown(w.magnifier->origin(), QSize(64, 48));
        QVERIFY(!shown.intersects(QRect(QPoint(w.state().BoxX, w.state().BoxY), Cell.size())));
        w.bar("HScroll")->setValue(w.bar("HScroll")->value() + 1);
        const QRect after(w.magnifier->origin(), QSize(64, 48));
        QVERIFY(after.contains(QRect(QPoint(w.state().BoxX, w.state().BoxY), Cell.size())));
    }
};

QTEST_MAIN(TestMagnifier)
#include "tst_magnifier.moc"
