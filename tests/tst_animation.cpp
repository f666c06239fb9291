// The animation window ("Animacja"): opened with F3, its view pixel by pixel
// as the game draws each frame at any zoom and scale factor, its title and
// strip, its keys, the two windows stepping together, playing without
// moving the main window, and a step repainting only where the two frames
// lie. CTest runs this at scale factors 1, 1.5 and 2.

#include "animationfixture.h"
#include "core/framesetdocument.h"
#include "ui/animationwindow.h"
#include "ui/fileinput.h"
#include "ui/keymap.h"
#include "paintwatch.h"
#include "windowfixture.h"

#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

using namespace tarvelin;

namespace {

void paintPending()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The window with a walk of directions x perDirection frames open as
// Ctrl+F opens its STI, the animation open with F3.
struct Playing : WindowDesk
{
    int perDirection;
    AnimationWindow *animation = nullptr;

    Playing(int directions, int perDirection, bool stored) : perDirection(perDirection)
    {
        layStandInBoxes(dir);
        QDir(dir.path()).mkpath(QStringLiteral("walk"));
        const QString path = animation::writeWalk(dir.file(QStringLiteral("walk")), directions * perDirection,
                                                  perDirection, stored);
        window->fileInput().openFrames({path});
        window->show();
    }
    bool open()
    {
        if (!frames().isOpen() || !QTest::qWaitForWindowActive(window.get()))
            return false;
        QTest::keyClick(window.get(), Qt::Key_F3);
        animation = window->animation();
        if (!animation || !animation->isVisible())
            return false;
        // The same view at every scale factor, whatever the screen's size.
        animation->view()->setFixedSize(240, 200);
        return QTest::qWaitForWindowExposed(animation) && QTest::qWaitForWindowActive(animation);
    }
    FrameSetDocument &frames() const { return window->frameSet(); }
    void key(Qt::Key key) const
    {
        QTest::keyClick(animation, key);
        paintPending();
    }
    QImage shown() const
    {
        paintPending();
        return animation->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The view shows frame i as the game draws it.
    void showsFrame(int i, int type = 0) const
    {
        const QImage view = shown();
        QCOMPARE(animation->renderer().current(), i);
        const animation::Scene scene = animation::walkScene(cell, i, perDirection, type);
        animation::showsScene(view, animation->devicePixelsPerPixel(), animation->renderer().origin(),
                              [&](QPoint p) { return scene.at(p); });
    }
};

} // namespace

class TestAnimation : public QObject
{
    Q_OBJECT

private slots:
    // F3 opens it on the frame on screen, its title saying where it is; F3
    // and Esc close it.
    void opensOnTheFrameShown()
    {
        Playing w(2, 4, true);
        QVERIFY(w.open());
        QCOMPARE(w.animation->windowTitle(), QStringLiteral("Animacja - kierunek 1/2, klatka 1/4"));
        QCOMPARE(w.animation->speed(), 10);
        QVERIFY(w.animation->loop());
        QVERIFY(!w.animation->playing());
        w.showsFrame(0);
        w.key(Qt::Key_F3);
        QVERIFY(!w.animation->isVisible());
        QTest::keyClick(w.window.get(), Qt::Key_F3);
        QVERIFY(w.animation->isVisible());
        w.key(Qt::Key_Escape);
        QVERIFY(!w.animation->isVisible());
        QVERIFY(w.log.messages.isEmpty());
    }

    // Every device pixel of the view at each zoom, every frame pixel a
    // whole square, with and without the boxes.
    void viewAsTheGameDrawsIt_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("typed");
        QTest::newRow("x1") << 1 << false << false;
        QTest::newRow("x3") << 3 << false << false;
        QTest::newRow("x2 with boxes") << 2 << true << true;
        QTest::newRow("x8 with boxes") << 8 << true << true;
        QTest::newRow("x2 with boxes, no type chosen") << 2 << true << false;
    }
    void viewAsTheGameDrawsIt()
    {
        QFETCH(int, zoom);
        QFETCH(bool, box);
        QFETCH(bool, typed);
        Playing w(2, 4, true);
        QVERIFY(w.open());
        if (typed)
            animation::typeEveryFrame(w.frames());
        if (box) {
            w.key(Qt::Key_K);
            QVERIFY(w.animation->boxShown());
        }
        w.animation->setZoom(zoom);
        QCOMPARE(w.animation->devicePixelsPerPixel(),
                 std::max(1, int(std::lround(zoom * w.animation->view()->devicePixelRatioF()))));
        const auto type = [&](int i) { return typed ? 3 + i : 0; };
        w.showsFrame(0, type(0));
        w.animation->advance();
        w.showsFrame(1, type(1));
        w.key(Qt::Key_PageDown);
        w.showsFrame(5, type(5));
    }

