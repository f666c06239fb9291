// The build list's keys, files and questions in the window: each key reaches
// its action, a refused file changes nothing, "Buduj" says what it wrote, and
// the questions before an empty build and before closing are answered here.

#include "windowfixture.h"
#include "jsdfixture.h"
#include "queuedevents.h"
#include "history/edithistory.h"
#include "jsd/buildsummary.h"
#include "jsd/jsdfile.h"
#include "core/coremessages.h"
#include "sti/stiwriter.h"
#include "ui/fileinput.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace tarvelin;

using Answer = ListQuestions::Answer;
using Question = ListQuestions::Question;
using FileRole = ListQuestions::FileRole;

namespace {

// The window with templates of 82 bytes, so three entries make 262 bytes,
// and questions answered from a script.
struct ListDesk : WindowDesk
{
    // Every question the window puts is kept in order, so a test checks both that it was asked and
    // that nothing else was asked before it.
    QList<Question> asked;
    QStringList questionTexts;
    QList<FileRole> chosen;
    // The reply to each question, read at the moment of asking. A test may change it between two
    // actions; it starts as Cancel, so a question nobody expected changes nothing by being
    // answered.
    Answer answer = Answer::Cancel;
    // The path each file question is answered with, for saving and opening alike. Empty stands for
    // a dialog that was dismissed.
    QString file;

    // Templates, questions and an active window have to be in place before a test sends its first
    // key. QVERIFY leaves only the function it stands in, so a failure here is recorded and the
    // test's own body still runs on.
    ListDesk()
    {
        // Box types run from 1 to 24, and each gets a template. A build is therefore refused only
        // where a test takes a template away itself.
        for (int type = 1; type <= 24; ++type)
            writeBytes(dir.file(jsdTemplateName(type)), templateBytes(82, type));
        ListQuestions questions;
        // The lambdas keep the address of this desk, so it must stay where it was built for as
        // long as the window can ask. The reply comes before ask returns, so a test sees the
        // outcome right after its key or click.
        questions.ask = [this](Question q, const QString &text, std::function<void(Answer)> reply) {
            asked << q;
            questionTexts << text;
            reply(answer);
        };
        questions.chooseFile = [this](FileRole role, std::function<void(const QString &)> reply) {
            // The role is noted before the path is looked at, so a dismissed dialog still counts
            // as one that was opened.
            chosen << role;
            // With no path the reply is never called: the window has to cope with a file question
            // that simply gets no answer.
            if (!file.isEmpty())
                reply(file);
        };
        window->setListQuestions(questions);
        window->show();
        window->activateWindow();
        // Qt matches shortcuts against the active window, so keys sent before activation could
        // reach the widget and trigger no action.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    QList<int> entries() const { return window->buildList().entries(); }
    // The note on screen, whole, or nothing while none is shown.
    QString note() const
    {
        const auto *label = get<QLabel>("note");
        return label->isVisible() ? label->toolTip() : QString();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers, QWidget *on = nullptr)
    {
        QTest::keyClick(on ? on : get<QListWidget>("JSDList"), key, modifiers);
    }
    // The frame on screen's cell a pixel right, then the next frame: the
    // log holds a move not saved.
    void moveAndStep()
    {
        const QPoint cell = model().barsOf(tarvelin::BarLayer::Cell);
        window->history().moveCell(cell.x() + 1, cell.y());
        key(Qt::Key_PageDown, Qt::ControlModifier);
    }
    void add(std::initializer_list<int> types)
    {
        for (int type : types) {
            window->history().JSDImage_Click(qint16(type - 1));
            get<QPushButton>("Btn_AddItem")->click();
        }
    }
    QByteArray output() const { return readBytes(dir.file(QStringLiteral("TARVELIN.JSD"))); }
    bool writeFrames(std::initializer_list<const char *> names) const
    {
        QImage frame(30, 20, QImage::Format_RGB32);
        frame.fill(Qt::darkGreen);
        for (const char *name : names) {
            const QString path = dir.file(QLatin1String(name));
            if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !frame.save(path, "PNG"))
                return false;
        }
        return true;
    }
};

} // namespace

