// The keyboard and the mouse on the canvas: every key and drag must leave
// the workspace exactly as the same setValue on the window's bar does.
// CTest runs this at scale factors 1, 1.5 and 2.

#include "history/edithistory.h"
#include "core/offsetlog.h"
#include "ui/animationwindow.h"
#include "ui/canvasinput.h"
#include "ui/magnifier.h"
#include "ui/pictureareaview.h"
#include "windowfixture.h"
#include "queuedevents.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace tarvelin;

namespace {

// QImage, unlike QPixmap, may be built before the application object exists, so these two can be
// constants set up ahead of main. The range ends written into the data rows below, such as 61 and
// -20, hold for pictures of these sizes; another size here means working those rows out again.
const QImage Image = imagePicture(QSize(41, 20));
const QImage Shadow = shadowPicture(QSize(25, 15));

// A window with both layers pasted and every bar away from its ends.
struct Bench : WindowDesk
{
    // Tests that send events straight to the canvas leave the window hidden. Those that need
    // focus, a popup menu or the native window pass true and then wait for activation themselves,
    // since activateWindow() is only a request.
    explicit Bench(bool shown = false)
    {
        pasteImage(Image);
        pasteShadow(Shadow);
        // Set after both pastes, because the ranges depend on the pictures. The start value 3 is
        // also written into the rows of nudge_data() and the reference moves in drag(), so all of
        // them change together.
        for (const char *name : {"HScroll", "VScroll", "HSScroll", "VSScroll"})
            get<QScrollBar>(name)->setValue(3);
        if (shown) {
            window->show();
            window->activateWindow();
        }
    }
    QWidget *canvasView() const { return get<PictureAreaView>("WorkImage"); }
    QScrollBar *bar(const QString &name) const { return get<QScrollBar>(qPrintable(name)); }
};

// Everything a move shows: where the layers are, the four bars, the two
// captions and the canvas.
void sameWorkspace(const Bench &actual, const Bench &expected)
{
    // A failing QCOMPARE returns from this helper only. The test is marked as failed, but the
    // caller carries on with its next line.
    QCOMPARE(actual.cellAt(), expected.cellAt());
    QCOMPARE(actual.shadowAt(), expected.shadowAt());
    for (const char *name : {"HScroll", "VScroll", "HSScroll", "VSScroll"})
        QCOMPARE(actual.bar(QLatin1String(name))->value(), expected.bar(QLatin1String(name))->value());
    QCOMPARE(actual.imageLabel(), expected.imageLabel());
    QCOMPARE(actual.shadowLabel(), expected.shadowLabel());
    QCOMPARE(actual.canvas(), expected.canvas());
}

// button is the one that caused the event, so a move passes NoButton. held is the state after the
// event: a press includes its own button, a release leaves it out. The position stays a QPointF so
// that fractions reach the canvas, and sendEvent() delivers at once, without a shown window.
void sendMouse(QWidget *canvas, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at)
{
    QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

} // namespace

// nudge() and drag() each build two benches, one driven by events and one by setValue on its bars,
// and compare the two. The other tests check a single window against positions or a snapshot taken
// earlier. Qt Test runs a slot once for each row of the slot named after it with _data.
class TestCanvasInput : public QObject
{
    Q_OBJECT

private slots:
    // One row a key and modifier, and the ends of the ranges: the bar moves
    // by the step and clamps as an arrow click on it does.
    void nudge_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("repeats");
        // The row names the one bar that should move. start is set on it first, and delta is what
        // the bar really moves, so clamping is already counted in.
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        const struct
        {
            const char *name;
            int key;
            int sign;
            bool horizontal;
        } arrows[] = {{"Left", Qt::Key_Left, -1, true},
                      {"Right", Qt::Key_Right, 1, true},
                      {"Up", Qt::Key_Up, -1, false},
                      {"Down", Qt::Key_Down, 1, false}};
        // Shift picks the shadow's bars and Ctrl makes the step 5 instead of 1; the two combine
        // freely. Crossed with the four arrows this gives 16 rows.
        const struct
        {
            const char *name;
            int modifiers;
            bool shadow;
            int step;
        } mods[] = {{"", 0, false, 1},
                    {"Shift+", Qt::ShiftModifier, true, 1},
                    {"Ctrl+", Qt::ControlModifier, false, 5},
                    {"Ctrl+Shift+", Qt::ControlModifier | Qt::ShiftModifier, true, 5}};
        for (const auto &m : mods)
            for (const auto &a : arrows) {
                // For Ctrl+Shift+Up this joins "V" and "SScroll" to VSScroll, and the delta is -1
                // * 5, taking the bar from 3 to -2.
                const QString bar = QLatin1String(a.horizontal ? "H" : "V") + QLatin1String(m.shadow ? "SScroll" : "Scroll");
                QTest::addRow("%s%s", m.name, a.name) << a.key << m.modifiers << 1 << bar << 3 << a.sign * m.step;
            }
        // Held keys repeat; every repeat is one more step.
        QTest::newRow("Right held, 4 repeats") << int(Qt::Key_Right) << 0 << 5 << "HScroll" << 3 << 5;
        // repeats counts all the presses, the first one included: one press and two repeats take
        // the bar from 3 to 0.
        QTest::newRow("Shift+Up held, 2 repeats") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 3 << "VSScroll" << 3 << -3;
        // The cell bars run from -20 to 61 and -10 to 30 with these pictures.
        QTest::newRow("Right at the end") << int(Qt::Key_Right) << 0 << 1 << "HScroll" << 61 << 0;
        // A step of 5 from -18 would reach -23, but the bar stops at -20, so only -2 is left of
        // it.
        QTest::newRow("Ctrl+Left 2 short of the end") << int(Qt::Key_Left) << int(Qt::ControlModifier) << 1 << "HScroll" << -18 << -2;
        // 28 + 5 would be 33; the range ends at 30, which leaves a move of 2.
        QTest::newRow("Ctrl+Down past the end") << int(Qt::Key_Down) << int(Qt::ControlModifier) << 1 << "VScroll" << 28 << 2;
        QTest::newRow("Shift+Left at the end") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << 1 << "HSScroll" << -20 << 0;
    }
    // Sends the key presses to one bench, writes the expected end value to the bar of the other,
    // and then asks for the same workspace in both.
    void nudge()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, repeats);
        QFETCH(QString, bar);
        QFETCH(int, start);
        QFETCH(int, delta);
        Bench keys, reference;
        keys.bar(bar)->setValue(start);
        reference.bar(bar)->setValue(start);
        // setValue clamps without a word, so a start outside the range would turn the row into a
        // different case. This check catches that before any key is sent.
        QCOMPARE(keys.bar(bar)->value(), start);

        for (int i = 0; i < repeats; ++i) {
            // The last argument marks every press after the first as an auto-repeat, as a held key
            // delivers them.
            QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), i > 0);
            QApplication::sendEvent(keys.canvasView(), &press);
            // The canvas has to take the key even where the bar is already at its end, as in
            // "Right at the end". An ignored key event would go on to the parent widget.
            QVERIFY(press.isAccepted());
        }
        reference.bar(bar)->setValue(start + delta);
        QCOMPARE(keys.bar(bar)->value(), start + delta);
        sameWorkspace(keys, reference);
    }

    // Keys the canvas does not take pass on untouched.
    void otherKeysMoveNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // An arrow key, but with a modifier outside the Shift and Ctrl pairs of nudge_data(): it
        // must not be taken for a plain Right.
        QTest::newRow("Alt+Right") << int(Qt::Key_Right) << int(Qt::AltModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << 0;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0;
    }
    void otherKeysMoveNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Bench w;
        // Taken after the bench has moved its bars, so any difference later comes from the key
        // alone.
        const Snapshot before(w.model());
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QApplication::sendEvent(w.canvasView(), &press);
        Snapshot(w.model()).compare(before);
    }

    // A drag moves its layer by the pointer's movement in canvas pixels,
    // measured from the press: past a range's end it stops there and comes
    // back with the pointer. A press and release in place changes nothing.
    void drag_data()
    {
        QTest::addColumn<bool>("shadow");
        QTest::addColumn<QList<QPointF>>("path"); // the press, the moves; the release at the last
        // The expected move after clamping, counted between whole pixels: both positions are
        // rounded down first and then subtracted. In the fractional rows x goes from 10.67 to
        // 13.33, which is 13 - 10 = 3; subtracting first would give 2.67 and lose a pixel.
        QTest::addColumn<QPoint>("moved");
        // After that move the other button is pressed and let go; -1: never.
        QTest::addColumn<int>("otherAfter");
        const QPointF at(100, 80);
        // Each move is an offset from the press, not from the move before it: {3, 1}, {7, 4}
        // becomes (103, 81) and then (107, 84).
        const auto path = [at](std::initializer_list<QPointF> moves) {
            QList<QPointF> points{at};
            for (const QPointF &m : moves)
                points << at + m;
            return points;
        };
        for (const bool shadow : {false, true}) {
            const char *layer = shadow ? "shadow" : "cell";
            QTest::addRow("%s, right 7 down 4", layer) << shadow << path({{3, 1}, {7, 4}}) << QPoint(7, 4) << -1;
            QTest::addRow("%s, left 12 up 9", layer) << shadow << path({{-12, -9}}) << QPoint(-12, -9) << -1;
            QTest::addRow("%s, out and back to the press", layer)
                << shadow << path({{5, 5}, {0, 0}}) << QPoint(0, 0) << -1;
            // The path holds the press alone, so drag() sends no move and releases at the same
            // point.
            QTest::addRow("%s, click without movement", layer) << shadow << path({}) << QPoint(0, 0) << -1;
            // The pointer does move here, to (100.4, 80.6) and (100.9, 80.2), but both lie in
            // pixel (100, 80), so no drag may start.
            QTest::addRow("%s, within the pressed pixel", layer)
                << shadow << path({{0.4, 0.6}, {0.9, 0.2}}) << QPoint(0, 0) << -1;
            // Between the logical pixels a scale factor of 1.5 gives.
            QTest::addRow("%s, fractional positions", layer)
                << shadow << QList<QPointF>{{10 + 2 / 3.0, 20}, {13 + 1 / 3.0, 21 + 2 / 3.0}} << QPoint(3, 1) << -1;
            // Left of and above the canvas's first pixel: pixel -1, not 0.
            QTest::addRow("%s, out of the canvas to -0.5", layer)
                << shadow << QList<QPointF>{{0.25, 0.5}, {2.5, 1.5}, {-0.5, -0.5}} << QPoint(-1, -1) << -1;
            // Only the release of the button that started the drag ends it.
            QTest::addRow("%s, the other button let go midway", layer)
                << shadow << path({{3, 1}, {7, 4}}) << QPoint(7, 4) << 0;
        }
        // 3 + 200 is far beyond the end at 61, so the cell gets 61 - 3 = 58.
        QTest::newRow("cell, past the right end") << false << path({{200, 0}}) << QPoint(58, 0) << -1;
        // The second move counts from the press again: 3 + 40 = 43 is in range, while 3 - 50 = -47
        // stops at -10, a move of -13. Were moves added up from the clamped 61, the 160 pixels
        // back would end at -20 instead of 43.
        QTest::newRow("cell, past the end and back")
            << false << path({{200, 0}, {40, -50}}) << QPoint(40, -13) << -1;
        // 3 - 300 stops at -20, which is a move of -23. The vertical bar is not held up by that
        // and still moves by 2.
        QTest::newRow("shadow, past the left end") << true << path({{-300, 2}}) << QPoint(-23, 2) << -1;
    }
    // Plays the path on one bench and sets the bars of the other to the expected end. The left
    // button drags the cell and the right one the shadow; the signals around the drag are checked
    // as well.
    void drag()
    {
        QFETCH(bool, shadow);
        QFETCH(QList<QPointF>, path);
        QFETCH(QPoint, moved);
        QFETCH(int, otherAfter);
        Bench mouse, reference;
        QWidget *canvas = mouse.canvasView();
        const QString hName = shadow ? QStringLiteral("HSScroll") : QStringLiteral("HScroll");
        const QString vName = shadow ? QStringLiteral("VSScroll") : QStringLiteral("VScroll");
        const Qt::MouseButton button = shadow ? Qt::RightButton : Qt::LeftButton;
        const Qt::MouseButton other = shadow ? Qt::LeftButton : Qt::RightButton;

        CanvasInput *input = mouse.window->canvasInput();
        QSignalSpy started(input, &CanvasInput::dragStarted);
        QSignalSpy finished(input, &CanvasInput::dragFinished);
        QList<QPoint> seenAtStart;
        // Notes where the layer is at the moment the signal fires. dragStarted has to come before
        // the first movement, so that a receiver still sees the old position.
        connect(input, &CanvasInput::dragStarted, this, [&] { seenAtStart << (shadow ? mouse.shadowAt() : mouse.cellAt()); });
        const QPoint before = shadow ? mouse.shadowAt() : mouse.cellAt();
        const Snapshot untouched(mouse.model());

        sendMouse(canvas, QEvent::MouseButtonPress, button, button, path.first());
        for (qsizetype i = 1; i < path.size(); ++i) {
            sendMouse(canvas, QEvent::MouseMove, Qt::NoButton, button, path[i]);
            // i - 1 is the index of the move just sent, counted from 0. It is never negative, so
            // -1 in the row leaves the other button alone.
            if (i - 1 == otherAfter) {
                // The dragging button stays held throughout. If this release ended the drag, the
                // layer would stay at (3, 1) and miss the move to (7, 4).
                sendMouse(canvas, QEvent::MouseButtonPress, other, button | other, path[i]);
                sendMouse(canvas, QEvent::MouseButtonRelease, other, button, path[i]);
            }
        }
        sendMouse(canvas, QEvent::MouseButtonRelease, button, Qt::NoButton, path.last());

        reference.bar(hName)->setValue(3 + moved.x());
        reference.bar(vName)->setValue(3 + moved.y());
        sameWorkspace(mouse, reference);

        // Tells whether the pointer ever left the pressed pixel, not whether it ended elsewhere.
        // The out and back row ends with no net move and still counts as a drag.
        const bool anyPixelMove = [&] {
            for (const QPointF &p : path)
                if (qFloor(p.x()) != qFloor(path.first().x()) || qFloor(p.y()) != qFloor(path.first().y()))
                    return true;
            return false;
        }();
        // However many moves the path has, there is one start and one finish, and a click gives
        // neither.
        QCOMPARE(started.size(), anyPixelMove ? 1 : 0);
        QCOMPARE(finished.size(), anyPixelMove ? 1 : 0);
        if (anyPixelMove)
            QCOMPARE(seenAtStart, QList<QPoint>{before});
        else
            Snapshot(mouse.model()).compare(untouched);
        QVERIFY(!input->dragging());
    }

    // Undo takes one drag back in one step, apart from the nudges around it.
    void dragIsOneUndoStep()
    {
        Bench w;
        QWidget *canvas = w.canvasView();
        EditHistory &history = w.window->history();
        const QPoint start = w.cellAt();
        // Two presses in a row, which the history joins: the third undo below takes both back at
        // once.
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Right);
        const QPoint nudged = start + QPoint(2, 0);
        QCOMPARE(w.cellAt(), nudged);
        sendMouse(canvas, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(50, 50));
        // Two moves within one drag, adding up to (4, 3) from the press, so that a history keeping
        // a step for each move would show in the undos.
        sendMouse(canvas, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(52, 51));
        sendMouse(canvas, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(54, 53));
        sendMouse(canvas, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(54, 53));
        const QPoint dragged = nudged + QPoint(4, 3);
        QCOMPARE(w.cellAt(), dragged);
        QTest::keyClick(canvas, Qt::Key_Down);
        QCOMPARE(w.cellAt(), dragged + QPoint(0, 1));

        // Three undos for four key presses and moves of the bars in their groups: the Down, then
        // the whole drag, then the two Rights together.
        history.undo();
        QCOMPARE(w.cellAt(), dragged);
        history.undo();
        QCOMPARE(w.cellAt(), nudged);
        history.undo();
        QCOMPARE(w.cellAt(), start);
        // The first redo brings back the two nudges, the second the drag. The bar then stands at 3
        // + 2 + 4, and the caption must have followed the model.
        history.redo();
        history.redo();
        QCOMPARE(w.cellAt(), dragged);
        QCOMPARE(w.bar(QStringLiteral("HScroll"))->value(), 3 + 6);
        QCOMPARE(w.imageLabel(), w.model().imageCaption());
    }

    // Through the real window: a right-button drag moves the shadow and
    // asks for no context menu; a right click in place still does.
    void rightDragOpensNoMenu_data()
    {
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<int>("menus");
        QTest::newRow("drag") << QPoint(6, -4) << 0;
        QTest::newRow("click") << QPoint(0, 0) << 1;
    }
    void rightDragOpensNoMenu()
    {
        QFETCH(QPoint, move);
        QFETCH(int, menus);
        Bench w(true);
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QWidget *canvas = w.canvasView();
        // With this policy a menu request arrives as a signal that can be counted, and no menu
        // opens to get in the way.
        canvas->setContextMenuPolicy(Qt::CustomContextMenu);
        QSignalSpy asked(canvas, &QWidget::customContextMenuRequested);
        const QPoint at(120, 90), shadow = w.shadowAt();

        QTest::mousePress(canvas, Qt::RightButton, {}, at);
        // What the desktop sends on a right press, where menus open on the
        // press.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, canvas->mapToGlobal(at));
        // The request comes while the button is still down, before anyone can know whether a drag
        // will follow. The count is therefore read only after the release: 0 for the drag, 1 for
        // the click.
        QApplication::sendEvent(canvas, &menu);
        if (!move.isNull())
            QTest::mouseMove(canvas, at + move);
        QTest::mouseRelease(canvas, Qt::RightButton, {}, at + move);

        QCOMPARE(asked.size(), menus);
        QCOMPARE(w.shadowAt(), shadow + move);
    }

    // A right click in place on the canvas opens its menu, which holds every
    // workspace action with its key; a right drag moves the shadow and opens
    // none. The mouse goes through the window, as the system sends it.
    void canvasMenu_data()
    {
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<bool>("menu");
        QTest::newRow("click") << QPoint(0, 0) << true;
        QTest::newRow("drag") << QPoint(6, -4) << false;
    }
    void canvasMenu()
    {
        QFETCH(QPoint, move);
        QFETCH(bool, menu);
        Bench w(true);
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        // Events sent to the native window go through Qt's own delivery to the widget under the
        // pointer, so positions are in window coordinates, not the canvas's.
        QWindow *window = w.window->windowHandle();
        const QPoint at = w.canvasView()->mapTo(w.window.get(), QPoint(120, 90));
        const QPoint shadow = w.shadowAt();
        QTest::mousePress(window, Qt::RightButton, {}, at);
        if (!move.isNull()) {
            QTest::mouseMove(window, at + QPoint(move.x() / 2, move.y() / 2));
            QTest::mouseMove(window, at + move);
        }
        QTest::mouseRelease(window, Qt::RightButton, {}, at + move);
        QCOMPARE(w.shadowAt(), shadow + move);

        // The menu is a child of the canvas in both rows, so finding it says nothing about it
        // being open; visibility decides.
        auto *shown = w.canvasView()->findChild<QMenu *>();
        QVERIFY(shown);
        if (!menu) {
            // Pending events are handled before looking. Checked straight after the release, a
            // menu still waiting in the queue would go unnoticed.
            QVERIFY(handleQueuedEvents());
            QVERIFY(!shown->isVisible());
            return;
        }
        QTRY_VERIFY(shown->isVisible());
        QStringList entries;
        // An action without a shortcut leaves the space at the end, which is why "Ostatnie " and
        // "Jezyk / Language " are expected with one. The comparison fixes the order and the
        // separators too.
        for (const QAction *action : shown->actions())
            entries << (action->isSeparator() ? QStringLiteral("-")
                                              : action->text() + QLatin1Char(' ') + action->shortcut().toString());
        QCOMPARE(entries, (QStringList{"Otworz obraz... Ctrl+O", "Otworz cien... Ctrl+Shift+O",
                                       "Otworz klatki... Ctrl+F", "Otworz folder klatek... Ctrl+Shift+F",
                                       "Wczytaj ponownie Ctrl+R", "Ostatnie ", "-",
                                       "Nastepna klatka Ctrl+PgDown", "Poprzednia klatka Ctrl+PgUp",
                                       "Dopasuj do poprzedniej klatki Ctrl+M",
                                       "Przesuniecia na wszystkie klatki Ctrl+Shift+A",
                                       "Przesun wszystkie klatki... Ctrl+Shift+M", "-",
                                       "Kopiuj przesuniecia Ctrl+Shift+C", "Zapisz dziennik przesuniec... Ctrl+Shift+S",
                                       "Zapisz przesuniecia w STI Ctrl+W", "Eksportuj STI Ctrl+E",
                                       "Wpisz przesuniecia... Ctrl+G",
                                       "Wklej przesuniecia Ctrl+Shift+V",
                                       "-", "Lupa F2", "Animacja F3",
                                       // What Ctrl+Z takes back: the drag just made.
                                       "-", "Cofnij: Przesuniecie Ctrl+Z", "Ponow Ctrl+Y",
                                       "-", "Jezyk / Language "}));
        QTest::keyClick(shown, Qt::Key_Escape);
        QTRY_VERIFY(!shown->isVisible());
    }

    // An entry of the canvas's menu, clicked, does what its key does.
    void canvasMenuEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("Lupa") << "Lupa";
        QTest::newRow("Animacja") << "Animacja";
        QTest::newRow("Kopiuj przesuniecia") << "Kopiuj przesuniecia";
        QTest::newRow("Nastepna klatka, no set") << "Nastepna klatka";
        QTest::newRow("Eksportuj STI, no set") << "Eksportuj STI";
    }
    void canvasMenuEntries()
    {
        QFETCH(QString, entry);
        Bench w(true);
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        // Text left over from an earlier row or another program could otherwise pass for the
        // copied offsets.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(w.window->windowHandle(), Qt::RightButton, {},
                          w.canvasView()->mapTo(w.window.get(), QPoint(40, 40)));
        auto *shown = w.canvasView()->findChild<QMenu *>();
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        QAction *chosen = nullptr;
        for (QAction *action : shown->actions())
            if (action->text() == entry)
                chosen = action;
        QVERIFY(chosen);
        // actionGeometry() is in the menu's own coordinates, and so is the click sent to it.
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(chosen).center());
        QTRY_VERIFY(!shown->isVisible());
        if (entry == QLatin1String("Lupa")) {
            QVERIFY(w.window->magnifier());
            QVERIFY(w.window->magnifier()->isVisible());
        } else if (entry == QLatin1String("Animacja")) {
            QVERIFY(w.window->animation());
            QVERIFY(w.window->animation()->isVisible());
        } else if (entry == QLatin1String("Kopiuj przesuniecia")) {
            QCOMPARE(QGuiApplication::clipboard()->text(), offsetsLine(currentOffsets(w.model())));
        } else {
            // The rows that end here need a set of frames, and the bench has none. The entry stays
            // clickable and answers with a single beep.
            QCOMPARE(w.log.beeps, 1);
        }
    }

    // A click gives the canvas the keyboard and moves nothing; the canvas
    // then marks its edge and not one of its pixels.
    void clickFocusesWithoutMoving()
    {
        Bench w(true);
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        auto *canvas = static_cast<PictureAreaView *>(w.canvasView());
        // The focus is put elsewhere first, so that the first picture shows the canvas without it
        // and the click has something to change.
        w.get<QPushButton>("Btn_AddItem")->setFocus();
        const QImage unfocused = canvas->grab().toImage();
        const Snapshot before(w.model());

        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(canvas->hasFocus());
        Snapshot(w.model()).compare(before);
        const QImage focused = canvas->grab().toImage();

        const qreal ratio = focused.devicePixelRatio();
        const QRect inner = canvas->contentsRect();
        // grab() returns device pixels while contentsRect() is in logical ones. At a factor of 1.5
        // a width of 100 covers 150 pixels of the picture, so the rectangle is scaled before it is
        // cut out.
        const QRect innerDevice(QPointF(inner.topLeft() * ratio).toPoint(), QSizeF(inner.size() * ratio).toSize());
        QCOMPARE(focused.copy(innerDevice), unfocused.copy(innerDevice));
        // The inside is the same and the whole is not, so the focus mark must lie outside
        // contentsRect().
        QVERIFY(focused != unfocused);

        // The focus is of use only if keys now arrive: one Right moves the cell by one pixel from
        // where the click left it.
        QTest::keyClick(canvas, Qt::Key_Right);
        QCOMPARE(w.cellAt(), QPoint(before.state.BoxX + 1, before.state.BoxY));
    }

    // The canvas is a Tab stop after the window's own chain and the palette.
    void canvasIsLastTabStop()
    {
        Bench w;
        // Starts from a palette picture and passes over widgets that take no focus. The chain is a
        // ring, so the loop ends at the next widget that does take it, which has to be the canvas.
        QWidget *next = w.get<QWidget>("JSDImage(0)")->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        QCOMPARE(next->objectName(), QStringLiteral("WorkImage"));
        QVERIFY(w.canvasView()->focusPolicy() & Qt::TabFocus);
    }
};

// Widgets and the clipboard need a full QApplication, which this macro creates before running the
// tests.
QTEST_MAIN(TestCanvasInput)
#include "tst_canvasinput.moc"