    // Paused, it follows the main window's steps and nudges at once.
    void pausedFollowsTheMainWindow()
    {
        Playing w(2, 4, true);
        QVERIFY(w.open());
        windowAction(w.window.get(), "nextFrame")->trigger();
        QCOMPARE(w.animation->windowTitle(), QStringLiteral("Animacja - kierunek 1/2, klatka 2/4"));
        w.showsFrame(1);
        for (int i = 0; i < 4; ++i)
            windowAction(w.window.get(), "nextFrame")->trigger();
        QCOMPARE(w.animation->windowTitle(), QStringLiteral("Animacja - kierunek 2/2, klatka 2/4"));
        w.showsFrame(5);
        // The cell one pixel up: the image and the shadow one lower from it.
        QScrollBar *cellBar = w.get<QScrollBar>("VScroll");
        cellBar->setValue(cellBar->value() - 1);
        const QImage view = w.shown();
        animation::Scene scene = animation::walkScene(w.cell, 5, 4);
        scene.image.at += QPoint(0, 1);
        scene.shadow.at += QPoint(0, 1);
        animation::showsScene(view, w.animation->devicePixelsPerPixel(), w.animation->renderer().origin(),
                              [&](QPoint p) { return scene.at(p); });
    }

    // Its own steps, another direction and a click on the strip step the
    // main window there; past the ends with no loop and past the last
    // direction it beeps and nothing moves.
    void stepsBothWindows()
    {
        Playing w(2, 4, true);
        QVERIFY(w.open());
        const QRect third = w.animation->stripCell(2);
        QVERIFY(!third.isEmpty());
        QTest::mouseClick(w.animation->strip(), Qt::LeftButton, {}, third.center());
        QCOMPARE(w.frames().index(), 2);
        QCOMPARE(w.animation->renderer().current(), 2);
        w.key(Qt::Key_Right);
        QCOMPARE(w.frames().index(), 3);
        w.key(Qt::Key_Right);
        QCOMPARE(w.frames().index(), 0);
        w.key(Qt::Key_Left);
        QCOMPARE(w.frames().index(), 3);
        w.key(Qt::Key_PageDown);
        QCOMPARE(w.frames().index(), 7);
        QCOMPARE(w.animation->windowTitle(), QStringLiteral("Animacja - kierunek 2/2, klatka 4/4"));
        QCOMPARE(w.log.beeps, 0);
        w.key(Qt::Key_PageDown);
        QCOMPARE(w.log.beeps, 1);
        w.key(Qt::Key_L);
        QVERIFY(!w.animation->loop());
        w.key(Qt::Key_Right);
        QCOMPARE(w.log.beeps, 2);
        QCOMPARE(w.frames().index(), 7);
        w.key(Qt::Key_PageUp);
        QCOMPARE(w.frames().index(), 3);
        w.showsFrame(3);
        QVERIFY(w.log.messages.isEmpty());
    }

    // Playing moves only the animation; without the loop it pauses on the
    // direction's last frame, and Space plays it again from the first. The
    // test's own ticks and the timer's may mix: where it stands is checked
    // only once it has paused.
    void playingLeavesTheMainWindow()
    {
        Playing w(2, 4, true);
        QVERIFY(w.open());
        w.animation->setSpeed(1);
        w.key(Qt::Key_Space);
        QVERIFY(w.animation->playing());
        const int start = w.animation->renderer().current();
        for (int i = 0; i < 6; ++i)
            w.animation->advance();
        QVERIFY(w.animation->renderer().current() != start);
        QCOMPARE(w.animation->renderer().runStart(), 0);
        QCOMPARE(w.frames().index(), 0);
        w.key(Qt::Key_PageDown);
        QCOMPARE(w.animation->renderer().runStart(), 4);
        QCOMPARE(w.frames().index(), 0);
        QVERIFY(w.animation->playing());
        w.key(Qt::Key_L);
        for (int i = 0; i < 8 && w.animation->playing(); ++i)
            w.animation->advance();
        QVERIFY(!w.animation->playing());
        QCOMPARE(w.animation->renderer().current(), 7);
        QCOMPARE(w.frames().index(), 0);
        w.showsFrame(7);
        w.key(Qt::Key_Space);
        QVERIFY(w.animation->playing());
        QCOMPARE(w.animation->renderer().runStart(), 4);
        w.key(Qt::Key_Space);
        QVERIFY(!w.animation->playing());
        // Paused, the next step of the main window is followed again.
        windowAction(w.window.get(), "nextFrame")->trigger();
        QCOMPARE(w.animation->renderer().current(), 1);
    }

    // The timer plays at the speed set: 1 to 60 frames a second.
    void playsAtItsSpeed()
    {
        Playing w(1, 8, true);
        QVERIFY(w.open());
        for (int i = 0; i < 60; ++i)
            w.key(Qt::Key_Up);
        QCOMPARE(w.animation->speed(), 60);
        w.key(Qt::Key_Down);
        QCOMPARE(w.animation->speed(), 59);
        w.animation->setSpeed(0);
        QCOMPARE(w.animation->speed(), 1);
        w.animation->setSpeed(50);
        w.key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(w.animation->renderer().current() >= 3, 2000);
        w.key(Qt::Key_Space);
        QCOMPARE(w.frames().index(), 0);
    }

