// The atomic replace when the program dies in the middle of it: killed
// while the new bytes are on their way, it leaves the old file as it was
// and nothing beside it.

#include "core/atomicfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarvelin;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// True once the process has a file of `folder` open: its write has begun.
bool writesInto(pid_t pid, const QString &folder)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t n = readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
        if (n > 0 && QByteArray(target, int(n)).startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileWriting()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("TARVELIN.JSD"));
        const QByteArray old(300, char(0x5A));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        const QStringList before = entries(dir.path());
        // Large enough that the write and the flush take a while.
        const QByteArray bytes(256 * 1024 * 1024, char(0x11));

        int killed = 0;
        for (int attempt = 0; attempt < 5 && killed == 0; ++attempt) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                replaceFile(path, bytes);
                _exit(0);
            }
            QElapsedTimer waited;
            waited.start();
            int status = 0;
            pid_t ended = 0;
            while (!writesInto(child, dir.path()) && waited.elapsed() < 10000 &&
                   (ended = waitpid(child, &status, WNOHANG)) == 0)
                usleep(100);
            if (ended == 0) {
                kill(child, SIGKILL);
                QCOMPARE(waitpid(child, &status, 0), child);
            }
            if (WIFSIGNALED(status))
                ++killed;
            else
                QVERIFY(QFile::exists(path)); // finished before the kill: try again
            if (killed) {
                QCOMPARE(entries(dir.path()), before);
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), old);
            } else {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
            }
        }
        QVERIFY2(killed > 0, "the write always finished before the kill");
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
