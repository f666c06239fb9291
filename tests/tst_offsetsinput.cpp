// Offsets typed in Ctrl+G's dialog and pasted with Ctrl+Shift+V: read as
// the copy writes them, refused with the reason and nothing changed, each
// applied as one step that one undo takes back.

#include "base/textformat.h"
#include "core/coremessages.h"
#include "core/offsetsline.h"
#include "history/edithistory.h"
#include "ui/offsetsdialog.h"
#include "ui/offsetsinput.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

using namespace tarvelin;

// Checks how a line of offsets turns into a moved cell and shadow. The reader is first tested
// alone on text, then through the window, where shortcuts sent to the canvas and numbers typed in
// the dialog change the model through the edit history. A window test notes the offsets and the
// step count beforehand, acts, and compares both afterwards, so a wrong result and a wrong number
// of undo steps both fail. The clipboard outlives a single test, so a test that pastes fills it
// first. The metatype declaration lets Offsets travel in the QVariant cells of the data tables.
Q_DECLARE_METATYPE(tarvelin::Offsets)

namespace {

// Type 0 stands for a line that names no type. The reader returns it that way, and the paste test
// takes it to mean that the selected type stays.
Offsets offsets(qint32 imageX, qint32 imageY, qint32 shadowX, qint32 shadowY, qint16 type = 0)
{
    return {imageX, imageY, shadowX, shadowY, type};
}

// Both layers pasted, the cell and the shadow moved off the image's corner,
// type 1 selected; the canvas gets the keys.
struct OffsetsDesk : WindowDesk
{
    // The moves go straight to the model and the click on index 0 through the history, all before
    // a test counts its steps. Tests therefore compare against a count taken after construction,
    // not against zero.
    OffsetsDesk()
    {
        layStandInBoxes(dir);
        pasteImage(imagePicture(QSize(41, 20)));
        pasteShadow(shadowPicture(QSize(25, 15)));
        model().moveCell(3, -2);
        model().moveShadow(6, 4);
        window->history().JSDImage_Click(0);
        // The window's keys reach an active window only.
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // The key goes straight to the canvas widget, not to whatever has the focus, so the window's
    // shortcuts are tried as they work while the user is on the picture.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(get<QWidget>("WorkImage"), key, modifiers);
    }
    Offsets shown() const { return currentOffsets(model()); }
    // What the captions read.
    QStringList captions() const { return {imageLabel(), shadowLabel()}; }
    // Builds the expected captions from bare numbers, so a test can tell a model that moved from a
    // window that also shows it. The comparison is exact, down to the three blanks after "Cien".
    static QStringList captionsOf(const Offsets &o)
    {
        return {PairCaption("Obraz X,Y = ", o.imageX, o.imageY).text(),
                PairCaption("Cien   X,Y = ", o.shadowX, o.shadowY).text()};
    }
};

} // namespace

