#pragma once

// Real limits for a writer under test: a lowered file-size limit, and a tiny
// tmpfs filled to the brim. What could harm the test process itself runs in
// a child copy of the test binary; the tmpfs is mounted there in a mount
// namespace of the child's own, where nobody else can see it. Windows has
// none of these: its rows skip (TARVELIN_SKIP_ON_WINDOWS) before they would
// use the stand-ins below, which let the suites build for it unchanged.

#include "windowsskip.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef _WIN32
using rlim_t = quint64;

// The rows that limit the program they start skip on Windows before they
// would; one that did not would pass unlimited, so these end the suite.
inline void limitFileSize(QProcess &, rlim_t) { qFatal("Windows has no file-size limit (setrlimit)"); }
inline void limitAddressSpace(QProcess &, rlim_t) { qFatal("Windows has no address-space limit (setrlimit)"); }

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t, bool = false) {}
    bool active() const { return false; }
};
#else
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// While alive, files this process writes may not grow beyond `bytes`.
// Crossing the limit fails the write, or, with `signalKills`, ends the
// process as it would end a program that does not expect it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes, bool signalKills = false)
    {
        m_oldHandler = std::signal(SIGXFSZ, signalKills ? SIG_DFL : SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_active = false;
};
#endif

// Set in the child that runs a test body on behalf of the test.
inline constexpr char TestChildVariable[] = "TARVELIN_TEST_CHILD";

inline bool inTestChild() { return qEnvironmentVariableIsSet(TestChildVariable); }

struct ChildRun
{
    bool passed = false;
    QString skipped; // the child's reason, when it skipped
    QString output;
};

// Runs the current test function with its current row again in a child copy
// of this binary, which knows itself by inTestChild(), with `extra` added to
// its environment; with `launcher` (a program and its arguments), through
// that program. A child that dies does not pass.
inline ChildRun runCurrentTestInChild(const QProcessEnvironment &extra = {}, QStringList launcher = {})
{
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromUtf8(tag);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(TestChildVariable), QStringLiteral("1"));
    environment.insert(extra);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    launcher << QCoreApplication::applicationFilePath() << function;
    child.start(launcher.takeFirst(), launcher);
    ChildRun run;
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
    }
    run.output = QString::fromLocal8Bit(child.readAll());
    run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    for (const QString &line : run.output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("SKIP")))
            run.skipped = line;
    return run;
}

// In the parent, runs the current row again in a child copy of this binary
// with `extra` in its environment (through `launcher` when given, as
// runCurrentTestInChild takes it), reports the child's outcome and leaves
// the test function; in the child it does nothing.
#define TARVELIN_RUN_IN_CHILD_THROUGH(extra, launcher)                                                                 \
    do {                                                                                                               \
        if (!inTestChild()) {                                                                                          \
            const ChildRun run = runCurrentTestInChild(extra, launcher);                                               \
            if (!run.skipped.isEmpty())                                                                                \
                QSKIP(qPrintable(run.skipped));                                                                        \
            QVERIFY2(run.passed, qPrintable(run.output));                                                              \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)
#define TARVELIN_RUN_IN_CHILD(extra) TARVELIN_RUN_IN_CHILD_THROUGH(extra, QStringList())

#ifdef _WIN32
#define TARVELIN_RUN_IN_ROOT_CHILD() QSKIP("needs a small tmpfs in a mount namespace, which Windows has not")

class SmallTmpfs
{
public:
    explicit SmallTmpfs(int) {}
    QString error() const { return QStringLiteral("no tmpfs on Windows"); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return QDir(path()).filePath(relative); }

private:
    QTemporaryDir m_dir;
};

inline bool fillToTheBrim(const QString &, int) { return false; }
#else
// The tmpfs tests run as a child of this binary with a mount namespace of
// its own, and only root may make one.
#define TARVELIN_RUN_IN_ROOT_CHILD()                                                                                   \
    do {                                                                                                               \
        if (!inTestChild() && geteuid() != 0)                                                                          \
            QSKIP("only root can mount the small tmpfs this needs");                                                   \
        TARVELIN_RUN_IN_CHILD(QProcessEnvironment());                                                                  \
    } while (false)

// The real program started by process runs under a file-size limit of
// `bytes`, where SIGXFSZ ends a program that does not ignore it.
inline void limitFileSize(QProcess &process, rlim_t bytes)
{
    process.setChildProcessModifier([bytes] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit lowered{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &lowered);
    });
}

// The real program started by process runs with at most `bytes` of address
// space, as under ulimit -v. A process takes one modifier: not together
// with limitFileSize.
inline void limitAddressSpace(QProcess &process, rlim_t bytes)
{
    process.setChildProcessModifier([bytes] {
        const rlimit lowered{bytes, bytes};
        setrlimit(RLIMIT_AS, &lowered);
    });
}

// A tmpfs of `kib` KiB on a fresh folder, in a mount namespace this thread
// alone enters; unmounted before the folder goes. Root only.
class SmallTmpfs
{
public:
    explicit SmallTmpfs(int kib)
    {
        const QByteArray where = QFile::encodeName(m_dir.path());
        const QByteArray options = "size=" + QByteArray::number(kib) + 'k';
        if (unshare(CLONE_NEWNS) != 0)
            m_error = QStringLiteral("no mount namespace of its own: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            m_error = QStringLiteral("mounts cannot be made private: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        else if (mount("tarvelin-test", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0)
            m_error = QStringLiteral("no tmpfs: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        else
            m_mounted = true;
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return QDir(path()).filePath(relative); }

private:
    QTemporaryDir m_dir;
    QString m_error;
    bool m_mounted = false;
};

// Writes the file `path` until the disk it is on is full, then gives back
// `pagesFree` pages of it. Returns false unless the disk did fill up.
inline bool fillToTheBrim(const QString &path, int pagesFree)
{
    const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray page(4096, char(0xF1));
    off_t size = 0;
    int reason = 0;
    while (reason == 0) {
        const ssize_t written = write(fd, page.constData(), size_t(page.size()));
        if (written > 0)
            size += written;
        else if (written == 0)
            reason = EIO;
        else if (errno != EINTR)
            reason = errno;
    }
    const bool full = reason == ENOSPC && size >= off_t(pagesFree) * page.size() &&
                      ftruncate(fd, size - off_t(pagesFree) * page.size()) == 0;
    return close(fd) == 0 && full;
}
#endif
