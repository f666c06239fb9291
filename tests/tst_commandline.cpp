// The command line as users call it: tarvelin [IMAGE [SHADOW]], --frames,
// --help, --help-all and --version, every one read without a desktop session.

#include "storagelimits.h"
#include "windowsskip.h"
#include "ui/commandline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace tarvelin;

namespace {

// How Qt's usage line begins, in Polish.
const char16_t UsageStart[] = u"Sposób użycia: ";

#ifndef _WIN32
// Whether the program with this process id has done all it does on
// starting, as the system reports its threads: the main one waits for
// events, and every thread the program started itself (named as the
// program is, as threads are unless named) has ended. The toolkit's own
// threads, which it names, wait for work.
bool doneStarting(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const auto read = [&tasks](const QString &task, const char *what) {
        QFile file(tasks + QLatin1Char('/') + task + QLatin1Char('/') + QLatin1String(what));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    };
    const QString main = QString::number(pid);
    const QByteArray name = read(main, "comm");
    if (name.isEmpty() || !read(main, "wchan").contains("poll"))
        return false;
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (task != main && read(task, "comm") == name)
            return false;
    return true;
}
#endif

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        // The text column is matched as a substring, so a row pins only the part of the message
        // that matters to it.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("window");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("shadow");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << QStringList{} << true << 0 << "" << "" << "";
        QTest::newRow("image") << QStringList{"a.png"} << true << 0 << "a.png" << "" << "";
        QTest::newRow("image and shadow") << QStringList{"a.png", "b.pcx"} << true << 0 << "a.png" << "b.pcx" << "";
        // After "--" a leading dash no longer marks an option, so -a.png arrives as the picture.
        QTest::newRow("a name like an option, after --") << QStringList{"--", "-a.png"} << true << 0 << "-a.png" << ""
                                                         << "";
        QTest::newRow("three pictures") << QStringList{"a", "b", "c"} << false << 2 << "" << ""
                                        << "Za duzo argumentow";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << false << 2 << "" << "" << "Unknown option 'bogus'";
        QTest::newRow("--help") << QStringList{"--help"} << false << 0 << "" << ""
                                << "[IMAGE [SHADOW]] | --frames PLIK|FOLDER...\n";
        // Help wins over the picture beside it: no window is asked for and the status stays 0.
        QTest::newRow("-h") << QStringList{"-h", "a.png"} << false << 0 << "" << "" << "SHADOW";
        QTest::newRow("--version") << QStringList{"--version"} << false << 0 << "" << "" << " ";
        QTest::newRow("--help-all lists Qt's options")
            << QStringList{"--help-all"} << false << 0 << "" << "" << "--stylesheet <PLIK>";
        // Options of both kinds are mixed here: -platform, --style, -qwindowgeometry and -display
        // take the next argument as their value, -reverse and -widgetcount take none. If those
        // four values were left behind as pictures, there would be five with a.png, over the limit
        // of two, instead of a.png alone.
        QTest::newRow("Qt's options are not ours")
            << QStringList{"-platform", "offscreen", "--style", "Fusion", "-qwindowgeometry", "10x10+0+0", "-reverse",
                           "-widgetcount", "-qmljsdebugger=port:1234", "-display", ":1", "a.png"}
            << true << 0 << "a.png" << "" << "";
        // The message must hold the whole word nograb, so a single dash before a long name is not
        // read as a cluster of one-letter options.
        QTest::newRow("an option Qt does not document") << QStringList{"-nograb"} << false << 2 << "" << ""
                                                        << "Unknown option 'nograb'";
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, window);
        QFETCH(int, exitCode);
        QFETCH(QString, image);
        QFETCH(QString, shadow);
        QFETCH(QString, text);
        // The parser expects the program name first, as in argv, so it is put before the arguments
        // of the row.
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("tarvelin")} + arguments);
        QCOMPARE(line.action == CommandLine::Action::Window, window);
        QCOMPARE(line.exitCode, exitCode);
        QCOMPARE(line.image, image);
        QCOMPARE(line.shadow, shadow);
        QVERIFY2(line.text.contains(text), qPrintable(line.text));
    }

    // --frames takes files or folders, each of which must be there; the
    // window opens them as Ctrl+F does. "@" stands for a folder that holds
    // a/1.png, a/2.png and b/.
    void frames_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("window");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QString>("text");
        QTest::newRow("one file") << QStringList{"--frames", "@/a/2.png"} << true << 0 << QStringList{"@/a/2.png"}
                                  << "";
        QTest::newRow("files") << QStringList{"--frames", "@/a/2.png", "@/a/1.png"} << true << 0
                               << QStringList{"@/a/2.png", "@/a/1.png"} << "";
        QTest::newRow("a folder") << QStringList{"--frames", "@/a"} << true << 0 << QStringList{"@/a"} << "";
        QTest::newRow("an empty folder") << QStringList{"@/b", "--frames"} << true << 0 << QStringList{"@/b"} << "";
        QTest::newRow("a path that is not there")
            << QStringList{"--frames", "@/a/1.png", "@/a/3.png"} << false << 1 << QStringList{}
            << "Nie ma pliku ani folderu klatek @/a/3.png.";
        QTest::newRow("no path") << QStringList{"--frames"} << false << 2 << QStringList{}
                                 << "Brak klatek: --frames PLIK|FOLDER...";
        QTest::newRow("an unknown option beside it") << QStringList{"--frames", "@/a", "--bogus"} << false << 2
                                                     << QStringList{} << "Unknown option 'bogus'";
    }
    void frames()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, window);
        QFETCH(int, exitCode);
        QFETCH(QStringList, frames);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("a")) && QDir().mkpath(dir.filePath("b")));
        for (const char *name : {"a/1.png", "a/2.png"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const auto placed = [&dir](QStringList list) {
            for (QString &item : list)
                item.replace(QLatin1Char('@'), dir.path());
            return list;
        };
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("tarvelin")} + placed(arguments));
        QCOMPARE(line.action == CommandLine::Action::Window, window);
        QCOMPARE(line.exitCode, exitCode);
        QCOMPARE(line.frames, placed(frames));
        QCOMPARE(line.image, QString());
        const QString said = QDir::toNativeSeparators(placed({text}).first());
        QVERIFY2(line.text.contains(said), qPrintable(line.text));
        if (exitCode == 1)
            QCOMPARE(line.text, said + QLatin1Char('\n'));
    }

    // The real program with no display at all: help and version on standard
    // output; a usage error on standard error, with the usage, before any
    // display is needed; a window with no display one line and status 1.
    // Qt's messages are in Polish, as the window's are. The usage line names
    // the program, not the path it was started by. What it prints is UTF-8
    // on every system.
    void program_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("mentions");
        const QString usage = QString::fromUtf16(UsageStart);
        const QString noDesktop = QStringLiteral(
            "Okno Tarvelina potrzebuje sesji pulpitu (X11 z DISPLAY albo Wayland z WAYLAND_DISPLAY); "
            "bez niej dzialaja --build, --read, --sti-info, --sti-offsets, --make-sti, --help i --version.");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << "" << "-v, --version";
        QTest::newRow("--help-all") << QStringList{"--help-all"} << 0 << usage << "" << "--platform <NAZWA[:OPCJE]>";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "tarvelin 1.0.10\n" << "" << "";
        QTest::newRow("-v") << QStringList{"-v"} << 0 << "tarvelin 1.0.10\n" << "" << "";
        QTest::newRow("three pictures") << QStringList{"a", "b", "c"} << 2 << ""
                                        << "Za duzo argumentow: najwyzej IMAGE i SHADOW." << usage;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "" << "Nieznana opcja \"bogus\"." << usage;
        QTest::newRow("Qt's options are Qt's")
            << QStringList{"-style=Fusion", "--qwindowtitle", "x", "-reverse", "-display", ":9", "a", "b", "c"} << 2
            << "" << "Za duzo argumentow: najwyzej IMAGE i SHADOW." << usage;
        QTest::newRow("a picture") << QStringList{"pic.png"} << 1 << "" << noDesktop << "";
        // Named by its absolute path, as every message names a file.
        QTest::newRow("frames that are not there")
            << QStringList{"--frames", "nowhere"} << 1 << ""
            << QStringLiteral("Nie ma pliku ani folderu klatek ") +
                   QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("nowhere"))) +
                   QLatin1Char('.')
            << "";
        QTest::newRow("--frames without a path") << QStringList{"--frames"} << 2 << ""
                                                 << "Brak klatek: --frames PLIK|FOLDER..." << usage;
        QTest::newRow("nothing") << QStringList{} << 1 << "" << noDesktop << "";
    }
    void program()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, mentions);
        if (err.startsWith(QLatin1String("Okno Tarvelina potrzebuje")))
            TARVELIN_SKIP_ON_WINDOWS("Windows always has a desktop: the window opens");
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TARVELIN_EXE), arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        const QString stdOut = QString::fromUtf8(process.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitCode() == exitCode, qPrintable(stdErr));
        if (out.isEmpty())
            QCOMPARE(stdOut, QString());
        else
            QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        if (exitCode == 1)
            QCOMPARE(stdErr, err + QLatin1Char('\n'));
        else if (err.isEmpty())
            QCOMPARE(stdErr, QString());
        else
            QCOMPARE(stdErr.section(QLatin1Char('\n'), 0, 0), err);
        QVERIFY2((stdOut + stdErr).contains(mentions), qPrintable(stdOut + stdErr));
        const QString usage = QString::fromUtf16(UsageStart);
        if (const qsizetype at = (stdOut + stdErr).indexOf(usage); at >= 0)
            QCOMPARE((stdOut + stdErr).mid(at).section(QLatin1Char('\n'), 0, 0),
                     usage + QStringLiteral("tarvelin [opcje] [IMAGE [SHADOW]] | --frames PLIK|FOLDER..."));
    }

    // The window under ulimit -f 0 with its standard error in a file: every
    // line the toolkit logs there goes past the limit, and the window stays.
    // Without the limit the same lines reach the file, so the writes happen.
    // The window is looked at once it has done all it does on starting,
    // and then ended by the test: the end it meets is that one.
    void windowOutlivesTheFileSizeLimit_data()
    {
        QTest::addColumn<bool>("limited");
        QTest::newRow("no limit") << false;
        QTest::newRow("ulimit -f 0") << true;
    }
    void windowOutlivesTheFileSizeLimit()
    {
#ifdef _WIN32
        QSKIP("sees the window done starting by its threads in /proc, and limits its file size with setrlimit, "
              "which Windows has not");
#else
        QFETCH(bool, limited);
        QTemporaryDir home;
        const QString errorFile = home.filePath("err");
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(errorFile);
        limitFileSize(process, limited ? 0 : RLIM_INFINITY);
        process.start(QStringLiteral(TARVELIN_EXE), {});
        QVERIFY(process.waitForStarted());
        const qint64 pid = process.processId();
        QTRY_VERIFY_WITH_TIMEOUT(process.state() != QProcess::Running || doneStarting(pid), 30000);
        QVERIFY2(process.state() == QProcess::Running, "the window ended");
        QCOMPARE(QFileInfo(errorFile).size() > 0, !limited);
        process.terminate();
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(process.exitCode(), int(SIGTERM));
#endif
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
