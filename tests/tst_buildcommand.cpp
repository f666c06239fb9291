// The command-line build and read, run as the real program in a process of
// its own with no display: exit status, standard error, the bytes written,
// and the old file intact on every refusal.

#include "jsdfixture.h"
#include "nofile.h"
#include "programdir.h"
#include "storagelimits.h"
#include "stibytes.h"
#include "jsd/jsdfile.h"
#include "sti/stifile.h"
#include "sti/stiwriter.h"

#include <QProcess>
#include <QTest>

#include <optional>

using namespace tarvelin;

namespace {

struct Run
{
    int status = -1;
    QString out, err;
};

// A program directory with its own copy of the program, so the program finds
// these templates beside itself.
struct CommandDir : ProgramDir
{
    CommandDir()
    {
        QFile::copy(QStringLiteral(TARVELIN_BINARY), file(QStringLiteral("tarvelin")));
        for (int type = 1; type <= 24; ++type)
            if (type != 6)
                writeBytes(file(jsdTemplateName(type)), templateBytes(9 + type, type));
    }

    // With `errorFile`, standard error goes to that file; with a file-size
    // limit, the program runs under it, and SIGXFSZ would end it.
    Run run(const QStringList &arguments, int timeout = 60000, const QString &errorFile = {},
            std::optional<rlim_t> fileSizeLimit = {}) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
            env.remove(QLatin1String(name));
        process.setProcessEnvironment(env);
        if (!errorFile.isEmpty())
            process.setStandardErrorFile(errorFile);
        if (fileSizeLimit)
            limitFileSize(process, *fileSizeLimit);
        process.start(file(QStringLiteral("tarvelin")), arguments);
        if (!process.waitForFinished(timeout)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        if (process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    QByteArray expected(const QList<int> &types) const
    {
        JsdTemplates templates;
        for (int type : types)
            templates.insert(type, templateBytes(9 + type, type));
        return assembleJsd(types, templates).value();
    }
};

const QByteArray OldOutput(300, char(0x5A));

// 16 bytes of application data that make a subimage frame k of n.
QByteArray animationData(int frame, int count)
{
    QByteArray data(int(StiApplicationDataSize), '\0');
    data[4] = char(frame);
    data[5] = char(count);
    return data;
}

QImage opaque(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

} // namespace

class TestBuildCommand : public QObject
{
    Q_OBJECT

private slots:
    void build_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("summary");
        QTest::newRow("beside the program") << QStringList{"--build", "3,1,3"} << "TARVELIN.JSD" << QList<int>{3, 1, 3}
                                            << "Zapisano TARVELIN.JSD: 3 wpisy, 50 bajtow";
        QTest::newRow("one type, = form") << QStringList{"--build=24"} << "TARVELIN.JSD" << QList<int>{24}
                                          << "Zapisano TARVELIN.JSD: 1 wpis, 49 bajtow";
        QTest::newRow("--output") << QStringList{"--build", "2,2", "--output", "out/PACK.JSD"} << "out/PACK.JSD"
                                  << QList<int>{2, 2} << "Zapisano PACK.JSD: 2 wpisy, 38 bajtow";
        QTest::newRow("--output first") << QStringList{"--output", "X.JSD", "--build", "1"} << "X.JSD"
                                        << QList<int>{1} << "Zapisano X.JSD: 1 wpis, 26 bajtow";
    }
    void build()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(QList<int>, types);
        QFETCH(QString, summary);
        CommandDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("out")));
        QVERIFY(writeBytes(dir.file(output), OldOutput));
        for (QString &argument : arguments)
            if (argument.endsWith(QLatin1String(".JSD")))
                argument = dir.file(argument);
        const Run run = dir.run(arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        const QString folder = QFileInfo(dir.file(output)).absolutePath();
        QCOMPARE(run.out, summary + QStringLiteral("\nw ") + folder + QLatin1Char('\n'));
        QCOMPARE(readBytes(dir.file(output)), dir.expected(types));
    }

