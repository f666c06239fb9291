// The command line as users call it: tarvelin [IMAGE [SHADOW]], --help and
// --version, the last two answered without a desktop session.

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

    // The real program: help and version on standard output with no
    // display at all, errors on standard error with a failing exit code.
    void program_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: " << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "tarvelin 1.0.10\n" << "";
        QTest::newRow("-v") << QStringList{"-v"} << 0 << "tarvelin 1.0.10\n" << "";
        QTest::newRow("three pictures") << QStringList{"a", "b", "c"} << 2 << "" << "Za duzo argumentow";
    }
    void program()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Help and version need no desktop; the error needs the window's
        // application, which the offscreen platform gives.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (exitCode == 0)
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        else
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TARVELIN_EXE), arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        const QString stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
        if (out.isEmpty())
            QCOMPARE(stdOut, QString());
        else
            QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        if (!err.isEmpty())
            QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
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
