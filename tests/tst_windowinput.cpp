// The workspace as the user meets it: the clipboard, the buttons, the
// scroll bars and the palette on screen, through to the model.

#include "ui/palettemember.h"
#include "windowfixture.h"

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

    // No picture on the clipboard: the paste says so and changes nothing,
    // neither the earlier layers nor the canvas, labels or bars.
    void noPictureOnClipboard_data()
    {
        QTest::addColumn<bool>("shadow");
        QTest::addColumn<QString>("offer");
        for (const bool shadow : {false, true})
            for (const char *offer : {"text", "nothing", "undecodable picture data"})
                QTest::addRow("%s, %s", shadow ? "shadow" : "image", offer) << shadow << QString::fromLatin1(offer);
    }
    void noPictureOnClipboard()
    {
        QFETCH(bool, shadow);
        QFETCH(QString, offer);
        WindowDesk w;
        w.pasteImage(imagePicture(QSize(41, 20)));
        w.pasteShadow(shadowPicture(QSize(30, 12)));
        w.get<QScrollBar>("HScroll")->setValue(3);
        w.get<QScrollBar>("VSScroll")->setValue(-2);
        const Snapshot before(w.model());

        QClipboard *clipboard = QGuiApplication::clipboard();
        if (offer == QLatin1String("text")) {
            clipboard->setText(QStringLiteral("Obraz"));
        } else if (offer == QLatin1String("nothing")) {
            clipboard->clear();
        } else {
            auto *data = new QMimeData;
            data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n broken"));
            clipboard->setMimeData(data);
        }
        QVERIFY(clipboard->image().isNull());
        w.log.messages.clear();
        w.get<QPushButton>(shadow ? "Btn_PasteShadow" : "btn_PasteImage")->click();

        QCOMPARE(w.log.messages, QStringList{QStringLiteral("Schowek nie zawiera obrazka.")});
        QCOMPARE(w.log.beeps, 0);
        Snapshot(w.model()).compare(before);
    }
};

QTEST_MAIN(TestWindowInput)
#include "tst_windowinput.moc"
