// Where a message opens, under a real window manager: openbox on the test's
// own Xvfb decides the stacking, and the test reads it back as a user's
// desktop would have it.

#include "ui/tarvelin.h"
#include "programdir.h"
#include "xserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace tarvelin;

namespace {

XServer *server = nullptr;

// One property of the root window, as the window ids it lists.
QList<WId> rootWindows(const char *property)
{
    QProcess xprop;
    xprop.start(server->tool(QStringLiteral("xprop")),
                {QStringLiteral("-root"), QStringLiteral("-notype"), QLatin1String(property)});
    if (!xprop.waitForFinished(10000))
        return {};
    QList<WId> ids;
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(out))
        ids << WId(m.captured().toULongLong(nullptr, 16));
    return ids;
}

// Asks the window manager to make window active as a taskbar or pager does
// when the user picks it there.
bool activateAsTheUser(WId window)
{
    QProcess xdotool;
    xdotool.start(server->tool(QStringLiteral("xdotool")), {QStringLiteral("windowactivate"), QString::number(window)});
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

} // namespace

class TestMessagesX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TARVELIN_REQUIRE_X_SERVER(server);
        // openbox announces itself on the root window once it manages windows.
        QTRY_VERIFY_WITH_TIMEOUT(!rootWindows("_NET_SUPPORTING_WM_CHECK").isEmpty(), 20000);
    }

    // The warning about a missing cell comes from start-up, before the
    // window is shown; the user must still find it on top and active.
    void startUpWarningIsAboveTheWindow()
    {
        ProgramDir empty;
        Tarvelin window(empty.path(), {{}, [] {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = window.findChild<QMessageBox *>()) && box->isVisible());
        QVERIFY(box->text().contains(QStringLiteral("CELL.BMP")));

        const WId main = window.winId();
        const WId message = box->winId();
        QTRY_VERIFY_WITH_TIMEOUT(rootWindows("_NET_ACTIVE_WINDOW") == QList<WId>{message}, 10000);
        const auto above = [&] {
            const QList<WId> stacking = rootWindows("_NET_CLIENT_LIST_STACKING");
            return stacking.contains(main) && stacking.indexOf(message) > stacking.indexOf(main);
        };
        QTRY_VERIFY_WITH_TIMEOUT(above(), 10000);
        // Still above once the user has picked the window again on a
        // taskbar: the window manager raises a window the user picks (the
        // program's own request it may refuse, raising nothing), and makes
        // it active only once it has raised it.
        // On a loaded machine openbox now and then lets a request go, as it
        // may a click: the user picks the window again.
        bool picked = false;
        for (int attempt = 0; attempt < 5 && !picked; ++attempt) {
            QVERIFY(activateAsTheUser(main));
            picked = QTest::qWaitFor([&] { return rootWindows("_NET_ACTIVE_WINDOW") == QList<WId>{main}; }, 3000);
        }
        QVERIFY(picked);
        QVERIFY(above());
        box->button(QMessageBox::Ok)->click();
    }
};

int main(int argc, char **argv)
{
    XServer x({QStringLiteral("openbox"), QStringLiteral("xprop"), QStringLiteral("xdotool")});
    server = &x;
    const int status = runOnServer<TestMessagesX11>(x, argc, argv, QStringLiteral("openbox"));
    server = nullptr;
    return status;
}

#include "tst_messages_x11.moc"