    // N and a number typed: its directions; 0 goes back to the file's.
    void typedFramesPerDirection()
    {
        Playing w(3, 2, false);
        QVERIFY(w.open());
        QCOMPARE(w.animation->windowTitle(), QStringLiteral("Animacja - klatka 1/6"));
        w.key(Qt::Key_N);
        auto *typed = w.animation->findChild<QSpinBox *>(QStringLiteral("AnimacjaKierunek"));
        QVERIFY(typed && typed->hasFocus());
        QTest::keyClicks(typed, QStringLiteral("2"));
        QTest::keyClick(typed, Qt::Key_Return);
        paintPending();
        QVERIFY(w.animation->hasFocus());
        QCOMPARE(w.animation->windowTitle(), QStringLiteral("Animacja - kierunek 1/3, klatka 1/2"));
        w.key(Qt::Key_PageDown);
        QCOMPARE(w.frames().index(), 2);
        w.showsFrame(2);
        w.key(Qt::Key_N);
        QTest::keyClicks(typed, QStringLiteral("0"));
        QTest::keyClick(typed, Qt::Key_Return);
        paintPending();
        QCOMPARE(w.animation->windowTitle(), QStringLiteral("Animacja - klatka 3/6"));
    }

    // Another set opened under it: the animation shows its first frame and
    // its own directions, what was read of the set before gone.
    void anotherSetTakesItsPlace()
    {
        Playing w(3, 2, false);
        QVERIFY(w.open());
        w.key(Qt::Key_Right);
        QCOMPARE(w.animation->windowTitle(), QStringLiteral("Animacja - klatka 2/6"));
        auto *typed = w.animation->findChild<QSpinBox *>(QStringLiteral("AnimacjaKierunek"));
        QCOMPARE(typed->text(), QStringLiteral("brak"));
        QDir(w.dir.path()).mkpath(QStringLiteral("other"));
        const QString other = animation::writeWalk(w.dir.file(QStringLiteral("other")), 8, 4, true);
        QVERIFY(!other.isEmpty());
        w.window->fileInput().openFrames({other});
        paintPending();
        QCOMPARE(w.frames().count(), 8);
        QCOMPARE(w.animation->windowTitle(), QStringLiteral("Animacja - kierunek 1/2, klatka 1/4"));
        QCOMPARE(typed->text(), QStringLiteral("z pliku (4)"));
        QCOMPARE(w.animation->renderer().cache().count(), 1);
        w.perDirection = 4;
        w.showsFrame(0);
        QVERIFY(w.log.messages.isEmpty());
    }

    // The set's files changed on disk and taken again with Ctrl+R: the
    // animation shows the new pictures and the new directions, nothing kept
    // of what it had read before.
    void filesTakenAgainTakeItsPlace()
    {
        Playing w(2, 4, true);
        QVERIFY(w.open());
        w.key(Qt::Key_Right);
        QCOMPARE(w.animation->renderer().cache().count(), 2);
        QVERIFY(!animation::writeWalk(w.dir.file(QStringLiteral("walk")), 8, 2, true).isEmpty());
        QTest::keyClick(w.window.get(), Qt::Key_R, Qt::ControlModifier);
        paintPending();
        QCOMPARE(w.frames().count(), 8);
        QCOMPARE(w.animation->windowTitle(), QStringLiteral("Animacja - kierunek 1/4, klatka 2/2"));
        QCOMPARE(w.animation->renderer().cache().count(), 1);
        w.perDirection = 2;
        w.showsFrame(1);
    }

    // The next frame repaints the view only where the two frames' layers
    // lie, and the strip only in the two cells whose mark moved.
    void repaintsOnlyWhatChanged()
    {
        Playing w(1, 4, true);
        QVERIFY(w.open());
        w.shown();
        PaintWatch view(w.animation->view()), strip(w.animation->strip());
        w.key(Qt::Key_Right);
        QCOMPARE(w.frames().index(), 1);
        QVERIFY(!view.painted.isEmpty());
        const double ratio = w.animation->view()->devicePixelRatioF();
        const int n = w.animation->devicePixelsPerPixel();
        const QPoint origin = w.animation->renderer().origin();
        QRegion layers;
        for (const int i : {0, 1}) {
            const animation::Scene s = animation::walkScene(w.cell, i, 4);
            for (const animation::Sprite *sprite : {&s.shadow, &s.image}) {
                const QRectF device(QPointF(sprite->at - origin) * n, QSizeF(sprite->picture.size()) * n);
                layers += QRectF(device.topLeft() / ratio, device.size() / ratio).toAlignedRect();
            }
        }
        QVERIFY2((view.painted - layers).isEmpty(), "the view repainted past the two frames");
        QCOMPARE(strip.painted, QRegion(w.animation->stripCell(0)) + w.animation->stripCell(1));
        // A change in the main window that changes nothing it shows paints
        // nothing: a type chosen while the boxes are not shown.
        view.painted = {};
        w.window->JSDImage_Click(4);
        paintPending();
        QVERIFY(view.painted.isEmpty());
    }
};

QTEST_MAIN(TestAnimation)
#include "tst_animation.moc"
