// The paste against a real X clipboard: the test runs its own Xvfb, another
// process (xclip) offers a picture on it, and the window, on the xcb
// platform, pastes it. The X server and xclip are children that end with the
// test however it ends.

#include "windowfixture.h"

#include "xserver.h"

#include <QApplication>
#include <QTest>

using namespace tarvelin;

namespace {

XServer *server = nullptr;

} // namespace

class TestClipboardX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TARVELIN_REQUIRE_X_SERVER(server);
    }

    void pasteFromAnotherProcess_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("shadow");
        QTest::newRow("PNG as image") << "image/png" << QByteArray("PNG") << false;
        QTest::newRow("BMP as image") << "image/bmp" << QByteArray("BMP") << false;
        QTest::newRow("PNG as shadow") << "image/png" << QByteArray("PNG") << true;
    }
    void pasteFromAnotherProcess()
    {
        QFETCH(QString, mimeType);
        QFETCH(QByteArray, format);
        QFETCH(bool, shadow);
        WindowDesk w;
        const QImage picture = imagePicture(QSize(41, 20));
        const QString file = w.dir.file(QStringLiteral("offered.") + QString::fromLatin1(format).toLower());
        QVERIFY(picture.save(file, format.constData()));

        Child xclip;
        QVERIFY(xclip.start(server->tool(QStringLiteral("xclip")), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                              QStringLiteral("clipboard"), QStringLiteral("-t"), mimeType,
                                              QStringLiteral("-i"), file},
                               -1, true));
        // xclip owns the selection a moment after it starts.
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::clipboard()->image().isNull(), 10000);
        QVERIFY(xclip.running());

        w.get<QPushButton>(shadow ? "Btn_PasteShadow" : "btn_PasteImage")->click();

        QVERIFY2(w.log.messages.isEmpty(), qPrintable(w.log.messages.join('\n')));
        const PictureHolder &holder = shadow ? w.model().ShadowSize : w.model().ImageSize;
        QCOMPARE(holder.picture().convertToFormat(QImage::Format_RGB32), picture);
        QCOMPARE(holder.width(), 41 * 15);
        const QPoint at = shadow ? w.shadowAt() : w.imageAt();
        QCOMPARE(at, shadow ? QPoint(61, 54) : QPoint(122, 102));
        CanvasModel model = w.emptyCanvas();
        model.draw(picture, at);
        model.draw(w.cell, w.cellAt());
        QCOMPARE(w.canvas(), model.image());
    }
};

int main(int argc, char **argv)
{
    XServer x({QStringLiteral("xclip")});
    server = &x;
    if (x.display().isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", x.display());
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        TestClipboardX11 test;
        status = QTest::qExec(&test, argc, argv);
    }
    server = nullptr;
    return status;
}

#include "tst_clipboard_x11.moc"
