// The command-line build and read, run as the real program in a process of
// its own with no display: exit status, standard error, the bytes written,
// and the old file intact on every refusal.

#include "jsdfixture.h"
#include "nofile.h"
#include "asnobody.h"
#include "programdir.h"
#include "storagelimits.h"
#include "stibytes.h"
#include "testsupport.h"
#include "jsd/jsdfile.h"
#include "base/basemessages.h"
#include "base/layout.h"
#include "core/coremessages.h"
#include "core/offsetlog.h"
#include "core/stioffsets.h"
#include "sti/stifile.h"
#include "sti/stimessages.h"
#include "sti/stiwriter.h"

#include <QHash>
#include <QProcess>
#include <QTest>

#include <cerrno>
#include <functional>
#include <optional>

using namespace tarvelin;

using StiExpected = std::function<QString(const QString &image, const QString &shadow, const QString &log)>;
// The error column of stiOffsetsRefused() holds one of these functions: the expected sentence
// names paths that exist only once the row's folder is made, so it is worked out in the test from
// the three paths. The local alias Expected there names this same type.
Q_DECLARE_METATYPE(StiExpected)
using PictureFiles = QList<std::pair<QString, QImage>>;
// The alias is needed as well as handy: the comma inside std::pair<QString, QImage> would split
// the macro's argument in two if the type were spelt out here. The local aliases Files in the
// tests name the same type.
Q_DECLARE_METATYPE(PictureFiles)
Q_DECLARE_METATYPE(OffsetLog::Row)

namespace {

// What one run of the program left behind. A run that did not end by itself comes back as a
// default Run, with empty texts, so an empty err alone does not show success; the tests compare
// the status as well.
struct Run
{
    // Stays -1 when the program did not start, ran past the timeout or was ended by a signal. The
    // tests expect 0, 1 or 2, so each of those fails the status comparison.
    int status = -1;
    // Both decoded as UTF-8, whatever the locale. With an error file given to run(), err is empty
    // and the text has to be read from that file.
    QString out, err;
};

// A program directory with its own copy of the program, so the program finds
// these templates beside itself. The qt.conf beside the built program, where
// there is one (the Windows build's), goes with it: it names where Qt's own
// translations are.
struct CommandDir : ProgramDir
{
    // Makes a folder in which a plain build works: the program and a template for each type but 6.
    // Each CommandDir is a fresh copy, so a test may change templates or outputs without touching
    // another test's.
    CommandDir()
    {
        // Whether the copy worked is not asked here; without it the process cannot start and run()
        // gives back status -1.
        QFile::copy(QStringLiteral(TARVELIN_BINARY), file(QStringLiteral("tarvelin")));
        // Where no qt.conf lies beside the built program, QFile::copy returns false and makes
        // nothing, which is the ordinary case and needs no branch.
        QFile::copy(QFileInfo(QStringLiteral(TARVELIN_BINARY)).dir().filePath(QStringLiteral("qt.conf")),
                    file(QStringLiteral("qt.conf")));
        // Type 6 is left out so that a build of "1,6" has a template to miss. The template of type
        // t is 9 + t bytes long, so no two types share a length: type 1 has 10 bytes, type 3 has
        // 12, type 24 has 33. The summaries' byte counts and the record offsets in the tests
        // follow from these lengths.
        for (int type = 1; type <= 24; ++type)
            if (type != 6)
                writeBytes(file(jsdTemplateName(type)), templateBytes(9 + type, type));
    }

    // With `errorFile`, standard error goes to that file; with a file-size
    // limit, the program runs under it, and SIGXFSZ would end it; with an
    // address-space limit (not both), under that.
    Run run(const QStringList &arguments, int timeout = 60000, const QString &errorFile = {},
            std::optional<rlim_t> fileSizeLimit = {}, std::optional<rlim_t> addressSpace = {}) const
    {
        // A process of its own for each call, so limits and environment set for one run do not
        // reach the test or the next run.
        QProcess process;
        // Starts from the test's own environment, so that library paths and the like still hold,
        // and takes out only what could lead to a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a value such as offscreen set for the test run would let a
        // program that wrongly needs a window system pass.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
            env.remove(QLatin1String(name));
        process.setProcessEnvironment(env);
        // Left empty, the program inherits the test's own working directory, which is not the
        // program's folder. The tests that do not set it therefore give full paths.
        if (!workingFolder.isEmpty())
            process.setWorkingDirectory(workingFolder);
        // Standard error then bypasses the pipe, so readAllStandardError() below has nothing to
        // return.
        if (!errorFile.isEmpty())
            process.setStandardErrorFile(errorFile);
        // Optional instead of a plain number, because 0 is a limit that fileSizeLimit() really
        // asks for and must differ from no limit.
        if (fileSizeLimit)
            limitFileSize(process, *fileSizeLimit);
        if (addressSpace)
            limitAddressSpace(process, *addressSpace);
        // Starts the copy in this folder, not the program at its build path; the templates are
        // looked for beside the one that runs.
        process.start(file(QStringLiteral("tarvelin")), arguments);
        // False on a timeout (milliseconds) and also when the process did not start, so both end
        // in the same default Run.
        if (!process.waitForFinished(timeout)) {
            // The second wait lets the killed process be collected before QProcess is destroyed;
            // destroying it while it still runs would warn and block.
            process.kill();
            process.waitForFinished();
            return {};
        }
        // An exit code means something only after a normal exit. A death by SIGXFSZ, which the
        // file-size tests rule out, ends here and shows as -1.
        if (process.exitStatus() != QProcess::NormalExit)
            return {};
        // Both channels are read after the end, so these are the whole texts and not what had
        // arrived so far.
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Where the program runs, for names given relative to it.
    QString workingFolder;

    // The bytes a build of these types should give, put together in memory by assembleJsd() from
    // the same template bytes the constructor wrote. The templates on disk are not read, so a test
    // that overwrites one still gets the original records from here.
    QByteArray expected(const QList<int> &types) const
    {
        // Keyed by type, so a repeated type is harmless: for {3, 1, 3} the second insert puts the
        // same bytes under 3 again. Order and repeats of the records come from the list passed to
        // assembleJsd().
        JsdTemplates templates;
        for (int type : types)
            templates.insert(type, templateBytes(9 + type, type));
        return assembleJsd(types, templates).value();
    }
};

// Stands for an older file at the output path. It is neither a JSD nor an STI, and it is longer
// than the files the build rows make (26 to 50 bytes), so a write that did not cut the old file
// short would leave a tail and fail the byte comparison.
const QByteArray OldOutput(300, char(0x5A));

// The picture is opaque only because the callers pass colours with alpha 0xff; fill() stores the
// value as given.
QImage opaque(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Three subimages of distinct colours at their own offsets.
QByteArray threeSubimages()
{
    // The offsets matter to the tests below: subimage 1 sits at 0,0, so a row of zeros for it
    // changes nothing, and subimage 0 at -4,-9, so a row with those numbers does not either. The
    // empty third member gives a subimage without a record.
    return makeSti({{opaque(3, 2, 0xff102030), QPoint(-4, -9), {}},
                    {opaque(5, 1, 0xff405060), QPoint(0, 0), {}},
                    {opaque(1, 4, 0xff708090), QPoint(7, -1), {}}})
        .value();
}

// The bytes with subimage i's offsets replaced, as a write-back changes them.
QByteArray withOffsets(QByteArray bytes, const QList<std::pair<int, QPoint>> &changes)
{
    // Works on a copy, since the array comes by value. With an empty list the bytes come back as
    // they were, which is how the tests say that a file must not have changed.
    for (const auto &[subimage, offset] : changes) {
        // X takes two bytes at the offset field of the subimage's header, low byte first. The
        // casts keep the low 16 bits and no sign above them: -100 becomes 0xff9c and is stored as
        // 9c ff.
        stibytes::putLe(bytes, StiSubimageHeadersStart + StiSubimageHeaderSize * subimage + StiOffsetField,
                        quint32(quint16(qint16(offset.x()))), 2);
        // Y follows directly, two bytes after X, in the same form.
        stibytes::putLe(bytes, StiSubimageHeadersStart + StiSubimageHeaderSize * subimage + StiOffsetField + 2,
                        quint32(quint16(qint16(offset.y()))), 2);
    }
    // Whatever was not named in the list is still the original, so comparing a written file with
    // this result also shows that nothing but the offsets moved.
    return bytes;
}

// Goes through the program's own OffsetLog, so the rows reach the command line in the form the log
// is really kept in. A log that is wrong in form has to be written by hand, as the row of three
// fields in stiOffsetsRefused_data() is.
QByteArray logOf(const QList<OffsetLog::Row> &rows)
{
    // The rows are recorded in the order given; stiOffsetsRowsOfOneSubimage() relies on this, as
    // its message names the later row first.
    OffsetLog log;
    for (const OffsetLog::Row &row : rows)
        log.record(row.file, row.offsets);
    return log.csv();
}

// A sprite on a background: transparent (alpha 0), or with opaque the
// colour key, the top-left pixel's colour, which the workspace leaves out.
QImage sprite(QSize size, QRect body, QRgb colour, std::optional<QRgb> key = {})
{
    // ARGB32 so that alpha 0 can be stored. With a key, the picture has no transparency at all and
    // only its top-left colour marks the background, provided the body does not cover that corner.
    QImage picture(size, QImage::Format_ARGB32);
    // The value 0 is transparent black; a key is expected to bring its own alpha of 0xff.
    picture.fill(key ? *key : 0u);
    // QRect's bottom() and right() are the last row and column inside, hence <=. A default QRect()
    // has them at -1, so nothing is drawn and the whole picture stays background. Where x + y
    // divides by 3 the pixel gets the inverted colour with the same alpha: 0xff2040c0 turns into
    // 0xffdfbf3f. Two colours in a slanted pattern let a shifted or mirrored frame show.
    for (int y = body.top(); y <= body.bottom(); ++y)
        for (int x = body.left(); x <= body.right(); ++x)
            picture.setPixel(x, y, (x + y) % 3 ? colour : colour ^ 0x00ffffffu);
    return picture;
}

// A pixel as the picture areas show it: blended over their grey, opaque.
QRgb overTheGrey(QRgb pixel)
{
    // Source-over blending with the colour already multiplied by its alpha, so that only the grey
    // is still to be weighted.
    const QRgb grey = layout::ColorActiveBorder.rgb(), top = qPremultiply(pixel);
    // The share of the grey that shines through, from 0 for an opaque pixel to 255 for a clear
    // one.
    const int clear = 255 - qAlpha(pixel);
    // The 127 rounds to the nearest whole number. Alpha 255 gives clear 0 and 127 / 255 = 0, so
    // the colour stays; alpha 0 gives exactly the grey. For a channel of 10 at alpha 128 the
    // premultiplied part is 5 and clear is 127; over a grey of 200 that is 5 + (25400 + 127) / 255
    // = 105.
    const auto channel = [clear](int over, int under) { return over + (under * clear + 127) / 255; };
    // qRgb sets alpha to 255, so the result is opaque whatever came in, and two pixels that look
    // alike over the grey compare equal.
    return qRgb(channel(qRed(top), qRed(grey)), channel(qGreen(top), qGreen(grey)), channel(qBlue(top), qBlue(grey)));
}

// Noise of the given number of colours besides the background's.
QImage noise(int colours)
{
    // One row with one pixel more than the colours, because pixel 0 is the background and does not
    // count as one of them.
    QImage picture(colours + 1, 1, QImage::Format_ARGB32);
    picture.fill(0u);
    // Red is the low byte of x and green the rest, so each x gives another colour: 255 gives (255,
    // 0, 77) and 256 gives (0, 1, 77). noise(200) therefore holds the first 200 colours of
    // noise(256).
    for (int x = 1; x <= colours; ++x)
        picture.setPixel(x, 0, qRgb(x & 0xff, x >> 8, 77));
    return picture;
}

} // namespace

// QTest runs each private slot, once for each row of the slot of the same name with _data. The
// tests share no state: each lays its files in a new CommandDir, runs the program and compares
// status, both texts and the bytes left on disk. Where a refusal is tested, the folder is
// snapshotted after the last file is laid and before the program starts.
class TestBuildCommand : public QObject
{
    Q_OBJECT

private slots:
    void build_data()
    {
        // Arguments and outputs are relative here, since the folder does not exist yet; build()
        // puts its path in front.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("summary");
        // 16 bytes of header and records of 12, 10 and 12 make 50. The repeated 3 must give two
        // records, and the order must stay as typed.
        QTest::newRow("beside the program") << QStringList{"--build", "3,1,3"} << "TARVELIN.JSD" << QList<int>{3, 1, 3}
                                            << "Zapisano TARVELIN.JSD: 3 wpisy, 50 bajtow";
        // The value joined with = must be read as well as one in its own argument. 16 + 33 = 49
        // bytes, and one entry takes the singular "wpis".
        QTest::newRow("one type, = form") << QStringList{"--build=24"} << "TARVELIN.JSD" << QList<int>{24}
                                          << "Zapisano TARVELIN.JSD: 1 wpis, 49 bajtow";
        // The summary names the file without its folder, which goes on the second line. 16 + 11 +
        // 11 = 38 bytes.
        QTest::newRow("--output") << QStringList{"--build", "2,2", "--output", "out/PACK.JSD"} << "out/PACK.JSD"
                                  << QList<int>{2, 2} << "Zapisano PACK.JSD: 2 wpisy, 38 bajtow";
        // The options may come in either order. 16 + 10 = 26 bytes.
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
        // Made for the --output row: a folder that is missing is a refusal, as refused() checks,
        // and not something the program creates.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("out")));
        // An old file in the way must be replaced as a whole, without a question and without
        // leftovers.
        QVERIFY(writeBytes(dir.file(output), OldOutput));
        // Only file names end in .JSD, so the type lists and option names pass through unchanged.
        // A row without --output keeps its arguments as they are and must still write beside the
        // program.
        for (QString &argument : arguments)
            if (argument.endsWith(QLatin1String(".JSD")))
                argument = dir.file(argument);
        const Run run = dir.run(arguments);
        // Compared before the status, so that when a build fails the test's report shows the
        // program's own reason.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        // The folder is printed in the system's form, so the expected path has to be turned round
        // too; on Windows the temporary folder's path has forward slashes in Qt.
        const QString folder = QDir::toNativeSeparators(QFileInfo(dir.file(output)).absolutePath());
        QCOMPARE(run.out, summary + QStringLiteral("\nw ") + folder + QLatin1Char('\n'));
        // The output is compared with the in-memory assembly byte by byte, so header, order and
        // records are all covered.
        QCOMPARE(readBytes(dir.file(output)), dir.expected(types));
    }

