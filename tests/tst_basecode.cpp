/*
 * Checks FileExists against a temporary folder of ordinary, empty and hidden files, a pipe and
 * subfolders. Qt Test calls initTestCase first to build that folder, then fileExists once for each
 * row of its data, and cleanupTestCase last. The rows only look names up in the shared folder, so
 * none depends on another.
 */
#include "jsd/basecode.h"
#include "jsdfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>

using namespace tarvelin;

class TestBaseCode : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Searchable by anyone, so that only the folder that forbids it stops
        // an unprivileged look-up.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther));
        QVERIFY(writeBytes(path("TARVELIN.JSD"), "J2SD"));
        QVERIFY(writeBytes(path("empty.jsd"), {}));
        QVERIFY(writeBytes(path(".hidden"), "x"));
        QVERIFY(QDir(m_dir.path()).mkpath("JSD"));
        QVERIFY(mkfifo(QFile::encodeName(path("pipe")).constData(), 0644) == 0);
        QVERIFY(QDir(m_dir.path()).mkpath("closed"));
        QVERIFY(writeBytes(path("closed/01.JSD"), "J2SD"));
        // Closed only after 01.JSD is written: without the execute bit an ordinary user can no
        // longer reach names inside.
        QVERIFY(QFile::setPermissions(path("closed"), QFile::ReadOwner | QFile::WriteOwner));
    }

    void cleanupTestCase()
    {
        // Search permission must return before m_dir is destroyed, or an unprivileged run could
        // not delete 01.JSD and the folder.
        QFile::setPermissions(path("closed"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void fileExists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unprivileged");
        QTest::addColumn<int>("result");
        QTest::newRow("ordinary file") << "TARVELIN.JSD" << false << -1;
        QTest::newRow("empty file") << "empty.jsd" << false << -1;
        QTest::newRow("missing") << "MISSING.JSD" << false << 0;
        QTest::newRow("folder") << "JSD" << false << 0;
        QTest::newRow("folder with a slash") << "JSD/" << false << 0;
        QTest::newRow("path through a file") << "TARVELIN.JSD/01.JSD" << false << 0;
        QTest::newRow("file with a slash") << "TARVELIN.JSD/" << false << 0;
        QTest::newRow("hidden file") << ".hidden" << false << 0;
        QTest::newRow("pipe") << "pipe" << false << 0;
        // The control for the next row: the same switch of privileges still gives -1 here, so the
        // 0 below comes from the folder.
        QTest::newRow("file, unprivileged") << "TARVELIN.JSD" << true << -1;
        QTest::newRow("behind a folder that may not be searched") << "closed/01.JSD" << true << 0;
    }
    void fileExists()
    {
        QFETCH(QString, name);
        QFETCH(bool, unprivileged);
        QFETCH(int, result);
        // Declared outside the if so that the guard lives through the comparison and ends on
        // return, even a failed one.
        std::optional<UnprivilegedFiles> guard;
        if (unprivileged)
            guard.emplace();
        QCOMPARE(FileExists(path(name)), qint16(result));
    }

    // Not a row above, because path() turns an empty name into the folder itself.
    void emptyNameIsNoFile() { QCOMPARE(FileExists(QString()), qint16(0)); }
};

QTEST_MAIN(TestBaseCode)
#include "tst_basecode.moc"
