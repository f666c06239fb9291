/*
 * Checks the bytes assembleJsd builds in memory, then the file buildJsd writes to disk from the
 * templates in the JSD folder beside it, with two small tables for template names and box types.
 * Expected bytes are either written out by hand or, for long and random lists, worked out by
 * verifyJsd, which states the format a second time. The disk tests each work in a folder made for
 * the test, and those that expect a failed build demand the same folder snapshot before and after.
 * Both functions report success by an empty message, so a test checks the message before it trusts
 * the bytes.
 */
#include "jsd/jsdfile.h"
#include "jsd/listfile.h"
#include "jsdfixture.h"
#include "storagelimits.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace tarvelin;

namespace {

// char may be signed, and 0xFF would then widen to -1 and spoil both the comparisons and the shift
// that joins the two length bytes.
quint8 at(const QByteArray &bytes, qsizetype offset) { return quint8(bytes.at(offset)); }

// Differs from a JSD file at its first byte, and is longer than the 262-byte builds, so even a
// partial overwrite shows.
const QByteArray OldOutput = QByteArray(300, char(0x5A));

// A folder with JSD/01.JSD of `length` bytes and an old TARVELIN.JSD.
bool layTemplateAndOldOutput(const QString &folder, int length)
{
    // The template is of type 1, so tests that use this folder can build lists of 1 only.
    return QDir(folder).mkpath("JSD") && writeBytes(QDir(folder).filePath("JSD/01.JSD"), templateBytes(length, 1)) &&
           writeBytes(QDir(folder).filePath("TARVELIN.JSD"), OldOutput);
}

// Fails the calling test unless `error` names the output in `folder` and
// contains `reason`.
void verifyWriteError(const QString &error, const QString &folder, const QString &reason)
{
    const QString output = QDir::toNativeSeparators(QDir(folder).filePath("TARVELIN.JSD"));
    // A failed QVERIFY2 returns from this helper alone and the caller runs on, so callers make
    // this their last step.
    QVERIFY2(error.contains(output), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

// The byte-by-byte rule of a JSD file, checked against the templates each
// entry names. Fails the calling test at the first byte that breaks it.
void verifyJsd(const QByteArray &file, const QList<int> &types, const JsdTemplates &templates)
{
    qsizetype body = 0;
    for (const int type : types)
        body += templates.value(type).size();
    // The size is checked first because every later read relies on it: with records of 20, 20 and
    // 40 bytes the file must have 16 + 80 = 96.
    QCOMPARE(file.size(), 16 + body);
    QCOMPARE(file.left(4), QByteArray("J2SD"));
    // The count stands twice, each time as a low byte and a zero high byte. One byte is enough
    // because a list holds at most 255 entries.
    QCOMPARE(at(file, 4), quint8(types.size()));
    QCOMPARE(at(file, 5), quint8(0));
    QCOMPARE(at(file, 6), quint8(types.size()));
    QCOMPARE(at(file, 7), quint8(0));
    // The body length is stored low byte first: 80 is 50 00 and 32767 is FF 7F. The shift binds
    // tighter than the bitwise or, so no brackets are needed.
    QCOMPARE(at(file, 8) | at(file, 9) << 8, int(body));
    QCOMPARE(at(file, 10), quint8(2));
    for (int i = 11; i < 16; ++i)
        QCOMPARE(at(file, i), quint8(0));
    qsizetype offset = 16;
    for (int position = 0; position < types.size(); ++position) {
        const QByteArray &source = templates[types[position]];
        for (qsizetype j = 0; j < source.size(); ++j) {
            // Byte 8 of a record holds its zero-based place in the list, whatever the template has
            // there; the other bytes are plain copies. The last place, 254, still fits in the
            // byte.
            const quint8 expected = j == 8 ? quint8(position) : quint8(source.at(j));
            if (at(file, offset + j) != expected)
                QFAIL(qPrintable(QStringLiteral("record %1, byte %2: %3, expected %4")
                                     .arg(position)
                                     .arg(j)
                                     .arg(at(file, offset + j))
                                     .arg(expected)));
        }
        // Records follow each other without padding, so one of the wrong length would shift all
        // that come after it.
        offset += source.size();
    }
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the rows for the slot it is named after, which runs once per row.
class TestJsdFile : public QObject
{
    Q_OBJECT

private slots:
    void emptyList()
    {
        // An empty list is not an error: it gives a bare header with zero counts, zero length and
        // the fixed 2 at byte 10.
        const Result<QByteArray> file = assembleJsd({}, {});
        QVERIFY2(file.message().isEmpty(), qPrintable(file.message()));
        QCOMPARE(file.value(), QByteArray::fromHex("4A325344000000000000020000000000"));
    }

    void twoTypesThreeEntries()
    {
        const JsdTemplates templates{{3, templateBytes(20, 3)}, {12, templateBytes(40, 12)}};
        const Result<QByteArray> file = assembleJsd({3, 3, 12}, templates);
        QVERIFY2(file.message().isEmpty(), qPrintable(file.message()));
        const QByteArray &b = file.value();
        QCOMPARE(b.size(), 96);
        // Three entries give 03 00 twice, and the body of 20 + 20 + 40 = 80 bytes gives 50 00. The
        // records therefore start at 16, 36 and 56.
        QCOMPARE(b.left(16), QByteArray::fromHex("4A325344030003005000020000000000"));
        QCOMPARE(at(b, 16 + 8), quint8(0));
        QCOMPARE(at(b, 36 + 8), quint8(1));
        QCOMPARE(at(b, 56 + 8), quint8(2));
        // QByteArray shares its data until one copy is written to, so setting byte 8 below leaves
        // the templates unchanged. The two records of type 3 may differ in that byte alone.
        QByteArray first = templates[3], second = templates[3], third = templates[12];
        first[8] = 0;
        second[8] = 1;
        third[8] = 2;
        QCOMPARE(b.mid(16, 20), first);
        QCOMPARE(b.mid(36, 20), second);
        QCOMPARE(b.mid(56, 40), third);
    }

    void nineByteTemplate()
    {
        // Nine bytes is the shortest template allowed, as byte 8 must exist to take the position.
        // Here it is the last byte, and its FF must give way to 00 and then 01.
        const QByteArray nine = QByteArray::fromHex("0102030405060708FF");
        const Result<QByteArray> file = assembleJsd({5, 5}, {{5, nine}});
        QVERIFY2(file.message().isEmpty(), qPrintable(file.message()));
        QCOMPARE(file.value().size(), 16 + 18);
        QCOMPARE(file.value().mid(16), QByteArray::fromHex("010203040506070800" "010203040506070801"));
    }

    void everyByteValuePasses()
    {
        // The values run from 255 down to 0 and then on to 247. Byte 8 also holds 247 and is
        // overwritten by the position, so the nine extra bytes let that value pass too, at index
        // 264.
        QByteArray all(256 + 9, '\0');
        for (int i = 0; i < all.size(); ++i)
            all[i] = char(255 - i % 256);
        const Result<QByteArray> file = assembleJsd({1, 1}, {{1, all}});
        QVERIFY2(file.message().isEmpty(), qPrintable(file.message()));
        for (int position = 0; position < 2; ++position) {
            QByteArray expected = all;
            expected[8] = char(position);
            QCOMPARE(file.value().mid(16 + position * all.size(), all.size()), expected);
        }
    }

    // Lists and template sets drawn from a fixed seed, each output checked
    // byte by byte against the rule.
    void randomListsFollowTheRule()
    {
        // The fixed seed makes each run draw the same lists, so a round that failed can be
        // repeated.
        QRandomGenerator random(20250614);
        for (int round = 0; round < 400; ++round) {
            JsdTemplates templates;
            // The upper bound of bounded() is exclusive: this draws 1 to 24 types, and the list
            // below has 0 to 255 entries.
            const int typeCount = random.bounded(1, 25);
            for (int type = 1; type <= typeCount; ++type) {
                // At most 128 bytes, so that 255 entries stay within the body limit.
                QByteArray bytes(random.bounded(9, 129), '\0');
                for (char &byte : bytes)
                    byte = char(random.bounded(256));
                templates.insert(type, bytes);
            }
            QList<int> types(random.bounded(0, 256));
            for (int &type : types)
                type = random.bounded(1, typeCount + 1);
            const Result<QByteArray> file = assembleJsd(types, templates);
            QVERIFY2(file.message().isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(file.message())));
            verifyJsd(file.value(), types, templates);
            // A failure inside verifyJsd does not stop this loop, so it is asked for here; the
            // extra message tells which round it was.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    void limits_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("reason"); // empty: the file is built
        QTest::newRow("255 entries") << 255 << 9 << QStringList();
        QTest::newRow("256 entries") << 256 << 9 << QStringList{"256", "255"};
        // Each listed part must occur in the message: the template's name, its length and the
        // least length allowed.
        QTest::newRow("8-byte template") << 1 << 8 << QStringList{"JSD/07.JSD", "8", "9"};
        QTest::newRow("empty template") << 1 << 0 << QStringList{"JSD/07.JSD", "0", "9"};
        QTest::newRow("body 32767") << 1 << 32767 << QStringList();
        // Two halves of 16384 make 32768, one byte past the limit, though each template alone is
        // well within it.
        QTest::newRow("body 32768") << 2 << 16384 << QStringList{"32768", "32767"};
        // 255 * 65536 = 16711680 has all its low 16 bits zero, so a sum cut to 16 bits would come
        // out as 0 and pass as a small body.
        QTest::newRow("body far beyond") << 255 << 65536 << QStringList{"16711680", "32767"};
    }
    void limits()
    {
        QFETCH(int, entries);
        QFETCH(int, length);
        QFETCH(QStringList, reason);
        // Round brackets matter: they make `entries` copies of 7, while braces would make a list
        // of two numbers.
        const QList<int> types(entries, 7);
        const JsdTemplates templates{{7, templateBytes(length, 7)}};
        const Result<QByteArray> file = assembleJsd(types, templates);
        if (reason.isEmpty()) {
            QVERIFY2(file.message().isEmpty(), qPrintable(file.message()));
            verifyJsd(file.value(), types, templates);
            return;
        }
        QVERIFY(!file);
        for (const QString &part : reason)
            QVERIFY2(file.message().contains(QDir::toNativeSeparators(part)), qPrintable(file.message()));
    }

    void missingTemplateIsNamed()
    {
        // Type 1 has its template, so the message must name the entry that lacks one, not simply
        // the first.
        const Result<QByteArray> file = assembleJsd({1, 24}, {{1, templateBytes(9, 1)}});
        QVERIFY(!file);
        QVERIFY2(file.message().contains(QDir::toNativeSeparators("JSD/24.JSD")), qPrintable(file.message()));
    }

    void templateName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "JSD/01.JSD";
        QTest::newRow("7") << 7 << "JSD/07.JSD";
        QTest::newRow("24") << 24 << "JSD/24.JSD";
        // Two digits are a minimum width, not a cut: a longer number keeps all its digits.
        QTest::newRow("100") << 100 << "JSD/100.JSD";
    }
    void templateName()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QCOMPARE(jsdTemplateName(type), name);
    }

    // The one reading of a box type, for the list file and --build alike.
    void jsdBoxType_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type"); // 0: not a box type
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("24") << "24" << 24;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("fraction") << "7.5" << 0;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("25") << "25" << 0;
        QTest::newRow("leading zero") << "07" << 0;
        QTest::newRow("zeros") << "00" << 0;
        QTest::newRow("plus") << "+7" << 0;
        QTest::newRow("minus") << "-7" << 0;
        QTest::newRow("minus zero") << "-0" << 0;
        QTest::newRow("blank before") << " 7" << 0;
        QTest::newRow("blank after") << "7 " << 0;
        QTest::newRow("tab") << "\t7" << 0;
        QTest::newRow("two numbers") << "3 4" << 0;
        QTest::newRow("hex") << "0x7" << 0;
        QTest::newRow("exponent") << "7e0" << 0;
        // Kept to 32 bits this would wrap round to 7, a valid type; the next row, 2^64 + 7, does
        // the same at 64 bits.
        QTest::newRow("past 32 bits") << "4294967303" << 0; // 2^32 + 7
        QTest::newRow("past 64 bits") << "18446744073709551623" << 0;
        QTest::newRow("long of zeros") << "0000000000000000007" << 0;
        // Unicode counts this and the next character as digits of value 7, so a test such as
        // QChar::isDigit would let them in; only ASCII digits may pass.
        QTest::newRow("full-width digit") << QString(QChar(0xFF17)) << 0;
        QTest::newRow("Arabic-Indic digit") << QString(QChar(0x0667)) << 0;
        // The explicit length keeps the nul in the string; without it the text would end at the
        // nul and be a plain, valid 7.
        QTest::newRow("digit with a nul") << QString::fromLatin1("7\0", 2) << 0;
    }
    void jsdBoxType()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        const std::optional<int> parsed = parseJsdBoxType(text);
        // A refusal comes back as an empty optional and is turned into the table's 0.
        QCOMPARE(parsed.value_or(0), type);
    }

