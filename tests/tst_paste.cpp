#include "core/picturepaste.h"
#include "core/workspace.h"
#include "base/textformat.h"
#include "storagelimits.h"
#include "workspacefixture.h"

#include <QDir>
#include <QTest>

#include <sys/resource.h>

using namespace tarvelin;

namespace {

// The test cell is 20 x 10 and the real canvas 285 x 223.
constexpr int CellW = 20;
constexpr int CellH = 10;

void compareRange(const ScrollBar *bar, int minimum, int maximum)
{
    QCOMPARE(bar->minimum(), minimum);
    QCOMPARE(bar->maximum(), maximum);
}

} // namespace

class TestPaste : public QObject
{
    Q_OBJECT

private slots:
    // Centring rounds halves to the even neighbour. The first three rows use
    // a canvas 300 pixels wide; the real 285-pixel canvas meets the same half
    // cases with even widths (40, 42, 296) and with heights 10, 12 and 224.
    // The shadow that follows is centred by the image's size, not its own;
    // before it comes, the image's paste puts it there already.
    void centring_data()
    {
        QTest::addColumn<int>("canvasWidth");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("41 on 300: 129.5 -> 130") << 300 << QSize(41, 20) << QPoint(130, 102);
        QTest::newRow("43 on 300: 128.5 -> 128") << 300 << QSize(43, 21) << QPoint(128, 101);
        QTest::newRow("311 on 300: -5.5 -> -6") << 300 << QSize(311, 225) << QPoint(-6, -1);
        QTest::newRow("40 x 10 on 285: 122.5, 106.5") << 285 << QSize(40, 10) << QPoint(122, 106);
        QTest::newRow("42 x 12 on 285: 121.5, 105.5") << 285 << QSize(42, 12) << QPoint(122, 106);
        QTest::newRow("296 x 224 on 285: -5.5, -0.5") << 285 << QSize(296, 224) << QPoint(-6, 0);
        QTest::newRow("1 x 1") << 285 << QSize(1, 1) << QPoint(142, 111);
    }
    void centring()
    {
        QFETCH(int, canvasWidth);
        QFETCH(QSize, picture);
        QFETCH(QPoint, expected);
        Desk w;
        PictureArea *canvas = &openParts(*w.model).WorkImage;
        const int edges = canvas->outerPixels().width() - canvas->innerPixels().width();
        canvas->setWidthTwips(pixelsToTwips(canvasWidth + edges));
        QCOMPARE(canvas->scaleWidth(), double(canvasWidth));

        const QImage image = imagePicture(picture);
        w.pasteImage(image);
        QCOMPARE(w.imageAt(), expected);
        QCOMPARE(w.cellAt(), expected);
        QCOMPARE(w.shadowAt(), expected);
        QCOMPARE(w.shadowLabel(), QStringLiteral("Cien   X,Y =  0,  0"));
        QCOMPARE(w.model->ImageSize().picture(), image);
        QCOMPARE(w.model->ImageSize().width(), pixelsToTwips(picture.width()));
        QCOMPARE(w.model->ImageSource().innerPixels(), picture);
        compareRange(&w.model->VScroll(), -CellH, CellH + picture.height());
        compareRange(&w.model->HScroll(), -CellW, CellW + picture.width());
        QCOMPARE(w.imageLabel(), QStringLiteral("Obraz X,Y =  0,  0"));

        CanvasModel model = w.emptyCanvas();
        model.draw(image, expected);
        model.draw(w.cell, expected);
        QCOMPARE(w.canvas(), model.image());

        const QImage shadow = shadowPicture(QSize(17, 9));
        w.pasteShadow(shadow);
        QCOMPARE(w.shadowAt(), expected);
        QCOMPARE(w.cellAt(), expected);
        QCOMPARE(w.model->ShadowSource().innerPixels(), shadow.size());
        compareRange(&w.model->VSScroll(), -CellH, 223);
        compareRange(&w.model->HSScroll(), -CellW, canvasWidth);
        QCOMPARE(w.shadowLabel(), QStringLiteral("Cien   X,Y =  0,  0"));
        model.draw(shadow, expected);
        model.draw(w.cell, expected);
        QCOMPARE(w.canvas(), model.image());
    }

