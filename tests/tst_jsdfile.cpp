#include "jsd/jsdfile.h"
#include "jsd/jsdwriter.h"
#include "jsdfixture.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvelin;

namespace {

quint8 at(const QByteArray &bytes, qsizetype offset) { return quint8(bytes.at(offset)); }

// The byte-by-byte rule of a JSD file, checked against the templates each
// entry names. Fails the calling test at the first byte that breaks it.
void verifyJsd(const QByteArray &file, const QList<int> &types, const JsdTemplates &templates)
{
    qsizetype body = 0;
    for (const int type : types)
        body += templates.value(type).size();
    QCOMPARE(file.size(), 16 + body);
    QCOMPARE(file.left(4), QByteArray("J2SD"));
    QCOMPARE(at(file, 4), quint8(types.size()));
    QCOMPARE(at(file, 5), quint8(0));
    QCOMPARE(at(file, 6), quint8(types.size()));
    QCOMPARE(at(file, 7), quint8(0));
    QCOMPARE(at(file, 8) | at(file, 9) << 8, int(body));
    QCOMPARE(at(file, 10), quint8(2));
    for (int i = 11; i < 16; ++i)
        QCOMPARE(at(file, i), quint8(0));
    qsizetype offset = 16;
    for (int position = 0; position < types.size(); ++position) {
        const QByteArray &source = templates[types[position]];
        for (qsizetype j = 0; j < source.size(); ++j) {
            const quint8 expected = j == 8 ? quint8(position) : quint8(source.at(j));
            if (at(file, offset + j) != expected)
                QFAIL(qPrintable(QStringLiteral("record %1, byte %2: %3, expected %4")
                                     .arg(position)
                                     .arg(j)
                                     .arg(at(file, offset + j))
                                     .arg(expected)));
        }
        offset += source.size();
    }
}

} // namespace

class TestJsdFile : public QObject
{
    Q_OBJECT

private slots:
    void emptyList()
    {
        const JsdFile file = assembleJsd({}, {});
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QCOMPARE(file.bytes, QByteArray::fromHex("4A325344000000000000020000000000"));
    }

    void twoTypesThreeEntries()
    {
        const JsdTemplates templates{{3, templateBytes(20, 3)}, {12, templateBytes(40, 12)}};
        const JsdFile file = assembleJsd({3, 3, 12}, templates);
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        const QByteArray &b = file.bytes;
        QCOMPARE(b.size(), 96);
        QCOMPARE(b.left(16), QByteArray::fromHex("4A325344030003005000020000000000"));
        QCOMPARE(at(b, 16 + 8), quint8(0));
        QCOMPARE(at(b, 36 + 8), quint8(1));
        QCOMPARE(at(b, 56 + 8), quint8(2));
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
        const QByteArray nine = QByteArray::fromHex("0102030405060708FF");
        const JsdFile file = assembleJsd({5, 5}, {{5, nine}});
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QCOMPARE(file.bytes.size(), 16 + 18);
        QCOMPARE(file.bytes.mid(16), QByteArray::fromHex("010203040506070800" "010203040506070801"));
    }

    void everyByteValuePasses()
    {
        QByteArray all(256 + 9, '\0');
        for (int i = 0; i < all.size(); ++i)
            all[i] = char(255 - i % 256);
        const JsdFile file = assembleJsd({1, 1}, {{1, all}});
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        for (int position = 0; position < 2; ++position) {
            QByteArray expected = all;
            expected[8] = char(position);
            QCOMPARE(file.bytes.mid(16 + position * all.size(), all.size()), expected);
        }
    }

    // Lists and template sets drawn from a fixed seed, each output checked
    // byte by byte against the rule.
    void randomListsFollowTheRule()
    {
        QRandomGenerator random(20250614);
        for (int round = 0; round < 400; ++round) {
            JsdTemplates templates;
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
            const JsdFile file = assembleJsd(types, templates);
            QVERIFY2(file.error.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(file.error)));
            verifyJsd(file.bytes, types, templates);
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
        QTest::newRow("8-byte template") << 1 << 8 << QStringList{"JSD/07.JSD", "8", "9"};
        QTest::newRow("empty template") << 1 << 0 << QStringList{"JSD/07.JSD", "0", "9"};
        QTest::newRow("body 32767") << 1 << 32767 << QStringList();
        QTest::newRow("body 32768") << 2 << 16384 << QStringList{"32768", "32767"};
        QTest::newRow("body far beyond") << 255 << 65536 << QStringList{"16711680", "32767"};
    }
    void limits()
    {
        QFETCH(int, entries);
        QFETCH(int, length);
        QFETCH(QStringList, reason);
        const QList<int> types(entries, 7);
        const JsdTemplates templates{{7, templateBytes(length, 7)}};
        const JsdFile file = assembleJsd(types, templates);
        if (reason.isEmpty()) {
            QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
            verifyJsd(file.bytes, types, templates);
            return;
        }
        QVERIFY(file.bytes.isEmpty());
        for (const QString &part : reason)
            QVERIFY2(file.error.contains(part), qPrintable(file.error));
    }

    void missingTemplateIsNamed()
    {
        const JsdFile file = assembleJsd({1, 24}, {{1, templateBytes(9, 1)}});
        QVERIFY(file.bytes.isEmpty());
        QVERIFY2(file.error.contains("JSD/24.JSD"), qPrintable(file.error));
    }

    void templateName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "JSD/01.JSD";
        QTest::newRow("7") << 7 << "JSD/07.JSD";
        QTest::newRow("24") << 24 << "JSD/24.JSD";
        QTest::newRow("100") << 100 << "JSD/100.JSD";
    }
    void templateName()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QCOMPARE(jsdTemplateName(type), name);
    }

    void entryType_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("type"); // 0: not a box type
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("24") << "24" << 24;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("fraction") << "7.5" << 0;
    }
    void entryType()
    {
        QFETCH(QString, entry);
        QFETCH(int, type);
        const std::optional<int> parsed = jsdEntryType(entry);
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
        QVERIFY(writeBytes(dir.filePath("JSD/7.JSD"), templateBytes(30, 99)));
        const QString error = writeJsdFile(dir.path(), {"7"});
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
        QVERIFY(writeBytes(dir.filePath("TARVELIN.JSD"), QByteArray(5000, char(0xEE))));
        const QString error = writeJsdFile(dir.path(), {"1"});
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
        const auto before = folderSnapshot(dir.path());
        const QStringList entries{"21", "2", "3", "2", "21"};
        QCOMPARE(writeJsdFile(dir.path(), entries), QString());
        const QByteArray first = readBytes(dir.filePath("TARVELIN.JSD"));
        QCOMPARE(writeJsdFile(dir.path(), entries), QString());
        QCOMPARE(readBytes(dir.filePath("TARVELIN.JSD")), first);

        auto after = folderSnapshot(dir.path());
        QCOMPARE(after.remove("TARVELIN.JSD"), 1);
        QCOMPARE(after, before);
        verifyJsd(first, {21, 2, 3, 2, 21},
                  {{2, templateBytes(22, 2)}, {3, templateBytes(23, 3)}, {21, templateBytes(41, 21)}});
    }
};

QTEST_MAIN(TestJsdFile)
#include "tst_jsdfile.moc"
