/*
 * Presses the window's add and remove buttons and checks the build list as the user sees it: the
 * row texts, the selected row and the count caption. init() gives each test a fresh program
 * folder, message log and window, and cleanup() fails the test if the window reported a message.
 * Tests choose the type to add by writing it into the workspace state before the click. The remove
 * cases run as a table, with remove_data() giving the starting entries, the selection and the
 * expected result to remove().
 */
#include "windowfixture.h"


#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace tarvelin;

namespace {

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The selected row as the user sees it, -1 for none. A selection mark and
// the current row must agree; a current row without a mark is no selection.
int selectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    if (items.isEmpty())
        return -1;
    return list->row(items.first());
}

} // namespace

class TestBuildList : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDir> m_dir;
    std::unique_ptr<FeedbackLog> m_log;
    // Declared last so that it is destroyed first: it is built from the folder's path and the log
    // above.
    std::unique_ptr<Tarvelin> m_window;

    // The button takes the type from the workspace state, so the state has to be set before the
    // click.
    void add(int type)
    {
        stateOf(m_window->workspace()).JSDType = qint16(type);
        control<QPushButton>(*m_window, "Btn_AddItem")->click();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<ProgramDir>();
        m_log = std::make_unique<FeedbackLog>();
        // The picture has to be in the folder before the window is constructed on that path.
        QVERIFY(m_dir->writePicture(QStringLiteral("IMAGES/CELL.BMP"), testCell()));
        m_window = std::make_unique<Tarvelin>(m_dir->path(), feedbackTo(*m_log));
    }

    void cleanup()
    {
        QVERIFY2(m_log->messages.isEmpty(), qPrintable(m_log->messages.join('\n')));
        // The window goes here, before the next init() replaces the folder and the log it was
        // built with.
        m_window.reset();
    }

    void addRightAfterStartUp()
    {
        // No type is set first, so this also checks that the start-up state adds type 1.
        control<QPushButton>(*m_window, "Btn_AddItem")->click();
        QCOMPARE(entries(control<QListWidget>(*m_window, "JSDList")), QStringList{"1"});
        QCOMPARE(control<QLabel>(*m_window, "IloscJSD")->text(), QStringLiteral("Total JSD =  1"));
        QCOMPARE(selectedRow(control<QListWidget>(*m_window, "JSDList")), 0);
        QCOMPARE(control<QListWidget>(*m_window, "JSDList")->currentRow(), 0);
    }

    void sameTypeTwice()
    {
        add(3);
        add(3);
        // A repeated type is a second entry of its own. The extra parentheses keep the comma in
        // the braces from splitting the macro's arguments.
        QCOMPARE(entries(control<QListWidget>(*m_window, "JSDList")), (QStringList{"3", "3"}));
        QCOMPARE(control<QLabel>(*m_window, "IloscJSD")->text(), QStringLiteral("Total JSD =  2"));
        QCOMPARE(selectedRow(control<QListWidget>(*m_window, "JSDList")), 1);
    }

    void tenEntries()
    {
        for (int type = 15; type <= 24; ++type)
            add(type);
        QCOMPARE(entries(control<QListWidget>(*m_window, "JSDList")),
                 (QStringList{"15", "16", "17", "18", "19", "20", "21", "22", "23", "24"}));
        // A two-digit count still follows two spaces: the number is not padded to a width.
        QCOMPARE(control<QLabel>(*m_window, "IloscJSD")->text(), QStringLiteral("Total JSD =  10"));
        QCOMPARE(selectedRow(control<QListWidget>(*m_window, "JSDList")), 9);
    }

    // select: the row to select before "Usun"; -1 nothing selected; -2 the
    // current row left on entry 0 with its selection mark taken away.
    void remove_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("select");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("caption");
        // Nothing is removed, yet the press selects the last entry, row 2.
        QTest::newRow("nothing selected") << QList<int>{1, 2, 3} << -1 << QStringList{"1", "2", "3"} << 2
                                          << "Total JSD =  3";
        QTest::newRow("current row without selection")
            << QList<int>{1, 2, 3} << -2 << QStringList{"1", "2", "3"} << 2 << "Total JSD =  3";
        QTest::newRow("middle entry") << QList<int>{4, 5, 6} << 1 << QStringList{"4", "6"} << 1 << "Total JSD =  2";
        // Tells the rule apart from "select the neighbour": with row 0 gone the selection is the
        // last row, 1, not the new row 0.
        QTest::newRow("first entry") << QList<int>{4, 5, 6} << 0 << QStringList{"5", "6"} << 1 << "Total JSD =  2";
        QTest::newRow("last entry") << QList<int>{4, 5, 6} << 2 << QStringList{"4", "5"} << 1 << "Total JSD =  2";
        QTest::newRow("only entry") << QList<int>{8} << 0 << QStringList{} << -1 << "Total JSD =  0";
        // The start-up caption stays, unlike the list emptied by a removal, which reads 0.
        QTest::newRow("empty list, never added") << QList<int>{} << -1 << QStringList{} << -1 << "Ilosc JSDs = ";
    }
    void remove()
    {
        QFETCH(QList<int>, types);
        QFETCH(int, select);
        QFETCH(QStringList, left);
        QFETCH(int, selected);
        QFETCH(QString, caption);
        for (int type : types)
            add(type);
        QListWidget *list = control<QListWidget>(*m_window, "JSDList");
        if (select >= 0) {
            list->setCurrentRow(select);
        } else {
            // setCurrentRow() also marks the row, so the mark is cleared afterwards; for -2 that
            // leaves row 0 current but unmarked.
            list->setCurrentRow(select == -2 ? 0 : -1);
            list->selectionModel()->clearSelection();
            QCOMPARE(selectedRow(list), -1);
        }
        control<QPushButton>(*m_window, "btn_RemoveItem")->click();
        QCOMPARE(entries(list), left);
        QCOMPARE(selectedRow(list), selected);
        QCOMPARE(list->currentRow(), selected);
        QCOMPARE(control<QLabel>(*m_window, "IloscJSD")->text(), caption);
    }

    void addAfterRemoveAppends()
    {
        add(1);
        add(2);
        add(3);
        // Removing row 0 of 1, 2, 3 leaves 2, 3; the 9 must go to the end, not into the freed
        // place.
        control<QListWidget>(*m_window, "JSDList")->setCurrentRow(0);
        control<QPushButton>(*m_window, "btn_RemoveItem")->click();
        add(9);
        QCOMPARE(entries(control<QListWidget>(*m_window, "JSDList")), (QStringList{"2", "3", "9"}));
        QCOMPARE(control<QLabel>(*m_window, "IloscJSD")->text(), QStringLiteral("Total JSD =  3"));
        QCOMPARE(selectedRow(control<QListWidget>(*m_window, "JSDList")), 2);
    }

    // Emptying the list one press at a time: every press takes the entry
    // that is selected then, always the last, and the caption follows.
    void removeUntilEmpty()
    {
        for (int type : {1, 2, 3})
            add(type);
        // count is what the press should leave: the first takes 3 entries to 2 and selects row 1,
        // the last leaves 0 and row -1.
        for (int count = 2; count >= 0; --count) {
            control<QPushButton>(*m_window, "btn_RemoveItem")->click();
            QCOMPARE(control<QListWidget>(*m_window, "JSDList")->count(), count);
            QCOMPARE(selectedRow(control<QListWidget>(*m_window, "JSDList")), count - 1);
            QCOMPARE(control<QLabel>(*m_window, "IloscJSD")->text(), QStringLiteral("Total JSD =  %1").arg(count));
        }
        // One press too many: the count stays at 0 and the caption does not return to its start-up
        // text.
        control<QPushButton>(*m_window, "btn_RemoveItem")->click();
        QCOMPARE(control<QListWidget>(*m_window, "JSDList")->count(), 0);
        QCOMPARE(control<QLabel>(*m_window, "IloscJSD")->text(), QStringLiteral("Total JSD =  0"));
    }
};

QTEST_MAIN(TestBuildList)
#include "tst_buildlist.moc"