    // The paste puts the cell on the image's corner and leaves the bars where
    // they stood, so the label reads zero whatever the bars show.
    void cellOnImageCorner_data()
    {
        QTest::addColumn<bool>("earlierImage");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("v");
        QTest::newRow("bars at 0") << false << 0 << 0;
        QTest::newRow("bars at 7, 3") << false << 7 << 3;
        QTest::newRow("bars within the new range") << false << 49 << 21;
        QTest::newRow("second image, bars below 0") << true << -20 << -10;
        QTest::newRow("second image, bars at 12, -4") << true << 12 << -4;
    }
    void cellOnImageCorner()
    {
        QFETCH(bool, earlierImage);
        QFETCH(int, h);
        QFETCH(int, v);
        Desk w;
        CanvasModel model = w.emptyCanvas();
        QImage first;
        if (earlierImage) {
            first = imagePicture(QSize(100, 60));
            w.pasteImage(first);
            QCOMPARE(w.imageAt(), QPoint(92, 82));
            model.draw(first, w.imageAt());
            model.draw(w.cell, w.imageAt());
        }
        const QPoint firstImage = w.imageAt();
        w.model->moveCell(h, v);
        QCOMPARE(w.cellAt(), firstImage + QPoint(h, v));
        if (h != 0 || v != 0) {
            model.clear();
            model.draw(first, firstImage);
            model.draw(w.cell, firstImage + QPoint(h, v));
        }
        QCOMPARE(w.canvas(), model.image());

        const QImage image = imagePicture(QSize(30, 12));
        w.pasteImage(image);
        QCOMPARE(w.imageAt(), QPoint(128, 106));
        QCOMPARE(w.cellAt(), w.imageAt());
        QCOMPARE(w.imageLabel(), QStringLiteral("Obraz X,Y =  0,  0"));
        // The bars stand where the caption says the cell is.
        QCOMPARE(w.model->HScroll().value(), 0);
        QCOMPARE(w.model->VScroll().value(), 0);
        model.draw(image, w.imageAt());
        model.draw(w.cell, w.imageAt());
        QCOMPARE(w.canvas(), model.image());
    }

    // A paste that shrinks a bar's range clamps its position at once, and
    // the bar's change handler then clears and redraws from the clamped
    // position in the middle of the paste. The paste still ends with the
    // cell on the image's corner, drawn over what the handler left.
    void clampedCellBarsRedrawMidPaste()
    {
        Desk w;
        w.model->moveCell(285, 223);
        QCOMPARE(w.cellAt(), QPoint(285, 223));

        const QImage image = imagePicture(QSize(30, 12));
        w.pasteImage(image);
        const QPoint corner(128, 106);
        QCOMPARE(w.imageAt(), corner);
        // Clamped mid-paste, then set to the cell's offset from the image.
        QCOMPARE(w.model->VScroll().value(), 0);
        QCOMPARE(w.model->HScroll().value(), 0);
        QCOMPARE(w.cellAt(), corner);
        QCOMPARE(w.imageLabel(), QStringLiteral("Obraz X,Y =  0,  0"));

        // VScroll clamps first (cell at the old BoxX, off the canvas), then
        // HScroll, whose redraw is what stays under the final cell.
        CanvasModel model = w.emptyCanvas();
        model.draw(image, corner);
        model.draw(w.cell, corner + QPoint(50, 22));
        model.draw(w.cell, corner);
        QCOMPARE(w.canvas(), model.image());

        // The next arrow moves one pixel from the image's corner, not on
        // from the clamped position.
        moveBar(*w.model, QStringLiteral("HScroll"), w.model->HScroll().value() - ScrollBar::SingleStep);
        QCOMPARE(w.cellAt(), corner + QPoint(-1, 0));
    }

    // A shadow bar clamped by the shadow paste moves the shadow, and that
    // place stands after the paste. Before the first shadow a bar stands
    // beyond the paste's range only where typed offsets put it.
    void clampedShadowBarMovesTheShadow()
    {
        Desk w;
        moveBar(*w.model, QStringLiteral("HSScroll"), 300);
        QCOMPARE(w.shadowAt(), QPoint(300, 0));
        const QImage image = imagePicture(QSize(400, 30));
        w.pasteImage(image);
        const QPoint corner(-58, 96);
        QCOMPARE(w.imageAt(), corner);
        QCOMPARE(w.shadowAt(), corner);
        w.model->reachLayer(BarLayer::Shadow, QPoint(300, 0));
        QCOMPARE(w.shadowAt(), corner + QPoint(300, 0));

        const QImage shadow = shadowPicture(QSize(50, 20));
        w.pasteShadow(shadow);
        QCOMPARE(w.model->HSScroll().value(), 285);
        QCOMPARE(w.model->VSScroll().value(), 0);
        QCOMPARE(w.shadowAt(), corner + QPoint(285, 0));
        QCOMPARE(w.cellAt(), corner);
        QCOMPARE(w.shadowLabel(), QStringLiteral("Cien   X,Y =  285,  0"));

        CanvasModel model = w.emptyCanvas();
        model.draw(image, corner);
        model.draw(shadow, w.shadowAt());
        model.draw(w.cell, corner);
        QCOMPARE(w.canvas(), model.image());
    }