    // Refused builds: status 1, the reason on standard error, the folder as
    // it was. Usage errors: status 2, and nothing is read or written.
    void refused_data()
    {
        // In arguments and errors alike, %1 stands for the folder, which refused() fills in.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // Type 1 has its template, so the refusal must come from 6 and leave nothing half built.
        QTest::newRow("missing template") << QStringList{"--build", "1,6"} << 1
                                          << "Nie mozna odczytac wzorca %1/JSD/06.JSD: brak pliku.";
        // Each entry is a valid type, so this is no usage error: the list is understood and then
        // found one longer than the 255 the file holds. Hence status 1.
        QTest::newRow("too many entries") << QStringList{"--build", QStringList(256, "1").join(',')} << 1
                                          << "Lista ma 256 wpisow, a plik JSD miesci najwyzej 255.";
        // The expected text stops before the reason, because for status 1 only the start of the
        // line is compared.
        QTest::newRow("output in a missing folder")
            << QStringList{"--build", "1", "--output", "%1/none/X.JSD"} << 1 << "Nie mozna zapisac %1/none/X.JSD";
        // With several entries, the message quotes just the one that failed, here and in the rows
        // below.
        QTest::newRow("not a type") << QStringList{"--build", "1,x"} << 2 << "--build: \"x\" nie jest typem od 1 do 24.";
        // The first number above the range.
        QTest::newRow("type 25") << QStringList{"--build", "25"} << 2 << "--build: \"25\" nie jest typem od 1 do 24.";
        // A type is written as the list file writes it: no sign, no leading zero.
        QTest::newRow("leading zero") << QStringList{"--build", "07"} << 2
                                      << "--build: \"07\" nie jest typem od 1 do 24.";
        QTest::newRow("plus sign") << QStringList{"--build", "3,+7"} << 2
                                   << "--build: \"+7\" nie jest typem od 1 do 24.";
        // Blanks are not trimmed, and the quoted entry keeps its blank so the user can see it.
        QTest::newRow("blank before a type") << QStringList{"--build", "3, 7"} << 2
                                             << "--build: \" 7\" nie jest typem od 1 do 24.";
        // An entry that looks like QString's place markers must come out as typed: were it filled
        // in by arg() and the text passed through arg() again, %2 and %3 could be replaced. The
        // test itself replaces %1 only.
        QTest::newRow("a type like a format") << QStringList{"--build", "2,%2%3"} << 2
                                              << "--build: \"%2%3\" nie jest typem od 1 do 24.";
        // An empty value still counts as a list, of one empty entry, and so gives the same message
        // as the trailing comma below.
        QTest::newRow("empty list") << QStringList{"--build", ""} << 2 << "--build: \"\" nie jest typem od 1 do 24.";
        QTest::newRow("trailing comma") << QStringList{"--build", "1,"} << 2
                                        << "--build: \"\" nie jest typem od 1 do 24.";
        // The rows for a missing value expect a text with a Polish letter, while the other
        // sentences here are plain ASCII. The comparison is exact, so the letter has to stay as it
        // is.
        QTest::newRow("no value") << QStringList{"--build"} << 2 << "Brak wartości po \"--build\".";
        QTest::newRow("build and read") << QStringList{"--build", "1", "--read", "A.JSD"} << 2
                                        << "Podaj albo --build, albo --read.";
        // --output does not choose an action by itself, so the message is the one for choosing
        // between --build and --read.
        QTest::newRow("only --output") << QStringList{"--output", "A.JSD"} << 2 << "Podaj albo --build, albo --read.";
        QTest::newRow("read with --output") << QStringList{"--read", "A.JSD", "--output", "B.JSD"} << 2
                                            << "--output idzie tylko z --build.";
        // The option is quoted without its dashes.
        QTest::newRow("unknown option") << QStringList{"--build", "1", "--fast"} << 2 << "Nieznana opcja \"fast\".";
        QTest::newRow("stray argument") << QStringList{"--build", "1", "extra"} << 2
                                        << "Nieznany argument \"extra\".";
        // Both paths lie in the watched folder, so a build that went ahead with either of them
        // would show in the snapshot.
        QTest::newRow("--output twice") << QStringList{"--build", "1", "--output", "%1/A.JSD", "--output", "%1/B.JSD"}
                                        << 2 << "Kazda opcja moze byc podana tylko raz.";
        QTest::newRow("--output empty") << QStringList{"--build", "1", "--output", ""} << 2
                                        << "--output: pusta nazwa pliku.";
        // An empty value joined with = must be told from a missing value: it is there, and it is
        // empty.
        QTest::newRow("--output= empty") << QStringList{"--build", "1", "--output="} << 2
                                         << "--output: pusta nazwa pliku.";
        QTest::newRow("build twice") << QStringList{"--build", "1", "--build", "2"} << 2
                                     << "Kazda opcja moze byc podana tylko raz.";
        QTest::newRow("--sti-info without a file") << QStringList{"--sti-info"} << 2
                                                   << "Brak wartości po \"--sti-info\".";
        // None of the named files exists in this or the following usage rows. Status 2 and not 1
        // shows that the arguments are checked before a file is opened.
        QTest::newRow("--sti-info and --read") << QStringList{"--sti-info", "A.STI", "--read", "A.JSD"} << 2
                                               << "--sti-info idzie bez --build, --read i --output.";
        QTest::newRow("--sti-info with --output") << QStringList{"--output", "A.JSD", "--sti-info", "A.STI"} << 2
                                                  << "--sti-info idzie bez --build, --read i --output.";
        QTest::newRow("--sti-info twice") << QStringList{"--sti-info", "A.STI", "--sti-info", "B.STI"} << 2
                                          << "Kazda opcja moze byc podana tylko raz.";
        QTest::newRow("--sti-info and a stray argument") << QStringList{"--sti-info", "A.STI", "B.STI"} << 2
                                                         << "Nieznany argument \"B.STI\".";
        // Which file to change is known but not from what, so --from is required; --shadow is not.
        QTest::newRow("--sti-offsets without --from") << QStringList{"--sti-offsets", "A.STI", "--shadow", "B.STI"} << 2
                                                      << "--sti-offsets: brak --from PLIK.CSV.";
        // As the last argument --sti-offsets has nothing to take, though a file name stands
        // earlier on the line.
        QTest::newRow("--sti-offsets without a file") << QStringList{"--from", "a.csv", "--sti-offsets"} << 2
                                                      << "Brak wartości po \"--sti-offsets\".";
        QTest::newRow("--from empty") << QStringList{"--sti-offsets", "A.STI", "--from="} << 2
                                      << "--from: pusta nazwa pliku.";
        QTest::newRow("--sti-offsets with an empty name") << QStringList{"--sti-offsets=", "--from", "a.csv"} << 2
                                                          << "--sti-offsets: pusta nazwa pliku.";
        QTest::newRow("--sti-offsets and a stray argument")
            << QStringList{"--sti-offsets", "A.STI", "B.STI", "--from", "a.csv"} << 2 << "Nieznany argument \"B.STI\".";
        // --from belongs to one action only; alone it is refused with the same sentence as beside
        // --make-sti in the next row.
        QTest::newRow("--from alone") << QStringList{"--from", "a.csv"} << 2 << "--from idzie tylko z --sti-offsets.";
        QTest::newRow("--from with --make-sti") << QStringList{"--make-sti", "A.STI", "--from", "a.csv", "a.png"} << 2
                                                << "--from idzie tylko z --sti-offsets.";
        QTest::newRow("--shadow alone") << QStringList{"--shadow", "B.STI", "a.png"} << 2
                                        << "--shadow idzie tylko z --sti-offsets i --make-sti.";
        // --shadow belongs to the two STI actions, so with --build it gets the same sentence as
        // alone.
        QTest::newRow("--shadow with --build") << QStringList{"--build", "1", "--shadow", "B.STI"} << 2
                                               << "--shadow idzie tylko z --sti-offsets i --make-sti.";
        QTest::newRow("--shadow twice")
            << QStringList{"--make-sti", "A.STI", "--shadow", "B.STI", "--shadow", "C.STI", "a.png"} << 2
            << "Kazda opcja moze byc podana tylko raz.";
        // The message names --make-sti and not --shadow, even though the empty name is the
        // shadow's.
        QTest::newRow("--shadow empty") << QStringList{"--make-sti", "A.STI", "--shadow", "", "a.png"} << 2
                                        << "--make-sti: pusta nazwa pliku.";
        // The two spellings differ as text and mean one file. The paths have to be compared as
        // places, and that before either is opened, since the file is not there. Writing both
        // results to one path would lose the first.
        QTest::newRow("--shadow the file itself")
            << QStringList{"--sti-offsets", "%1/A.STI", "--shadow", "%1/./A.STI", "--from", "a.csv"}
            << 2 << "--shadow: ten sam plik co --sti-offsets.";
        QTest::newRow("--make-sti without frames") << QStringList{"--make-sti", "A.STI", "--shadow", "B.STI"} << 2
                                                   << "--make-sti: brak klatek.";
        // 0 and 256 are the nearest numbers outside the accepted range of 1 to 255.
        QTest::newRow("--frames-per-direction 0") << QStringList{"--make-sti", "A.STI", "--frames-per-direction", "0", "a.png"}
                                                  << 2 << "--frames-per-direction: \"0\" nie jest liczba od 1 do 255.";
        QTest::newRow("--frames-per-direction 256")
            << QStringList{"--make-sti", "A.STI", "--frames-per-direction=256", "a.png"} << 2
            << "--frames-per-direction: \"256\" nie jest liczba od 1 do 255.";
        // A number is held to the same strict form as a type: no leading zero.
        QTest::newRow("--frames-per-direction with a leading zero")
            << QStringList{"--make-sti", "A.STI", "--frames-per-direction", "04", "a.png"} << 2
            << "--frames-per-direction: \"04\" nie jest liczba od 1 do 255.";
        // refused() replaces %1 in the argument and in the expected message, so the value the
        // program gets here is the folder's path, and it has to come back quoted as given.
        QTest::newRow("--frames-per-direction not a number")
            << QStringList{"--make-sti", "A.STI", "--frames-per-direction", "%1", "a.png"} << 2
            << "--frames-per-direction: \"%1\" nie jest liczba od 1 do 255.";
        QTest::newRow("--frames-per-direction without --make-sti")
            << QStringList{"--sti-info", "A.STI", "--frames-per-direction", "2"} << 2
            << "--frames-per-direction idzie tylko z --make-sti.";
        // A repeat is refused even though both values agree.
        QTest::newRow("--frames-per-direction twice")
            << QStringList{"--make-sti", "A.STI", "--frames-per-direction", "2", "--frames-per-direction", "2", "a.png"}
            << 2 << "Kazda opcja moze byc podana tylko raz.";
        QTest::newRow("--make-sti twice") << QStringList{"--make-sti", "A.STI", "--make-sti", "B.STI", "a.png"} << 2
                                          << "Kazda opcja moze byc podana tylko raz.";
        QTest::newRow("--sti-offsets and --make-sti")
            << QStringList{"--sti-offsets", "A.STI", "--make-sti", "B.STI", "--from", "a.csv"} << 2
            << "Podaj albo --sti-offsets, albo --make-sti.";
        // An option after the frame names is still seen as an option and not taken for a frame.
        QTest::newRow("--make-sti with --build") << QStringList{"--make-sti", "A.STI", "a.png", "--build", "1"} << 2
                                                 << "--make-sti idzie bez --build, --read, --sti-info i --output.";
        QTest::newRow("--sti-offsets with --output")
            << QStringList{"--output", "X.JSD", "--sti-offsets", "A.STI", "--from", "a.csv"} << 2
            << "--sti-offsets idzie bez --build, --read, --sti-info i --output.";
        // With --sti-info and --make-sti together, the sentence is the one of --make-sti.
        QTest::newRow("--sti-info with --make-sti") << QStringList{"--sti-info", "A.STI", "--make-sti", "B.STI", "a"}
                                                    << 2 << "--make-sti idzie bez --build, --read, --sti-info i --output.";
    }
    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, error);
        CommandDir dir;
        // Laid at the path a build without --output writes to, so a build that started before
        // refusing would have something to spoil.
        QVERIFY(writeBytes(dir.file(QStringLiteral("TARVELIN.JSD")), OldOutput));
        // Has to come before the run, and the same replacement is made in the expected text below,
        // so the two agree.
        for (QString &argument : arguments)
            argument.replace(QLatin1String("%1"), dir.path());
        const auto before = folderSnapshot(dir.path());
        const Run run = dir.run(arguments);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, QString());
        // The rest of standard error is the usage text for status 2, checked separately.
        const QString first = run.err.section(QLatin1Char('\n'), 0, 0);
        // A file is named as the system writes paths; an argument as given.
        error.replace(QLatin1String("%1"), dir.path());
        // Messages of status 1 name a file in the system's form. Those of status 2 quote the
        // argument, whose slashes must stay as typed, so the error is left alone there.
        if (status == 1)
            error = QDir::toNativeSeparators(error);
        // Enough for status 1, where some rows leave out the reason the system gives. The whole of
        // standard error is shown when it fails.
        QVERIFY2(first.startsWith(error), qPrintable(run.err));
        // A usage error is the whole first line, its full stop once.
        if (status == 2) {
            // Equality and not only the start, so a second full stop or a trailing word is caught.
            QCOMPARE(first, error);
            // After a usage error the help follows, with each way to call the program.
            QVERIFY(run.err.contains(QLatin1String("Uzycie: tarvelin --build")));
            QVERIFY(run.err.contains(QLatin1String("tarvelin --sti-info PLIK.STI")));
            QVERIFY(run.err.contains(
                QLatin1String("tarvelin --sti-offsets OBRAZ.STI [--shadow CIEN.STI] --from PLIK.CSV")));
            QVERIFY(run.err.contains(QLatin1String("tarvelin --make-sti WYNIK.STI [--shadow WYNIK_SH.STI] [--frames-per-direction N] KLATKA...")));
        }
        QCOMPARE(folderSnapshot(dir.path()), before);
        // The old file's bytes are also checked directly, apart from what the snapshot compares.
        QCOMPARE(readBytes(dir.file(QStringLiteral("TARVELIN.JSD"))), OldOutput);
    }

    // Reading is the way back from building: types on standard output, one to a line, in the order
    // of the records. The three parts share one folder and build on each other, the last one
    // changing a template.
    void read()
    {
        CommandDir dir;
        const QString path = dir.file(QStringLiteral("TARVELIN.JSD"));
        // Type 5 stands twice and not side by side, so the output must follow the records and not
        // a set of types.
        QVERIFY(writeBytes(path, dir.expected({5, 12, 5, 1})));
        Run run = dir.run({"--read", path});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("5\n12\n5\n1\n"));

        // Built by the command line, read back by it.
        run = dir.run({"--build", "7,7,24,3"});
        // Without --output the build replaces the file at path, which the next run reads.
        QCOMPARE(run.status, 0);
        run = dir.run({"--read", path});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("7\n7\n24\n3\n"));

        // Two equal templates: the lower type, and a note on standard error.
        QVERIFY(writeBytes(dir.file(jsdTemplateName(20)), templateBytes(9 + 4, 4)));
        // Template 20 on disk now has the 13 bytes of type 4, while expected() still builds the
        // record from memory. The one record therefore fits both types.
        QVERIFY(writeBytes(path, dir.expected({4})));
        run = dir.run({"--read", path});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("4\n"));
        // The doubt does not change the status, and it goes to standard error so the list on
        // standard output stays usable. Record 1 starts at offset 16, right behind the header.
        QCOMPARE(run.err, QStringLiteral("Wzorce typow 4 i 20 sa rowne, wzieto typ 4 w 1 rekordzie (pierwszy: rekord 1, offset 16).\n"));
    }

    // These rows belong to readRefused(), which stands at the end of the class.
    void readRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // Types 2 and 3 give 16 bytes of header and records of 11 and 12. With two bytes cut off,
        // the header still announces 23 while only 21 follow.
        QByteArray cut = CommandDir().expected({2, 3});
        cut.chop(2);
        QTest::newRow("truncated") << cut << "Plik %1: naglowek podaje 23 bajtow rekordow, a po naglowku jest 21.";
        QByteArray changed = CommandDir().expected({2, 3});
        // Header 16, first record 11, then the third byte of the second record. One bit is flipped
        // and the length stays right, so the header agrees and only the comparison with the
        // templates can fail, at offset 16 + 11 = 27.
        changed[16 + 11 + 2] ^= 1;
        QTest::newRow("record matches nothing") << changed
                                                << "Plik %1: rekord 2 (offset 27) nie pasuje do zadnego wzorca.";
        // 26 bytes, more than the header's 16, so the reason given is the missing signature
        // although the length would do for a header.
        QTest::newRow("not a JSD") << QByteArray("hello, world, this is text") << "Plik %1: brak podpisu J2SD";
    }
    // What is not a file is refused by what it is; a FIFO nobody writes to
    // does not hold the program up.
    void readWhatIsNoFile_data() { addNoFileRows(); }
    void readWhatIsNoFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Some kinds of non-file cannot be laid on each system or by each user; such a row is
        // skipped with its reason and not counted as passed.
        if (const QString unlaid = noFileRowUnlaid(name); !unlaid.isEmpty())
            QSKIP(qPrintable(unlaid));
        CommandDir dir;
        // An empty path says that the object could not be laid; without this check the program
        // would be refused for another reason than the row's.
        const QString path = layNoFiles(dir.path(), name);
        QVERIFY(!path.isEmpty());
        // Ten seconds and not the usual sixty: a program stuck opening a FIFO is then killed and
        // fails by its status of -1.
        const Run run = dir.run({"--read", path}, 10000);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        // One line and no more: the path in the system's form, the row's reason and a single full
        // stop.
        QCOMPARE(run.err, QStringLiteral("Nie mozna odczytac ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                              reason + QStringLiteral(".\n"));
    }

    // Under ulimit -f 0 the build is refused with the limit's message and
    // status 1, also when a message cannot be written past the limit
    // either: the program is never ended by SIGXFSZ.
    void fileSizeLimit_data()
    {
        // The limit applies to regular files and not to pipes, so the two rows differ in whether
        // the message itself can be written.
        QTest::addColumn<bool>("errorToAFile");
        QTest::newRow("standard error a pipe") << false;
        QTest::newRow("standard error a file") << true;
    }
    void fileSizeLimit()
    {
        TARVELIN_SKIP_ON_WINDOWS("needs a file-size limit (setrlimit), which Windows has not");
        QFETCH(bool, errorToAFile);
        CommandDir dir;
        QVERIFY(writeBytes(dir.file(QStringLiteral("TARVELIN.JSD")), OldOutput));
        // The error file lies in a folder of its own, or it would show up in the snapshot of the
        // program's folder.
        QTemporaryDir logs;
        const QString errorFile = errorToAFile ? logs.filePath("err") : QString();
        const auto before = folderSnapshot(dir.path());
        // With a limit of 0 no regular file can grow by even a byte, so the very first write of
        // the build fails.
        const Run run = dir.run({"--build", "1,2"}, 60000, errorFile, 0);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        // The message is lost here, and the status of 1 checked above is the only sign of the
        // refusal. An empty file also shows that not even part of the text got in.
        if (errorToAFile)
            QCOMPARE(readBytes(errorFile), QByteArray());
        else
            QCOMPARE(run.err, QStringLiteral("Nie mozna zapisac ") + dir.file("TARVELIN.JSD") +
                                  QStringLiteral(": przekroczony limit rozmiaru pliku.\n"));
        // Beyond the old file being intact, no temporary file may be left over.
        QCOMPARE(folderSnapshot(dir.path()), before);
    }

    // One line a subimage, tab-separated: index, size, offsets (not for an
    // RGB file), the animation frame where the application data sets it
    // (bytes 7 and 8) and the tile flags set (byte 9) by name.
    void stiInfo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("out");
        using stibytes::record;
        // Flag 0x02 is printed as "animowany" and 0x03 as "pelny,animowany". The fourth argument
        // of the first record does not show in the expected line. The last subimage has no record
        // and offsets at both ends of 16 bits, so signs and range are covered.
        const Result<QByteArray> made =
            makeSti({{opaque(32, 40, 0xff102030), QPoint(-12, -30), record(1, 8, 0x02, char(0x5a))},
                     {opaque(7, 3, 0xff405060), QPoint(300, -1), record(7, 8, 0x03)},
                     {opaque(1, 1, 0xff102030), QPoint(-32768, 32767), {}}});
        // A failed QVERIFY returns from this function, so the value below is not taken from a
        // refused result.
        QVERIFY(made);
        QTest::newRow("made by the writer") << made.value()
                                            << "0\t32x40\t-12,-30\tklatka 1/8\tanimowany\n"
                                               "1\t7x3\t300,-1\tklatka 7/8\tpelny,animowany\n"
                                               "2\t1x1\t-32768,32767\n";
        // The data of one row of pixels. It is used once for the subimage of height 1 and twice
        // for the one of height 2, so data and height agree.
        const QByteArray row = QByteArray::fromHex("02010200");
        // One record for each subimage, in order. The second has a frame count of 0 and so prints
        // no "klatka". Its flags 0x3c are 0x04 to 0x20, the four named from "dynamiczny" to "teren
        // Z"; with 0xff the two bits without a name are printed as 0x40 and 0x80.
        QByteArray data = record(0, 4, 0, char(0x11)) + record(3, 0, 0x3c, char(0x11)) + record(2, 2, 0xff);
        QTest::newRow("assembled by hand")
            << stibytes::indexed({{row, -3, -200, 2, 1}, {row + row, 0, 0, 2, 2}, {{}, 5, 6, 0, 0}}, data)
            << "0\t2x1\t-3,-200\tklatka 0/4\n"
               "1\t2x2\t0,0\tdynamiczny,interaktywny,bez wysokosci,teren Z\n"
               "2\t0x0\t5,6\tklatka 2/2\tpelny,animowany,dynamiczny,interaktywny,bez wysokosci,teren Z,0x40,0x80\n";
        // No application data at all gives a line that ends after the offsets, with no empty
        // columns.
        QTest::newRow("no application data") << stibytes::indexed({{row, -1, -2, 2, 1}}) << "0\t2x1\t-1,-2\n";
        // Six pixel values for 2 by 3, listed as a single picture with its size alone.
        QTest::newRow("RGB565") << stibytes::rgb565(2, 3, {0xf800, 0x07e0, 0x001f, 0, 0xffff, 0x1234}) << "0\t2x3\n";
    }
    void stiInfo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, out);
        CommandDir dir;
        const QString path = dir.file(QStringLiteral("CRATE.STI"));
        QVERIFY(writeBytes(path, bytes));
        // The name is given in full, so the output must not depend on the working directory.
        const Run run = dir.run({"--sti-info", path});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, out);
        // Listing a file only reads it.
        QCOMPARE(readBytes(path), bytes);
    }

    // A file the reader refuses: its sentence, naming the file (in UTF-8,
    // whatever the name), on standard error, status 1, nothing on standard
    // output, the file as it was. A row without bytes lays no file.
    void stiInfoRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QByteArray>>("bytes");
        // The subimage is whole and only its record at the end of the file lacks three bytes, so
        // the refusal must come from checking the application data too.
        QByteArray cut = stibytes::indexed({{QByteArray::fromHex("02010200"), -3, -200, 2, 1}}, stibytes::record(0, 4));
        cut.chop(3);
        QTest::newRow("application data cut short") << "CRATE.STI" << std::optional(cut);
        // A valid RGB file first, so that the signature is the one thing wrong with it.
        QByteArray signature = stibytes::rgb565(1, 1, {0});
        signature[0] = 'X';
        // The name has letters outside ASCII, which must survive the command line, opening the
        // file and the message.
        QTest::newRow("no signature") << QStringLiteral("żółw ąę.STI") << std::optional(signature);
        // An optional that holds empty bytes lays a file of no length, while the empty optional in
        // the next row lays none. The two are different refusals.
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
        // The same reader is asked in this process, and its message is what the program has to
        // print. The file must be laid by now, and reading it leaves the folder as it was.
        const Result<StiFile> read = StiFile::open(path);
        QVERIFY(!read);
        const Run run = dir.run({"--sti-info", path});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        // The start is spelt out here as well; the comparison below would also hold if the
        // reader's sentence named the wrong file on both sides.
        QVERIFY2(run.err.startsWith(QStringLiteral("Nie mozna wczytac pliku STI ") + QDir::toNativeSeparators(path) +
                                    QStringLiteral(": ")),
                 qPrintable(run.err));
        QCOMPARE(run.err, read.message() + QLatin1Char('\n'));
        QCOMPARE(folderSnapshot(dir.path()), before);
    }

    // A name typed relative to where the program runs is named in the
    // message by its absolute path, as the window names every file.
    void namesFilesByTheirAbsolutePaths_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("--sti-info") << QStringList{"--sti-info", "NONE.STI"} << "NONE.STI";
        QTest::newRow("--read") << QStringList{"--read", "NONE.JSD"} << "NONE.JSD";
        // Both the image and the log are missing, and the message is expected to name the log.
        QTest::newRow("--sti-offsets, the log") << QStringList{"--sti-offsets", "NONE.STI", "--from", "none.csv"}
                                                << "none.csv";
        // The frame f.png is there but has no shadow, so the complaint is about the shadow STI
        // that was to be written, by its absolute path.
        QTest::newRow("--make-sti, a frame") << QStringList{"--make-sti", "OUT.STI", "--shadow", "OUT_SH.STI", "f.png"}
                                             << "OUT_SH.STI";
    }
    void namesFilesByTheirAbsolutePaths()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        CommandDir dir;
        // Laid for each row, though only the --make-sti row names it.
        QVERIFY(QImage(3, 2, QImage::Format_RGB32).save(dir.file(QStringLiteral("f.png"))));
        // Makes the relative names in the arguments point into this folder.
        dir.workingFolder = dir.path();
        const Run run = dir.run(arguments);
        QCOMPARE(run.status, 1);
        const QString absolute = QDir::toNativeSeparators(dir.file(named));
        // The blank in front makes sure the path begins there, and is not the tail of a longer
        // one.
        QVERIFY2(run.err.contains(QLatin1Char(' ') + absolute), qPrintable(run.err));
        // The absolute path has a separator before the file name, so a blank before it can only
        // mean the name as typed.
        QVERIFY2(!run.err.contains(QLatin1Char(' ') + named), qPrintable(run.err));
    }

    // The log's image columns go into the image STI and its shadow columns
    // into the shadow STI, only the offsets of the rows named IMAGE.STI:i
    // (in any case) that differ, whatever order the options come in.
    void stiOffsets_data()
    {
        using Changes = QList<std::pair<int, QPoint>>;
        // A row's numbers are image X and Y, shadow X and Y, then the type. The columns image and
        // shadow list the subimages expected to change, with their new offsets.
        QTest::addColumn<QStringList>("arguments"); // %I the image, %S the shadow, %L the log
        QTest::addColumn<QList<OffsetLog::Row>>("rows");
        QTest::addColumn<Changes>("image");
        QTest::addColumn<Changes>("shadow");
        QTest::addColumn<QString>("out");
        // The shadow columns hold 30,40, but without --shadow they go nowhere, and the second STI
        // in the folder must stay as it is. Subimage 1 has no row and keeps its offsets.
        QTest::newRow("the image alone")
            << QStringList{"--sti-offsets", "%I", "--from", "%L"}
            << QList<OffsetLog::Row>{{"A.STI:0", {1, 2, 30, 40, 3}}, {"A.STI:2", {-100, -200, 0, 0, 1}}}
            << Changes{{0, {1, 2}}, {2, {-100, -200}}} << Changes{} << "Zapisano 2 przesuniecia w A.STI.\n";
        // Only differences count. Row 0 repeats the image's -4,-9 and moves just the shadow; row 1
        // moves just the image, as the shadow's 0,0 is stored already. So one offset is reported
        // for each file, not two.
        QTest::newRow("image and shadow, the options in another order")
            << QStringList{"--from", "%L", "--shadow", "%S", "--sti-offsets", "%I"}
            << QList<OffsetLog::Row>{{"A.STI:0", {-4, -9, 5, 5, 1}}, {"A.STI:1", {3, 3, 0, 0, 1}}}
            << Changes{{1, {3, 3}}} << Changes{{0, {5, 5}}}
            << "Zapisano 1 przesuniecie w A.STI.\nZapisano 1 przesuniecie w A_SH.STI.\n";
        // A name in another case is another file's where names have cases.
        QTest::newRow("other files' rows left alone, one of a name in another case")
            << QStringList{"--sti-offsets=%I", "--from=%L"}
            << QList<OffsetLog::Row>{{"A.STI:1", {9, 9, 0, 0, 1}}, {"a.sti:2", {7, 7, 0, 0, 1}},
                                     {"B.STI:0", {1, 1, 1, 1, 1}}, {"walk_1.png", {2, 2, 2, 2, 2}}}
            << Changes{{1, {9, 9}}} << Changes{} << "Zapisano 1 przesuniecie w A.STI.\n";
        // -32768 and 32767 are the ends of the 16 bits an offset has in the file, and both must
        // still be accepted.
        QTest::newRow("the ends of the range")
            << QStringList{"--sti-offsets", "%I", "--shadow", "%S", "--from", "%L"}
            << QList<OffsetLog::Row>{{"A.STI:0", {-32768, 32767, 32767, -32768, 1}}}
            << Changes{{0, {-32768, 32767}}} << Changes{{0, {32767, -32768}}}
            << "Zapisano 1 przesuniecie w A.STI.\nZapisano 1 przesuniecie w A_SH.STI.\n";
        // A log that agrees with the files is no failure: status 0, and neither file is reported
        // as written.
        QTest::newRow("nothing changed")
            << QStringList{"--sti-offsets", "%I", "--shadow", "%S", "--from", "%L"}
            << QList<OffsetLog::Row>{{"A.STI:1", {0, 0, 0, 0, 1}}} << Changes{} << Changes{}
            << "Nic do zapisania.\n";
    }
    void stiOffsets()
    {
        using Changes = QList<std::pair<int, QPoint>>;
        QFETCH(QStringList, arguments);
        QFETCH(QList<OffsetLog::Row>, rows);
        QFETCH(Changes, image);
        QFETCH(Changes, shadow);
        QFETCH(QString, out);
        CommandDir dir;
        const QString imagePath = dir.file(QStringLiteral("A.STI")), shadowPath = dir.file(QStringLiteral("A_SH.STI")),
                      logPath = dir.file(QStringLiteral("offsets.csv"));
        QVERIFY(writeBytes(imagePath, threeSubimages()));
        QVERIFY(writeBytes(shadowPath, threeSubimages()));
        QVERIFY(writeBytes(logPath, logOf(rows)));
        // The = forms have the marker inside a longer argument, so it is replaced in place and not
        // by comparing whole arguments.
        for (QString &argument : arguments)
            argument.replace(QLatin1String("%I"), imagePath)
                .replace(QLatin1String("%S"), shadowPath)
                .replace(QLatin1String("%L"), logPath);
        const Run run = dir.run(arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, out);
        // The expected bytes come from the original with only the listed offsets put in, so
        // headers, palettes and pixels are shown to be untouched.
        QCOMPARE(readBytes(imagePath), withOffsets(threeSubimages(), image));
        // Checked in each row, also where --shadow was not given: the program must not find and
        // change the shadow by itself.
        QCOMPARE(readBytes(shadowPath), withOffsets(threeSubimages(), shadow));
        // The log is input only.
        QCOMPARE(readBytes(logPath), logOf(rows));
    }

    // A row names its file from the log's folder, so of two files of one
    // name each gets its own rows; a log that names a file by its name
    // alone, as logs did before, still reaches it from elsewhere unless a
    // file of that name lies beside the log.
    void stiOffsetsFindTheFile_data()
    {
        // All paths in the rows are relative to the program's folder, the names inside the log to
        // the folder of the log.
        QTest::addColumn<QString>("target");  // the file written, in the program's folder
        QTest::addColumn<QString>("logPath"); // where the log lies
        QTest::addColumn<QList<OffsetLog::Row>>("rows");
        QTest::addColumn<QStringList>("others"); // more STI files, each left as it was
        // 0 can serve as the mark for "not written" because subimage 1 already has X 0, so no row
        // could ask for a move to it.
        QTest::addColumn<int>("movedTo");        // subimage 1's new X, or 0 when nothing is written
        // Two different X values, so the test can tell which of two rows was taken.
        const Offsets to5{5, 0, 0, 0, 1}, to6{6, 0, 0, 0, 1};
        QTest::newRow("beside the log, by name") << "A.STI" << "offsets.csv"
                                                 << QList<OffsetLog::Row>{{"A.STI:1", to5}} << QStringList() << 5;
        // Both rows end in A.STI:1. Only the folder in the name tells them apart, and here the row
        // with no folder must win.
        QTest::newRow("two files of one name, the one beside the log")
            << "A.STI" << "offsets.csv" << QList<OffsetLog::Row>{{"A.STI:1", to5}, {"other/A.STI:1", to6}}
            << QStringList{"other/A.STI"} << 5;
        // The same log with the other target: now the 6 must arrive and not the 5.
        QTest::newRow("two files of one name, the one in a folder")
            << "other/A.STI" << "offsets.csv" << QList<OffsetLog::Row>{{"A.STI:1", to5}, {"other/A.STI:1", to6}}
            << QStringList{"A.STI"} << 6;
        // From logs/, ../A.STI leads back to the target.
        QTest::newRow("the log in a folder of its own") << "A.STI" << "logs/offsets.csv"
                                                        << QList<OffsetLog::Row>{{"../A.STI:1", to6}} << QStringList()
                                                        << 6;
        // Taken strictly, A.STI would mean logs/A.STI. As no such file exists, the bare name is
        // accepted for the target.
        QTest::newRow("an old log elsewhere, by name") << "A.STI" << "logs/offsets.csv"
                                                       << QList<OffsetLog::Row>{{"A.STI:1", to5}} << QStringList() << 5;
        // Here logs/A.STI exists, so the row is about that file, and the target has no row at all.
        QTest::newRow("an old log beside another file of the name")
            << "A.STI" << "logs/offsets.csv" << QList<OffsetLog::Row>{{"A.STI:1", to5}} << QStringList{"logs/A.STI"}
            << 0;
        // The log names the link and the command line names the file behind it. They have to be
        // recognised as one.
        QTest::newRow("the way through a link") << "A.STI" << "offsets.csv"
                                                << QList<OffsetLog::Row>{{"link.sti:1", to6}} << QStringList() << 6;
    }
    void stiOffsetsFindTheFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, logPath);
        QFETCH(QList<OffsetLog::Row>, rows);
        QFETCH(QStringList, others);
        QFETCH(int, movedTo);
        CommandDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("other")) && QDir(dir.path()).mkpath(QStringLiteral("logs")));
        // The files are equal to the byte, so which one a row belongs to can be told by the path
        // alone.
        for (const QString &file : QStringList{target} + others)
            QVERIFY(writeBytes(dir.file(file), threeSubimages()));
