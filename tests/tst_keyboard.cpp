// The window from the keyboard: the palette as one Tab stop with arrows
// and Space/Enter, buttons taking Enter, bars showing the focus.

#include "ui/palettemember.h"
#include "windowfixture.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace tarvelin;

namespace {

struct KeyDesk : WindowDesk
{
    KeyDesk()
    {
        layStandInBoxes(dir);
        window->show();
    }
    PaletteMember *member(int index) const
    {
        // Indices count from 0 while the types count from 1: member(6) looks up "JSDImage(6)",
        // whose tool tip is "Typ 7".
        return get<PaletteMember>(qPrintable(QStringLiteral("JSDImage(%1)").arg(index)));
    }
    // Tab from the last of the window's own controls lands on the palette's current
    // member.
    bool tabIntoPalette()
    {
        // The focus is put on the button first, so the result doesn't depend on where it was
        // before. The cast below gives null when Tab lands on anything but a palette member, which
        // callers check with QVERIFY.
        get<QPushButton>("Btn_BuildJSD")->setFocus();
        QTest::keyClick(get<QPushButton>("Btn_BuildJSD"), Qt::Key_Tab);
        return qobject_cast<PaletteMember *>(QApplication::focusWidget());
    }
    int focusedMember() const
    {
        auto *m = qobject_cast<PaletteMember *>(QApplication::focusWidget());
        // -1 is no member's index, so a comparison fails plainly when the focus is elsewhere.
        return m ? m->index() : -1;
    }
};

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    // One stop: Tab enters the palette at one member and the next Tab
    // leaves it for the canvas.
    void paletteIsOneTabStop()
    {
        KeyDesk w;
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QVERIFY(w.tabIntoPalette());
        QCOMPARE(w.focusedMember(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("WorkImage"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btn_PasteImage"));
    }

    // The arrows follow the rows as laid out; up and down go to the member
    // whose middle is nearest; at an edge the focus stays.
    void arrowsAlongTheRows_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // The rows assume members laid out as 0 to 9, 10 to 19 and 20 to 23. The third row doesn't
        // line up with the ten above it, so 20 goes up to 11 and 22 to 15, not by a fixed index
        // distance. Where from equals to, the key has nowhere to go.
        QTest::newRow("0 Right") << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("5 Left") << 5 << int(Qt::Key_Left) << 4;
        QTest::newRow("0 Left, row start") << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("9 Right, row end") << 9 << int(Qt::Key_Right) << 9;
        QTest::newRow("10 Left, row start") << 10 << int(Qt::Key_Left) << 10;
        QTest::newRow("19 Right, row end") << 19 << int(Qt::Key_Right) << 19;
        QTest::newRow("3 Down") << 3 << int(Qt::Key_Down) << 13;
        QTest::newRow("13 Up") << 13 << int(Qt::Key_Up) << 3;
        QTest::newRow("20 Up, nearest middle") << 20 << int(Qt::Key_Up) << 11;
        QTest::newRow("22 Up, nearest middle") << 22 << int(Qt::Key_Up) << 15;
        QTest::newRow("19 Down, nearest middle") << 19 << int(Qt::Key_Down) << 23;
        QTest::newRow("4 Up, top row") << 4 << int(Qt::Key_Up) << 4;
        QTest::newRow("21 Down, bottom row") << 21 << int(Qt::Key_Down) << 21;
    }
    void arrowsAlongTheRows()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        KeyDesk w;
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        // A click makes a member current, so Tab comes back to it.
        QTest::mouseClick(w.member(from), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(w.tabIntoPalette());
        QCOMPARE(w.focusedMember(), from);
        // Taken after the click, which itself selects a type; from here on only the arrow acts,
        // and moving the focus must leave the model as it is.
        const Snapshot before(w.model());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(w.focusedMember(), to);
        Snapshot(w.model()).compare(before);
        // Exactly one of the 24 members may accept Tab, the one the arrow reached. Were the old
        // member to keep its Tab focus too, the palette would be two stops.
        for (int i = 0; i < 24; ++i)
            QCOMPARE(bool(w.member(i)->focusPolicy() & Qt::TabFocus), i == to);
    }

    // Space and Enter do what a click does: select the type, or beep on a
    // crossed-out member and change nothing.
    void spaceOrEnterSelects_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("beeps");
        // A held key repeats: the presses after the first are marked so.
        QTest::addColumn<int>("repeats");
        for (const auto &[name, key] : {std::pair{"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}}) {
            QTest::addRow("type 7, %s", name) << 6 << int(key) << 7 << 0 << 0;
            // Type n sits at member n - 1, so member 8 is type 9. It is refused: the expected type
            // stays at 1, the one selected beforehand, with one beep. The held row adds five
            // repeats and still wants one beep.
            QTest::addRow("type 9 refused, %s", name) << 8 << int(key) << 1 << 1 << 0;
            QTest::addRow("type 9 refused, %s held", name) << 8 << int(key) << 1 << 1 << 5;
        }
    }
    void spaceOrEnterSelects()
    {
        QFETCH(int, member);
        QFETCH(int, key);
        QFETCH(int, type);
        QFETCH(int, beeps);
        QFETCH(int, repeats);
        // The reference: a second window with the same boxes and picture, never shown, whose click
        // handler is called directly. What the key did in w is compared with what the click did
        // here.
        WindowDesk clicked;
        layStandInBoxes(clicked.dir);
        KeyDesk w;
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        w.pasteImage(imagePicture(QSize(41, 20)));
        QVERIFY(w.tabIntoPalette());
        // Right stops at the end of a row, so this walk from member 0 can reach only 0 to 9; the
        // data rows use 6 and 8.
        for (int i = 0; i < member; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(w.focusedMember(), member);
        if (repeats == 0) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        } else {
            // keyClick can't mark a key as repeating, so the events are made by hand, all for the
            // same widget. With 5 repeats that is a press, five marked pairs of release and press,
            // and a last release: six presses, of which only the first may act.
            QWidget *held = QApplication::focusWidget();
            const auto send = [held, key](QEvent::Type type, bool repeat) {
                QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
                QApplication::sendEvent(held, &event);
            };
            send(QEvent::KeyPress, false);
            for (int i = 0; i < repeats; ++i) {
                send(QEvent::KeyRelease, true);
                send(QEvent::KeyPress, true);
            }
            send(QEvent::KeyRelease, false);
        }
        QCOMPARE(w.state().JSDType, qint16(type));
        QCOMPARE(w.log.beeps, beeps);

        clicked.pasteImage(imagePicture(QSize(41, 20)));
        // The handler takes the member's index, not the type: 6 here has to match the key pressed
        // on type 7.
        clicked.window->JSDImage_Click(qint16(member));
        QCOMPARE(w.boxAt(), clicked.boxAt());
        QCOMPARE(w.canvas(), clicked.canvas());
        QCOMPARE(w.log.messages, clicked.log.messages);
        QCOMPARE(w.log.beeps, clicked.log.beeps);
    }

    void memberNames_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Typ 1";
        QTest::newRow("6") << 6 << "Typ 7";
        QTest::newRow("8") << 8 << "Typ 9 - niedostepny";
        QTest::newRow("9") << 9 << "Typ 10 - niedostepny";
        QTest::newRow("14") << 14 << "Typ 15 - niedostepny";
        QTest::newRow("15") << 15 << "Typ 16";
        QTest::newRow("23") << 23 << "Typ 24";
    }
    void memberNames()
    {
        QFETCH(int, member);
        QFETCH(QString, name);
        KeyDesk w;
        QCOMPARE(w.member(member)->toolTip(), name);
        QCOMPARE(w.member(member)->accessibleName(), name);
    }

    // Buttons take Enter and Return as they take Space.
    void buttonsTakeEnter_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const auto &[name, key] : {std::pair{"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}})
            for (const char *button : {"btn_PasteImage", "Btn_PasteShadow", "Btn_AddItem", "btn_RemoveItem"})
                QTest::addRow("%s, %s", button, name) << QString::fromLatin1(button) << int(key);
    }
    void buttonsTakeEnter()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        KeyDesk w;
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        // Two entries beforehand let one press show in the count either way: 3 after Btn_AddItem,
        // 1 after btn_RemoveItem. A press that acted twice would give 4 or 0. The clipboard
        // picture below serves the two paste buttons.
        w.get<QPushButton>("Btn_AddItem")->click();
        w.get<QPushButton>("Btn_AddItem")->click();
        w.get<QListWidget>("JSDList")->setCurrentRow(0);
        QGuiApplication::clipboard()->setImage(imagePicture(QSize(30, 12)));
        auto *pressed = w.get<QPushButton>(qPrintable(button));
        pressed->setFocus();
        // Qt reports Enter on the number pad as Key_Enter with KeypadModifier, unlike Return, so
        // the event sent here matches a real one.
        const int modifiers = key == Qt::Key_Enter ? int(Qt::KeypadModifier) : 0;
        QTest::keyClick(pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Space clicks on the release, which keyClick sends too.
        if (button == QLatin1String("btn_PasteImage"))
            QVERIFY(w.model().ImageSize().hasPicture());
        else if (button == QLatin1String("Btn_PasteShadow"))
            QVERIFY(w.model().ShadowSize().hasPicture());
        else
            QCOMPARE(w.window->buildList().entries().size(), button == QLatin1String("Btn_AddItem") ? 3 : 1);
    }

    // A focused bar steps towards its maximum on Right as on Down, and
    // back on Left as on Up; the page keys, Home, End and the wheel do what
    // they do on any Qt bar.
    void barKeys_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // Has to match the value barKeys sets before the key. It leaves room for a page of 5
        // either way: 25 after PgDn, 15 after PgUp.
        const int start = 20;
        for (const char *bar : {"HScroll", "HSScroll", "VScroll", "VSScroll"}) {
            const bool horizontal = bar[0] == 'H';
            const int maximum = QByteArray(bar) == "HScroll" ? 285 : QByteArray(bar) == "VScroll" ? 223 : 32767;
            // Hands back the row with the bar's name streamed, so each call below adds just the
            // key and the expected value. The return type has to be spelled as a reference, or the
            // lambda would try to copy the QTestData.
            const auto row = [bar](const char *key) -> QTestData & {
                return QTest::addRow("%s, %s", bar, key) << QString::fromLatin1(bar);
            };
            row(horizontal ? "Right" : "Down") << int(horizontal ? Qt::Key_Right : Qt::Key_Down) << start + 1;
            row(horizontal ? "Left" : "Up") << int(horizontal ? Qt::Key_Left : Qt::Key_Up) << start - 1;
            row("PgDn") << int(Qt::Key_PageDown) << start + 5;
            row("PgUp") << int(Qt::Key_PageUp) << start - 5;
            row("Home") << int(Qt::Key_Home) << 0;
            row("End") << int(Qt::Key_End) << maximum;
        }
    }
    void barKeys()
    {
        QFETCH(QString, bar);
        QFETCH(int, key);
        QFETCH(int, to);
        KeyDesk w;
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        auto *scroll = w.get<QScrollBar>(qPrintable(bar));
        scroll->setValue(20);
        scroll->setFocus();
        QTest::keyClick(scroll, Qt::Key(key));
        QCOMPARE(scroll->value(), to);
        // The order has to match the list of names below, whose index picks the bar: "VScroll" is
        // 2 in both. Checking the model as well as the widget shows that the change reached it.
        const ScrollBar *model[] = {&w.model().HScroll(), &w.model().HSScroll(), &w.model().VScroll(), &w.model().VSScroll()};
        QCOMPARE(model[QStringList({"HScroll", "HSScroll", "VScroll", "VSScroll"}).indexOf(bar)]->value(), to);
    }

    void wheelOnABar_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("notches");
        for (const char *bar : {"HScroll", "HSScroll"})
            for (const int notches : {1, -1})
                QTest::addRow("%s, %d", bar, notches) << QString::fromLatin1(bar) << notches;
    }
    void wheelOnABar()
    {
        QFETCH(QString, bar);
        QFETCH(int, notches);
        KeyDesk w;
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        auto *scroll = w.get<QScrollBar>(qPrintable(bar));
        // How far one notch moves a bar depends on the system's setting, so the expected value
        // comes from an ordinary QScrollBar with the same range and page step, both of which limit
        // a wheel step.
        QScrollBar plain(Qt::Horizontal);
        plain.setRange(scroll->minimum(), scroll->maximum());
        plain.setPageStep(scroll->pageStep());
        for (QScrollBar *target : {scroll, &plain}) {
            target->setValue(20);
            const QPointF at = QRectF(target->rect()).center();
            QWheelEvent wheel(at, target->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
        }
        // Without this, two bars that both ignored the wheel would stay at 20 and pass as equal.
        QVERIFY(plain.value() != 20);
        QCOMPARE(scroll->value(), plain.value());
    }

    // Without the focus a bar looks as a plain one does; with it the thumb
    // is marked, and nothing outside the thumb changes.
    void barsShowTheFocus_data()
    {
        QTest::addColumn<QString>("bar");
        for (const char *bar : {"HScroll", "VScroll", "HSScroll", "VSScroll"})
            QTest::newRow(bar) << QString::fromLatin1(bar);
    }
    void barsShowTheFocus()
    {
        QFETCH(QString, bar);
        KeyDesk w;
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        auto *scroll = w.get<QScrollBar>(qPrintable(bar));
        w.get<QPushButton>("Btn_AddItem")->setFocus();

        // An ordinary bar with the same orientation, range, page step, value and size draws its
        // thumb in the same place. As a child of the window it inherits the palette, and without a
        // focus policy it doesn't take the focus from the button.
        QScrollBar plain(scroll->orientation(), w.window.get());
        plain.setRange(scroll->minimum(), scroll->maximum());
        plain.setPageStep(scroll->pageStep());
        plain.setValue(scroll->value());
        plain.setGeometry(QRect(QPoint(0, 0), scroll->size()));
        plain.setFocusPolicy(Qt::NoFocus);
        plain.show();
        const QImage unfocused = scroll->grab().toImage();
        QCOMPARE(unfocused, plain.grab().toImage());

        scroll->setFocus();
        QVERIFY(scroll->hasFocus());
        const QImage focused = scroll->grab().toImage();
        QVERIFY(focused != unfocused);
        // initStyleOption is protected in QScrollBar, so the option is filled in by hand. The
        // style works out the thumb from the range, value and page step; leaving one out could
        // move or resize the rectangle the pixels are checked against.
        QStyleOptionSlider option;
        option.initFrom(scroll);
        option.orientation = scroll->orientation();
        option.minimum = scroll->minimum();
        option.maximum = scroll->maximum();
        option.sliderPosition = option.sliderValue = scroll->value();
        option.pageStep = scroll->pageStep();
        option.singleStep = scroll->singleStep();
        const QRect thumb = scroll->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, scroll);
        // A grabbed image is in device pixels and the thumb in logical ones, so each position is
        // divided by the ratio: at a ratio of 2, pixel (30, 8) is (15, 4). Only pixels that differ
        // are tested, and a failure names the first one outside the thumb.
        const qreal ratio = focused.devicePixelRatio();
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                if (focused.pixel(x, y) != unfocused.pixel(x, y))
                    QVERIFY2(thumb.contains(QPointF(x / ratio, y / ratio).toPoint()),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
