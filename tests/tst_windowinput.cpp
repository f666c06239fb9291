// The workspace as the user meets it: the clipboard, the buttons, the
// scroll bars and the palette on screen, through to the model.

#include "base/textformat.h"
#include "ui/palettemember.h"
#include "windowfixture.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

using namespace tarvelin;

// Drives the window through real mouse, key, scroll bar and clipboard events, then checks the
// model, captions, canvas, messages and cursor that result. The test slots each build their own
// WindowDesk, so no layer, bar or logged message carries over from one row to the next. Where a
// slot has a partner ending in _data, QTest runs that first and calls the slot once per row, and
// QFETCH reads the columns by name. Tests of a refusal take a Snapshot of the model once the scene
// is set up and compare a second one after the input.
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
        // Taken after the paste and the scroll, so that a refused click which reset either of them
        // would show up in the comparison.
        const Snapshot before(w.model());
        QTest::mouseClick(w.get<PaletteMember>("JSDImage(13)"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w.log.beeps, 1);
        Snapshot(w.model()).compare(before);
        QTest::mouseClick(w.get<PaletteMember>("JSDImage(10)"), Qt::LeftButton, {}, QPoint(5, 5));
        // The control's index counts from 0 and the type from 1, so member 10 selects type 11.
        QCOMPARE(w.state().JSDType, qint16(11));
        QCOMPARE(w.boxAt(), w.cellAt() + QPoint(1, -42));
        QVERIFY(w.log.messages.isEmpty());
    }

    // However far the bars stood before, a paste leaves each at the offset
    // its caption reads, so the first move after it, by key, bar click or
    // drag, moves its layer by exactly one step from where the paste put it.
    // So it does before the first shadow: the shadow to come is read where
    // its paste will put it, on the image's corner, and moves from there.
    void firstMoveAfterPaste_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("last"); // the layer pasted last, or "image alone" with no shadow ever
        // The two move columns are in canvas pixels with y growing downwards, so Up is (0, -1). A
        // row moves one layer and leaves the other at (0, 0), which also proves that the input
        // does not disturb the other layer.
        QTest::addColumn<QPoint>("cellMove");
        QTest::addColumn<QPoint>("shadowMove");
        // Twelve inputs for three paste histories give 36 rows, with names such as "Shift+Up after
        // the image alone".
        for (const char *last : {"image", "shadow", "image alone"}) {
            const auto row = [last](const char *input, QPoint cell, QPoint shadow) {
                QTest::addRow("%s after the %s", input, last) << QString::fromLatin1(input) << QString::fromLatin1(last)
                                                             << cell << shadow;
            };
            row("Right", QPoint(1, 0), QPoint(0, 0));
            row("Up", QPoint(0, -1), QPoint(0, 0));
            row("Shift+Right", QPoint(0, 0), QPoint(1, 0));
            row("Shift+Down", QPoint(0, 0), QPoint(0, 1));
            row("HScroll arrow", QPoint(1, 0), QPoint(0, 0));
            row("VScroll arrow", QPoint(0, 1), QPoint(0, 0));
            row("HSScroll arrow", QPoint(0, 0), QPoint(1, 0));
            row("VSScroll arrow", QPoint(0, 0), QPoint(0, 1));
            row("left drag", QPoint(1, 0), QPoint(0, 0));
            row("right drag", QPoint(0, 0), QPoint(0, -1));
            row("Shift+Left", QPoint(0, 0), QPoint(-1, 0));
            row("Shift+Up", QPoint(0, 0), QPoint(0, -1));
        }
    }
    void firstMoveAfterPaste()
    {
        QFETCH(QString, input);
        QFETCH(QString, last);
        QFETCH(QPoint, cellMove);
        QFETCH(QPoint, shadowMove);
        WindowDesk w;
        const QImage image = imagePicture(QSize(41, 20));
        const QImage shadow = shadowPicture(QSize(25, 15));
        const bool withShadow = last != QLatin1String("image alone");
        // Layers pasted and moved far, then pasted again over those bars.
        w.pasteImage(imagePicture(QSize(30, 30)));
        if (withShadow)
            w.pasteShadow(shadow);
        // All four bars are moved, even with no shadow pasted, so the second round of pastes
        // starts from stale offsets on both layers.
        for (const char *name : {"HScroll", "VScroll", "HSScroll", "VSScroll"})
            w.get<QScrollBar>(name)->setValue(7);
        // Both orders end with the same two pictures on the desk. Only the layer pasted last
        // differs, so the expected canvas further down needs no case for the order.
        if (last == QLatin1String("image")) {
            w.pasteShadow(shadow);
            w.pasteImage(image);
        } else if (withShadow) {
            w.pasteImage(image);
            w.pasteShadow(shadow);
        } else {
            w.pasteImage(image);
        }
        // Read before the input is sent, since the later expectations are these positions plus the
        // row's moves. The cell is also pinned to an absolute point, or a paste that landed
        // elsewhere would go unnoticed.
        const QPoint corner(122, 102), cell = w.cellAt(), shadowAt = w.shadowAt();
        QCOMPARE(cell, corner);
        // The shadow to come, on the image's corner where its paste puts it.
        if (!withShadow)
            QCOMPARE(shadowAt, corner);
        // Captions show offsets from the cell, not canvas positions. With no shadow pasted, cell
        // and shadow both start at (122, 102) and the shadow reads 0, 0; after Right the cell is
        // at (123, 102), so the shadow reads -1, 0 although it stood still. The image's position
        // is read from the window at the time of the call, so call this after the input for the
        // moved state.
        const auto captions = [&w](QPoint cellAt, QPoint shadowAt) {
            const QPoint image = w.imageAt() - cellAt, shadow = shadowAt - cellAt;
            return QStringList{PairCaption("Obraz X,Y = ", image.x(), image.y()).text(),
                               PairCaption("Cien   X,Y = ", shadow.x(), shadow.y()).text()};
        };
        QCOMPARE((QStringList{w.imageLabel(), w.shadowLabel()}), captions(cell, shadowAt));

        auto *canvas = w.get<QWidget>("WorkImage");
        const QPointF at(60, 60);
        const auto drag = [canvas, at](Qt::MouseButton button, QPointF by) {
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack and has been handled when the call returns.
            const auto send = [canvas](QEvent::Type type, Qt::MouseButton pressed, Qt::MouseButtons held, QPointF to) {
                QMouseEvent event(type, to, canvas->mapToGlobal(to), pressed, held, Qt::NoModifier);
                QApplication::sendEvent(canvas, &event);
            };
            // Qt's convention for the two button arguments: a press counts its own button among
            // those held, a move names no button but keeps it held, and a release no longer holds
            // it. A move sent without the held button would not read as a drag.
            send(QEvent::MouseButtonPress, button, button, at);
            send(QEvent::MouseMove, Qt::NoButton, button, at + by);
            send(QEvent::MouseButtonRelease, button, Qt::NoButton, at + by);
        };
        const std::pair<const char *, Qt::Key> keys[] = {{"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
                                                         {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}};
        const auto key = [&keys](QStringView name) {
            for (const auto &[keyName, key] : keys)
                if (name == QLatin1String(keyName))
                    return key;
            // Doubles as the answer "not a plain arrow key", which the choice of input below
            // relies on.
            return Qt::Key_unknown;
        };
        // The plain key test comes first and fails for "Shift+Left", whose six leading characters
        // are then cut off to leave "Left". For a bar, the part before the space is the control's
        // name, so "VSScroll arrow" steps VSScroll once. What remains is the two drags.
        if (key(input) != Qt::Key_unknown)
            QTest::keyClick(canvas, key(input));
        else if (input.startsWith(QLatin1String("Shift+")))
            QTest::keyClick(canvas, key(QStringView(input).mid(6)), Qt::ShiftModifier);
        else if (input.endsWith(QLatin1String(" arrow")))
            w.get<QScrollBar>(qPrintable(input.section(QLatin1Char(' '), 0, 0)))
                ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else if (input == QLatin1String("left drag"))
            drag(Qt::LeftButton, QPointF(1, 0));
        else
            drag(Qt::RightButton, QPointF(0, -1));

        QCOMPARE(w.cellAt(), cell + cellMove);
        QCOMPARE(w.shadowAt(), shadowAt + shadowMove);
        QCOMPARE((QStringList{w.imageLabel(), w.shadowLabel()}), captions(cell + cellMove, shadowAt + shadowMove));
        // Builds the expected picture in stacking order: image, then shadow, then the cell on top.
        // Shadow and cell are drawn where the row says they should be, not where the window now
        // reports them.
        CanvasModel model = w.emptyCanvas();
        model.draw(image, w.imageAt());
        if (withShadow)
            model.draw(shadow, shadowAt + shadowMove);
        model.draw(w.cell, cell + cellMove);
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
            // The expected text is only the start of the message. The last row stops after "ponad
            // " because the limit that follows is not checked here.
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
        // Bars off their pasted positions make a refused paste that resets them visible in the
        // snapshot.
        w.get<QScrollBar>("HScroll")->setValue(3);
        w.get<QScrollBar>("VSScroll")->setValue(-2);
        const Snapshot before(w.model());

        QClipboard *clipboard = QGuiApplication::clipboard();
        const QImage picture = imagePicture(QSize(37, 23));
        // The clipboard takes ownership of the QMimeData, so it must be allocated with new and not
        // deleted here.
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
            // A valid PNG signature followed by bytes that form no chunk. This counts as no
            // picture rather than a cut one.
            offerData("image/png", QByteArray("\x89PNG\r\n\x1a\n broken"));
        } else if (offer == QLatin1String("BMP cut to half")) {
            const QByteArray bmp = encoded(picture, "BMP");
            offerData("image/bmp", bmp.left(bmp.size() / 2));
        } else if (offer == QLatin1String("BMP one byte short")) {
            offerData("image/bmp", encoded(picture, "BMP").chopped(1));
        } else if (offer == QLatin1String("GIF cut to half")) {
            // Qt reads GIF but cannot write it, so the sample comes from a file on disk instead of
            // from encoded().
            QFile shipped(QStringLiteral(TARVELIN_ASSETS_DIR "/IMAGES/BOX_007.GIF"));
            QVERIFY(shipped.open(QIODevice::ReadOnly));
            const QByteArray gif = shipped.readAll();
            offerData("image/gif", gif.left(gif.size() / 2));
        } else {
            offerData("image/png", pngHeaderOnly(QSize(40000, 40000)));
        }
        // Precondition for all rows: Qt itself gets no image from the clipboard, so the specific
        // message has to come from the window's own look at the data.
        QVERIFY(clipboard->image().isNull());
        // Drops whatever the setup logged, so the count of one below belongs to the click alone.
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
            // QMimeData calls this whenever its contents are asked for, which lets the test look
            // at the cursor from inside the paste, while the click is still being handled.
            QVariant retrieveData(const QString &type, QMetaType meta) const override
            {
                // Null when no override is set. That is noted as -1, which equals no cursor shape
                // and so fails the comparison with the wait cursor.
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
        // Putting the data on the clipboard may already read it, outside any paste. Those notes
        // are dropped so that only reads made by the click are judged.
        shapes.clear();
        w.get<QPushButton>("btn_PasteImage")->click();

        // Needed before the next check: with no reads at all, an empty list would equal the empty
        // expected list and the test would pass without having seen anything.
        QVERIFY(!shapes.isEmpty());
        QCOMPARE(shapes, QList<int>(shapes.size(), int(Qt::WaitCursor)));
        QVERIFY(!QGuiApplication::overrideCursor());
        // The desk is new and had no picture before, so the damaged data must leave it without
        // one, with one message to say so.
        QCOMPARE(w.model().ImageSize().hasPicture(), usable);
        QCOMPARE(w.log.messages.size(), usable ? 0 : 1);
    }
};

QTEST_MAIN(TestWindowInput)
#include "tst_windowinput.moc"