    // Before any image paste the shadow is centred by the size ImageSource
    // has then: its layout size, or the image holder's once a redraw has
    // copied that in. A shadow bar then measures from the canvas's corner.
    void shadowBeforeAnyImage_data()
    {
        QTest::addColumn<bool>("redrawFirst");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("fresh window: 163 x 115") << false << QPoint(61, 54);
        QTest::newRow("after a redraw: 153 x 109") << true << QPoint(66, 57);
    }
    void shadowBeforeAnyImage()
    {
        QFETCH(bool, redrawFirst);
        QFETCH(QPoint, expected);
        Desk w;
        if (redrawFirst)
            moveBar(*w.model, QStringLiteral("VSScroll"), 2);
        const QImage shadow = shadowPicture(QSize(30, 20));
        w.pasteShadow(shadow);
        QCOMPARE(w.shadowAt(), expected);
        QCOMPARE(w.imageAt(), QPoint(0, 0));
        QCOMPARE(w.cellAt(), QPoint(0, 0));
        QCOMPARE(w.shadowLabel(), QStringLiteral("Cien   X,Y =  %1,  %2").arg(expected.x()).arg(expected.y()));

        moveBar(*w.model, QStringLiteral("HSScroll"), 4);
        QCOMPARE(w.shadowAt(), QPoint(4, expected.y()));
        CanvasModel model = w.emptyCanvas();
        model.draw(shadow, QPoint(4, expected.y()));
        model.draw(w.cell, QPoint(0, 0));
        QCOMPARE(w.canvas(), model.image());
    }

    // One picture pasted as both layers: the shadow covers the image and the
    // labels agree; a shadow bar at 3 puts the shadow 3 pixels right, and
    // once the cell bars move the labels read (-h, -v) and (s - h, t - v).
    void sameImageAndShadow()
    {
        Desk w;
        const QImage picture = imagePicture(QSize(41, 20));
        w.pasteImage(picture);
        w.pasteShadow(picture);
        const QPoint corner(122, 102);
        QCOMPARE(w.shadowAt(), corner);
        QCOMPARE(w.imageLabel(), QStringLiteral("Obraz X,Y =  0,  0"));
        QCOMPARE(w.shadowLabel(), QStringLiteral("Cien   X,Y =  0,  0"));
        CanvasModel model = w.emptyCanvas();
        model.draw(picture, corner);
        model.draw(w.cell, corner);
        model.draw(picture, corner);
        model.draw(w.cell, corner);
        QCOMPARE(w.canvas(), model.image());

        moveBar(*w.model, QStringLiteral("HSScroll"), 3);
        QCOMPARE(w.imageLabel(), QStringLiteral("Obraz X,Y =  0,  0"));
        QCOMPARE(w.shadowLabel(), QStringLiteral("Cien   X,Y =  3,  0"));
        model.clear();
        model.draw(picture, corner);
        model.draw(picture, corner + QPoint(3, 0));
        model.draw(w.cell, corner);
        QCOMPARE(w.canvas(), model.image());

        w.model->moveCell(5, 4);
        QCOMPARE(w.imageLabel(), QStringLiteral("Obraz X,Y = -5, -4"));
        QCOMPARE(w.shadowLabel(), QStringLiteral("Cien   X,Y = -2, -4"));
    }

