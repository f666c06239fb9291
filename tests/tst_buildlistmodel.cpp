// The build list on its own, without a window: the entries, the selection
// and the count caption after each kind of edit.

#include "jsd/buildlist.h"

#include <QSignalSpy>
#include <QTest>

using namespace tarvelin;

class TestBuildListModel : public QObject
{
    Q_OBJECT

private slots:
    // steps: "+N" adds type N, "sN" selects entry N, "-" removes.
    void edits_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selection");
        QTest::addColumn<QString>("caption");
        QTest::newRow("fresh") << QStringList{} << QStringList{} << -1 << "Ilosc JSDs = ";
        QTest::newRow("adds select the new entry") << QStringList{"+7", "+3"} << QStringList{"7", "3"} << 1
                                                   << "Total JSD =  2";
        QTest::newRow("remove the selected middle") << QStringList{"+4", "+5", "+6", "s1", "-"}
                                                    << QStringList{"4", "6"} << 1 << "Total JSD =  2";
        QTest::newRow("remove with nothing selected") << QStringList{"+4", "+5", "s-1", "-"}
                                                      << QStringList{"4", "5"} << 1 << "Total JSD =  2";
        QTest::newRow("remove on a fresh list") << QStringList{"-"} << QStringList{} << -1 << "Ilosc JSDs = ";
        QTest::newRow("remove the only entry") << QStringList{"+8", "-"} << QStringList{} << -1 << "Total JSD =  0";
        QTest::newRow("selection outside the list") << QStringList{"+1", "s5"} << QStringList{"1"} << -1
                                                    << "Total JSD =  1";
    }
    void edits()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, entries);
        QFETCH(int, selection);
        QFETCH(QString, caption);
        BuildList list;
        QSignalSpy captions(&list, &BuildList::countCaptionChanged);
        for (const QString &step : steps) {
            if (step.startsWith('+'))
                list.add(qint16(step.mid(1).toInt()));
            else if (step.startsWith('s'))
                list.setSelection(step.mid(1).toInt());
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
};

QTEST_GUILESS_MAIN(TestBuildListModel)
#include "tst_buildlistmodel.moc"
