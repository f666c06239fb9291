// The animation's pixels without a window: each frame of a walk cycle made
// by the project's writer, at its offsets over the cell, its shadow
// darkening what lies under it by the game's rule, the box of its type, at
// every zoom; the directions the application data gives and those typed; a
// step drawn only where the two frames lie, exactly as a frame drawn afresh;
// each frame read once however often its run plays, and nothing kept of
// another direction.

#include "animationfixture.h"
#include "core/animationrenderer.h"
#include "core/frameset.h"
#include "workspacefixture.h"

#include <QTest>

using namespace tarvelin;
using animation::Scene;
using animation::Sprite;

namespace {

// A walk of directions x perDirection frames opened as Ctrl+F opens its
// STI, with the stand-in boxes, the first frame on screen.
struct Walk : Desk
{
    int perDirection;

    Walk(int directions, int perDirection, bool stored) : perDirection(perDirection)
    {
        layStandInBoxes(dir);
        QDir(dir.path()).mkpath(QStringLiteral("walk"));
        const QString path = animation::writeWalk(dir.file(QStringLiteral("walk")), directions * perDirection,
                                                  perDirection, stored);
        if (!path.isEmpty())
            frames->open(FrameSet::fromSti(path));
    }

    Scene scene(int i, int type = 0) const { return animation::walkScene(cell, i, perDirection, type); }
    void typeEveryFrame() { animation::typeEveryFrame(*frames); }
};

// The view's frame at n device pixels a pixel, 23 x 19 pixels of it.
const QImage &frameAt(AnimationRenderer &render, int n)
{
    render.setPixelSize(n);
    return render.frame(QSize(23, 19) * n, 1.0);
}

} // namespace