// Qt Test runs the private slots as tests and calls a slot once per row of the slot with the same
// name plus _data. The tests build their own window, so no steps or offsets carry over from row to
// row.
class TestOffsetsInput : public QObject
{
    Q_OBJECT

private slots:
    // The line as the copy writes it reads back to the same numbers; any
    // other text is refused with the sentence the window shows.
    void readLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<Offsets>("expected");
        QTest::addColumn<QString>("refusal");
        // An accepted row expects an empty refusal, because readLine compares the message on
        // success too.
        const auto good = [](const char *name, const char *text, Offsets o) {
            QTest::newRow(name) << QString::fromUtf8(text) << true << o << QString();
        };
        // The text passes through UTF-8 so that a row can hold characters beyond ASCII, as the one
        // with U+0661 does.
        const auto bad = [](const char *name, const char *text, const QString &why) {
            QTest::newRow(name) << QString::fromUtf8(text) << false << Offsets{} << why;
        };
        good("as copied", "image -2,0 shadow 4,3 type 7", offsets(-2, 0, 4, 3, 7));
        good("without type", "image -2,0 shadow 4,3", offsets(-2, 0, 4, 3));
        good("blanks everywhere", "  image  -2 , 0\tshadow 4 ,3   type  7 \r\n", offsets(-2, 0, 4, 3, 7));
        good("plus signs", "image +2,+0 shadow -4,-3", offsets(2, 0, -4, -3));
        good("capitals", "IMAGE 1,2 Shadow 3,4 TYPE 24", offsets(1, 2, 3, 4, 24));
        good("nine digits", "image 123456789,0 shadow 0,-123456789", offsets(123456789, 0, 0, -123456789));
        // Nine digits come back exact, but 1234567890 comes back as 1000000000. That is still far
        // outside 16 bits, so a paste can refuse it by range, and a longer number need not fit
        // into 32 bits.
        good("ten digits stand past any reach", "image 1234567890,0 shadow 0,0", offsets(1000000000, 0, 0, 0));
        const QString notALine = offsetsLineRefusal();
        bad("empty", "", notALine);
        bad("blanks only", " \n ", notALine);
        bad("other text", "Obraz", notALine);
        bad("a caption", "Obraz X,Y =  0,  0", notALine);
        bad("shadow missing", "image -2,0", notALine);
        bad("a pair cut short", "image -2, shadow 4,3", notALine);
        bad("a sign alone", "image -,0 shadow 4,3", notALine);
        bad("two signs", "image --2,0 shadow 4,3", notALine);
        bad("a fraction", "image 1.5,0 shadow 4,3", notALine);
        bad("a word glued on", "imagex 1,0 shadow 4,3", notALine);
        bad("the order swapped", "shadow 4,3 image -2,0", notALine);
        bad("text after it", "image -2,0 shadow 4,3 type 7 x", notALine);
        // A line end after the text is accepted, as in the row with "\r\n", but nothing may follow
        // it.
        bad("two lines", "image -2,0 shadow 4,3\nimage 1,1 shadow 1,1", notALine);
        bad("type without a number", "image -2,0 shadow 4,3 type", notALine);
        // U+0661 is a digit to Unicode, the Arabic-Indic one, yet just 0 to 9 count here.
        bad("other digits", "image \u0661,0 shadow 4,3", notALine);
        // A well-formed line with a type outside 1 to 24 gets the type's own sentence, not the one
        // for unreadable text. Type 24 is accepted above, 0 and 25 are refused.
        bad("type 0", "image -2,0 shadow 4,3 type 0", offsetTypeRefusal());
        bad("type 25", "image -2,0 shadow 4,3 type 25", offsetTypeRefusal());
        // 70000000000 does not fit into 32 bits, so this row fails if the number wraps round into
        // something that looks valid.
        bad("type with eleven digits", "image -2,0 shadow 4,3 type 70000000000", offsetTypeRefusal());
    }
    void readLine()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(Offsets, expected);
        QFETCH(QString, refusal);
        const Result<Offsets> result = readOffsetsLine(text);
        QCOMPARE(result.ok(), read);
        QCOMPARE(result.message(), refusal);
        // A refused line has no value to compare; its row carries an empty Offsets just to fill
        // the column.
        if (read)
            QCOMPARE(result.value(), expected);
    }

    // Whatever the copy writes reads back to what it copied.
    void copiedLineReadsBack()
    {
        OffsetsDesk w;
        const Offsets copied = w.shown();
        const Result<Offsets> read = readOffsetsLine(offsetsLine(copied));
        QVERIFY(read.ok());
        QCOMPARE(read.value(), copied);
    }

    // What Ctrl+Shift+C copied, Ctrl+Shift+V puts back after a move, also
    // with no shadow pasted yet, whose bars stand where no shadow lies.
    void copiedLinePastesBack_data()
    {
        QTest::addColumn<bool>("shadow");
        QTest::newRow("image and shadow") << true;
        QTest::newRow("image alone") << false;
    }
    void copiedLinePastesBack()
    {
        QFETCH(bool, shadow);
        WindowDesk w;
        w.pasteImage(imagePicture(QSize(41, 20)));
        if (shadow)
            w.pasteShadow(shadowPicture(QSize(25, 15)));
        // Moves the cell off its starting place first, so the copied line holds offsets that a
        // mere reset would not bring back.
        w.window->history().moveCell(-2, 3);
        w.window->show();
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QWidget *canvas = w.get<QWidget>("WorkImage");
        const Offsets copied = currentOffsets(w.model());
        QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Up);
        // Without this check the test would also pass if neither the arrow keys nor the paste did
        // anything.
        QVERIFY(currentOffsets(w.model()) != copied);
        QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(currentOffsets(w.model()), copied);
    }

    // A line with the offsets as they stand and another type is the type's
    // click alone, one step; the same line again is none.
    void pastedTypeAlone()
    {
        OffsetsDesk w;
        Offsets line = w.shown();
        line.type = 7;
        // Counted after the desk is set up; the paste may add exactly one to it, although the line
        // names both pairs as well as the type.
        const int steps = stepsOf(w.window->history());
        QGuiApplication::clipboard()->setText(offsetsLine(line));
        w.key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(w.shown(), line);
        QCOMPARE(stepsOf(w.window->history()), steps + 1);
        w.key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(stepsOf(w.window->history()), steps + 1);
        // One undo is enough to return to type 1, which the desk selected, since the second paste
        // left no step behind.
        w.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.shown().type, qint16(1));
    }

    // Ctrl+Shift+V with what may be on the clipboard: a line is applied as
    // one step, type and all; anything else says why and changes nothing.
    void pasteOffsets_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<Offsets>("expected"); // type 0: the type stays
        QTest::addColumn<QString>("refusal");
        QTest::newRow("as copied") << "image -2,0 shadow 4,3 type 7" << offsets(-2, 0, 4, 3, 7) << QString();
        QTest::newRow("without type") << "image 5,-1 shadow -3,2" << offsets(5, -1, -3, 2) << QString();
        QTest::newRow("blanks and signs") << " image +1 , -1  shadow -0,+9\n" << offsets(1, -1, 0, 9) << QString();
        QTest::newRow("at the cell bars' far ends") << "image 20,10 shadow 0,0" << offsets(20, 10, 0, 0)
                                                    << QString();
        QTest::newRow("garbage") << "przesuniecia" << Offsets{} << offsetsLineRefusal();
        QTest::newRow("empty") << "" << Offsets{} << offsetsLineRefusal();
        // The text is a marker: pasteOffsets puts an image on the clipboard instead, which offers
        // no text to read.
        QTest::newRow("a picture") << "<picture>" << Offsets{} << offsetsLineRefusal();
        // The bars reach what an STI holds, however far beyond their ranges.
        QTest::newRow("image X past the cell bar") << "image 1000,0 shadow 0,0" << offsets(1000, 0, 0, 0)
                                                   << QString();
        QTest::newRow("image Y far up") << "image 0,-33 shadow 0,0" << offsets(0, -33, 0, 0) << QString();
        QTest::newRow("shadow X past its bar") << "image 4,0 shadow 400,0" << offsets(4, 0, 400, 0) << QString();
        QTest::newRow("the ends of the 16 bits") << "image 32767,-32768 shadow -32768,32767"
                                                 << offsets(32767, -32768, -32768, 32767) << QString();
        // One past the largest 16-bit number. The line itself reads well, so the refusal names the
        // layer and the axis that went too far.
        QTest::newRow("image X past 16 bits") << "image 32768,0 shadow 0,0" << Offsets{}
                                              << QStringLiteral("Przesuniecie obrazu X musi byc od -32768 do 32767.");
        // -9999999999 would overflow 32 bits, yet it must end in the same range refusal as a
        // number just past the end, here for the shadow's Y.
        QTest::newRow("ten digits") << "image 0,0 shadow 0,-9999999999" << Offsets{}
                                    << QStringLiteral("Przesuniecie cienia Y musi byc od -32768 do 32767.");
        // 9 lies within 1 to 24 but cannot be chosen, and has its own sentence. The offsets in the
        // same line must not be applied either.
        QTest::newRow("a crossed-out type") << "image 0,0 shadow 0,0 type 9" << Offsets{}
                                            << offsetTypeCrossedOut(9);
    }
    void pasteOffsets()
    {
        QFETCH(QString, clipboard);
        QFETCH(Offsets, expected);
        QFETCH(QString, refusal);
        OffsetsDesk w;
        const Offsets before = w.shown();
        const QStringList captionsBefore = w.captions();
        // Taken before the paste, so a refusal can be checked against the model as a whole and not
        // just its offsets.
        const Snapshot untouched(w.model());
        const int steps = stepsOf(w.window->history());
        if (clipboard == QLatin1String("<picture>"))
            QGuiApplication::clipboard()->setImage(imagePicture(QSize(5, 5)));
        else
            QGuiApplication::clipboard()->setText(clipboard);

        w.key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        if (!refusal.isEmpty()) {
            QCOMPARE(w.log.messages, QStringList{refusal});
            Snapshot(w.model()).compare(untouched);
            QCOMPARE(stepsOf(w.window->history()), steps);
            return;
        }
        QCOMPARE(w.log.messages, QStringList());
        Offsets wanted = expected;
        // A line without a type must leave the desk's type 1 selected, so the expected value takes
        // it from before.
        if (wanted.type == 0)
            wanted.type = before.type;
        QCOMPARE(w.shown(), wanted);
        QCOMPARE(w.captions(), OffsetsDesk::captionsOf(wanted));
        QCOMPARE(stepsOf(w.window->history()), steps + 1);

        // The next nudge moves one pixel from there, a step of its own.
        w.key(Qt::Key_Right, Qt::NoModifier);
        // The offset runs against the key: Right lowers image X by one, so after pasting -2 it
        // reads -3.
        QCOMPARE(w.shown().imageX, wanted.imageX - 1);
        QCOMPARE(stepsOf(w.window->history()), steps + 2);
        w.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.shown(), wanted);
        // The first undo took back the nudge, this one the whole paste: both pairs and the type
        // return together.
        w.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.shown(), before);
        QCOMPARE(w.captions(), captionsBefore);
        QCOMPARE(w.state().JSDType, before.type);
    }

    // Ctrl+G: the dialog opens with the captions' numbers, each box taking
    // what an STI holds, takes new ones from the keyboard, and OK moves both
    // layers as one step, however far beyond the bars' ranges; Esc moves
    // nothing.
    void typeOffsets_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("typed");
        QTest::newRow("OK") << true << QStringList{"-5", "2", "7", "-1"};
        // Takes in both ends of the 16-bit range, so the boxes must neither clip nor refuse them
        // while they are typed.
        QTest::newRow("OK, far beyond the bars") << true << QStringList{"-32768", "32767", "2000", "-300"};
        QTest::newRow("Esc") << false << QStringList{"-5", "2", "7", "-1"};
    }
    void typeOffsets()
    {
        QFETCH(bool, ok);
        QFETCH(QStringList, typed);
        OffsetsDesk w;
        const Offsets before = w.shown();
        const int steps = stepsOf(w.window->history());

        w.key(Qt::Key_G, Qt::ControlModifier);
        OffsetsDialog *dialog = w.window->offsetsInput().dialog();
        QTRY_VERIFY(dialog->isVisible());
        // The dialog may block its own window at most; an application-modal one fails here.
        QVERIFY(!dialog->isModal() || dialog->windowModality() == Qt::WindowModal);
        // The boxes are found by object name, so a name changed in the dialog has to change here
        // too.
        const auto box = [dialog](const char *name) { return dialog->findChild<QSpinBox *>(QLatin1String(name)); };
        QCOMPARE(box("imageX")->value(), before.imageX);
        QCOMPARE(box("imageY")->value(), before.imageY);
        QCOMPARE(box("shadowX")->value(), before.shadowX);
        QCOMPARE(box("shadowY")->value(), before.shadowY);
        for (const char *name : {"imageX", "imageY", "shadowX", "shadowY"}) {
            QCOMPARE(box(name)->minimum(), -32768);
            QCOMPARE(box(name)->maximum(), 32767);
        }

        // Typed over the selected number, then Tab to the next box.
        QTRY_COMPARE(QApplication::focusWidget(), box("imageX"));
        // Ctrl+A comes first because typed digits go in at the cursor; without it they could mix
        // with the number already shown.
        const auto type = [](QWidget *on, const QString &text) {
            QTest::keyClick(on, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(on, text);
        };
        type(box("imageX"), typed[0]);
        QTest::keyClick(box("imageX"), Qt::Key_Tab);
        type(box("imageY"), typed[1]);
        QTest::keyClick(box("imageY"), Qt::Key_Tab);
        type(box("shadowX"), typed[2]);
        QTest::keyClick(box("shadowX"), Qt::Key_Tab);
        type(box("shadowY"), typed[3]);
        // Return or Esc is pressed in the last box itself, so the number just typed there must
        // count without a further Tab.
        QTest::keyClick(box("shadowY"), ok ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());

        if (!ok) {
            QCOMPARE(w.shown(), before);
            QCOMPARE(stepsOf(w.window->history()), steps);
            return;
        }
        // The dialog has no part in the type, so the one selected before is expected to survive
        // OK.
        const Offsets wanted =
            offsets(typed[0].toInt(), typed[1].toInt(), typed[2].toInt(), typed[3].toInt(), before.type);
        QCOMPARE(w.shown(), wanted);
        QCOMPARE(w.captions(), OffsetsDesk::captionsOf(wanted));
        QCOMPARE(stepsOf(w.window->history()), steps + 1);
        w.window->history().undo();
        QCOMPARE(w.shown(), before);
        // Redo must bring back all four numbers at once, which shows that the step holds both
        // layers.
        w.window->history().redo();
        QCOMPARE(w.shown(), wanted);
    }
};

// Supplies main() with the application object that the windows need. The test class is declared in
// this source file, so its moc output has to be included after it.
QTEST_MAIN(TestOffsetsInput)
#include "tst_offsetsinput.moc"