    // Every depth the clipboard may offer lands in the holder as the pixels
    // the source area shows: alpha goes over the area's background.
    void pictureFormats_data()
    {
        QTest::addColumn<QImage>("offered");
        QTest::addColumn<QImage>("expected");
        QTest::addColumn<int>("tolerance");
        const QRgb back = qRgb(212, 208, 200);
        const QRgb colours[] = {qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(0, 0, 0), qRgb(255, 255, 255),
                                qRgb(255, 0, 0)};
        QImage rgb(7, 5, QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                rgb.setPixel(x, y, colours[(x + 2 * y) % 5]);
        QTest::newRow("RGB32") << rgb << rgb << 0;
        QTest::newRow("RGB888") << rgb.convertToFormat(QImage::Format_RGB888) << rgb << 0;
        QTest::newRow("RGB16") << rgb.convertToFormat(QImage::Format_RGB16) << rgb << 0;
        QTest::newRow("Indexed8") << rgb.convertToFormat(QImage::Format_Indexed8) << rgb << 0;

        QImage grey(6, 4, QImage::Format_Grayscale8);
        QImage greyShown(grey.size(), QImage::Format_RGB32);
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x) {
                const int level = (x * 40 + y * 17) % 256;
                grey.scanLine(y)[x] = uchar(level);
                greyShown.setPixel(x, y, qRgb(level, level, level));
            }
        QTest::newRow("Grayscale8") << grey << greyShown << 0;

        QImage mono(9, 3, QImage::Format_Mono);
        mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        QImage monoShown(mono.size(), QImage::Format_RGB32);
        for (int y = 0; y < mono.height(); ++y)
            for (int x = 0; x < mono.width(); ++x) {
                const int bit = (x + y) % 2;
                mono.setPixel(x, y, uint(bit));
                monoShown.setPixel(x, y, bit ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            }
        QTest::newRow("Mono") << mono << monoShown << 0;

        QImage alpha(5, 4, QImage::Format_ARGB32);
        QImage alphaShown(alpha.size(), QImage::Format_RGB32);
        for (int y = 0; y < alpha.height(); ++y)
            for (int x = 0; x < alpha.width(); ++x) {
                const bool clear = (x + y) % 2 == 0;
                alpha.setPixel(x, y, clear ? qRgba(255, 0, 0, 0) : qRgba(0, 128, 0, 255));
                alphaShown.setPixel(x, y, clear ? back : qRgb(0, 128, 0));
            }
        QTest::newRow("ARGB32, clear and opaque") << alpha << alphaShown << 0;
        QTest::newRow("ARGB32 premultiplied")
            << alpha.convertToFormat(QImage::Format_ARGB32_Premultiplied) << alphaShown << 0;

        QImage half(2, 2, QImage::Format_ARGB32);
        half.fill(qRgba(255, 0, 0, 128));
        QImage halfShown(half.size(), QImage::Format_RGB32);
        const auto over = [](int src, int dst) { return (src * 128 + dst * 127 + 127) / 255; };
        halfShown.fill(qRgb(over(255, 212), over(0, 208), over(0, 200)));
        QTest::newRow("ARGB32, half alpha") << half << halfShown << 1;

        QImage palette(4, 2, QImage::Format_Indexed8);
        palette.setColorTable({qRgba(0, 0, 0, 0), qRgb(10, 20, 30)});
        QImage paletteShown(palette.size(), QImage::Format_RGB32);
        for (int x = 0; x < palette.width(); ++x)
            for (int y = 0; y < palette.height(); ++y) {
                palette.setPixel(x, y, uint(x % 2));
                paletteShown.setPixel(x, y, x % 2 ? qRgb(10, 20, 30) : back);
            }
        QTest::newRow("Indexed8 with a clear entry") << palette << paletteShown << 0;
    }
    void pictureFormats()
    {
        QFETCH(QImage, offered);
        QFETCH(QImage, expected);
        QFETCH(int, tolerance);
        for (const bool shadow : {false, true}) {
            Desk w;
            if (shadow)
                w.pasteShadow(offered);
            else
                w.pasteImage(offered);
            QVERIFY2(w.log.messages.isEmpty(), qPrintable(w.log.messages.join('\n')));
            const PictureHolder &holder = shadow ? w.model->ShadowSize() : w.model->ImageSize();
            const PictureArea *area = shadow ? &w.model->ShadowSource() : &w.model->ImageSource();
            const QImage held = holder.picture();
            QCOMPARE(held.size(), expected.size());
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x) {
                    const QRgb got = held.pixel(x, y), want = expected.pixel(x, y);
                    QVERIFY2(qAbs(qRed(got) - qRed(want)) <= tolerance && qAbs(qGreen(got) - qGreen(want)) <= tolerance &&
                                 qAbs(qBlue(got) - qBlue(want)) <= tolerance,
                             qPrintable(QStringLiteral("(%1, %2): %3 instead of %4")
                                            .arg(x)
                                            .arg(y)
                                            .arg(got & 0xffffff, 6, 16)
                                            .arg(want & 0xffffff, 6, 16)));
                }
            QCOMPARE(area->surfaceContext().surface().convertToFormat(QImage::Format_RGB32),
                     held.convertToFormat(QImage::Format_RGB32));
            // The holder and the area share one copy of the pasted picture.
            QCOMPARE(area->surfaceContext().surface().constBits(), held.constBits());

            CanvasModel model = w.emptyCanvas();
            const QPoint at = shadow ? w.shadowAt() : w.imageAt();
            model.draw(held, at);
            model.draw(w.cell, w.cellAt());
            QCOMPARE(w.canvas(), model.image());
        }
    }

