// Where F2 opens the magnifier, under a real window manager: openbox on the
// test's own Xvfb frames the windows, and the test reads back where they
// ended up as a user's desktop has them.

#include "ui/magnifier.h"
#include "ui/tarvelin.h"
#include "programdir.h"
#include "xserver.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

using namespace tarvelin;

namespace {

XServer *server = nullptr;

// Whether openbox has announced itself on the root window, which it does
// once it manages windows: a window shown before is not framed.
bool windowManagerReady()
{
    QProcess xprop;
    xprop.start(server->tool(QStringLiteral("xprop")),
                {QStringLiteral("-root"), QStringLiteral("-notype"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return xprop.waitForFinished(10000) &&
           QString::fromLatin1(xprop.readAllStandardOutput()).contains(QLatin1String("window id"));
}

} // namespace

class TestMagnifierPlaceX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TARVELIN_REQUIRE_X_SERVER(server);
        QTRY_VERIFY_WITH_TIMEOUT(windowManagerReady(), 20000);
    }

    // Beside the window where a side has room, else over the list at the
    // screen's right edge, and always whole on the screen with its title.
    void opensWholeBesideTheWindow_data()
    {
        QTest::addColumn<QPoint>("window"); // where the window's frame is put
        QTest::addColumn<QString>("side");  // right, left, or edge
        QTest::newRow("room on the right") << QPoint(0, 0) << "right";
        QTest::newRow("room on the left only") << QPoint(-1, 0) << "left";
        QTest::newRow("room on neither side") << QPoint(-2, 0) << "edge";
        QTest::newRow("low on the screen") << QPoint(0, -1) << "right";
        QTest::newRow("above the screen's top") << QPoint(0, -3) << "right";
    }
    void opensWholeBesideTheWindow()
    {
        QFETCH(QPoint, window);
        QFETCH(QString, side);
        ProgramDir dir;
        dir.copyShippedAssets();
        Tarvelin main(dir.path(), {{}, [] {}});
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QRect room = main.screen()->availableGeometry();
        // The negative coordinates name places against the screen: -1 the
        // right edge (x) or the bottom (y), -2 the middle, -3 above the top.
        const QSize frame = main.frameGeometry().size();
        const auto at = [&](int value, int length, int screen) {
            switch (value) {
            case -1:
                return screen - length;
            case -2:
                return (screen - length) / 2;
            case -3:
                return -40;
            default:
                return value;
            }
        };
        const QPoint target(at(window.x(), frame.width(), room.width()), at(window.y(), frame.height(), room.height()));
        main.move(target);
        QTRY_COMPARE_WITH_TIMEOUT(main.frameGeometry().topLeft(), target, 5000);

        main.findChild<QAction *>(QStringLiteral("magnifier"))->trigger();
        Magnifier *magnifier = main.magnifier();
        QVERIFY(magnifier && magnifier->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(magnifier));
        // Within the pixel or two the two windows' borders may differ by.
        const auto near = [](int a, int b) { return qAbs(a - b) <= 2; };
        // Read again until the window manager has framed the magnifier.
        const auto placedWell = [&] {
            const QRect placed = magnifier->frameGeometry();
            const QRect beside = main.frameGeometry();
            if (!room.contains(placed))
                return false;
            if (window.y() >= 0 && room.contains(beside) && !near(placed.top(), beside.top()))
                return false;
            if (side == QLatin1String("right"))
                return near(placed.left(), beside.right() + 9);
            if (side == QLatin1String("left"))
                return near(placed.right(), beside.left() - 9);
            return near(placed.right(), room.right());
        };
        const auto shown = [&] {
            const QRect r = magnifier->frameGeometry();
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(placedWell(), qPrintable(shown()), 5000);
    }
};

int main(int argc, char **argv)
{
    XServer x({QStringLiteral("openbox"), QStringLiteral("xprop")}, QStringLiteral("1280x720x24"));
    server = &x;
    const int status = runOnServer<TestMagnifierPlaceX11>(x, argc, argv, QStringLiteral("openbox"));
    server = nullptr;
    return status;
}

#include "tst_magnifierplace_x11.moc"