    // The writer, without a window: it finds the templates beside the program
    // and puts the file there.
    void entrySevenReadsTwoDigitName()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("JSD"));
        const QByteArray seven = templateBytes(12, 7);
        QVERIFY(writeBytes(dir.filePath("JSD/07.JSD"), seven));
        // A decoy of another length and content: if it were read, the length in the header would
        // be 1E 00 (30) instead of 0C 00 (12).
        QVERIFY(writeBytes(dir.filePath("JSD/7.JSD"), templateBytes(30, 99)));
        const QString error = buildJsd(dir.path(), {7});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QByteArray record = seven;
        record[8] = 0;
        QCOMPARE(readBytes(dir.filePath("TARVELIN.JSD")),
                 QByteArray::fromHex("4A325344010001000C00020000000000") + record);
    }

    void longerOlderOutputLeavesNoTrace()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("JSD"));
        QVERIFY(writeBytes(dir.filePath("JSD/01.JSD"), QByteArray::fromHex("A0A1A2A3A4A5A6A7A8")));
        // The new file has 25 bytes, so writing over the old one without cutting it would leave a
        // tail of EE.
        QVERIFY(writeBytes(dir.filePath("TARVELIN.JSD"), QByteArray(5000, char(0xEE))));
        const QString error = buildJsd(dir.path(), {1});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(readBytes(dir.filePath("TARVELIN.JSD")),
                 QByteArray::fromHex("4A325344010001000900020000000000" "A0A1A2A3A4A5A6A700"));
    }

    void twoBuildsAreIdenticalAndLeaveOnlyTheOutput()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("JSD"));
        for (int type : {2, 3, 21})
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("JSD/%1.JSD").arg(type, 2, 10, QLatin1Char('0'))),
                               templateBytes(20 + type, type)));
        // Taken before the first build, so it holds the templates but no output.
        const auto before = folderSnapshot(dir.path());
        const QList<int> entries{21, 2, 3, 2, 21};
        QCOMPARE(buildJsd(dir.path(), entries), QString());
        const QByteArray first = readBytes(dir.filePath("TARVELIN.JSD"));
        // The first build creates the output and this one replaces it, so both ways must give the
        // same bytes.
        QCOMPARE(buildJsd(dir.path(), entries), QString());
        QCOMPARE(readBytes(dir.filePath("TARVELIN.JSD")), first);

        auto after = folderSnapshot(dir.path());
        // remove() returns how many entries it took out, so 1 proves the output was there.
        // Whatever else a build left behind, such as a temporary file, would break the next
        // comparison.
        QCOMPARE(after.remove("TARVELIN.JSD"), 1);
        QCOMPARE(after, before);
        verifyJsd(first, {21, 2, 3, 2, 21},
                  {{2, templateBytes(22, 2)}, {3, templateBytes(23, 3)}, {21, templateBytes(41, 21)}});
    }

    // Small builds sit whole in a write buffer until the file is closed, big
    // ones do not; either must fail before the old output is touched.
    void fileSizeLimit_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("fits");
        // The header's 16 bytes and one record of 246 make 262. The limits of 261 and 262 stand on
        // either side of the exact size.
        QTest::newRow("262 bytes, limit 100") << 1 << 246 << 100 << false;
        QTest::newRow("262 bytes, limit 261") << 1 << 246 << 261 << false;
        QTest::newRow("262 bytes, limit 262") << 1 << 246 << 262 << true;
        QTest::newRow("20016 bytes, limit 16384") << 2 << 10000 << 16384 << false;
    }
    void fileSizeLimit()
    {
        TARVELIN_SKIP_ON_WINDOWS("needs a file-size limit (setrlimit), which Windows has not");
        QFETCH(int, entries);
        QFETCH(int, length);
        QFETCH(int, limit);
        QFETCH(bool, fits);
        QTemporaryDir dir;
        QVERIFY(layTemplateAndOldOutput(dir.path(), length));
        const auto before = folderSnapshot(dir.path());

        QString error;
        {
            // The block keeps the limit object alive for the build alone, so the checks and their
            // reports come after it is gone.
            FileSizeLimit lowered{rlim_t(limit)};
            QVERIFY(lowered.active());
            error = buildJsd(dir.path(), QList<int>(entries, 1));
        }
        if (fits) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            verifyJsd(readBytes(dir.filePath("TARVELIN.JSD")), QList<int>(entries, 1), {{1, templateBytes(length, 1)}});
            return;
        }
        // Equal snapshots mean that the old output stands as it was and that no half-written file
        // lies beside it.
        QCOMPARE(folderSnapshot(dir.path()), before);
        verifyWriteError(error, dir.path(), "przekroczony limit rozmiaru pliku");
    }

    // A program that does not expect SIGXFSZ is ended by it when a write
    // crosses the limit, so a build that cannot fit must not be written at
    // all. The child dies if the writer tries.
    void fileSizeLimitLeavesTheProgramRunning()
    {
        TARVELIN_SKIP_ON_WINDOWS("needs a file-size limit (setrlimit) and SIGXFSZ, which Windows has not");
        // The parent only starts the child and judges its result, so a child ended by the signal
        // fails this one test and does not take the whole test program with it.
        if (!inTestChild()) {
            const ChildRun run = runCurrentTestInChild();
            QVERIFY2(run.passed, qPrintable(run.output));
            return;
        }
        QTemporaryDir dir;
        QVERIFY(layTemplateAndOldOutput(dir.path(), 246));
        const auto before = folderSnapshot(dir.path());
        QString error;
        {
            FileSizeLimit lowered(100, true);
            QVERIFY(lowered.active());
            error = buildJsd(dir.path(), {1});
        }
        QCOMPARE(folderSnapshot(dir.path()), before);
        verifyWriteError(error, dir.path(), "przekroczony limit rozmiaru pliku");
    }

    // The new output has the old one's permissions, and a link to the old
    // output still links to the file it named; without an old output the
    // new one is made as any new file.
    void replacedOutputKeepsPermissionsAndLink_data()
    {
        QTest::addColumn<int>("mode"); // -1: no old output
        QTest::addColumn<bool>("linked");
        QTest::newRow("0640") << 0640 << false;
        QTest::newRow("0604, through a link") << 0604 << true;
        // A new file gets no execute bits by default, so this mode can only come from the old
        // output.
        QTest::newRow("0777") << 0777 << false;
        QTest::newRow("no old output") << -1 << false;
    }
    void replacedOutputKeepsPermissionsAndLink()
    {
#ifdef _WIN32
        QSKIP("needs POSIX modes, a umask and symbolic links, which Windows has not");
#else
        QFETCH(int, mode);
        QFETCH(bool, linked);
        QTemporaryDir dir;
        QVERIFY(layTemplateAndOldOutput(dir.path(), 9));
        const QString output = dir.filePath("TARVELIN.JSD");
        const QString real = linked ? dir.filePath("real.jsd") : output;
        if (mode < 0)
            QVERIFY(QFile::remove(output));
        // The old output moves to real.jsd and a link takes its former name, so a writer that
        // replaces what it finds at that name would destroy the link.
        if (linked)
            QVERIFY(QFile::rename(output, real) && QFile::link(real, output));
        // Set with chmod because the umask does not filter it, unlike the mode given when a file
        // is created.
        if (mode >= 0)
            QCOMPARE(chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
        // umask() can only be read by setting it, so it is put back at once, before the build
        // makes any file.
        const mode_t mask = umask(0);
        umask(mask);

        QCOMPARE(buildJsd(dir.path(), {1}), QString());

        QCOMPARE(QFileInfo(output).isSymLink(), linked);
        struct stat made{};
        // lstat does not follow links, so this also shows that the bytes are in a regular file
        // under the real name.
        QCOMPARE(lstat(QFile::encodeName(real).constData(), &made), 0);
        QVERIFY(S_ISREG(made.st_mode));
        // Without an old output the usual rule for new files holds: a umask of 022 gives 0644.
        QCOMPARE(int(made.st_mode & 0777), mode >= 0 ? mode : int(0666 & ~mask));
        QCOMPARE(readBytes(real).size(), 16 + 9);
#endif
    }

    // The disk has room for the new file's name but not for all its bytes.
    void fullDisk_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("pagesFree");
        QTest::newRow("262 bytes, no page free") << 1 << 246 << 0;
        // With pages of 4096 bytes the file needs five, so the writing can begin and then fail
        // partway.
        QTest::newRow("20016 bytes, two pages free") << 2 << 10000 << 2;
    }
    void fullDisk()
    {
        TARVELIN_RUN_IN_ROOT_CHILD();
        QFETCH(int, entries);
        QFETCH(int, length);
        QFETCH(int, pagesFree);
        SmallTmpfs disk(64);
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        // The order matters: the template and the old output need their room before the filler
        // takes the rest, and the snapshot comes last so that it includes the filler.
        QVERIFY(layTemplateAndOldOutput(disk.path(), length));
        QVERIFY(fillToTheBrim(disk.file("FILLER"), pagesFree));
        // Shows that a new file can still be created, so the build's error must come from storing
        // the bytes and not from opening the file.
        QVERIFY(canCreateIn(disk.path()));
        const auto before = folderSnapshot(disk.path());

        const QString error = buildJsd(disk.path(), QList<int>(entries, 1));

        QCOMPARE(folderSnapshot(disk.path()), before);
        QCOMPARE(readBytes(disk.file("TARVELIN.JSD")), OldOutput);
        verifyWriteError(error, disk.path(), "brak miejsca na dysku");
    }
};

// The .moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestJsdFile)
#include "tst_jsdfile.moc"