class TestAnimationRenderer : public QObject
{
    Q_OBJECT

private slots:
    // Each square of the frame is the colour the reference gives: the
    // background, the cell, the shadow's darkening over both, the image,
    // the box with K.
    void framesAsTheGameDrawsThem_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("typed");
        QTest::newRow("x1, the frame on screen") << 1 << 0 << false << false;
        QTest::newRow("x2, a frame not on screen") << 2 << 2 << false << false;
        QTest::newRow("x3, the second direction") << 3 << 4 << false << false;
        QTest::newRow("x8, the last frame") << 8 << 5 << false << false;
        QTest::newRow("x1, boxes, the frame on screen") << 1 << 0 << true << true;
        QTest::newRow("x5, boxes, another direction") << 5 << 3 << true << true;
        QTest::newRow("x2, boxes, the frame on screen untyped") << 2 << 0 << true << false;
        QTest::newRow("x2, boxes, a frame untyped") << 2 << 1 << true << false;
    }
    void framesAsTheGameDrawsThem()
    {
        QFETCH(int, size);
        QFETCH(int, frame);
        QFETCH(bool, box);
        QFETCH(bool, typed);
        Walk w(2, 3, true);
        QVERIFY(w.frames->isOpen());
        if (typed)
            w.typeEveryFrame();
        AnimationRenderer render(*w.frames, *w.model);
        render.setBoxShown(box);
        render.show(frame);
        const QImage &shown = frameAt(render, size);
        QCOMPARE(shown.size(), QSize(23, 19) * size);
        const Scene scene = w.scene(frame, box && typed ? 3 + frame : 0);
        animation::showsScene(shown, size, render.origin(), [&](QPoint p) { return scene.at(p); });
        QVERIFY(w.log.messages.isEmpty());
    }

    // The shadow darkens by three quarters rounded down, where it lies over
    // the cell and over the background: the reference's rule, on pixels
    // whose channels do not divide by four.
    void shadowDarkensWhatLiesUnder()
    {
        Walk w(1, 3, true);
        AnimationRenderer render(*w.frames, *w.model);
        const QImage &shown = frameAt(render, 1);
        const Scene scene = w.scene(0);
        int overCell = 0, overBackground = 0;
        for (int y = 0; y < scene.shadow.picture.height(); ++y)
            for (int x = 0; x < scene.shadow.picture.width(); ++x) {
                const QPoint p = scene.shadow.at + QPoint(x, y);
                if (!scene.shadow.covers(p) || scene.image.covers(p))
                    continue;
                const QRgb under = scene.cell.covers(p) ? scene.cell.colour(p) : animation::Background;
                (scene.cell.covers(p) ? overCell : overBackground) += 1;
                QCOMPARE(shown.pixel(p - render.origin()),
                         qRgb(qRed(under) * 3 / 4, qGreen(under) * 3 / 4, qBlue(under) * 3 / 4));
            }
        QVERIFY(overCell > 0);
        QVERIFY(overBackground > 0);
    }

    // The directions the application data gives, those typed, and a frame
    // past another direction's end.
    void directions_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("perDirection");
        QTest::addColumn<int>("directions");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("runStart");
        QTest::addColumn<int>("runLength");
        QTest::newRow("from the application data") << true << 0 << 7 << 4 << 2 << 1 << 4 << 4;
        QTest::newRow("none in the file: the whole set") << false << 0 << 7 << 0 << 1 << 0 << 0 << 8;
        QTest::newRow("typed over none") << false << 2 << 7 << 2 << 4 << 3 << 6 << 2;
        QTest::newRow("typed over the file's") << true << 8 << 7 << 8 << 1 << 0 << 0 << 8;
        QTest::newRow("typed, the last direction shorter") << true << 3 << 7 << 3 << 3 << 2 << 6 << 2;
    }
    void directions()
    {
        QFETCH(bool, stored);
        QFETCH(int, typed);
        QFETCH(int, frame);
        QFETCH(int, perDirection);
        QFETCH(int, directions);
        QFETCH(int, direction);
        QFETCH(int, runStart);
        QFETCH(int, runLength);
        Walk w(2, 4, stored);
        AnimationRenderer render(*w.frames, *w.model);
        render.setTypedFramesPerDirection(typed);
        render.show(frame);
        QCOMPARE(storedFramesPerDirection(w.frames->frames()), stored ? 4 : 0);
        QCOMPARE(render.framesPerDirection(), perDirection);
        QCOMPARE(render.directions(), directions);
        QCOMPARE(render.direction(), direction);
        QCOMPARE(render.runStart(), runStart);
        QCOMPARE(render.runLength(), runLength);
        // The frame drawn is the one shown, whatever the run.
        const Scene scene = w.scene(frame);
        const QImage &shown = frameAt(render, 2);
        animation::showsScene(shown, 2, render.origin(), [&](QPoint p) { return scene.at(p); });
    }

    // Steps stay in the run, around its ends with the loop; another
    // direction keeps the place in the run.
    void stepsAndDirections()
    {
        Walk w(3, 4, true);
        AnimationRenderer render(*w.frames, *w.model);
        render.show(5);
        QVERIFY(render.step(1, false));
        QCOMPARE(render.current(), 6);
        QVERIFY(render.step(1, false));
        QCOMPARE(render.current(), 7);
        QVERIFY(!render.step(1, false));
        QCOMPARE(render.current(), 7);
        QVERIFY(render.step(1, true));
        QCOMPARE(render.current(), 4);
        QVERIFY(render.step(-1, true));
        QCOMPARE(render.current(), 7);
        QVERIFY(render.changeDirection(1));
        QCOMPARE(render.current(), 11);
        QCOMPARE(render.runStart(), 8);
        QVERIFY(!render.changeDirection(1));
        QCOMPARE(render.current(), 11);
        QVERIFY(render.changeDirection(-2));
        QCOMPARE(render.current(), 3);
        QVERIFY(!render.changeDirection(-1));
        render.setTypedFramesPerDirection(5);
        // The last direction has two frames: the place is its last.
        render.show(8);
        QVERIFY(render.changeDirection(1));
        QCOMPARE(render.current(), 11);
    }

    // A step draws into the kept frame only where either frame's layers
    // lie; the frame is then the one a new renderer draws whole, and no
    // pixel outside what it reports changed.
    void stepDrawsWhatChanged_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("box");
        QTest::newRow("x1") << 1 << false;
        QTest::newRow("x3") << 3 << false;
        QTest::newRow("x2 with boxes") << 2 << true;
    }
    void stepDrawsWhatChanged()
    {
        QFETCH(int, size);
        QFETCH(bool, box);
        Walk w(1, 4, true);
        if (box)
            w.typeEveryFrame();
        AnimationRenderer render(*w.frames, *w.model);
        render.setBoxShown(box);
        for (int i = 0; i < 4; ++i)
            render.show(i);
        render.show(0);
        const QImage before = frameAt(render, size).copy();
        QVERIFY(render.step(1, true));
        const AnimationRenderer::Repaint repaint = render.update();
        QVERIFY(!repaint.whole);
        QVERIFY(!repaint.device.isEmpty());
        const QImage &after = frameAt(render, size);
        AnimationRenderer fresh(*w.frames, *w.model);
        fresh.setBoxShown(box);
        fresh.show(0);
        fresh.show(1);
        QCOMPARE(frameAt(fresh, size), after);
        int changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    ++changed;
                    QVERIFY2(repaint.device.contains(QPoint(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
        QVERIFY(changed > 0);
        // Nothing else is reported: the device squares of the layers of the
        // two frames, and nothing when nothing changes.
        QRegion layers;
        for (const int i : {0, 1}) {
            const Scene s = w.scene(i, box ? 3 + i : 0);
            for (const Sprite *sprite : {&s.shadow, &s.image, &s.box})
                if (!sprite->picture.isNull()) {
                    const QRect at = QRect(sprite->at - render.origin(), sprite->picture.size());
                    layers += QRect(at.topLeft() * size, at.size() * size);
                }
        }
        QVERIFY((repaint.device - layers).isEmpty());
        QVERIFY(render.update().device.isEmpty());
    }

    // A nudge of the frame on screen, in the main window, reaches the
    // animation at once; a frame's box follows a palette click on it.
    void followsTheFrameOnScreen()
    {
        Walk w(1, 3, true);
        AnimationRenderer render(*w.frames, *w.model);
        render.setBoxShown(true);
        render.show(0);
        frameAt(render, 2);
        moveBar(*w.model, QStringLiteral("HScroll"), barOf(*w.model, QStringLiteral("HScroll")).value() + 2);
        w.click(6);
        QVERIFY(w.log.messages.isEmpty());
        // The box, new to the run, widens what the view frames.
        QVERIFY(render.update().whole);
        Scene scene = w.scene(0, 7);
        // The cell moved right by 2: the image and the shadow lie 2 further
        // left of it, the box stays against it.
        scene.image.at -= QPoint(2, 0);
        scene.shadow.at -= QPoint(2, 0);
        const QImage &shown = frameAt(render, 2);
        QVERIFY(render.stage().contains(QRect(scene.box.at, scene.box.picture.size())));
        animation::showsScene(shown, 2, render.origin(), [&](QPoint p) { return scene.at(p); });
        // Another nudge, within what is framed: drawn where the layers were
        // and are.
        moveBar(*w.model, QStringLiteral("VScroll"), barOf(*w.model, QStringLiteral("VScroll")).value() - 1);
        QVERIFY(!render.update().whole);
        scene.image.at += QPoint(0, 1);
        scene.shadow.at += QPoint(0, 1);
        animation::showsScene(frameAt(render, 2), 2, render.origin(), [&](QPoint p) { return scene.at(p); });
    }

    // A run played over and over reads each of its frames once; another
    // direction lets go of the first's frames.
    void eachFrameReadOnce()
    {
        Walk w(2, 4, true);
        AnimationRenderer render(*w.frames, *w.model);
        render.show(0);
        for (int loop = 0; loop < 3; ++loop)
            for (int i = 0; i < 4; ++i) {
                QVERIFY(render.step(1, true));
                render.update();
                frameAt(render, 1);
            }
        QCOMPARE(render.cache().reads(), 4);
        QCOMPARE(render.cache().count(), 4);
        QVERIFY(render.changeDirection(1));
        frameAt(render, 1);
        QCOMPARE(render.cache().count(), 1);
        QCOMPARE(render.cache().reads(), 5);
        // A new set read again, the same files: nothing of the old one kept.
        w.frames->open(FrameSet::fromSti(w.frames->frames().frame(0).image));
        render.framesReplaced();
        QCOMPARE(render.cache().count(), 0);
        QCOMPARE(render.current(), 0);
        frameAt(render, 1);
        QCOMPARE(render.cache().reads(), 6);
    }

    // The view frames the run: the cell and every frame's layers of it lie
    // within what it centres on.
    void framesTheWholeRun()
    {
        Walk w(2, 4, true);
        AnimationRenderer render(*w.frames, *w.model);
        render.show(5);
        QRect run(QPoint(0, 0), w.cell.size());
        for (int i = 4; i < 8; ++i) {
            const Scene s = w.scene(i);
            run |= QRect(s.image.at, s.image.picture.size()) | QRect(s.shadow.at, s.shadow.picture.size());
        }
        QCOMPARE(render.stage(), run.adjusted(-AnimationRenderer::StageMargin, -AnimationRenderer::StageMargin,
                                              AnimationRenderer::StageMargin, AnimationRenderer::StageMargin));
        // A view larger than the stage has it in the middle.
        render.setPixelSize(1);
        render.frame(QSize(100, 80), 1.0);
        QCOMPARE(render.origin(), QPoint(render.stage().left() - (100 - render.stage().width()) / 2,
                                         render.stage().top() - (80 - render.stage().height()) / 2));
    }
};

QTEST_MAIN(TestAnimationRenderer)
#include "tst_animationrenderer.moc"