class TestListActions : public QObject
{
    Q_OBJECT

private slots:
    // Polish has three forms. 1 alone takes the singular; a last digit of 2 to 4 takes "wpisy",
    // unless the last two digits are 12 to 14; the rest take "wpisow". So 22 and 262 give "wpisy",
    // 112 gives "wpisow" because it ends in 12, and 21 gives "wpisow" although it ends in 1.
    void polishCounts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("bytes");
        QTest::newRow("0") << 0 << "0 wpisow" << "0 bajtow";
        QTest::newRow("1") << 1 << "1 wpis" << "1 bajt";
        QTest::newRow("2") << 2 << "2 wpisy" << "2 bajty";
        QTest::newRow("4") << 4 << "4 wpisy" << "4 bajty";
        QTest::newRow("5") << 5 << "5 wpisow" << "5 bajtow";
        QTest::newRow("11") << 11 << "11 wpisow" << "11 bajtow";
        QTest::newRow("12") << 12 << "12 wpisow" << "12 bajtow";
        QTest::newRow("14") << 14 << "14 wpisow" << "14 bajtow";
        QTest::newRow("21") << 21 << "21 wpisow" << "21 bajtow";
        QTest::newRow("22") << 22 << "22 wpisy" << "22 bajty";
        QTest::newRow("112") << 112 << "112 wpisow" << "112 bajtow";
        QTest::newRow("262") << 262 << "262 wpisy" << "262 bajty";
    }
    void polishCounts()
    {
        QFETCH(int, count);
        QFETCH(QString, entries);
        QFETCH(QString, bytes);
        QCOMPARE(entriesText(count), entries);
        QCOMPARE(bytesText(count), bytes);
    }

    // Ctrl+S and Ctrl+L open where one of them was last left, also in the
    // next window: the real dialogs, not answers of the test.
    void listDialogsRememberTheirFolder()
    {
        // The lists lie in a folder apart from the first window's program folder, so the two
        // checks on the dialog's directory can tell the default from the remembered one.
        ProgramDir lists;
        const QString saved = lists.file(QStringLiteral("packs/pack.txt"));
        QVERIFY(QDir().mkpath(QFileInfo(saved).absolutePath()));
        // Returns null when the window does not become active or no dialog came up. QVERIFY cannot
        // be used inside, since its bare return does not fit a lambda that returns a pointer; the
        // callers check the result instead.
        const auto dialogAfter = [](WindowDesk &w, Qt::Key key) {
            w.window->show();
            w.window->activateWindow();
            if (!QTest::qWaitForWindowActive(w.window.get()))
                return static_cast<QFileDialog *>(nullptr);
            QTest::keyClick(w.get<QListWidget>("JSDList"), key, Qt::ControlModifier);
            // The dialog is looked up after keyClick has returned, so it has to be opened without
            // an event loop of its own. A blocking exec would hold the test inside the key press.
            return w.window->findChild<QFileDialog *>();
        };
        {
            WindowDesk w;
            QFileDialog *dialog = dialogAfter(w, Qt::Key_S);
            QVERIFY(dialog);
            QCOMPARE(dialog->directory().absolutePath(), QDir(w.dir.path()).absolutePath());
            dialog->selectFile(saved);
            // QFileDialog declares accept as protected, while QDialog has it public. The call is
            // virtual, so through the base class the file dialog's own version still runs and
            // hands over the chosen file.
            static_cast<QDialog *>(dialog)->accept();
            QVERIFY(QFileInfo::exists(saved));
        }
        // The first window is destroyed by now, so a folder it kept only in its own members would
        // be lost here.
        WindowDesk next;
        QFileDialog *dialog = dialogAfter(next, Qt::Key_L);
        QVERIFY(dialog);
        QCOMPARE(dialog->directory().absolutePath(), QFileInfo(saved).absolutePath());
        dialog->reject();
    }

    // "Buduj" says what it wrote, without a box to dismiss; the fixed
    // caption under the list stays.
    void buildSummary()
    {
        ListDesk desk;
        // The sizes follow from the desk's templates: a header of 16 bytes and three records of 82
        // make 262. Type 3 comes twice because a repeated type is written again as a record of its
        // own.
        desk.add({3, 7, 3});
        desk.get<QPushButton>("Btn_BuildJSD")->click();
        const QString summary =
            QStringLiteral("Zapisano TARVELIN.JSD: 3 wpisy, 262 bajty\nw ") + QDir::toNativeSeparators(desk.dir.path());
        QCOMPARE(desk.note(), summary);
        QCOMPARE(desk.get<QPushButton>("Btn_BuildJSD")->toolTip(), summary);
        // Messages the window would show in a box end up in this log, so an empty log means there
        // was nothing to dismiss.
        QVERIFY(desk.log.messages.isEmpty());
        QCOMPARE(desk.output().size(), 262);
        QCOMPARE(desk.get<QLabel>("Label1(1)")->text(), QStringLiteral("TARVELIN.JSD"));
    }

    // The note lies where it covers no control and every line of it shows
    // whole: a click on "Dod" meanwhile adds. Each note stays with its own
    // action: the list's save is no summary of the build on "Buduj".
    void noteCoversNoControl()
    {
#ifdef _WIN32
        QSKIP("the offscreen platform on Windows has no fontconfig to make Arial Liberation Sans, so the note measures "
              "wider and is cut");
#endif
        ListDesk desk;
        desk.add({3, 7, 3});
        desk.get<QPushButton>("Btn_BuildJSD")->click();
        const auto *note = desk.get<QLabel>("note");
        QVERIFY(note->isVisible());
        QVERIFY(desk.window->rect().contains(note->geometry()));
        // Only direct children are looked at, because their geometry is in the window's
        // coordinates and can be compared with the note's. Hidden widgets may share its place.
        for (const QWidget *other : desk.window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (other != note && other->isVisible())
                QVERIFY2(!other->geometry().intersects(note->geometry()), qPrintable(other->objectName()));
        // The label breaks the message after the colon and leaves out the folder, unlike the
        // tooltip, which keeps the whole summary.
        const QStringList lines = note->text().split(QLatin1Char('\n'));
        QCOMPARE(lines, (QStringList{"Zapisano TARVELIN.JSD:", "3 wpisy, 262 bajty"}));
        // Width is measured line by line against the space inside the label's margins, and the
        // height check after it catches a last line cut off at the bottom.
        for (const QString &line : lines)
            QVERIFY(note->fontMetrics().horizontalAdvance(line) <= note->contentsRect().width());
        QVERIFY(note->sizeHint().height() <= note->height());

        auto *add = desk.get<QPushButton>("Btn_AddItem");
        // The click goes to the window at the button's position, not to the button itself. A note
        // lying over the button would receive it, and the entry count would stay at 3.
        QTest::mouseClick(desk.window->windowHandle(), Qt::LeftButton, {},
                          add->mapTo(desk.window.get(), add->rect().center()));
        QCOMPARE(desk.entries().size(), 4);
        // Adding an entry takes the build's note off the screen, as it no longer describes the
        // list.
        QCOMPARE(desk.note(), QString());

        const QString summary = desk.get<QPushButton>("Btn_BuildJSD")->toolTip();
        // The save brings up a new note with its own text, while the tooltip on "Buduj" must still
        // hold the summary of the last build.
        desk.file = desk.dir.file(QStringLiteral("pack2.txt"));
        desk.key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(desk.note(), QStringLiteral("Zapisano liste pack2.txt: 4 wpisy"));
        QCOMPARE(desk.get<QPushButton>("Btn_BuildJSD")->toolTip(), summary);
    }

    // A note too wide for the strip wraps to its two lines, and one that
    // does not fit them either keeps its start, the count with it, and the
    // end of the file's name, which tells the image's file from its
    // shadow's; two notes take a line each. Every line shows whole, as
    // painted, and the tooltip holds the whole text. CTest runs this at
    // scale factors 1, 1.5 and 2.
    void noteKeepsItsNumber_data()
    {
        QTest::addColumn<QString>("name"); // the STI's, and NAME_SH.STI its shadow's
        QTest::addColumn<bool>("shadow");
        QTest::addColumn<int>("moved"); // frames moved before Ctrl+W
        QTest::newRow("nothing to write") << "CRATES" << false << 0;
        QTest::newRow("one moved") << "CRATES" << false << 1;
        QTest::newRow("twelve moved") << "CRATES" << false << 12;
        QTest::newRow("a long name") << "STAG_WALKING_NORTH_EAST_WITH_ANTLERS" << false << 12;
        QTest::newRow("a name without end") << QString(120, QLatin1Char('W')) << false << 12;
        QTest::newRow("with its shadow") << "CRATES" << true << 12;
        QTest::newRow("a long name with its shadow") << "STAG_WALKING_NORTH_EAST" << true << 3;
    }
    void noteKeepsItsNumber()
    {
#ifdef _WIN32
        QSKIP("the offscreen platform on Windows has no fontconfig to make Arial Liberation Sans, so the note measures "
              "wider and is cut");
#endif
        QFETCH(QString, name);
        QFETCH(bool, shadow);
        QFETCH(int, moved);
        ListDesk desk;
        const int frames = 12;
        QList<StiFrame> pictures;
        for (int i = 0; i < frames; ++i) {
            QImage picture(6 + i, 5, QImage::Format_ARGB32);
            picture.fill(qRgb(20 * i, 100, 200));
            pictures << StiFrame{picture, QPoint(-3, -4 - i), {}};
        }
        const Result<QByteArray> bytes = makeSti(pictures);
        QVERIFY(bytes);
        const QStringList files{name + QStringLiteral(".STI"), name + QStringLiteral("_SH.STI")};
        for (const QString &file : files.first(shadow ? 2 : 1))
            writeBytes(desk.dir.file(file), bytes.value());
        desk.window->fileInput().openImage(desk.dir.file(files[0]));
        QCOMPARE(desk.log.messages, QStringList());
        for (int i = 0; i < moved; ++i)
            desk.moveAndStep();
        desk.key(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(desk.log.messages, QStringList());

        QStringList notes;
        for (const QString &file : files.first(shadow ? 2 : 1))
            notes << stiOffsetsWritten(file, moved);
        if (moved == 0)
            notes = QStringList{stiNothingToWrite()};
        QCOMPARE(desk.note(), notes.join(QLatin1Char('\n')));

        const auto *note = desk.get<QLabel>("note");
        const QFontMetrics metrics = note->fontMetrics();
        const int width = note->contentsRect().width();
        const QStringList lines = note->text().split(QLatin1Char('\n'));
        QVERIFY(note->sizeHint().height() <= note->height());
        // One line a note, or both lines for one note too wide for one.
        QCOMPARE(lines.size(), notes.size() > 1 || metrics.horizontalAdvance(notes[0]) > width ? 2 : 1);
        const QStringList shownNotes = notes.size() > 1 ? lines : QStringList{lines.join(QLatin1Char(' '))};
        const QString cut(QChar(0x2026));
        for (qsizetype i = 0; i < notes.size(); ++i) {
            const QString &whole = notes[i], &shown = shownNotes[i];
            if (shown == whole)
                continue;
            // Cut once: the start through the count whole, and the end, the
            // file name's last five letters at least; one note on its two
            // lines has whole words of its start on the first.
            QVERIFY2(shown.startsWith(QStringLiteral("Zapisano %1 ").arg(moved)), qPrintable(shown));
            const QString end = shown.section(cut, 1);
            QVERIFY2(shown.count(cut) == 1 && end.size() >= 5 + 4 && whole.endsWith(end), qPrintable(shown));
            if (notes.size() == 1)
                QVERIFY2(whole.startsWith(lines[0] + QLatin1Char(' ')) && !lines[0].contains(cut), qPrintable(shown));
        }
        if (shownNotes.size() == 2)
            QVERIFY2(shownNotes[0] != shownNotes[1], qPrintable(note->text()));

        // As painted at this scale: no letter of a line reaches past the
        // strip, however wide a label it is painted in.
        const qreal ratio = note->devicePixelRatioF();
        QLabel wide;
        wide.setFont(note->font());
        wide.setText(note->text());
        wide.resize(note->width() * 3, note->height());
        QImage painted((QSizeF(wide.size()) * ratio).toSize(), QImage::Format_RGB32);
        painted.setDevicePixelRatio(ratio);
        painted.fill(Qt::white);
        wide.render(&painted, {}, {}, QWidget::DrawChildren);
        int rightmost = -1;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                if (painted.pixel(x, y) != qRgb(255, 255, 255))
                    rightmost = qMax(rightmost, x);
        QVERIFY(rightmost >= 0);
        QVERIFY2(rightmost < qCeil((note->contentsRect().left() + width) * ratio),
                 qPrintable(QStringLiteral("%1 of %2").arg(rightmost).arg(width * ratio)));
    }

    // An empty list over a file with records asks; "Anuluj" keeps the file,
    // "Zapisz" writes the usual empty file (the header alone). Over no file or an empty one
    // it does not ask.
    void emptyBuild()
    {
        ListDesk desk;
        desk.add({2});
        desk.get<QPushButton>("Btn_BuildJSD")->click();
        const QByteArray withRecord = desk.output();
        // One record after the header: 16 + 82 = 98 bytes. Removing the entry then leaves an empty
        // list over a file that has something to lose.
        QCOMPARE(withRecord.size(), 98);
        desk.get<QPushButton>("btn_RemoveItem")->click();

        desk.answer = Answer::Cancel;
        desk.get<QPushButton>("Btn_BuildJSD")->click();
        QCOMPARE(desk.asked, QList<Question>{Question::EmptyBuild});
        QCOMPARE(desk.output(), withRecord);

        // The refused build shows no note, and the one from the first build is gone too, so
        // nothing on screen claims that a file was written.
        QCOMPARE(desk.note(), QString());
        desk.answer = Answer::Save;
        desk.get<QPushButton>("Btn_BuildJSD")->click();
        QCOMPARE(desk.asked.size(), 2);
        // Assembling with no entries gives the expected bytes, the 16 of the header, so the test
        // does not repeat the layout of the format.
        QCOMPARE(desk.output(), assembleJsd({}, {}).value());
        QCOMPARE(desk.note().section('\n', 0, 0), QStringLiteral("Zapisano TARVELIN.JSD: 0 wpisow, 16 bajtow"));

        // The file now holds a header and no records, so the third build over it goes through at
        // once. The number of questions stays at 2, and the file is reported as written again.
        desk.get<QPushButton>("Btn_BuildJSD")->click();
        QCOMPARE(desk.asked.size(), 2);
        QCOMPARE(desk.note().section('\n', 0, 0), QStringLiteral("Zapisano TARVELIN.JSD: 0 wpisow, 16 bajtow"));
    }

    // Alt+Up and Alt+Down move the selected entry and the selection follows,
    // on screen too; at an end nothing moves.
    void reorderKeys()
    {
        ListDesk desk;
        desk.add({1, 2, 3});
        auto *list = desk.get<QListWidget>("JSDList");
        // The last entry added is selected, so Alt+Up moves the 3 from row 2 to row 1. The model's
        // selection and the list widget's row are compared separately, as one could move without
        // the other.
        desk.key(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(desk.entries(), (QList<int>{1, 3, 2}));
        QCOMPARE(desk.window->buildList().selection(), 1);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(list->item(1)->text(), QStringLiteral("3"));
        desk.key(Qt::Key_Up, Qt::AltModifier);
        // The press before this one brought the 3 to the top, so this one has nowhere to go and
        // must leave both order and selection alone.
        desk.key(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(desk.entries(), (QList<int>{3, 1, 2}));
        QCOMPARE(list->selectedItems().value(0)->text(), QStringLiteral("3"));
        // The key is sent to the scroll bar, which has uses of its own for arrow keys, to show
        // that the shortcut still reaches the list.
        desk.key(Qt::Key_Down, Qt::AltModifier, desk.get<QScrollBar>("HScroll"));
        QCOMPARE(desk.entries(), (QList<int>{1, 3, 2}));
        QCOMPARE(desk.window->buildList().selection(), 1);
    }

    // Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, wherever the focus is; a
    // bar move from the window's own bar is a step like a list edit.
    void undoKeys()
    {
        ListDesk desk;
        desk.add({4, 5});
        auto *bar = desk.get<QScrollBar>("HScroll");
        // The third step on the undo stack, after the two entries. Undo takes the steps back in
        // reverse, so the first Ctrl+Z returns the bar by 3 and the second removes the 5.
        bar->setValue(bar->value() + 3);
        const int moved = desk.model().HScroll().value();
        desk.key(Qt::Key_Z, Qt::ControlModifier, bar);
        QCOMPARE(desk.model().HScroll().value(), moved - 3);
        QCOMPARE(bar->value(), moved - 3);
        desk.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(desk.entries(), (QList<int>{4}));
        QCOMPARE(desk.get<QListWidget>("JSDList")->count(), 1);
        desk.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(desk.entries(), (QList<int>{4, 5}));
        // Two steps were undone and Ctrl+Y has brought back the entry, so the bar move is the one
        // left for the other redo key.
        desk.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(desk.model().HScroll().value(), moved);
        QCOMPARE(desk.get<QLabel>("IloscJSD")->text(), QStringLiteral("Total JSD =  2"));
    }

    // Ctrl+S saves (asking for the file the first time only), Ctrl+L loads,
    // a bad line refuses the load with the list as it was, and the load is
    // one undo step.
    void saveAndLoadKeys()
    {
        ListDesk desk;
        desk.add({9 + 2, 1});
        desk.file = desk.dir.file(QStringLiteral("pack.txt"));
        desk.key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readBytes(desk.file), QByteArray("# Tarvelin: box types of TARVELIN.JSD, one a line, in build order\n11\n1\n"));
        QCOMPARE(desk.note(), QStringLiteral("Zapisano liste pack.txt: 2 wpisy"));
        desk.add({6});
        desk.key(Qt::Key_S, Qt::ControlModifier);
        // One request in total: the second Ctrl+S writes to the path already chosen, and the 6 at
        // the end of the file shows that it did write.
        QCOMPARE(desk.chosen, QList<FileRole>{FileRole::SaveList});
        QVERIFY(readBytes(desk.file).endsWith("11\n1\n6\n"));

        const QString bad = desk.dir.file(QStringLiteral("bad.txt"));
        QVERIFY(writeBytes(bad, "4\n# fine\nfive\n"));
        desk.file = bad;
        desk.key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(desk.log.messages,
                 QStringList{QStringLiteral("Plik %1, wiersz 3: \"five\" nie jest typem od 1 do 24.").arg(QDir::toNativeSeparators(bad))});
        QCOMPARE(desk.entries(), (QList<int>{11, 1, 6}));

        // The same path now holds a good list. Loading replaces the three old entries instead of
        // adding to them, and a single Ctrl+Z brings all three back.
        QVERIFY(writeBytes(bad, "20\n21\n"));
        desk.key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(desk.entries(), (QList<int>{20, 21}));
        QCOMPARE(desk.get<QLabel>("IloscJSD")->text(), QStringLiteral("Total JSD =  2"));
        desk.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(desk.entries(), (QList<int>{11, 1, 6}));
    }

    // Ctrl+J reads a built file back; a damaged one changes nothing.
    void readJsdKey()
    {
        ListDesk desk;
        desk.add({8, 2, 8});
        desk.get<QPushButton>("Btn_BuildJSD")->click();
        const QByteArray built = desk.output();
        // The list is made to differ from the file, 8 2 against 8 2 8, so that a read which did
        // nothing would be noticed.
        desk.get<QPushButton>("btn_RemoveItem")->click();
        desk.file = desk.dir.file(QStringLiteral("TARVELIN.JSD"));
        desk.key(Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(desk.entries(), (QList<int>{8, 2, 8}));
        QCOMPARE(desk.chosen, QList<FileRole>{FileRole::OpenJsd});

        QByteArray damaged = built;
        // Flips one bit in byte 40 of the second record. That record starts at 16 + 82 = 98, the
        // offset the message gives, and after the change it equals no template, so its type cannot
        // be told.
        damaged[16 + 82 + 40] ^= 1;
        QVERIFY(writeBytes(desk.file, damaged));
        // The extra 5 makes the list differ from what the damaged file would give, so a load of
        // any part of it would show.
        desk.add({5});
        desk.key(Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(desk.log.messages,
                 QStringList{QStringLiteral("Plik %1: rekord 2 (offset 98) nie pasuje do zadnego wzorca.").arg(QDir::toNativeSeparators(desk.file))});
        QCOMPARE(desk.entries(), (QList<int>{8, 2, 8, 5}));
    }

    // Closing with a changed list asks: "Anuluj" keeps the window, "Zapisz"
    // saves the list and closes, "Nie zapisuj" closes. An unchanged list,
    // or one built since its change, closes without a word; a build that
    // was refused saved nothing.
    void closeQuestion_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("build");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("unchanged") << false << "" << Answer::Cancel << false << true;
        QTest::newRow("built since") << true << "built" << Answer::Cancel << false << true;
        QTest::newRow("build refused since") << true << "refused" << Answer::Cancel << true << false;
        QTest::newRow("changed, Anuluj") << true << "" << Answer::Cancel << true << false;
        QTest::newRow("changed, Nie zapisuj") << true << "" << Answer::Discard << true << true;
        QTest::newRow("changed, Zapisz") << true << "" << Answer::Save << true << true;
    }
    void closeQuestion()
    {
        QFETCH(bool, change);
        QFETCH(QString, build);
        QFETCH(Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        ListDesk desk;
        if (change)
            desk.add({12, 13});
        if (build == QLatin1String("refused"))
            QVERIFY(QFile::remove(desk.dir.file(jsdTemplateName(13))));
        if (!build.isEmpty()) {
            desk.get<QPushButton>("Btn_BuildJSD")->click();
            QCOMPARE(desk.log.messages.size(), build == QLatin1String("refused") ? 1 : 0);
        }
        desk.answer = answer;
        desk.file = desk.dir.file(QStringLiteral("kept.txt"));
        desk.window->close();
        QCOMPARE(desk.asked, asked ? QList<Question>{Question::SaveBeforeClose} : QList<Question>{});
        QTRY_COMPARE(desk.window->isVisible(), !closed);
        QVERIFY(handleQueuedEvents());
        QCOMPARE(desk.window->isVisible(), !closed);
        QCOMPARE(QFileInfo::exists(desk.file), answer == Answer::Save && asked);
        if (answer == Answer::Save && asked)
            QVERIFY(readBytes(desk.file).endsWith("\n12\n13\n"));
    }

    // The question before closing names what is not saved, the STI files by
    // name: one, two joined by "i", more with commas before; a name holding
    // a format marker is shown as it is.
    void unsavedQuestion_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("log");
        QTest::addColumn<QStringList>("sti");
        QTest::addColumn<QString>("question");
        QTest::newRow("one STI") << false << false << QStringList{"A.STI"}
                                 << "Przesuniecia w A.STI nie sa zapisane. Zapisac je?";
        QTest::newRow("the list and two STI")
            << true << false << QStringList{"A.STI", "B.STI"}
            << "Lista JSD zmienila sie od ostatniego zapisu, a przesuniecia w A.STI i B.STI nie sa zapisane. "
               "Zapisac oba?";
        QTest::newRow("the log and three STI")
            << false << true << QStringList{"A.STI", "B.STI", "C.STI"}
            << "Dziennik przesuniec nie jest zapisany, a przesuniecia w A.STI, B.STI i C.STI nie sa zapisane. "
               "Zapisac oba?";
        QTest::newRow("all three") << true << true << QStringList{"A.STI"}
                                   << "Lista JSD zmienila sie od ostatniego zapisu, dziennik przesuniec nie jest "
                                      "zapisany, a przesuniecia w A.STI nie sa zapisane. Zapisac wszystko?";
        QTest::newRow("names with markers")
            << false << false << QStringList{"%2.STI", "%1 i %2.STI"}
            << "Przesuniecia w %2.STI i %1 i %2.STI nie sa zapisane. Zapisac je?";
    }
    void unsavedQuestion()
    {
        QFETCH(bool, list);
        QFETCH(bool, log);
        QFETCH(QStringList, sti);
        QFETCH(QString, question);
        ListDesk desk;
        if (list)
            desk.add({3});
        auto *actions = desk.window->findChild<ListActions *>();
        QVERIFY(actions);
        std::function<bool()> saveLog;
        if (log)
            saveLog = [] { return true; };
        QVERIFY(!actions->mayClose(saveLog, {sti, [] { return true; }}));
        QCOMPARE(desk.questionTexts, QStringList{question});
    }

    // An offset log with steps not saved is asked for at closing as the list
    // is, in one question that names both when both changed: "Zapisz" saves
    // each (the log where its dialog says) and closes; a log saved since, or
    // a set only opened, closes without a word.
    void closeWithALog_data()
    {
        QTest::addColumn<bool>("moved"); // a move on a frame, then a step
        QTest::addColumn<bool>("logSaved");
        QTest::addColumn<bool>("listChanged");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("closed");
        const QString log = QStringLiteral("Dziennik przesuniec nie jest zapisany. Zapisac go?");
        const QString both = QStringLiteral("Lista JSD zmienila sie od ostatniego zapisu, a dziennik przesuniec nie "
                                            "jest zapisany. Zapisac oba?");
        QTest::newRow("set only opened") << false << false << false << Answer::Cancel << "" << true;
        QTest::newRow("log saved since") << true << true << false << Answer::Cancel << "" << true;
        QTest::newRow("log, Anuluj") << true << false << false << Answer::Cancel << log << false;
        QTest::newRow("log, Nie zapisuj") << true << false << false << Answer::Discard << log << true;
        QTest::newRow("log, Zapisz") << true << false << false << Answer::Save << log << true;
        QTest::newRow("log and list, Anuluj") << true << false << true << Answer::Cancel << both << false;
        QTest::newRow("log and list, Zapisz") << true << false << true << Answer::Save << both << true;
    }
    void closeWithALog()
    {
        QFETCH(bool, moved);
        QFETCH(bool, logSaved);
        QFETCH(bool, listChanged);
        QFETCH(Answer, answer);
        QFETCH(QString, question);
        QFETCH(bool, closed);
        ListDesk desk;
        QVERIFY(desk.writeFrames({"set/a_1.png", "set/a_2.png"}));
        const QString csv = desk.dir.file(QStringLiteral("set/offsets.csv"));
        FileInput::Chooser chooser;
        chooser.saveFile = [](const QString &, const QString &path, const QString &) { return path; };
        desk.window->fileInput().setChooser(chooser);
        desk.window->fileInput().openFrames({desk.dir.file(QStringLiteral("set"))});
        if (moved)
            desk.moveAndStep();
        if (logSaved) {
            desk.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(QFile::remove(csv));
        }
        if (listChanged)
            desk.add({12});
        desk.answer = answer;
        desk.file = desk.dir.file(QStringLiteral("kept.txt"));
        desk.window->close();
        QCOMPARE(desk.questionTexts, question.isEmpty() ? QStringList() : QStringList{question});
        QTRY_COMPARE(desk.window->isVisible(), !closed);
        QVERIFY(handleQueuedEvents());
        QCOMPARE(desk.window->isVisible(), !closed);
        const bool saved = answer == Answer::Save && !question.isEmpty();
        QCOMPARE(QFile::exists(csv), saved);
        QCOMPARE(QFile::exists(desk.file), saved && listChanged);
        QVERIFY(desk.log.messages.isEmpty());
    }

    // A new frame set, by Ctrl+F or Ctrl+Shift+F, starts a new log: one with
    // moves not saved is asked about as on closing. Zapisz writes it beside the old set's
    // frames first; a save not made, or Anuluj, keeps the old set and its log.
    void newSetWithALog_data()
    {
        QTest::addColumn<bool>("moved"); // a move on a frame, then a step
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("saveChosen");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<int>("modifiers");
        const bool y = true, n = false;
        const int files = Qt::ControlModifier, folder = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("set only opened") << n << Answer::Cancel << y << n << y << files;
        QTest::newRow("log, Nie zapisuj") << y << Answer::Discard << y << y << y << files;
        QTest::newRow("log, Anuluj") << y << Answer::Cancel << y << y << n << files;
        QTest::newRow("log, Zapisz") << y << Answer::Save << y << y << y << files;
        QTest::newRow("log, Zapisz, save cancelled") << y << Answer::Save << n << y << n << files;
        QTest::newRow("log, Anuluj, folder") << y << Answer::Cancel << y << y << n << folder;
        QTest::newRow("log, Zapisz, folder") << y << Answer::Save << y << y << y << folder;
    }
    void newSetWithALog()
    {
        QFETCH(bool, moved);
        QFETCH(Answer, answer);
        QFETCH(bool, saveChosen);
        QFETCH(bool, asked);
        QFETCH(bool, opened);
        QFETCH(int, modifiers);
        ListDesk desk;
        QVERIFY(desk.writeFrames({"set/a_1.png", "set/a_2.png", "other/b_1.png", "other/b_2.png"}));
        const QString csv = desk.dir.file(QStringLiteral("set/offsets.csv"));
        FileInput::Chooser chooser;
        chooser.saveFile = [saveChosen](const QString &, const QString &path, const QString &) {
            return saveChosen ? path : QString();
        };
        chooser.openFiles = [&desk](const QString &, const QString &, const QString &) {
            return QStringList{desk.dir.file(QStringLiteral("other/b_1.png"))};
        };
        chooser.openFolder = [&desk](const QString &, const QString &) {
            return desk.dir.file(QStringLiteral("other"));
        };
        FileInput &files = desk.window->fileInput();
        files.setChooser(chooser);
        files.openFrames({desk.dir.file(QStringLiteral("set"))});
        if (moved)
            desk.moveAndStep();
        const OffsetLog oldLog = files.frames().log();
        const QString oldTitle = desk.window->windowTitle();
        desk.answer = answer;
        desk.key(Qt::Key_F, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(desk.questionTexts,
                 asked ? QStringList{QStringLiteral("Dziennik przesuniec nie jest zapisany. Zapisac go?")}
                       : QStringList());
        const QString shownFrame = QFileInfo(files.frames().frames().frame(0).image).fileName();
        QCOMPARE(shownFrame, opened ? QStringLiteral("b_1.png") : QStringLiteral("a_1.png"));
        QCOMPARE(files.logChanged(), asked && !opened);
        const OffsetLog log = files.frames().log();
        if (opened)
            for (const OffsetLog::Row &row : log.rows())
                QVERIFY2(QFileInfo(row.file).fileName().startsWith(QLatin1String("b_")), qPrintable(row.file));
        else
            QCOMPARE(log, oldLog);
        if (!opened)
            QCOMPARE(desk.window->windowTitle(), oldTitle);
        const bool saved = answer == Answer::Save && asked && saveChosen;
        QCOMPARE(QFile::exists(csv), saved);
        if (saved) {
            QCOMPARE(readBytes(csv), oldLog.csv(QFileInfo(csv).absolutePath()));
            QCOMPARE(oldLog.rows().size(), 2);
        }
        QVERIFY(desk.log.messages.isEmpty());
    }

    // Showing the list's menu and closing it leaves every key working: an
    // action off in the menu comes on as soon as it can act, by its key too.
    // The menu opens by a right click and closes by Esc, as the user does.
    void keysAfterTheMenu_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("undone");
        QTest::addColumn<int>("clickedRow");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("Ctrl+Z, nothing to undo at the menu")
            << QList<int>{} << QList<int>{4, 5} << 0 << -1 << int(Qt::Key_Z) << int(Qt::ControlModifier)
            << QStringList{"4"};
        QTest::newRow("Ctrl+Y, nothing to redo at the menu")
            << QList<int>{4} << QList<int>{} << 1 << -1 << int(Qt::Key_Y) << int(Qt::ControlModifier)
            << QStringList{"4"};
        QTest::newRow("Ctrl+Shift+Z, nothing to redo at the menu")
            << QList<int>{4} << QList<int>{} << 1 << -1 << int(Qt::Key_Z)
            << int(Qt::ControlModifier | Qt::ShiftModifier) << QStringList{"4"};
        QTest::newRow("Alt+Up, the first entry selected at the menu")
            << QList<int>{4} << QList<int>{5} << 0 << -1 << int(Qt::Key_Up) << int(Qt::AltModifier)
            << QStringList{"5", "4"};
        QTest::newRow("Alt+Down, an empty list at the menu")
            << QList<int>{} << QList<int>{4, 5} << 0 << 0 << int(Qt::Key_Down) << int(Qt::AltModifier)
            << QStringList{"5", "4"};
    }
    void keysAfterTheMenu()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        QFETCH(int, undone);
        QFETCH(int, clickedRow);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, entries);
        ListDesk desk;
        auto *list = desk.get<QListWidget>("JSDList");
        const auto addByClicks = [&desk](const QList<int> &types) {
            for (const int type : types) {
                desk.window->history().JSDImage_Click(qint16(type - 1));
                QTest::mouseClick(desk.get<QPushButton>("Btn_AddItem"), Qt::LeftButton);
            }
        };
        addByClicks(before);
        // Through the window, as the system delivers a click: that is where
        // Qt turns a right press into the context menu's event.
        QTest::mouseClick(desk.window->windowHandle(), Qt::RightButton, {},
                          list->viewport()->mapTo(desk.window.get(), QPoint(5, 90)));
        auto *menu = list->findChild<QMenu *>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());

        addByClicks(after);
        for (int i = 0; i < undone; ++i)
            desk.key(Qt::Key_Z, Qt::ControlModifier);
        if (clickedRow >= 0)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(clickedRow)).center());
        desk.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(desk.entries(), jsdBoxTypes(entries));

        const EditHistory &history = desk.window->history();
        const int selected = desk.window->buildList().selection();
        const auto enabled = [&desk](const char *name) { return desk.window->findChild<QAction *>(name)->isEnabled(); };
        QCOMPARE(enabled("undo"), history.canUndo());
        QCOMPARE(enabled("redo"), history.canRedo());
        QCOMPARE(enabled("moveUp"), selected > 0);
        QCOMPARE(enabled("moveDown"), selected >= 0 && selected < entries.size() - 1);
    }

    // Each document is saved while its stack is back where it was saved:
    // undone to there, closing asks nothing; one step on, it asks again.
    void closeAfterUndoingToTheSave_data()
    {
        QTest::addColumn<bool>("logSaved"); // the log saved after the first move
        QTest::addColumn<int>("undone");
        QTest::addColumn<QString>("question");
        const QString both = QStringLiteral("Lista JSD zmienila sie od ostatniego zapisu, a dziennik przesuniec nie "
                                            "jest zapisany. Zapisac oba?");
        QTest::newRow("nothing undone") << false << 0 << both;
        QTest::newRow("the list edit undone") << false << 1
                                              << QStringLiteral("Dziennik przesuniec nie jest zapisany. Zapisac go?");
        QTest::newRow("both undone") << false << 2 << QString();
        QTest::newRow("the log saved, the edit undone") << true << 1 << QString();
        QTest::newRow("the log saved, undone past it") << true << 2
                                                       << QStringLiteral("Dziennik przesuniec nie jest zapisany. Zapisac go?");
    }
    void closeAfterUndoingToTheSave()
    {
        QFETCH(bool, logSaved);
        QFETCH(int, undone);
        QFETCH(QString, question);
        ListDesk desk;
        QVERIFY(desk.writeFrames({"set/a_1.png", "set/a_2.png"}));
        FileInput::Chooser chooser;
        chooser.saveFile = [](const QString &, const QString &path, const QString &) { return path; };
        desk.window->fileInput().setChooser(chooser);
        desk.window->fileInput().openFrames({desk.dir.file(QStringLiteral("set"))});
        desk.moveAndStep();
        if (logSaved)
            desk.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // An entry added to the list by itself: a palette click would be a
        // step of the frame on screen, and "Dod" on a frame with no type
        // adds nothing.
        desk.window->buildList().add(3);
        for (int i = 0; i < undone; ++i)
            desk.key(Qt::Key_Z, Qt::ControlModifier);
        desk.answer = Answer::Cancel;
        desk.window->close();
        QCOMPARE(desk.questionTexts, question.isEmpty() ? QStringList() : QStringList{question});
    }

    // The context menu on the list holds the same actions, enabled by what
    // they can do now, undo naming what it would take back.
    void contextMenu()
    {
        ListDesk desk;
        desk.add({1, 2});
        auto *list = desk.get<QListWidget>("JSDList");
        emit list->customContextMenuRequested(QPoint(5, 5));
        auto *menu = list->findChild<QMenu *>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList texts;
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text() + (action->isEnabled() ? "" : " (off)");
        QCOMPARE(texts, (QStringList{"Zapisz liste", "Zapisz liste jako...", "Wczytaj liste...",
                                     "Wczytaj plik JSD...", "Lista z klatek", "Przesun w gore", "Przesun w dol (off)",
                                     "Cofnij: Lista", "Ponow (off)"}));
        menu->close();
    }
};

// Supplies the main function with the application object that widgets need. The moc include after
// it is required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestListActions)
#include "tst_listactions.moc"
