// What the program prints without a window, read as a file or a pipe reads
// it: UTF-8 with \n line ends, the same bytes as on Linux, whatever the
// machine's code page. The suite runs with a Polish code page (cp1250),
// where the system's own encoding turns "ż" into another byte and "Ω" into
// a question mark.

#include "ui/commandline.h"
#include "cli/qttranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvelin;

namespace {

struct Printed
{
    int exitCode = -1;
    QByteArray out, err;
};

Printed run(const QStringList &arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tarvelin.exe"), arguments);
    Printed printed;
    if (!process.waitForFinished(60000))
        return printed;
    printed.exitCode = process.exitCode();
    printed.out = process.readAllStandardOutput();
    printed.err = process.readAllStandardError();
    return printed;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

} // namespace

class TestConsoleWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("tarvelin"));
        QVERIFY(loadTranslations(*QCoreApplication::instance(), Language::Polish, {}));
    }

    // --help's first line is Qt's, in Polish with its diacritics, and names
    // the program as started; the rest is the program's own.
    void help()
    {
        const Printed printed = run({QStringLiteral("--help")});
        QCOMPARE(printed.exitCode, 0);
        QVERIFY(!printed.out.contains('\r'));
        QVERIFY(isUtf8(printed.out));
        const QString usage = QCoreApplication::translate("QCommandLineParser", "Usage: %1").section(QStringLiteral("%1"), 0, 0);
        QVERIFY2(usage.contains(QChar(0x017C)), qPrintable(usage)); // ż: the Polish translation is there
        QVERIFY2(printed.out.startsWith(usage.toUtf8()), printed.out.left(80).toHex(' ').constData());
        const QByteArray expected = parseCommandLine({QStringLiteral("tarvelin"), QStringLiteral("--help")}).text.toUtf8();
        QCOMPARE(printed.out.mid(printed.out.indexOf('\n')), expected.mid(expected.indexOf('\n')));
    }

    // A refused --build names the file, whatever its script. (A folder of
    // that name cannot be made here: Wine keeps names on the disk in the
    // Unix locale's encoding, which knows no Polish locale on this machine,
    // so the written summary is left to tst_buildcommand on Linux; it goes
    // through the same output.)
    void refusalNamesTheFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QString::fromUtf8("Za\u017c\u00f3\u0142\u0107-\u03a9"));
        const Printed printed =
            run({QStringLiteral("--build"), QStringLiteral("3,12,3"), QStringLiteral("--output"), folder + QStringLiteral("/TARVELIN.JSD")});
        QCOMPARE(printed.exitCode, 1);
        QVERIFY(!printed.err.contains('\r'));
        QVERIFY2(printed.err.contains(QDir::toNativeSeparators(folder).toUtf8()), printed.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestConsoleWindows)
#include "tst_console_windows.moc"
