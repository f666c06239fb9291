// Frame sets on a file system that finds names without regard to case: a
// folder or a file named in another case than the disk's is still found,
// and the set holds every path as the disk spells it, so the title, the
// messages and the log show the names the user sees in the folder.

#include "core/frameset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvelin;

class TestFrameSetWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString onDisk(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Walk/Shadow")));
        for (const char *name : {"Walk/Step_2.png", "Walk/step_10.PNG", "Walk/Shadow/Step_2.png",
                                 "Walk/step_10_Shadow.PNG"}) {
            QFile file(onDisk(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void spelledAsOnDisk_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<QStringList>("shadows");
        const QStringList both{onDisk("Walk/Step_2.png"), onDisk("Walk/step_10.PNG")};
        const QStringList theirShadows{onDisk("Walk/Shadow/Step_2.png"), onDisk("Walk/step_10_Shadow.PNG")};
        QTest::newRow("the folder as on disk") << QStringList{onDisk("Walk")} << both << theirShadows;
        QTest::newRow("the folder in other case") << QStringList{onDisk("WALK")} << both << theirShadows;
        QTest::newRow("files in other case")
            << QStringList{onDisk("walk/STEP_10.png"), onDisk("WALK/step_2.PNG")} << both << theirShadows;
        QTest::newRow("one file twice, in two cases")
            << QStringList{onDisk("walk/step_2.png"), onDisk("Walk/Step_2.png")}
            << QStringList{onDisk("Walk/Step_2.png")} << QStringList{onDisk("Walk/Shadow/Step_2.png")};
    }
    void spelledAsOnDisk()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, images);
        QFETCH(QStringList, shadows);
        const FrameSet set = FrameSet::fromPaths(chosen);
        QStringList gotImages, gotShadows;
        for (int i = 0; i < set.count(); ++i) {
            gotImages << set.frame(i).image;
            gotShadows << set.frame(i).shadow;
        }
        QCOMPARE(gotImages, images);
        QCOMPARE(gotShadows, shadows);
    }

    // "One file for its whole folder, starting at it" starts at that file
    // however its name was written.
    void startsAtTheFileChosen()
    {
        const FrameSet set = FrameSet::fromPaths({onDisk("walk")});
        QCOMPARE(set.indexOf(onDisk("WALK/STEP_10.png")), 1);
        QCOMPARE(set.indexOf(onDisk("Walk/step_2.PNG")), 0);
        QCOMPARE(FrameSet::shadowFor(onDisk("walk/STEP_2.PNG")), onDisk("Walk/Shadow/Step_2.png"));
    }
};

QTEST_GUILESS_MAIN(TestFrameSetWindows)
#include "tst_frameset_windows.moc"
