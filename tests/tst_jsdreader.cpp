// Reading a TARVELIN.JSD back into the list it was built from: damaged files
// refused by their cause, records split by the templates, and any built file
// read back to its list.

#include "jsdfixture.h"
#include "programdir.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdreader.h"

#include <QRandomGenerator>
#include <QTest>

using namespace tarvelin;

namespace {

JsdTemplates sampleTemplates()
{
    JsdTemplates templates;
    for (int type = 1; type <= 24; ++type)
        templates.insert(type, templateBytes(9 + type % 4, type));
    return templates;
}

QByteArray built(const QList<int> &types, const JsdTemplates &templates)
{
    const Result<QByteArray> file = assembleJsd(types, templates);
    Q_ASSERT(file);
    return file.value();
}

} // namespace

using Edit = std::function<void(QByteArray &)>;
Q_DECLARE_METATYPE(Edit)

class TestJsdReader : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::newRow("empty") << QList<int>{};
        QTest::newRow("one") << QList<int>{7};
        QTest::newRow("repeats") << QList<int>{3, 3, 24, 1, 3};
        QList<int> full;
        for (int i = 0; i < 255; ++i)
            full << 1 + (i * 5) % 24;
        QTest::newRow("255 entries, byte 8 up to 254") << full;
    }
    void reads()
    {
        QFETCH(QList<int>, types);
        const JsdTemplates templates = sampleTemplates();
        const QByteArray bytes = built(types, templates);
        const Result<JsdRecovered> read = readJsd(bytes, templates, QStringLiteral("T.JSD"));
        QCOMPARE(read.message(), QString());
        QCOMPARE(read->types, types);
        QVERIFY(read->notes.isEmpty());
        QCOMPARE(built(read->types, templates), bytes);
    }

    // Random templates (random lengths, random bytes, byte 8 included) and
    // random lists: the file built reads back to its list and rebuilds to
    // its bytes.
    void randomLists()
    {
        QRandomGenerator random(20240613);
        for (int round = 0; round < 300; ++round) {
            JsdTemplates templates;
            const int kinds = 1 + int(random.bounded(24));
            for (int type = 1; type <= kinds; ++type) {
                QByteArray bytes(9 + int(random.bounded(round % 3 == 0 ? 3 : 60)), '\0');
                for (char &b : bytes)
                    b = char(random.bounded(256));
                templates.insert(type, bytes);
            }
            QList<int> types;
            const int count = int(random.bounded(round % 10 == 0 ? 256 : 30));
            qint64 body = 0;
            for (int i = 0; i < count; ++i) {
                const int type = 1 + int(random.bounded(kinds));
                if (body + templates[type].size() > JsdMaxBody)
                    break;
                body += templates[type].size();
                types << type;
            }
            const QByteArray bytes = built(types, templates);
            const Result<JsdRecovered> read = readJsd(bytes, templates, QStringLiteral("T.JSD"));
            QVERIFY2(read.message().isEmpty(), qPrintable(read.message()));
            QCOMPARE(built(read->types, templates), bytes);
            // Random templates of nine bytes and more are told apart.
            QCOMPARE(read->types, types);
        }
    }

    // Each damage is refused with its cause, and nothing is recovered.
    void refuses_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("error");
        // The file: types 2, 5, 2 with the sample templates (lengths 11, 10, 11).
        QTest::newRow("shorter than a header") << Edit([](QByteArray &b) { b.truncate(15); })
                                               << "Plik T.JSD: ma 15 bajtow, a sam naglowek JSD ma 16.";
        QTest::newRow("empty file") << Edit([](QByteArray &b) { b.clear(); })
                                    << "Plik T.JSD: ma 0 bajtow, a sam naglowek JSD ma 16.";
        QTest::newRow("wrong signature") << Edit([](QByteArray &b) { b[1] = '3'; })
                                         << "Plik T.JSD: brak podpisu J2SD, to nie jest plik JSD.";
        QTest::newRow("counts differ") << Edit([](QByteArray &b) { b[6] = 2; })
                                       << "Plik T.JSD: liczby wpisow w naglowku nie zgadzaja sie (3 i 2).";
        QTest::newRow("count's high byte") << Edit([](QByteArray &b) { b[5] = 1; })
                                           << "Plik T.JSD: liczby wpisow w naglowku nie zgadzaja sie (259 i 3).";
        QTest::newRow("both counts too big") << Edit([](QByteArray &b) { b[5] = b[7] = 1; })
                                             << "Plik T.JSD: naglowek podaje 259 wpisow, a plik JSD miesci najwyzej 255.";
        QTest::newRow("truncated body") << Edit([](QByteArray &b) { b.chop(1); })
                                        << "Plik T.JSD: naglowek podaje 32 bajtow rekordow, a po naglowku jest 31.";
        QTest::newRow("bytes appended") << Edit([](QByteArray &b) { b.append('x'); })
                                        << "Plik T.JSD: naglowek podaje 32 bajtow rekordow, a po naglowku jest 33.";
        QTest::newRow("body length changed") << Edit([](QByteArray &b) { b[8] = 31; })
                                             << "Plik T.JSD: naglowek podaje 31 bajtow rekordow, a po naglowku jest 32.";
        QTest::newRow("unknown header byte") << Edit([](QByteArray &b) { b[12] = 1; })
                                             << "Plik T.JSD: nieznane bajty 10-15 naglowka.";
        QTest::newRow("first record changed") << Edit([](QByteArray &b) { b[16 + 3] ^= 1; })
                                              << "Plik T.JSD: rekord 1 (offset 16) nie pasuje do zadnego wzorca.";
        QTest::newRow("third record's position") << Edit([](QByteArray &b) { b[16 + 21 + 8] = 7; })
                                                 << "Plik T.JSD: rekord 3 (offset 37) nie pasuje do zadnego wzorca.";
        QTest::newRow("second record's last byte") << Edit([](QByteArray &b) { b[16 + 20] ^= 0x40; })
                                                   << "Plik T.JSD: rekord 2 (offset 27) nie pasuje do zadnego wzorca.";
        QTest::newRow("one record more counted")
            << Edit([](QByteArray &b) { b[4] = b[6] = 4; })
            << "Plik T.JSD: rekord 4 (offset 48) nie pasuje do zadnego wzorca.";
        QTest::newRow("one record less counted")
            << Edit([](QByteArray &b) { b[4] = b[6] = 2; })
            << "Plik T.JSD: po 2 rekordach zostaje 11 bajtow, ktore nie naleza do zadnego.";
    }
    void refuses()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, error);
        const JsdTemplates templates = sampleTemplates();
        QByteArray bytes = built({2, 5, 2}, templates);
        QCOMPARE(bytes.size(), 48);
        edit(bytes);
        const Result<JsdRecovered> read = readJsd(bytes, templates, QStringLiteral("T.JSD"));
        QCOMPARE(read.message(), error);
        QVERIFY(!read);
    }

    // Equal templates: the lower type is taken and one note for each group
    // of equal types says so, with the number of records it took and the
    // first of them; the rebuild is the same either way. Equal but for byte
    // 8 counts as equal.
    void equalTemplates_data()
    {
        QTest::addColumn<QList<int>>("built");
        QTest::addColumn<QList<int>>("read");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("one record") << QList<int>{1, 9} << QList<int>{1, 4}
                                    << QStringList{"Wzorce typow 4 i 9 sa rowne, wzieto typ 4 w 1 rekordzie (pierwszy: "
                                                   "rekord 2, offset 26)."};
        QTest::newRow("two records, two types") << QList<int>{9, 1, 4} << QList<int>{4, 1, 4}
                                                << QStringList{"Wzorce typow 4 i 9 sa rowne, wzieto typ 4 w 2 rekordach "
                                                               "(pierwszy: rekord 1, offset 16)."};
        QList<int> many, manyRead;
        for (int i = 0; i < 200; ++i) {
            many << (i % 3 == 0 ? 9 : i % 3 == 1 ? 4 : 12);
            manyRead << (i % 3 == 2 ? 11 : 4);
        }
        QTest::newRow("200 records, two pairs")
            << many << manyRead
            << QStringList{"Wzorce typow 4 i 9 sa rowne, wzieto typ 4 w 134 rekordach (pierwszy: rekord 1, offset 16).",
                           "Wzorce typow 11 i 12 sa rowne, wzieto typ 11 w 66 rekordach (pierwszy: rekord 3, offset "
                           "34)."};
    }
    void equalTemplates()
    {
        QFETCH(QList<int>, built);
        QFETCH(QList<int>, read);
        QFETCH(QStringList, notes);
        JsdTemplates templates = sampleTemplates();
        templates[9] = templates[4];
        templates[9][JsdPositionOffset] = char(0x33);
        templates[12] = templates[11];
        const QByteArray bytes = ::built(built, templates);
        const Result<JsdRecovered> recovered = readJsd(bytes, templates, QStringLiteral("T.JSD"));
        QCOMPARE(recovered.message(), QString());
        QCOMPARE(recovered->types, read);
        QCOMPARE(recovered->notes, notes);
        QCOMPARE(::built(recovered->types, templates), bytes);
    }

    // Splits that need more than one try at a record, and files against no
    // templates at all.
    void searchedSplits_data()
    {
        QTest::addColumn<JsdTemplates>("templates");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        // Every record fits both templates, so a search that tried each
        // place again would try 2^59 splits before refusing the file
        // (bench/'s BM_ReadJsdEqualTemplates times it).
        JsdTemplates equal{{1, templateBytes(10, 1)}, {2, templateBytes(10, 1)}};
        QByteArray sixty = built(QList<int>(60, 2), equal);
        sixty[sixty.size() - 1] ^= 1;
        QTest::newRow("two equal templates, 60 records, the last byte changed")
            << equal << sixty << "Plik T.JSD: rekord 60 (offset 606) nie pasuje do zadnego wzorca.";

        // Record 2 is reached at offset 25 (record 1 taken as type 1) and at
        // 34 (as type 2); the first split tried, the one with the lower
        // types, names it.
        JsdTemplates prefix{{1, templateBytes(9, 1)}, {2, templateBytes(9, 1) + templateBytes(9, 2)}};
        QByteArray twice = built({2, 1}, prefix);
        twice[34 + 3] ^= 1;
        QTest::newRow("the furthest record reached at two offsets")
            << prefix << twice << "Plik T.JSD: rekord 2 (offset 25) nie pasuje do zadnego wzorca.";

        QTest::newRow("no templates, no records") << JsdTemplates{} << built({}, {}) << "";
        QTest::newRow("no templates, one record")
            << JsdTemplates{} << built({1}, prefix)
            << "Plik T.JSD: brak wzorcow w JSD/, z ktorymi mozna porownac rekordy.";
    }
    void searchedSplits()
    {
        QFETCH(JsdTemplates, templates);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const Result<JsdRecovered> read = readJsd(bytes, templates, QStringLiteral("T.JSD"));
        QCOMPARE(read.message(), error);
        // Refused, or read as no records at all.
        QVERIFY(!read || (read->types.isEmpty() && read->notes.isEmpty()));
    }

    // A template that is the start of a longer one: the split that takes the
    // short one first does not reach the end, so the long one is taken.
    void prefixTemplates()
    {
        JsdTemplates templates;
        templates.insert(1, templateBytes(9, 1));
        templates.insert(2, templateBytes(9, 1) + templateBytes(9, 2));
        for (const QList<int> &types : {QList<int>{2}, QList<int>{1, 2, 1}, QList<int>{2, 2, 1}}) {
            const QByteArray bytes = built(types, templates);
            const Result<JsdRecovered> read = readJsd(bytes, templates, QStringLiteral("T.JSD"));
            QCOMPARE(read.message(), QString());
            QCOMPARE(built(read->types, templates), bytes);
            QCOMPARE(read->types, types);
        }
    }

    // From the disk: the file and the templates beside the program.
    void fromFiles()
    {
        ProgramDir dir;
        const JsdTemplates templates = sampleTemplates();
        for (auto it = templates.cbegin(); it != templates.cend(); ++it)
            QVERIFY(writeBytes(dir.file(jsdTemplateName(it.key())), it.value()));
        const QString path = dir.file(QStringLiteral("TARVELIN.JSD"));
        QVERIFY(writeBytes(path, built({12, 8}, templates)));
        Result<JsdRecovered> read = readJsdFile(path, dir.path());
        QCOMPARE(read.message(), QString());
        QCOMPARE(read->types, (QList<int>{12, 8}));

        QVERIFY(QFile::remove(dir.file(jsdTemplateName(8))));
        read = readJsdFile(path, dir.path());
        QCOMPARE(read.message(), QStringLiteral("Plik %1: rekord 2 (offset 25) nie pasuje do zadnego wzorca.").arg(QDir::toNativeSeparators(path)));

        read = readJsdFile(dir.file(QStringLiteral("NONE.JSD")), dir.path());
        QCOMPARE(read.message(), QStringLiteral("Nie mozna odczytac %1: brak pliku.").arg(QDir::toNativeSeparators(dir.file("NONE.JSD"))));

        // The largest file a JSD can be is read; one byte more is refused unread.
        JsdTemplates largest;
        largest.insert(3, templateBytes(JsdMaxBody, 3));
        QVERIFY(writeBytes(dir.file(jsdTemplateName(3)), largest[3]));
        QVERIFY(writeBytes(path, built({3}, largest)));
        QCOMPARE(QFileInfo(path).size(), JsdHeaderSize + JsdMaxBody);
        read = readJsdFile(path, dir.path());
        QCOMPARE(read.message(), QString());
        QCOMPARE(read->types, QList<int>{3});

        // A name is shown as it is, whatever it holds.
        const QString big = dir.file(QStringLiteral("big %1 %2.JSD"));
        QVERIFY(writeBytes(big, QByteArray(JsdHeaderSize + JsdMaxBody + 1, 'J')));
        read = readJsdFile(big, dir.path());
        QCOMPARE(read.message(), QStringLiteral("Plik %1: ma 32784 bajtow, a plik JSD najwyzej 32783.").arg(QDir::toNativeSeparators(big)));
    }
};

QTEST_GUILESS_MAIN(TestJsdReader)
#include "tst_jsdreader.moc"