    // Sizes whose sums pass the 16-bit range: the limits stop at 32767
    // instead of wrapping, and positions still follow the rule.
    void sizesPastTheScrollRange_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("hMax");
        QTest::addColumn<int>("vMax");
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("32747 wide: 32767 just fits") << QSize(32747, 1) << 32767 << 11 << QPoint(-16231, 111);
        QTest::newRow("32748 wide: 32768 stops at 32767") << QSize(32748, 1) << 32767 << 11 << QPoint(-16232, 111);
        QTest::newRow("40000 wide") << QSize(40000, 1) << 32767 << 11 << QPoint(-19858, 111);
        QTest::newRow("40000 high") << QSize(1, 40000) << 21 << 32767 << QPoint(142, -19888);
    }
    void sizesPastTheScrollRange()
    {
        QFETCH(QSize, picture);
        QFETCH(int, hMax);
        QFETCH(int, vMax);
        QFETCH(QPoint, corner);
        Desk w;
        const QImage image = imagePicture(picture);
        w.pasteImage(image);
        QCOMPARE(w.imageAt(), corner);
        QCOMPARE(w.cellAt(), corner);
        compareRange(&w.model->HScroll(), -CellW, hMax);
        compareRange(&w.model->VScroll(), -CellH, vMax);

        w.pasteShadow(image);
        QCOMPARE(w.shadowAt(), corner);
        compareRange(&w.model->HSScroll(), -CellW, 285);
        compareRange(&w.model->VSScroll(), -CellH, 223);

        w.model->moveCell(32767, 32767);
        const QPoint cell = corner + QPoint(hMax, vMax);
        QCOMPARE(w.cellAt(), cell);
        QCOMPARE(w.imageLabel(), QStringLiteral("Obraz X,Y = %1, %2").arg(-hMax).arg(-vMax));
        CanvasModel model = w.emptyCanvas();
        model.draw(image, corner);
        model.draw(image, corner);
        model.draw(w.cell, cell);
        QCOMPARE(w.canvas(), model.image());
        QVERIFY(w.log.messages.isEmpty());
    }

    // A picture file that decodes, but whose opaque copy the memory left
    // cannot hold, is refused by its file's name; the workspace stays as it
    // was. Run in a child, under a lowered address-space limit.
    void fileBeyondMemory()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer's shadow memory does not fit under a lowered address-space limit");
#endif
        if (!inTestChild()) {
            const ChildRun run = runCurrentTestInChild();
            if (!run.skipped.isEmpty())
                QSKIP(qPrintable(run.skipped));
            QVERIFY2(run.passed, qPrintable(run.output));
            return;
        }
        Desk desk;
        // 36 MB decoded, 144 MB once opaque RGB32.
        QImage grey(6000, 6000, QImage::Format_Grayscale8);
        grey.fill(90);
        const QString path = desk.dir.file(QStringLiteral("grey.png"));
        QVERIFY(grey.save(path, "PNG"));
        grey = QImage();
        const Snapshot before(desk);

        QFile statm(QStringLiteral("/proc/self/statm"));
        QVERIFY(statm.open(QIODevice::ReadOnly));
        const rlim_t used = statm.readAll().split(' ').value(0).toULongLong() * rlim_t(sysconf(_SC_PAGESIZE));
        QVERIFY(used > 0);
        rlimit old{};
        QVERIFY(getrlimit(RLIMIT_AS, &old) == 0);
        rlimit lowered = old;
        lowered.rlim_cur = used + 100 * 1024 * 1024;
        QVERIFY(setrlimit(RLIMIT_AS, &lowered) == 0);
        const QString message = pasteFile(*desk.model, PictureLayer::Image, path).message();
        setrlimit(RLIMIT_AS, &old);

        QCOMPARE(message, QStringLiteral("Nie mozna wczytac obrazu %1: obrazek jest za duzy (6000 x 6000, brak pamieci).")
                              .arg(QDir::toNativeSeparators(path)));
        Snapshot(desk).compare(before);
    }
};

QTEST_MAIN(TestPaste)
#include "tst_paste.moc"
