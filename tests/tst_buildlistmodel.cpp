// The build list on its own, without a window: the entries, the selection
// and the count caption after each kind of edit.

#include "jsd/buildlist.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdreader.h"
#include "jsd/listfile.h"
#include "jsdfixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvelin;

class TestBuildListModel : public QObject
{
    Q_OBJECT

private slots:
    // steps: "+N" adds type N, "sN" selects entry N, "-" removes, "mN"
    // moves the selected entry N places, "L a,b" loads the list a, b.
    void edits_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<int>("selection");
        QTest::addColumn<QString>("caption");
        QTest::newRow("fresh") << QStringList{} << QList<int>{} << -1 << "Ilosc JSDs = ";
        QTest::newRow("adds select the new entry") << QStringList{"+7", "+3"} << QList<int>{7, 3} << 1
                                                   << "Total JSD =  2";
        QTest::newRow("remove the selected middle") << QStringList{"+4", "+5", "+6", "s1", "-"}
                                                    << QList<int>{4, 6} << 1 << "Total JSD =  2";
        QTest::newRow("remove with nothing selected") << QStringList{"+4", "+5", "s-1", "-"}
                                                      << QList<int>{4, 5} << 1 << "Total JSD =  2";
        QTest::newRow("remove on a fresh list") << QStringList{"-"} << QList<int>{} << -1 << "Ilosc JSDs = ";
        QTest::newRow("remove the only entry") << QStringList{"+8", "-"} << QList<int>{} << -1 << "Total JSD =  0";
        QTest::newRow("selection outside the list") << QStringList{"+1", "s5"} << QList<int>{1} << -1
                                                    << "Total JSD =  1";
        QTest::newRow("selection just past the end") << QStringList{"+1", "+2", "s2"} << QList<int>{1, 2} << -1
                                                     << "Total JSD =  2";
        QTest::newRow("move up, selection follows") << QStringList{"+1", "+2", "+3", "m-1"}
                                                    << QList<int>{1, 3, 2} << 1 << "Total JSD =  3";
        QTest::newRow("move down twice") << QStringList{"+1", "+2", "+3", "s0", "m1", "m1"}
                                         << QList<int>{2, 3, 1} << 2 << "Total JSD =  3";
        QTest::newRow("move past the end") << QStringList{"+1", "+2", "m1"} << QList<int>{1, 2} << 1
                                           << "Total JSD =  2";
        QTest::newRow("move past the start") << QStringList{"+1", "+2", "s0", "m-1"} << QList<int>{1, 2} << 0
                                             << "Total JSD =  2";
        QTest::newRow("move with nothing selected") << QStringList{"+1", "+2", "s-1", "m-1"}
                                                    << QList<int>{1, 2} << -1 << "Total JSD =  2";
        QTest::newRow("load selects nothing") << QStringList{"+5", "L 7,8,9"} << QList<int>{7, 8, 9} << -1
                                              << "Total JSD =  3";
        QTest::newRow("load nothing") << QStringList{"+5", "L "} << QList<int>{} << -1 << "Total JSD =  0";
    }
    void edits()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, entries);
        QFETCH(int, selection);
        QFETCH(QString, caption);
        BuildList list;
        QSignalSpy captions(&list, &BuildList::countCaptionChanged);
        for (const QString &step : steps) {
            if (step.startsWith('+'))
                list.add(qint16(step.mid(1).toInt()));
            else if (step.startsWith('s'))
                list.setSelection(step.mid(1).toInt());
            else if (step.startsWith('m'))
                list.moveSelected(step.mid(1).toInt());
            else if (step.startsWith('L'))
                list.load(jsdBoxTypes(step.mid(2).split(',', Qt::SkipEmptyParts)));
            else
                list.remove();
        }
        QCOMPARE(list.entries(), entries);
        QCOMPARE(list.count(), int(entries.size()));
        QCOMPARE(list.selection(), selection);
        QCOMPARE(list.countCaption(), caption);
        if (!captions.isEmpty())
            QCOMPARE(captions.last().first().toString(), caption);
    }

    // Every edit that changed the entries is one step of the list's own
    // stack, and nothing else is; undone one by one, they give back the list
    // as each edit found it.
    void editsAreSteps()
    {
        BuildList list;
        list.add(3);
        list.add(4);
        list.setSelection(0);
        list.moveSelected(1);
        list.moveSelected(1); // at the end: nothing moves
        QVERIFY(!list.canMoveSelected(1));
        list.moveSelected(0); // by nothing: no edit
        list.setSelection(-1);
        list.remove(); // nothing selected: nothing removed
        list.load({9});
        list.load({9}); // the same list
        QCOMPARE(list.undoStack().count(), 4);
        QList<ListSnapshot> before;
        while (list.undoStack().canUndo()) {
            list.undoStack().undo();
            before << list.snapshot();
        }
        QCOMPARE(before, (QList<ListSnapshot>{{{4, 3}, 1, "Total JSD =  2"},
                                              {{3, 4}, 0, "Total JSD =  2"},
                                              {{3}, 0, "Total JSD =  1"},
                                              {{}, -1, "Ilosc JSDs = "}}));
    }

    // While the rows are rebuilt the old index means nothing: an edit that
    // replaces the rows selects nothing until they are there, and one that
    // only adds a row keeps its selection on the same entry.
    void selectionWhileEntriesChange_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("seen");
        QTest::newRow("add") << "+" << 1;
        QTest::newRow("remove") << "-" << -1;
        QTest::newRow("move") << "m" << -1;
        QTest::newRow("load") << "L" << -1;
        QTest::newRow("undo") << "u" << -1;
    }
    void selectionWhileEntriesChange()
    {
        QFETCH(QString, edit);
        QFETCH(int, seen);
        BuildList list;
        list.add(4);
        list.add(5);
        list.add(6);
        list.setSelection(1);
        QList<int> selections;
        connect(&list, &BuildList::entriesChanged, this, [&] { selections << list.selection(); });
        if (edit == QLatin1String("+"))
            list.add(7);
        else if (edit == QLatin1String("-"))
            list.remove();
        else if (edit == QLatin1String("m"))
            list.moveSelected(1);
        else if (edit == QLatin1String("L"))
            list.load({9, 9, 9});
        else
            list.undoStack().undo();
        QCOMPARE(selections, QList<int>{seen});
    }

    // Changed since the last save: the stack is not clean, so an edit
    // undone back to the save counts as unchanged, and a new edit that
    // happens to give the saved entries back does not.
    void changedSinceSaved()
    {
        BuildList list;
        QVERIFY(!list.changedSinceSaved());
        list.add(3);
        QVERIFY(list.changedSinceSaved());
        list.undoStack().undo();
        QVERIFY(!list.changedSinceSaved());
        list.add(5);
        list.markSaved();
        QVERIFY(!list.changedSinceSaved());
        list.add(6);
        QVERIFY(list.changedSinceSaved());
        list.undoStack().undo();
        QVERIFY(!list.changedSinceSaved());
        list.remove();
        QVERIFY(list.changedSinceSaved());
        list.undoStack().undo();

        // A build that fails saves nothing; one that succeeds is a save.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        list.add(2);
        QVERIFY(!list.buildFile(dir.path()));
        QVERIFY(list.changedSinceSaved());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("JSD")));
        for (const char *name : {"JSD/05.JSD", "JSD/02.JSD"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(9, 'x')) == 9);
        }
        QCOMPARE(list.buildFile(dir.path()).message(), QString());
        QVERIFY(!list.changedSinceSaved());
    }

    // The list as a document: the file it was last saved to or loaded from,
    // and whether it changed since, across what undo and redo put back. A
    // refused save changes none of it.
    void documentState()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        BuildList list;
        list.add(3);
        list.add(12);
        QCOMPARE(list.filePath(), QString());
        const QString pack = dir.filePath(QStringLiteral("pack.txt"));
        QCOMPARE(list.saveFile(pack).message(), QString());
        QCOMPARE(list.filePath(), pack);
        QVERIFY(!list.changedSinceSaved());

        list.add(5);
        QVERIFY(list.changedSinceSaved());
        list.undoStack().undo();
        QVERIFY(!list.changedSinceSaved());
        list.undoStack().redo();
        QVERIFY(list.changedSinceSaved());

        const QString nowhere = dir.filePath(QStringLiteral("none/pack.txt"));
        QCOMPARE(list.saveFile(nowhere).message(),
                 QStringLiteral("Nie mozna zapisac %1: brak folderu %2.").arg(QDir::toNativeSeparators(nowhere), QDir::toNativeSeparators(dir.filePath("none"))));
        QCOMPARE(list.filePath(), pack);
        QVERIFY(list.changedSinceSaved());

        // A list file loaded, as the window loads it: the edit, then the
        // file it came from.
        const QString other = dir.filePath(QStringLiteral("other.txt"));
        QVERIFY(writeBytes(other, "7\n8\n"));
        const Result<QList<int>> loaded = loadListFile(other);
        QCOMPARE(loaded.message(), QString());
        list.load(loaded.value());
        list.markSavedAs(other);
        QCOMPARE(list.entries(), (QList<int>{7, 8}));
        QCOMPARE(list.filePath(), other);
        QVERIFY(!list.changedSinceSaved());
        list.add(9);
        QVERIFY(list.changedSinceSaved());

        // A JSD read back is what the file holds: saved, but no list file.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("JSD")));
        for (const int type : {7, 8, 9})
            QVERIFY(writeBytes(dir.filePath(jsdTemplateName(type)), templateBytes(9 + type, type)));
        QCOMPARE(list.buildFile(dir.path()).message(), QString());
        list.load({9});
        const Result<JsdRecovered> read = readJsdFile(BuildList::outputPath(dir.path()), dir.path());
        QCOMPARE(read.message(), QString());
        QCOMPARE(read->notes, QStringList());
        list.load(read->types);
        list.markSaved();
        QCOMPARE(list.entries(), (QList<int>{7, 8, 9}));
        QCOMPARE(list.filePath(), other);
        QVERIFY(!list.changedSinceSaved());
    }

    // "Buduj" asks first only where an empty list would replace records.
    void buildWouldEmptyOutput_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QByteArray>("output"); // empty: no output there
        QTest::addColumn<bool>("folder");       // the output's name is a folder
        QTest::addColumn<bool>("asks");
        const QByteArray header = QByteArray::fromHex("4A325344000000000000020000000000");
        QTest::newRow("no output") << 0 << QByteArray() << false << false;
        QTest::newRow("empty output") << 0 << header << false << false;
        QTest::newRow("output with records") << 0 << header + QByteArray(9, 'r') << false << true;
        QTest::newRow("a byte past the header") << 0 << header + 'r' << false << true;
        QTest::newRow("entries over records") << 1 << header + QByteArray(9, 'r') << false << false;
        QTest::newRow("a folder in its place") << 0 << QByteArray() << true << false;
    }
    void buildWouldEmptyOutput()
    {
        QFETCH(int, entries);
        QFETCH(QByteArray, output);
        QFETCH(bool, folder);
        QFETCH(bool, asks);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = BuildList::outputPath(dir.path());
        QCOMPARE(path, dir.filePath(QStringLiteral("TARVELIN.JSD")));
        if (!output.isEmpty())
            QVERIFY(writeBytes(path, output));
        if (folder)
            QVERIFY(QDir().mkpath(path + QStringLiteral("/sub")));
        BuildList list;
        list.load(QList<int>(entries, 4));
        QCOMPARE(list.buildWouldEmptyOutput(dir.path()), asks);
    }
};

QTEST_GUILESS_MAIN(TestBuildListModel)
#include "tst_buildlistmodel.moc"
