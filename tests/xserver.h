#pragma once

// Tests that need a real X server run their own: Xvfb on the first free
// display, and the programs they talk to as children that end with the test
// however it ends.

#include <QApplication>
#include <QByteArray>
#include <QHash>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// A child process that is stopped when this object goes and is killed by
// the kernel if the test dies first.
class Child
{
public:
    Child() = default;
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    ~Child() { stop(); }

    // Starts program (an absolute path) with args; keepFd stays open in the
    // child. Returns false when the process could not be created.
    bool start(const QString &program, const QStringList &args, int keepFd = -1, bool quiet = false)
    {
        std::vector<std::string> strings{program.toStdString()};
        for (const QString &arg : args)
            strings.push_back(arg.toStdString());
        std::vector<char *> argv;
        for (std::string &s : strings)
            argv.push_back(s.data());
        argv.push_back(nullptr);

        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid < 0)
            return false;
        if (m_pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(127);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            if (quiet)
                dup2(null, STDERR_FILENO);
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != keepFd)
                    close(fd);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return true;
    }

    bool running()
    {
        if (m_pid <= 0)
            return false;
        if (waitpid(m_pid, nullptr, WNOHANG) == 0)
            return true;
        m_pid = -1;
        return false;
    }

    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 200 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
            usleep(10000);
        if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

// Xvfb on the first free display, which it reports through -displayfd.
class XServer
{
public:
    // tools: the programs the test runs beside the server, found on PATH;
    // screen: the screen's width x height x depth.
    explicit XServer(const QStringList &tools, const QString &screen = QStringLiteral("1024x768x24"))
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            m_missing = QStringLiteral("needs Xvfb on PATH (make test installs it)");
            return;
        }
        for (const QString &tool : tools) {
            const QString path = QStandardPaths::findExecutable(tool);
            if (path.isEmpty())
                m_missing += QLatin1Char(' ') + tool;
            m_tools.insert(tool, path);
        }
        if (!m_missing.isEmpty()) {
            m_missing = QStringLiteral("needs on PATH:") + m_missing + QStringLiteral(" (make test installs them)");
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            m_error = QStringLiteral("no pipe for -displayfd");
            return;
        }
        const bool started = m_process.start(
            xvfb,
            {QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
             QStringLiteral("-screen"), QStringLiteral("0"), screen},
            fds[1]);
        close(fds[1]);
        if (!started) {
            close(fds[0]);
            m_error = QStringLiteral("Xvfb could not be started");
            return;
        }
        QByteArray number;
        pollfd reading{fds[0], POLLIN, 0};
        while (!number.endsWith('\n') && poll(&reading, 1, 20000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1)
                break;
            number.append(c);
        }
        close(fds[0]);
        if (!number.endsWith('\n')) {
            m_process.stop();
            m_error = QStringLiteral("Xvfb reported no display within 20 s");
            return;
        }
        m_display = QByteArray(":") + number.trimmed();
    }

    QByteArray display() const { return m_display; }
    QString tool(const QString &name) const { return m_tools.value(name); }
    QString missing() const { return m_missing; }
    QString error() const { return m_error; }

private:
    QHash<QString, QString> m_tools;
    QString m_missing, m_error;
    QByteArray m_display;
    Child m_process;
};

// Runs the test object on the server's display with the xcb platform, or,
// without a server, offscreen, where the test's start skips or fails.
// `windowManager`, when given, is started on the display first.
template <typename Test>
int runOnServer(XServer &x, int argc, char **argv, const QString &windowManager = {})
{
    Child manager;
    if (x.display().isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", x.display());
        if (!windowManager.isEmpty())
            manager.start(x.tool(windowManager), {}, -1, true);
    }
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// The start of every X test: skipped without the programs, failed without
// a server, and on the xcb platform from then on.
#define TARVELIN_REQUIRE_X_SERVER(server)                                                                              \
    do {                                                                                                               \
        if (!(server)->missing().isEmpty())                                                                            \
            QSKIP(qPrintable((server)->missing()));                                                                    \
        QVERIFY2((server)->error().isEmpty(), qPrintable((server)->error()));                                          \
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));                                              \
    } while (false)
