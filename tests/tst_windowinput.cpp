// The workspace as the user meets it: the clipboard, the buttons, the
// scroll bars and the palette on screen, through to the model.

#include "ui/palettemember.h"
#include "windowfixture.h"

#include <QCursor>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

using namespace tarvelin;

class TestWindowInput : public QObject
{
    Q_OBJECT

private slots:
    // A mouse click on the palette reaches the workspace: a refused member
    // beeps and changes nothing, another selects its type.
    void refusedMemberClickedWithTheMouse()
    {
        WindowDesk w;
        layStandInBoxes(w.dir);
        w.pasteImage(imagePicture(QSize(41, 20)));
        w.get<QScrollBar>("VScroll")->setValue(25);
        const Snapshot before(w.model());
        QTest::mouseClick(w.get<PaletteMember>("JSDImage(13)"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w.log.beeps, 1);
        Snapshot(w.model()).compare(before);
        QTest::mouseClick(w.get<PaletteMember>("JSDImage(10)"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w.state().JSDType, qint16(11));
        QCOMPARE(w.boxAt(), w.cellAt() + QPoint(1, -42));
        QVERIFY(w.log.messages.isEmpty());
    }

    // A bar left at 7 before a paste steps to 8, measured from the new
    // image's corner, not 1 pixel from where the paste put the layer.
    void arrowAfterPaste_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QPoint>("cellMove");
        QTest::addColumn<QPoint>("shadowMove");
        QTest::newRow("HScroll") << "HScroll" << QPoint(8, 0) << QPoint(0, 0);
        QTest::newRow("VScroll") << "VScroll" << QPoint(0, 8) << QPoint(0, 0);
        QTest::newRow("HSScroll") << "HSScroll" << QPoint(0, 0) << QPoint(8, 0);
        QTest::newRow("VSScroll") << "VSScroll" << QPoint(0, 0) << QPoint(0, 8);
    }
    void arrowAfterPaste()
    {
        QFETCH(QString, bar);
        QFETCH(QPoint, cellMove);
        QFETCH(QPoint, shadowMove);
        WindowDesk w;
        auto *scroll = w.get<QScrollBar>(qPrintable(bar));
        scroll->setValue(7);
        const QImage image = imagePicture(QSize(41, 20));
        const QImage shadow = shadowPicture(QSize(25, 15));
        w.pasteImage(image);
        w.pasteShadow(shadow);
        const QPoint corner(122, 102);
        QCOMPARE(w.cellAt(), corner);
        QCOMPARE(w.shadowAt(), corner);
        QCOMPARE(scroll->value(), 7);

        scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(scroll->value(), 8);
        QCOMPARE(w.cellAt(), corner + cellMove);
        QCOMPARE(w.shadowAt(), corner + shadowMove);

        CanvasModel model = w.emptyCanvas();
        model.draw(image, corner);
        model.draw(shadow, corner + shadowMove);
        model.draw(w.cell, corner + cellMove);
        QCOMPARE(w.canvas(), model.image());
    }

    // No usable picture on the clipboard: the paste says why, naming the
    // real cause, and changes nothing, neither the earlier layers nor the
    // canvas, labels or bars.
    void noPictureOnClipboard_data()
    {
        QTest::addColumn<bool>("shadow");
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QString>("expected");
        const QString none = QStringLiteral("Schowek nie zawiera obrazka.");
        const QString cut = QStringLiteral("Obrazek ze schowka jest uszkodzony (dane koncza sie przedwczesnie).");
        const struct
        {
            const char *offer;
            QString expected;
        } offers[] = {
            {"text", none},
            {"nothing", none},
            {"undecodable picture data", none},
            {"BMP cut to half", cut},
            {"BMP one byte short", cut},
            {"GIF cut to half", cut},
            {"PNG 40000 x 40000, header only", QStringLiteral("Obrazek ze schowka jest za duzy (40000 x 40000, ponad ")},
        };
        for (const bool shadow : {false, true})
            for (const auto &o : offers)
                QTest::addRow("%s, %s", shadow ? "shadow" : "image", o.offer)
                    << shadow << QString::fromLatin1(o.offer) << o.expected;
    }
    void noPictureOnClipboard()
    {
        QFETCH(bool, shadow);
        QFETCH(QString, offer);
        QFETCH(QString, expected);
        WindowDesk w;
        w.pasteImage(imagePicture(QSize(41, 20)));
        w.pasteShadow(shadowPicture(QSize(30, 12)));
        w.get<QScrollBar>("HScroll")->setValue(3);
        w.get<QScrollBar>("VSScroll")->setValue(-2);
        const Snapshot before(w.model());

        QClipboard *clipboard = QGuiApplication::clipboard();
        const QImage picture = imagePicture(QSize(37, 23));
        const auto offerData = [clipboard](const char *type, const QByteArray &bytes) {
            auto *data = new QMimeData;
            data->setData(QString::fromLatin1(type), bytes);
            clipboard->setMimeData(data);
        };
        if (offer == QLatin1String("text")) {
            clipboard->setText(QStringLiteral("Obraz"));
        } else if (offer == QLatin1String("nothing")) {
            clipboard->clear();
        } else if (offer == QLatin1String("undecodable picture data")) {
            offerData("image/png", QByteArray("\x89PNG\r\n\x1a\n broken"));
        } else if (offer == QLatin1String("BMP cut to half")) {
            const QByteArray bmp = encoded(picture, "BMP");
            offerData("image/bmp", bmp.left(bmp.size() / 2));
        } else if (offer == QLatin1String("BMP one byte short")) {
            offerData("image/bmp", encoded(picture, "BMP").chopped(1));
        } else if (offer == QLatin1String("GIF cut to half")) {
            QFile shipped(QStringLiteral(TARVELIN_ASSETS_DIR "/IMAGES/BOX_007.GIF"));
            QVERIFY(shipped.open(QIODevice::ReadOnly));
            const QByteArray gif = shipped.readAll();
            offerData("image/gif", gif.left(gif.size() / 2));
        } else {
            offerData("image/png", pngHeaderOnly(QSize(40000, 40000)));
        }
        QVERIFY(clipboard->image().isNull());
        w.log.messages.clear();
        w.get<QPushButton>(shadow ? "Btn_PasteShadow" : "btn_PasteImage")->click();

        QCOMPARE(w.log.messages.size(), 1);
        QVERIFY2(w.log.messages.first().startsWith(expected), qPrintable(w.log.messages.first()));
        QCOMPARE(w.log.beeps, 0);
        Snapshot(w.model()).compare(before);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // While the paste fetches and decodes the clipboard's picture the wait
    // cursor shows, and it is gone again however the paste ends.
    void busyCursorWhilePasting_data()
    {
        QTest::addColumn<bool>("usable");
        QTest::newRow("picture pasted") << true;
        QTest::newRow("damaged picture refused") << false;
    }
    void busyCursorWhilePasting()
    {
        QFETCH(bool, usable);
        // Notes the cursor each time the paste asks the clipboard for data.
        class WatchedData : public QMimeData
        {
        public:
            explicit WatchedData(QList<int> *shapes) : m_shapes(shapes) {}

        protected:
            QVariant retrieveData(const QString &type, QMetaType meta) const override
            {
                const QCursor *cursor = QGuiApplication::overrideCursor();
                *m_shapes << (cursor ? int(cursor->shape()) : -1);
                return QMimeData::retrieveData(type, meta);
            }

        private:
            QList<int> *m_shapes;
        };

        WindowDesk w;
        QList<int> shapes;
        auto *data = new WatchedData(&shapes);
        const QImage picture = imagePicture(QSize(30, 12));
        if (usable)
            data->setImageData(picture);
        else
            data->setData(QStringLiteral("image/bmp"), encoded(picture, "BMP").chopped(5));
        QGuiApplication::clipboard()->setMimeData(data);
        shapes.clear();
        w.get<QPushButton>("btn_PasteImage")->click();

        QVERIFY(!shapes.isEmpty());
        QCOMPARE(shapes, QList<int>(shapes.size(), int(Qt::WaitCursor)));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(w.model().ImageSize().hasPicture(), usable);
        QCOMPARE(w.log.messages.size(), usable ? 0 : 1);
    }
};

QTEST_MAIN(TestWindowInput)
#include "tst_windowinput.moc"