#ifdef _WIN32
        // QFile::link makes a shortcut there, a file of its own.
        if (rows.first().file.startsWith(QLatin1String("link.sti")))
            QSKIP("needs a symbolic link, which Windows does not make for an ordinary user");
#else
        // Made for each row and used by one. It points at the row's target, wherever that lies.
        QVERIFY(QFile::link(dir.file(target), dir.file(QStringLiteral("link.sti"))));
#endif
        QVERIFY(writeBytes(dir.file(logPath), logOf(rows)));
        const Run run = dir.run({QStringLiteral("--sti-offsets"), dir.file(target), QStringLiteral("--from"), dir.file(logPath)});
        const QString name = QFileInfo(target).fileName();
        // A log without a row for the file is a refusal with status 1, unlike a log whose rows
        // change nothing, which stoiffsets' "nothing changed" row ends with status 0.
        if (movedTo == 0) {
            QCOMPARE(run.err, stiLogWithoutFrames(name) + QLatin1Char('\n'));
            QCOMPARE(run.status, 1);
            QCOMPARE(readBytes(dir.file(target)), threeSubimages());
        } else {
            QCOMPARE(run.err, QString());
            QCOMPARE(run.status, 0);
            QCOMPARE(run.out, stiOffsetsWritten(name, 1) + QLatin1Char('\n'));
            // Only X moves; the rows carry Y 0, which is also what subimage 1 had.
            QCOMPARE(readBytes(dir.file(target)), withOffsets(threeSubimages(), {{1, {movedTo, 0}}}));
        }
        // The file of the same name must not have been written in the target's stead, nor along
        // with it.
        for (const QString &file : others)
            QCOMPARE(readBytes(dir.file(file)), threeSubimages());
    }

    // Two rows of one subimage, however they name its file, are refused.
    void stiOffsetsRowsOfOneSubimage()
    {
        // The two names differ as text and lead to one file, with X 5 in one row and 6 in the
        // other. Neither is preferred: the message names the later row and then the earlier, and
        // the file stays as it was.
        CommandDir dir;
        QVERIFY(writeBytes(dir.file(QStringLiteral("A.STI")), threeSubimages()));
        QVERIFY(writeBytes(dir.file(QStringLiteral("offsets.csv")),
                           logOf({{"A.STI:1", {5, 0, 0, 0, 1}}, {"./A.STI:1", {6, 0, 0, 0, 1}}})));
        const Run run = dir.run({QStringLiteral("--sti-offsets"), dir.file(QStringLiteral("A.STI")), QStringLiteral("--from"),
                                 dir.file(QStringLiteral("offsets.csv"))});
        QCOMPARE(run.err, stiLogRowsOfOneSubimage(QStringLiteral("./A.STI:1"), QStringLiteral("A.STI:1")) + QLatin1Char('\n'));
        QCOMPARE(run.status, 1);
        QCOMPARE(readBytes(dir.file(QStringLiteral("A.STI"))), threeSubimages());
    }

    // Refused with the reason on standard error, status 1, and neither file
    // written, also where the image could have been.
    void stiOffsetsRefused_data()
    {
        using Expected = std::function<QString(const QString &image, const QString &shadow, const QString &log)>;
        // An empty optional lays no log, so the program meets a missing file.
        QTest::addColumn<std::optional<QByteArray>>("log");
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<std::optional<QByteArray>>("shadow"); // nothing: no --shadow
        QTest::addColumn<Expected>("error");
        // A row that is fine in itself, for the cases where the fault lies in an STI.
        const QList<OffsetLog::Row> good{{"A.STI:0", {1, 1, 1, 1, 1}}};
        // An empty optional means that --shadow is not passed. An optional holding empty bytes,
        // used in the last row, passes --shadow but lays no file.
        const std::optional<QByteArray> noShadow;
        QTest::newRow("no log") << std::optional<QByteArray>() << threeSubimages() << noShadow
                                << Expected([](auto, auto, const QString &log) {
                                       return offsetLogUnreadable(log, systemReason(ENOENT)).message;
                                   });
        QTest::newRow("a line of three fields")
            << std::optional(QByteArray("file,image_dx,image_dy,shadow_dx,shadow_dy,type\nA.STI:0,1,2\n"))
            << threeSubimages() << noShadow << Expected([](auto, auto, const QString &log) {
                   return offsetLogRefusal(log, offsetLogLineReason(2, offsetLogFieldCountReason(3))).message;
               });
        // The file has subimages 0 to 2. The row for subimage 0 is good and comes first, yet it
        // must not be written either.
        QTest::newRow("a subimage the file lacks")
            << std::optional(logOf({{"A.STI:0", {5, 5, 0, 0, 1}}, {"A.STI:3", {1, 1, 1, 1, 1}}})) << threeSubimages()
            << noShadow << Expected([](auto, auto, auto) { return stiLogSubimageRefusal("A.STI:3", 3); });
        // 40000 lies above 32767; cut to 16 bits it would turn into -25536, so it has to be
        // refused and not stored.
        QTest::newRow("an image offset past 16 bits")
            << std::optional(logOf({{"A.STI:1", {40000, 0, 0, 0, 1}}})) << threeSubimages() << noShadow
            << Expected([](auto, auto, auto) { return stiLogOffsetRangeRefusal("A.STI:1"); });
        // The image's new offsets 1,1 could be written, but -40000 for the shadow lies below
        // -32768. Both files must be checked before the first is written.
        QTest::newRow("a shadow offset past 16 bits, the image's fine")
            << std::optional(logOf({{"A.STI:0", {1, 1, 0, -40000, 1}}})) << threeSubimages()
            << std::optional(threeSubimages())
            << Expected([](auto, auto, auto) { return stiLogOffsetRangeRefusal("A.STI:0"); });
        QTest::newRow("no row of the file") << std::optional(logOf({{"B.STI:0", {1, 1, 1, 1, 1}}}))
                                            << threeSubimages() << noShadow
                                            << Expected([](auto, auto, auto) { return stiLogWithoutFrames("A.STI"); });
        // Only the fourth byte of the signature is wrong; the rest of the file is valid.
        QTest::newRow("a damaged image") << std::optional(logOf(good)) << QByteArray("STCX") + threeSubimages().mid(4)
                                         << noShadow << Expected([](const QString &image, auto, auto) {
                                                return stiReadRefusal(image, stiSignatureReason()).message;
                                            });
        // Here the expected sentence comes from the reader itself, asked for the same missing path
        // when the test compares.
        QTest::newRow("no shadow file") << std::optional(logOf(good)) << threeSubimages()
                                        << std::optional<QByteArray>(QByteArray()) << Expected([](auto, auto s, auto) {
                                               return StiFile::open(s).message();
                                           });
    }
    void stiOffsetsRefused()
    {
        using Expected = std::function<QString(const QString &image, const QString &shadow, const QString &log)>;
        QFETCH(std::optional<QByteArray>, log);
        QFETCH(QByteArray, image);
        QFETCH(std::optional<QByteArray>, shadow);
        QFETCH(Expected, error);
        CommandDir dir;
        const QString imagePath = dir.file(QStringLiteral("A.STI")), shadowPath = dir.file(QStringLiteral("A_SH.STI")),
                      logPath = dir.file(QStringLiteral("offsets.csv"));
        QVERIFY(writeBytes(imagePath, image));
        // Three cases meet here: no shadow, a shadow with bytes, and a shadow that is named below
        // but not laid.
        if (shadow && !shadow->isEmpty())
            QVERIFY(writeBytes(shadowPath, *shadow));
        if (log)
            QVERIFY(writeBytes(logPath, *log));
        QStringList arguments{"--sti-offsets", imagePath, "--from", logPath};
        // Tests whether the optional holds something, not whether the bytes are empty, so the
        // missing shadow file is still named on the command line.
        if (shadow)
            arguments << "--shadow" << shadowPath;
        const auto before = folderSnapshot(dir.path());
        const Run run = dir.run(arguments);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        // The whole of standard error is the one sentence. The paths are handed over in the
        // system's form, as the program prints them.
        QCOMPARE(run.err, error(QDir::toNativeSeparators(imagePath), QDir::toNativeSeparators(shadowPath),
                                QDir::toNativeSeparators(logPath)) +
                              QLatin1Char('\n'));
        QCOMPARE(folderSnapshot(dir.path()), before);
    }

    // Frames taken as --frames takes them, each with its top-left pixel at
    // the draw point: the STI read back draws every frame's opaque pixels
    // where and as the picture had them, cropped, its offsets the crops.
    void makeStiFiles_data()
    {
        using Files = QList<std::pair<QString, QImage>>;
        // The columns frames and shadows list the pictures in the order their subimages must have.
        // An empty shadows column means that no shadow STI may appear.
        QTest::addColumn<Files>("files");
        QTest::addColumn<QStringList>("arguments"); // %D the folder, %O and %H the STIs
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QStringList>("shadows");
        QTest::addColumn<QString>("out");
        // Cropped, this frame must be 10 by 20 at offset 3,5.
        const QImage a = sprite({20, 30}, QRect(3, 5, 10, 20), 0xff2040c0);
        // Only the bottom row is drawn, 9 by 1 at 0,8: a crop that touches three edges of the
        // picture.
        const QImage b = sprite({9, 9}, QRect(0, 8, 9, 1), 0xffc04020);
        // A single column at the right edge, 1 by 4 at 39,0.
        const QImage c = sprite({40, 4}, QRect(39, 0, 1, 4), 0xff20c040);
        // Larger than some of the frames, since a shadow need not have the size of its frame.
        const QImage shade = sprite({25, 12}, QRect(2, 7, 20, 4), 0xff101010);
        // The frames must come in the order 1, 2, 10 by number, where plain text order would put
        // a_10 before a_2. The shadows are found in two places: beside the frame with _shadow in
        // the name, and under the same name in the folder shadow.
        QTest::newRow("a folder with shadows, both files")
            << Files{{"set/a_1.png", a}, {"set/a_10.png", c}, {"set/a_2.png", b}, {"set/a_1_shadow.png", shade},
                     {"set/shadow/a_2.png", sprite({3, 3}, QRect(1, 1, 1, 1), 0xff303030)},
                     {"set/a_10_shadow.png", sprite({8, 8}, QRect(0, 0, 8, 2), 0xff202020)}}
            << QStringList{"--make-sti", "%O", "--shadow", "%H", "%D/set"}
            << QStringList{"set/a_1.png", "set/a_2.png", "set/a_10.png"}
            << QStringList{"set/a_1_shadow.png", "set/shadow/a_2.png", "set/a_10_shadow.png"}
            << "Zapisano OUT.STI: 3 klatki.\nZapisano OUT_SH.STI: 3 klatki.\n";
        // Opaque, so these pictures have no clear pixel and only the colour of the top-left one
        // marks the background.
        const QRgb magenta = 0xffff00ff;
        // b.bmp is named first, yet a.bmp must become subimage 0. The a_shadow.bmp beside it must
        // neither become a frame nor, without --shadow, cause a second file.
        QTest::newRow("files in any order, keyed by the top-left pixel, shadows not asked for")
            << Files{{"k/b.bmp", sprite({12, 7}, QRect(4, 1, 3, 6), 0xff00a0a0, magenta)},
                     {"k/a.bmp", sprite({5, 5}, QRect(0, 1, 5, 4), 0xffa0a000, magenta)},
                     {"k/a_shadow.bmp", shade}}
            << QStringList{"%D/k/b.bmp", "--make-sti", "%O", "%D/k/a.bmp"} << QStringList{"k/a.bmp", "k/b.bmp"}
            << QStringList{} << "Zapisano OUT.STI: 2 klatki.\n";
        // The corner at 0,0 stays clear and serves as the background. The pixels set below have
        // alpha 1, 128 and 254: nearly clear, half and nearly opaque.
        QImage half = sprite({6, 3}, QRect(1, 0, 4, 1), 0xff406080);
        half.setPixel(1, 1, qRgba(200, 100, 50, 1));
        half.setPixel(2, 1, qRgba(10, 20, 30, 128));
        half.setPixel(3, 2, qRgba(250, 240, 230, 254));
        // An STI pixel is either there or not, so each half-clear pixel must be stored as the
        // opaque colour it shows over the grey.
        QTest::newRow("half-transparent pixels, blended over the grey, opaque")
            << Files{{"half.png", half}} << QStringList{"--make-sti", "%O", "%D/half.png"} << QStringList{"half.png"}
            << QStringList{} << "Zapisano OUT.STI: 1 klatka.\n";
        // An empty body leaves nothing but background. The frame must still count, as a subimage
        // of 0 by 0, or the numbering of the frames after it would shift.
        QTest::newRow("a frame all key: a subimage with no pixels")
            << Files{{"a.png", a}, {"e.png", sprite({3, 3}, QRect(), 0xff000000)}}
            << QStringList{"--make-sti", "%O", "%D/a.png", "%D/e.png"} << QStringList{"a.png", "e.png"} << QStringList{}
            << "Zapisano OUT.STI: 2 klatki.\n";
        // The body covers the corner, where (0 + 0) % 3 is 0, so the key is the inverted colour.
        // Though opaque, the 12 pixels of that colour are left out and the other 24 of the 36
        // remain.
        QTest::newRow("one frame, its top-left pixel opaque in a picture with alpha")
            << Files{{"one.png", sprite({6, 6}, QRect(0, 0, 6, 6), 0xff406080)}}
            << QStringList{"--make-sti=%O", "%D/one.png"} << QStringList{"one.png"} << QStringList{}
            << "Zapisano OUT.STI: 1 klatka.\n";
    }
    void makeStiFiles()
    {
        using Files = QList<std::pair<QString, QImage>>;
        QFETCH(Files, files);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, frames);
        QFETCH(QStringList, shadows);
        QFETCH(QString, out);
        CommandDir dir;
        // The rows use subfolders, which save() does not make by itself.
        for (const auto &[name, picture] : files) {
            QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.file(name)).path()));
            QVERIFY(picture.save(dir.file(name)));
        }
        const QString imagePath = dir.file(QStringLiteral("OUT.STI")), shadowPath = dir.file(QStringLiteral("OUT_SH.STI"));
        for (QString &argument : arguments)
            argument.replace(QLatin1String("%D"), dir.path())
                .replace(QLatin1String("%O"), imagePath)
                .replace(QLatin1String("%H"), shadowPath);
        const Run run = dir.run(arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, out);
        // Image and shadow go through the same checks, each against its own list of pictures.
        for (const auto &[path, names] : {std::pair{imagePath, frames}, {shadowPath, shadows}}) {
            // Where no shadows were asked for, the file must not exist at all, not even as an
            // empty one.
            if (names.isEmpty()) {
                QVERIFY(!QFileInfo::exists(path));
                continue;
            }
            const Result<StiFile> sti = StiFile::open(path);
            // An empty message means the reader took the file; a refusal shows its reason in the
            // test's report.
            QCOMPARE(sti.message(), QString());
            QCOMPARE(sti->subimageCount(), names.size());
            for (int i = 0; i < names.size(); ++i) {
                // What the workspace shows of the file: its transparent
                // pixels in the picture areas' grey, then all but the pixels
                // of its top-left pixel's colour.
                const QImage source = QImage(dir.file(names[i])).convertToFormat(QImage::Format_ARGB32);
                // Both sides of the comparison with the corner are blended first, so a pixel that
                // differs from it in alpha but looks the same over the grey counts as background.
                const auto shown = [&source](int x, int y) { return overTheGrey(source.pixel(x, y)); };
                // Worked out from the picture file alone, by position in the uncropped picture, so
                // it does not lean on how the program crops.
                QHash<QPoint, QRgb> wanted;
                for (int y = 0; y < source.height(); ++y)
                    for (int x = 0; x < source.width(); ++x)
                        if (shown(x, y) != shown(0, 0))
                            wanted.insert(QPoint(x, y), shown(x, y));
                const Result<QImage> frame = sti->frame(i);
                QCOMPARE(frame.message(), QString());
                // The cropped frame is put back at its offset, so a crop that is off by one and an
                // offset that is off by one are both caught.
                QCOMPARE(drawn(frame.value(), sti->subimage(i).offset), wanted);
                // Cropped to them, the crop's corner the offset.
                QRect box;
                // Each pixel adds a 1 by 1 square to the box. Starting from a null rectangle, the
                // first one becomes the box; with no pixels the box stays null.
                for (auto p = wanted.keyBegin(); p != wanted.keyEnd(); ++p)
                    box |= QRect(*p, QSize(1, 1));
                // The crop must be tight, which the pixels alone do not show. For the empty frame
                // the null box equals a size of 0 by 0 at offset 0,0.
                QCOMPARE(QRect(sti->subimage(i).offset, frame->size()), box);
            }
        }
    }

    // An STI made again from itself, its shadow too, and written over
    // them: every frame is read before a file is written, each goes as it
    // is stored at its stored offsets, and both files stay byte for byte.
    void makeStiOverItsInput_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QByteArray>("shadow"); // empty: none
        using stibytes::record;
        // The image has records and the shadow has none, so each file must keep what it had:
        // records are neither lost nor added.
        QTest::newRow("made by the writer, with records")
            << makeSti({{opaque(3, 2, 0xff102030), QPoint(-4, -9), record(0, 2, 0x02)},
                        {opaque(5, 1, 0xff405060), QPoint(0, 0), record(1, 2, 0x02)}})
                   .value()
            << makeSti({{opaque(2, 2, 0xff111111), QPoint(3, 4), {}}, {opaque(1, 3, 0xff111111), QPoint(-5, 6), {}}}).value();
        // Pairs whose stored form the writer did not choose, so keeping them to the byte shows
        // that the frames are carried over as stored and not encoded anew.
        for (const stibytes::StoredPair &pair : stibytes::storedPairs())
            QTest::newRow(pair.name) << pair.image << pair.shadow;
        // The image of the first pair alone, so that the short form of the command is covered too.
        QTest::newRow("by hand, without --shadow") << stibytes::storedPairs().value(0).image << QByteArray();
    }
    void makeStiOverItsInput()
    {
        QFETCH(QByteArray, image);
        QFETCH(QByteArray, shadow);
        CommandDir dir;
        const QString imagePath = dir.file(QStringLiteral("X.STI")), shadowPath = dir.file(QStringLiteral("X_SH.STI"));
        QVERIFY(writeBytes(imagePath, image));
        // The same path stands as the output and as the frame. Opening the output before reading
        // the frame would destroy the input.
        QStringList arguments{"--make-sti", imagePath, imagePath};
        if (!shadow.isEmpty()) {
            QVERIFY(writeBytes(shadowPath, shadow));
            // The shadow is named only as an output; as input it has to be found from the image's
            // name.
            arguments = QStringList{"--make-sti", imagePath, "--shadow", shadowPath, imagePath};
        }
        // Two or three frames: "klatki".
        const QString frames = QString::number(StiFile::fromBytes(image, imagePath)->subimageCount()) +
                               QStringLiteral(" klatki.\n");
        const Run run = dir.run(arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        // One line for each file written, the image first, with the same number of frames in both.
        QCOMPARE(run.out, QStringLiteral("Zapisano X.STI: ") + frames +
                              (shadow.isEmpty() ? QString() : QStringLiteral("Zapisano X_SH.STI: ") + frames));
        // Compared as spaced hex so that a difference can be read in the test's report.
        QCOMPARE(readBytes(imagePath).toHex(' '), image.toHex(' '));
        if (!shadow.isEmpty())
            QCOMPARE(readBytes(shadowPath).toHex(' '), shadow.toHex(' '));
    }

    // An STI the reader refuses among the frames is said with the reader's
    // reason, and nothing is written: its frames would be missing.
    void makeStiOfADamagedSti()
    {
        CommandDir dir;
        QByteArray damaged = threeSubimages();
        // The last byte of the signature; the pixels behind it are still whole.
        damaged[3] = 'X';
        const QString damagedPath = dir.file(QStringLiteral("D.STI")), out = dir.file(QStringLiteral("OUT.STI"));
        QVERIFY(writeBytes(damagedPath, damaged));
        // A good STI beside the damaged one, from which an incomplete output could be made. The
        // program must not settle for that.
        QVERIFY(writeBytes(dir.file(QStringLiteral("E.STI")), threeSubimages()));
        QVERIFY(writeBytes(out, OldOutput));
        const auto before = folderSnapshot(dir.path());
        const Run run = dir.run({"--make-sti", out, damagedPath, dir.file(QStringLiteral("E.STI"))});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err,
                 stiReadRefusal(QDir::toNativeSeparators(damagedPath), stiSignatureReason()).message + QLatin1Char('\n'));
        QCOMPARE(folderSnapshot(dir.path()), before);
    }

    // --frames-per-direction N: the record of frame i says frame i mod N
    // of N (bytes 7 and 8), in the image STI and the shadow STI; a number
    // of frames that N does not divide is refused with both numbers.
    void makeStiFramesPerDirection_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("perDirection");
        QTest::addColumn<QString>("error"); // empty: written
        // The records must say 0/2, 1/2, 0/2, 1/2: the count starts again with each direction.
        QTest::newRow("4 frames, 2 a direction") << 4 << "2" << QString();
        QTest::newRow("6 frames, 3 a direction, = form") << 6 << "=3" << QString();
        // 5 leaves 1 over when divided by 2, so the last direction would be short of a frame.
        QTest::newRow("5 frames, 2 a direction") << 5 << "2"
                                                 << writeRefusal("%O", stiFramesPerDirectionReason(5, 2)).message;
    }
    void makeStiFramesPerDirection()
    {
        QFETCH(int, frames);
        QFETCH(QString, perDirection);
        QFETCH(QString, error);
        CommandDir dir;
        // The pictures lie apart from the program, and their folder is passed as one argument.
        QTemporaryDir framesDir;
        for (int i = 0; i < frames; ++i) {
            // The heights run 1, 2, 3 and then repeat, so neighbouring frames differ in size.
            QVERIFY(sprite({4, 4}, QRect(1, 1, 2, 1 + i % 3), 0xff336699).save(framesDir.filePath(QStringLiteral("f_%1.png").arg(i))));
            QVERIFY(sprite({3, 3}, QRect(0, 1, 3, 1), 0xff111111).save(framesDir.filePath(QStringLiteral("f_%1_shadow.png").arg(i))));
        }
        const QString out = dir.file(QStringLiteral("OUT.STI")), outShadow = dir.file(QStringLiteral("OUT_SH.STI"));
        // The = form must be one argument and the other form two; the row's text decides which.
        const QString option = perDirection.startsWith(QLatin1Char('='))
                                   ? QStringLiteral("--frames-per-direction") + perDirection
                                   : QStringLiteral("--frames-per-direction");
        QStringList arguments{"--make-sti", out, "--shadow", outShadow, option};
        if (!perDirection.startsWith(QLatin1Char('=')))
            arguments << perDirection;
        arguments << framesDir.path();
        const Run run = dir.run(arguments);
        // Though only the image is named in the message, the shadow must not exist either.
        if (!error.isEmpty()) {
            QCOMPARE(run.status, 1);
            QCOMPARE(run.err, error.replace(QLatin1String("%O"), QDir::toNativeSeparators(out)) + QLatin1Char('\n'));
            QVERIFY(!QFileInfo::exists(out));
            QVERIFY(!QFileInfo::exists(outShadow));
            return;
        }
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        // The number behind the =, or the whole text when there is none.
        const int n = perDirection.mid(perDirection.startsWith(QLatin1Char('=')) ? 1 : 0).toInt();
        for (const QString &path : {out, outShadow}) {
            const Result<StiFile> sti = StiFile::open(path);
            QCOMPARE(sti.message(), QString());
            QCOMPARE(sti->subimageCount(), frames);
            // Compared as whole records, so the bytes other than the frame and the count are
            // covered too.
            for (int i = 0; i < frames; ++i)
                QCOMPARE(sti->applicationData(i), stibytes::record(i % n, n));
        }
        const Run info = dir.run({"--sti-info", out});
        QCOMPARE(info.out.split(QLatin1Char('\n')).value(1), QStringLiteral("1\t2x2\t1,1\tklatka 1/") + QString::number(n));
    }

    // A small STI is read into memory of its size: the program opens it
    // under ulimit -v 300000, where a buffer of the largest file an STI
    // may be did not fit.
    void stiInfoUnderAnAddressSpaceLimit()
    {
#if defined(__SANITIZE_ADDRESS__)
        // Under the limit such a build could not even start, which would say nothing about how the
        // file is read.
        QSKIP("AddressSanitizer reserves more address space than the limit leaves");
#endif
        TARVELIN_SKIP_ON_WINDOWS("needs an address-space limit (setrlimit), which Windows has not");
        CommandDir dir;
        const QString path = dir.file(QStringLiteral("SMALL.STI"));
        const QByteArray sti = threeSubimages();
        // Zeros after the last subimage bring the file to 2600 bytes without adding anything to
        // the listing.
        QVERIFY(writeBytes(path, sti + QByteArray(2600 - sti.size(), '\0')));
        QCOMPARE(QFileInfo(path).size(), 2600);
        // ulimit -v counts in units of 1024 bytes and setrlimit in bytes, hence the factor:
        // 307,200,000 bytes. The two empty arguments before it are the error file and the
        // file-size limit, both unused.
        const Run run = dir.run({"--sti-info", path}, 60000, {}, {}, rlim_t(300000) * 1024);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("0\t3x2\t-4,-9\n1\t5x1\t0,0\n2\t1x4\t7,-1\n"));
    }

    // Nothing is written unless both files can be made: the old files stay
    // byte for byte, and the reason names the file it was to be.
    void makeStiFilesRefused_data()
    {
        using Files = QList<std::pair<QString, QImage>>;
        QTest::addColumn<Files>("files");
        QTest::addColumn<QStringList>("frames"); // under %D
        QTest::addColumn<bool>("shadows");
        QTest::addColumn<QString>("error"); // %D, %O and %H as above
        // A picture nothing is wrong with, so each refusal comes from the other file or from what
        // is missing.
        const QImage good = sprite({4, 4}, QRect(1, 1, 2, 2), 0xff336699);
        // The message counts the colours without the background, so 256 is one more than the
        // program accepts here... the corner pixel is not part of it.
        QTest::newRow("256 colours") << Files{{"n.png", noise(256)}} << QStringList{"n.png"} << false
                                     << writeRefusal("%O", stiTooManyColoursReason(256)).message;
        // a has its shadow and b has none. The images could all be written, yet the refusal is for
        // the shadow file and stops both.
        QTest::newRow("a frame without a shadow")
            << Files{{"s/a.png", good}, {"s/a_shadow.png", good}, {"s/b.png", good}} << QStringList{"s"} << true
            << writeRefusal("%H", stiFrameWithoutShadowReason("b.png")).message;
        // The first 200 colours are common to the two shadows, so together they have 256 and not
        // 456, which is the number the message must give. The fault shows only with the shadows,
        // after the images are found fine.
        QTest::newRow("shadows of 256 colours, the images fine")
            << Files{{"s/a.png", good}, {"s/a_shadow.png", noise(200)}, {"s/b.png", good},
                     {"s/b_shadow.png", noise(256)}}
            << QStringList{"s/b.png", "s/a.png"} << true
            << writeRefusal("%H", stiTooManyColoursReason(256)).message;
        // The text ends before the reason, which comes from the picture reader; such a row is
        // compared by its start only.
        QTest::newRow("a missing frame") << Files{{"a.png", good}} << QStringList{"a.png", "none.png"} << false
                                         << "Nie mozna wczytac obrazu %D/none.png: ";
        // The frames' folder itself, which exists and is empty.
        QTest::newRow("a folder without pictures") << Files{} << QStringList{"."} << false
                                                   << writeRefusal("%O", stiNoFramesReason()).message;
    }
    void makeStiFilesRefused()
    {
        using Files = QList<std::pair<QString, QImage>>;
        QFETCH(Files, files);
        QFETCH(QStringList, frames);
        QFETCH(bool, shadows);
        QFETCH(QString, error);
        CommandDir dir;
        QTemporaryDir framesDir;
        for (const auto &[name, picture] : files) {
            QVERIFY(QDir(framesDir.path()).mkpath(QFileInfo(framesDir.filePath(name)).path()));
            QVERIFY(picture.save(framesDir.filePath(name)));
        }
        const QString imagePath = dir.file(QStringLiteral("OUT.STI")), shadowPath = dir.file(QStringLiteral("OUT_SH.STI"));
        // Both old files are laid even when --shadow is not given; the shadow's must then be left
        // alone as well.
        QVERIFY(writeBytes(imagePath, OldOutput));
        QVERIFY(writeBytes(shadowPath, OldOutput));
        QStringList arguments{"--make-sti", imagePath};
        if (shadows)
            arguments << "--shadow" << shadowPath;
        // Turns the row "." into the folder's own path, so no argument ends in "/.".
        for (const QString &frame : frames)
            arguments << QDir::cleanPath(framesDir.filePath(frame));
        // The markers are filled first and the separators turned afterwards, so that the inserted
        // paths are covered too.
        error = QDir::toNativeSeparators(error.replace(QLatin1String("%D"), framesDir.path())
                                             .replace(QLatin1String("%O"), imagePath)
                                             .replace(QLatin1String("%H"), shadowPath));
        const auto before = folderSnapshot(dir.path());
        const auto framesBefore = folderSnapshot(framesDir.path());
        const Run run = dir.run(arguments);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(error), qPrintable(run.err));
        // A row with a complete sentence, known by its full stop, must match in full; the others
        // leave the reason open.
        if (error.endsWith(QLatin1Char('.')))
            QCOMPARE(run.err, error + QLatin1Char('\n'));
        QCOMPARE(folderSnapshot(dir.path()), before);
        // The pictures are input and must not change, nor may anything be left among them.
        QCOMPARE(folderSnapshot(framesDir.path()), framesBefore);
    }

    // The shadow is past the file-size limit and the image is not: neither
    // is written, the old image stays byte for byte and no shadow appears,
    // with status 1 and the reason.
    void makeStiShadowPastTheSizeLimit()
    {
        TARVELIN_SKIP_ON_WINDOWS("needs a file-size limit (setrlimit), which Windows has not");
        CommandDir dir;
        QTemporaryDir frames;
        QVERIFY(sprite({4, 4}, QRect(1, 1, 2, 2), 0xff336699).save(frames.filePath(QStringLiteral("a.png"))));
        // Every second pixel is clear, which gives runs of one pixel that do not pack: 12,000
        // drawn pixels, far beyond the limit of 4096 bytes. The corner is clear, so the background
        // is found as usual.
        QImage stripes(400, 60, QImage::Format_ARGB32);
        for (int y = 0; y < stripes.height(); ++y)
            for (int x = 0; x < stripes.width(); ++x)
                stripes.setPixel(x, y, x % 2 ? qRgb(9, 9, 9) : 0u);
        QVERIFY(stripes.save(frames.filePath(QStringLiteral("a_shadow.png"))));
        const QString imagePath = dir.file(QStringLiteral("OUT.STI")), shadowPath = dir.file(QStringLiteral("OUT_SH.STI"));
        QVERIFY(writeBytes(imagePath, OldOutput));
        const auto before = folderSnapshot(dir.path());
        // 4096 bytes are enough for the image of 2 by 2 pixels, so the image alone would have gone
        // through.
        const Run run = dir.run({"--make-sti", imagePath, "--shadow", shadowPath, frames.filePath(QStringLiteral("a.png"))},
                                60000, {}, 4096);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        // The reason is the system's text for EFBIG. Compared in full, the message also has to say
        // that neither file changed.
        QCOMPARE(run.err, filesRefusal(writeRefusal(shadowPath, systemReason(EFBIG)), {}).message + QLatin1Char('\n'));
        QCOMPARE(folderSnapshot(dir.path()), before);
    }

    // The image and its shadow are written as one: a shadow that cannot be
    // written (read-only, or for --make-sti a folder in its place) leaves
    // the image unwritten too, with status 1, the reason and that neither
    // changed. As root, and run again in a child as the user nobody.
    void stiPairRefusedWhole_data()
    {
        QTest::addColumn<bool>("making"); // --make-sti, else --sti-offsets
        QTest::addColumn<bool>("readOnly"); // else a folder in the shadow's place
        QTest::addColumn<bool>("asNobody");
        // Three cases for each user, six in all: the read-only shadow for both actions, and the
        // folder in its place for --make-sti only.
        for (const bool asNobody : {false, true})
            for (const bool making : {false, true})
                for (const bool readOnly : {true, false})
                    if (readOnly || making)
                            QTest::addRow("%s, %s%s", making ? "--make-sti" : "--sti-offsets",
                                      readOnly ? "the shadow read-only" : "a folder in the shadow's place",
                                      asNobody ? ", as nobody" : "")
                            << making << readOnly << asNobody;
    }
    void stiPairRefusedWhole()
    {
        QFETCH(bool, making);
        QFETCH(bool, readOnly);
        QFETCH(bool, asNobody);
        if (asNobody) {
#ifndef _WIN32
            // Changing to nobody needs root. The other id lets the child through, which already
            // runs as nobody when it comes to this line.
            if (geteuid() != 0 && geteuid() != 65534)
                QSKIP("not root: the row as this user is the other one");
#endif
            // Stands before anything is laid, so the child makes its own folder and files and does
            // not meet those of root.
            TARVELIN_RUN_AS_NOBODY_WHEN_ROOT();
        }
        CommandDir dir;
        const QString imagePath = dir.file(QStringLiteral("A.STI")), shadowPath = dir.file(QStringLiteral("A_SH.STI")),
                      logPath = dir.file(QStringLiteral("offsets.csv"));
        QVERIFY(writeBytes(imagePath, threeSubimages()));
        // The row differs from both files, 5,5 for the image and 6,6 for the shadow, so both would
        // have to be written.
        QVERIFY(writeBytes(logPath, logOf({{"A.STI:0", {5, 5, 6, 6, 1}}})));
        QVERIFY(sprite({4, 4}, QRect(1, 1, 2, 2), 0xff336699).save(dir.file(QStringLiteral("a.png"))));
        QVERIFY(sprite({4, 4}, QRect(0, 2, 4, 2), 0xff101010).save(dir.file(QStringLiteral("a_shadow.png"))));
        if (readOnly) {
            QVERIFY(writeBytes(shadowPath, threeSubimages()));
            // For an ordinary user the system itself refuses to write here. Root may write in
            // spite of these bits, and the same refusal is expected from it.
            QVERIFY(QFile::setPermissions(shadowPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else {
            // The folder is empty; a rename could replace an empty folder on some systems, so it
            // has to be recognised as a folder and refused.
            QVERIFY(QDir().mkdir(shadowPath));
        }
        const QStringList arguments =
            making ? QStringList{"--make-sti", imagePath, "--shadow", shadowPath, dir.file(QStringLiteral("a.png"))}
                   : QStringList{"--sti-offsets", imagePath, "--shadow", shadowPath, "--from", logPath};
        const auto before = folderSnapshot(dir.path());
        const Run run = dir.run(arguments);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        // The same message for both actions and both users; only the reason depends on what stands
        // in the shadow's place.
        QCOMPARE(run.err, filesRefusal(writeRefusal(QDir::toNativeSeparators(shadowPath),
                                                    readOnly ? readOnlyReason() : folderInPlaceReason()),
                                       {})
                                  .message +
                              QLatin1Char('\n'));
        QCOMPARE(folderSnapshot(dir.path()), before);
    }

    // Takes its rows from readRefused_data() further up.
    void readRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        CommandDir dir;
        const QString path = dir.file(QStringLiteral("TARVELIN.JSD"));
        QVERIFY(writeBytes(path, bytes));
        // Taken after the damaged file is laid, so the comparison at the end also shows that
        // reading did not mend or remove it.
        const auto before = folderSnapshot(dir.path());
        const Run run = dir.run({"--read", path});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        // Here arg() fills in the path. Only the start is compared, as one of the rows leaves out
        // the full stop.
        QVERIFY2(run.err.startsWith(error.arg(QDir::toNativeSeparators(path))), qPrintable(run.err));
        QCOMPARE(folderSnapshot(dir.path()), before);
    }
};

// Starts QTest with a QCoreApplication and so without a window system, which lets the test run
// where there is no display; QImage does not need one. The moc output is included below because
// the class with Q_OBJECT is in a .cpp file.
QTEST_GUILESS_MAIN(TestBuildCommand)
#include "tst_buildcommand.moc"
