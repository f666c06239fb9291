// The paste against a real X clipboard: the test runs its own Xvfb, another
// process (xclip) offers a picture on it, and the window, on the xcb
// platform, pastes it. The X server and xclip are children that end with the
// test however it ends.

#include "windowfixture.h"
#include "testsupport.h"

#include "xserver.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QMimeData>
#include <QStandardPaths>
#include <QScrollBar>
#include <QTest>

using namespace tarvelin;

namespace {

XServer *server = nullptr;

// xclip offering file as type on the clipboard until it is stopped.
bool offer(Child &xclip, const QString &type, const QString &file)
{
    return xclip.start(server->tool(QStringLiteral("xclip")),
                       {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                        QStringLiteral("-t"), type, QStringLiteral("-i"), file},
                       -1, true);
}

bool offered(const QString &type)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->formats().contains(type);
}

// A large layer picture written row by row: the key colour with two inks.
QImage largePicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = (x / 16 + y / 16) % 3 == 0 ? qRgb(0, 0, 255) : (x + y) % 7 == 0 ? qRgb(255, 255, 0) : qRgb(0, 128, 128);
    }
    picture.setPixel(0, 0, qRgb(0, 0, 255));
    return picture;
}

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
        const PictureHolder &holder = shadow ? w.model().ShadowSize() : w.model().ImageSize();
        QCOMPARE(holder.picture().convertToFormat(QImage::Format_RGB32), picture);
        QCOMPARE(holder.width(), 41 * 15);
        const QPoint at = shadow ? w.shadowAt() : w.imageAt();
        QCOMPARE(at, shadow ? QPoint(61, 54) : QPoint(122, 102));
        CanvasModel model = w.emptyCanvas();
        model.draw(picture, at);
        model.draw(w.cell, w.cellAt());
        QCOMPARE(w.canvas(), model.image());
    }

    // 8000 x 8000 is 244 MB as RGB32, far over the 128 MB Qt's readers
    // allow by default: the program's own limit lets it through.
    void largePictureFromAnotherProcess()
    {
        WindowDesk w;
        const QImage picture = largePicture(QSize(8000, 8000));
        const QString file = w.dir.file(QStringLiteral("large.png"));
        QVERIFY(picture.save(file, "PNG", 80)); // zlib level 1: quick, and compressed as programs offer it

        Child xclip;
        QVERIFY(offer(xclip, QStringLiteral("image/png"), file));
        QTRY_VERIFY_WITH_TIMEOUT(offered(QStringLiteral("image/png")), 10000);
        w.get<QPushButton>("btn_PasteImage")->click();

        QVERIFY2(w.log.messages.isEmpty(), qPrintable(w.log.messages.join('\n')));
        QCOMPARE(w.model().ImageSize().picture().size(), picture.size());
        QVERIFY(w.model().ImageSize().picture().convertToFormat(QImage::Format_RGB32) == picture);
        QCOMPARE(w.imageAt(), QPoint(-3858, -3888));
        QCOMPARE(w.get<QScrollBar>("HScroll")->maximum(), 20 + 8000);
        CanvasModel model = w.emptyCanvas();
        model.draw(picture, w.imageAt());
        model.draw(w.cell, w.cellAt());
        QCOMPARE(w.canvas(), model.image());
    }

    // Picture data another program offers that cannot be used: the message
    // names the cause, and nothing changes.
    void refusedFromAnotherProcess_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        QByteArray bmp;
        {
            QBuffer buffer(&bmp);
            buffer.open(QIODevice::WriteOnly);
            imagePicture(QSize(41, 20)).save(&buffer, "BMP");
        }
        QTest::newRow("BMP cut to half") << "image/bmp" << bmp.left(bmp.size() / 2)
                                         << "Obrazek ze schowka jest uszkodzony (dane koncza sie przedwczesnie).";
        QTest::newRow("PNG 40000 x 40000") << "image/png" << pngHeaderOnly(QSize(40000, 40000))
                                           << "Obrazek ze schowka jest za duzy (40000 x 40000, ponad ";
        QTest::newRow("no picture, only text") << "text/plain" << QByteArray("Obraz") << "Schowek nie zawiera obrazka.";
    }
    void refusedFromAnotherProcess()
    {
        QFETCH(QString, mimeType);
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        WindowDesk w;
        w.pasteImage(imagePicture(QSize(30, 12)));
        w.get<QScrollBar>("HScroll")->setValue(4);
        const Snapshot before(w.model());
        const QString file = w.dir.file(QStringLiteral("offered"));
        QVERIFY(writeFile(file, data));

        Child xclip;
        QVERIFY(offer(xclip, mimeType, file));
        QTRY_VERIFY_WITH_TIMEOUT(offered(mimeType), 10000);
        w.log.messages.clear();
        w.get<QPushButton>("btn_PasteImage")->click();

        QCOMPARE(w.log.messages.size(), 1);
        QVERIFY2(w.log.messages.first().startsWith(expected), qPrintable(w.log.messages.first()));
        Snapshot(w.model()).compare(before);
    }
};

int main(int argc, char **argv)
{
    XServer x({QStringLiteral("xclip")});
    server = &x;
    const int status = runOnServer<TestClipboardX11>(x, argc, argv);
    server = nullptr;
    return status;
}

#include "tst_clipboard_x11.moc"
