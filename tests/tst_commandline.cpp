// The command line as users call it: tarvelin [IMAGE [SHADOW]], --help,
// --help-all and --version, every one read without a desktop session.

#include "storagelimits.h"
#include "ui/commandline.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>


using namespace tarvelin;

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("window");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("shadow");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << QStringList{} << true << 0 << "" << "" << "";
        QTest::newRow("image") << QStringList{"a.png"} << true << 0 << "a.png" << "" << "";
        QTest::newRow("image and shadow") << QStringList{"a.png", "b.pcx"} << true << 0 << "a.png" << "b.pcx" << "";
        QTest::newRow("a name like an option, after --") << QStringList{"--", "-a.png"} << true << 0 << "-a.png" << ""
                                                         << "";
        QTest::newRow("three pictures") << QStringList{"a", "b", "c"} << false << 2 << "" << ""
                                        << "Za duzo argumentow";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << false << 2 << "" << "" << "Unknown option 'bogus'";
        QTest::newRow("--help") << QStringList{"--help"} << false << 0 << "" << "" << "[IMAGE [SHADOW]]\n";
        QTest::newRow("-h") << QStringList{"-h", "a.png"} << false << 0 << "" << "" << "SHADOW";
        QTest::newRow("--version") << QStringList{"--version"} << false << 0 << "" << "" << " ";
        QTest::newRow("--help-all lists Qt's options")
            << QStringList{"--help-all"} << false << 0 << "" << "" << "--stylesheet <PLIK>";
        QTest::newRow("Qt's options are not ours")
            << QStringList{"-platform", "offscreen", "--style", "Fusion", "-qwindowgeometry", "10x10+0+0", "-reverse",
                           "-widgetcount", "-qmljsdebugger=port:1234", "-display", ":1", "a.png"}
            << true << 0 << "a.png" << "" << "";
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
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("tarvelin")} + arguments);
        QCOMPARE(line.action == CommandLine::Action::Window, window);
        QCOMPARE(line.exitCode, exitCode);
        QCOMPARE(line.image, image);
        QCOMPARE(line.shadow, shadow);
        QVERIFY2(line.text.contains(text), qPrintable(line.text));
    }

    // The real program with no display at all: help and version on standard
    // output; a usage error on standard error, with the usage, before any
    // display is needed; a window with no display one line and status 1.
    // Qt's messages are in Polish, as the window's are.
    void program_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("mentions");
        const QString usage = QStringLiteral("Sposób użycia: ");
        const QString noDesktop = QStringLiteral(
            "Okno Tarvelina potrzebuje sesji pulpitu (X11 z DISPLAY albo Wayland z WAYLAND_DISPLAY); "
            "bez niej dzialaja --build, --read, --help i --version.");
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
        QTest::newRow("nothing") << QStringList{} << 1 << "" << noDesktop << "";
    }
    void program()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, mentions);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TARVELIN_EXE), arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        const QString stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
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
    }

    // The window under ulimit -f 0 with its standard error in a file: every
    // line the toolkit logs there goes past the limit, and the window stays.
    // Without the limit the same lines reach the file, so the writes happen.
    void windowOutlivesTheFileSizeLimit_data()
    {
        QTest::addColumn<bool>("limited");
        QTest::newRow("no limit") << false;
        QTest::newRow("ulimit -f 0") << true;
    }
    void windowOutlivesTheFileSizeLimit()
    {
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
        // Started once its main thread waits for events.
        const QString wchan = QStringLiteral("/proc/%1/task/%1/wchan").arg(process.processId());
        QElapsedTimer waited;
        waited.start();
        while (process.state() == QProcess::Running && waited.elapsed() < 30000) {
            QFile file(wchan);
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains("poll"))
                break;
            QTest::qWait(50);
        }
        QTest::qWait(300);
        QVERIFY2(process.state() == QProcess::Running, "the window ended");
        QCOMPARE(QFileInfo(errorFile).size() > 0, !limited);
        process.terminate();
        QVERIFY(process.waitForFinished(10000));
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