    // Refused builds: status 1, the reason on standard error, the folder as
    // it was. Usage errors: status 2, and nothing is read or written.
    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing template") << QStringList{"--build", "1,6"} << 1
                                          << "Nie mozna odczytac wzorca %1/JSD/06.JSD: brak pliku.";
        QTest::newRow("too many entries") << QStringList{"--build", QStringList(256, "1").join(',')} << 1
                                          << "Lista ma 256 wpisow, a plik JSD miesci najwyzej 255.";
        QTest::newRow("output in a missing folder")
            << QStringList{"--build", "1", "--output", "%1/none/X.JSD"} << 1 << "Nie mozna zapisac %1/none/X.JSD";
        QTest::newRow("not a type") << QStringList{"--build", "1,x"} << 2 << "--build: \"x\" nie jest typem od 1 do 24.";
        QTest::newRow("type 25") << QStringList{"--build", "25"} << 2 << "--build: \"25\" nie jest typem od 1 do 24.";
        // A type is written as the list file writes it: no sign, no leading zero.
        QTest::newRow("leading zero") << QStringList{"--build", "07"} << 2
                                      << "--build: \"07\" nie jest typem od 1 do 24.";
        QTest::newRow("plus sign") << QStringList{"--build", "3,+7"} << 2
                                   << "--build: \"+7\" nie jest typem od 1 do 24.";
        QTest::newRow("blank before a type") << QStringList{"--build", "3, 7"} << 2
                                             << "--build: \" 7\" nie jest typem od 1 do 24.";
        QTest::newRow("a type like a format") << QStringList{"--build", "2,%2%3"} << 2
                                              << "--build: \"%2%3\" nie jest typem od 1 do 24.";
        QTest::newRow("empty list") << QStringList{"--build", ""} << 2 << "--build: \"\" nie jest typem od 1 do 24.";
        QTest::newRow("trailing comma") << QStringList{"--build", "1,"} << 2
                                        << "--build: \"\" nie jest typem od 1 do 24.";
        QTest::newRow("no value") << QStringList{"--build"} << 2 << "Brak wartości po \"--build\".";
        QTest::newRow("build and read") << QStringList{"--build", "1", "--read", "A.JSD"} << 2
                                        << "Podaj albo --build, albo --read.";
        QTest::newRow("only --output") << QStringList{"--output", "A.JSD"} << 2 << "Podaj albo --build, albo --read.";
        QTest::newRow("read with --output") << QStringList{"--read", "A.JSD", "--output", "B.JSD"} << 2
                                            << "--output idzie tylko z --build.";
        QTest::newRow("unknown option") << QStringList{"--build", "1", "--fast"} << 2 << "Nieznana opcja \"fast\".";
        QTest::newRow("stray argument") << QStringList{"--build", "1", "extra"} << 2
                                        << "Nieznany argument \"extra\".";
        QTest::newRow("--output twice") << QStringList{"--build", "1", "--output", "%1/A.JSD", "--output", "%1/B.JSD"}
                                        << 2 << "Kazda opcja moze byc podana tylko raz.";
        QTest::newRow("--output empty") << QStringList{"--build", "1", "--output", ""} << 2
                                        << "--output: pusta nazwa pliku.";
        QTest::newRow("--output= empty") << QStringList{"--build", "1", "--output="} << 2
                                         << "--output: pusta nazwa pliku.";
        QTest::newRow("build twice") << QStringList{"--build", "1", "--build", "2"} << 2
                                     << "Kazda opcja moze byc podana tylko raz.";
        QTest::newRow("--sti-info without a file") << QStringList{"--sti-info"} << 2
                                                   << "Brak wartości po \"--sti-info\".";
        QTest::newRow("--sti-info and --read") << QStringList{"--sti-info", "A.STI", "--read", "A.JSD"} << 2
                                               << "--sti-info idzie bez --build, --read i --output.";
        QTest::newRow("--sti-info with --output") << QStringList{"--output", "A.JSD", "--sti-info", "A.STI"} << 2
                                                  << "--sti-info idzie bez --build, --read i --output.";
        QTest::newRow("--sti-info twice") << QStringList{"--sti-info", "A.STI", "--sti-info", "B.STI"} << 2
                                          << "Kazda opcja moze byc podana tylko raz.";
        QTest::newRow("--sti-info and a stray argument") << QStringList{"--sti-info", "A.STI", "B.STI"} << 2
                                                         << "Nieznany argument \"B.STI\".";
    }
    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, error);
        CommandDir dir;
        QVERIFY(writeBytes(dir.file(QStringLiteral("TARVELIN.JSD")), OldOutput));
        for (QString &argument : arguments)
            argument.replace(QLatin1String("%1"), dir.path());
        const auto before = folderSnapshot(dir.path());
        const Run run = dir.run(arguments);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, QString());
        const QString first = run.err.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(first.startsWith(error.replace(QLatin1String("%1"), dir.path())), qPrintable(run.err));
        // A usage error is the whole first line, its full stop once.
        if (status == 2) {
            QCOMPARE(first, error);
            QVERIFY(run.err.contains(QLatin1String("Uzycie: tarvelin --build")));
            QVERIFY(run.err.contains(QLatin1String("tarvelin --sti-info PLIK.STI")));
        }
        QCOMPARE(folderSnapshot(dir.path()), before);
        QCOMPARE(readBytes(dir.file(QStringLiteral("TARVELIN.JSD"))), OldOutput);
    }

    void read()
    {
        CommandDir dir;
        const QString path = dir.file(QStringLiteral("TARVELIN.JSD"));
        QVERIFY(writeBytes(path, dir.expected({5, 12, 5, 1})));
        Run run = dir.run({"--read", path});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("5\n12\n5\n1\n"));

        // Built by the command line, read back by it.
        run = dir.run({"--build", "7,7,24,3"});
        QCOMPARE(run.status, 0);
        run = dir.run({"--read", path});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("7\n7\n24\n3\n"));

        // Two equal templates: the lower type, and a note on standard error.
        QVERIFY(writeBytes(dir.file(jsdTemplateName(20)), templateBytes(9 + 4, 4)));
        QVERIFY(writeBytes(path, dir.expected({4})));
        run = dir.run({"--read", path});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("4\n"));
        QCOMPARE(run.err, QStringLiteral("Wzorce typow 4 i 20 sa rowne, wzieto typ 4 w 1 rekordzie (pierwszy: rekord 1, offset 16).\n"));
    }

    void readRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QByteArray cut = CommandDir().expected({2, 3});
        cut.chop(2);
        QTest::newRow("truncated") << cut << "Plik %1: naglowek podaje 23 bajtow rekordow, a po naglowku jest 21.";
        QByteArray changed = CommandDir().expected({2, 3});
        changed[16 + 11 + 2] ^= 1;
        QTest::newRow("record matches nothing") << changed
                                                << "Plik %1: rekord 2 (offset 27) nie pasuje do zadnego wzorca.";
        QTest::newRow("not a JSD") << QByteArray("hello, world, this is text") << "Plik %1: brak podpisu J2SD";
    }
    // What is not a file is refused by what it is; a FIFO nobody writes to
    // does not hold the program up.
    void readWhatIsNoFile_data() { addNoFileRows(); }
    void readWhatIsNoFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        CommandDir dir;
        const QString path = layNoFiles(dir.path(), name);
        QVERIFY(!path.isEmpty());
        const Run run = dir.run({"--read", path}, 10000);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QStringLiteral("Nie mozna odczytac ") + path + QStringLiteral(": ") + reason +
                              QStringLiteral(".\n"));
    }

    // Under ulimit -f 0 the build is refused with the limit's message and
    // status 1, also when a message cannot be written past the limit
    // either: the program is never ended by SIGXFSZ.
    void fileSizeLimit_data()
    {
        QTest::addColumn<bool>("errorToAFile");
        QTest::newRow("standard error a pipe") << false;
        QTest::newRow("standard error a file") << true;
    }
    void fileSizeLimit()
    {
        QFETCH(bool, errorToAFile);
        CommandDir dir;
        QVERIFY(writeBytes(dir.file(QStringLiteral("TARVELIN.JSD")), OldOutput));
        QTemporaryDir logs;
        const QString errorFile = errorToAFile ? logs.filePath("err") : QString();
        const auto before = folderSnapshot(dir.path());
        const Run run = dir.run({"--build", "1,2"}, 60000, errorFile, 0);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        if (errorToAFile)
            QCOMPARE(readBytes(errorFile), QByteArray());
        else
            QCOMPARE(run.err, QStringLiteral("Nie mozna zapisac ") + dir.file("TARVELIN.JSD") +
                                  QStringLiteral(": przekroczony limit rozmiaru pliku.\n"));
        QCOMPARE(folderSnapshot(dir.path()), before);
    }

    // One line a subimage, tab-separated: index, size, offsets (not for an
    // RGB file), and the animation frame where the application data sets it.
    void stiInfo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("out");
        const Result<QByteArray> made =
            makeSti({{opaque(32, 40, 0xff102030), QPoint(-12, -30), animationData(1, 8)},
                     {opaque(7, 3, 0xff405060), QPoint(300, -1), animationData(8, 8)},
                     {opaque(1, 1, 0xff102030), QPoint(-32768, 32767), {}}});
        QVERIFY(made);
        QTest::newRow("made by the writer") << made.value()
                                            << "0\t32x40\t-12,-30\tklatka 1/8\n"
                                               "1\t7x3\t300,-1\tklatka 8/8\n"
                                               "2\t1x1\t-32768,32767\n";
        const QByteArray row = QByteArray::fromHex("02010200");
        QByteArray data = animationData(0, 4) + animationData(3, 0);
        QTest::newRow("assembled by hand")
            << stibytes::indexed({{row, -3, -200, 2, 1}, {row + row, 0, 0, 2, 2}}, data)
            << "0\t2x1\t-3,-200\tklatka 0/4\n1\t2x2\t0,0\n";
        QTest::newRow("no application data") << stibytes::indexed({{row, -1, -2, 2, 1}}) << "0\t2x1\t-1,-2\n";
        QTest::newRow("RGB565") << stibytes::rgb565(2, 3, {0xf800, 0x07e0, 0x001f, 0, 0xffff, 0x1234}) << "0\t2x3\n";
    }
    void stiInfo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, out);
        CommandDir dir;
        const QString path = dir.file(QStringLiteral("CRATE.STI"));
        QVERIFY(writeBytes(path, bytes));
        const Run run = dir.run({"--sti-info", path});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, out);
        QCOMPARE(readBytes(path), bytes);
    }

    // A file the reader refuses: its sentence, naming the file (in UTF-8,
    // whatever the name), on standard error, status 1, nothing on standard
    // output, the file as it was. A row without bytes lays no file.
    void stiInfoRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QByteArray>>("bytes");
        QByteArray cut = stibytes::indexed({{QByteArray::fromHex("02010200"), -3, -200, 2, 1}}, animationData(0, 4));
        cut.chop(3);
        QTest::newRow("application data cut short") << "CRATE.STI" << std::optional(cut);
        QByteArray signature = stibytes::rgb565(1, 1, {0});
        signature[0] = 'X';
        QTest::newRow("no signature") << QStringLiteral("żółw ąę.STI") << std::optional(signature);
        QTest::newRow("empty file") << "EMPTY.STI" << std::optional(QByteArray());
        QTest::newRow("no file") << "NONE.STI" << std::optional<QByteArray>();
    }
    void stiInfoRefused()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QByteArray>, bytes);
        CommandDir dir;
        const QString path = dir.file(name);
        if (bytes)
            QVERIFY(writeBytes(path, *bytes));
        const auto before = folderSnapshot(dir.path());
        const Result<StiFile> read = StiFile::open(path);
        QVERIFY(!read);
        const Run run = dir.run({"--sti-info", path});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(QStringLiteral("Nie mozna wczytac pliku STI ") + path + QStringLiteral(": ")),
                 qPrintable(run.err));
        QCOMPARE(run.err, read.message() + QLatin1Char('\n'));
        QCOMPARE(folderSnapshot(dir.path()), before);
    }

    void readRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        CommandDir dir;
        const QString path = dir.file(QStringLiteral("TARVELIN.JSD"));
        QVERIFY(writeBytes(path, bytes));
        const auto before = folderSnapshot(dir.path());
        const Run run = dir.run({"--read", path});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(error.arg(path)), qPrintable(run.err));
        QCOMPARE(folderSnapshot(dir.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestBuildCommand)
#include "tst_buildcommand.moc"
