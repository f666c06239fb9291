// The offset log written back into an image STI and its shadow STI: which
// rows go to which subimage, that only the offset bytes of changed
// subimages differ, and that a refusal leaves both files as they were.

#include "base/basemessages.h"
#include "core/coremessages.h"
#include "core/stioffsets.h"
#include "sti/stiwriter.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace tarvelin;

using Rows = QList<OffsetLog::Row>;
using Edit = std::function<void(const QString &image, const QString &shadow)>;
// Builds small image and shadow STIs in a temporary folder, writes an offset log into them and
// compares the files byte by byte with what the log should give. The main test opens both files,
// lets a data row tamper with them on disk, takes their bytes, and then writes. That order
// matters: the tampering has to come after the open to count as a change, and before the bytes are
// taken to be part of what is expected. Smaller tests cover the frame names that tie a log row to
// a subimage and the Polish notes a write returns.
Q_DECLARE_METATYPE(Edit)

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three subimages at (1,2), (3,4), (5,6) for the image, at ten times that
// for the shadow.
QList<StiFrame> frames(int scale, int count = 3)
{
    // Each subimage gets its own width and colour besides its own offset. With scale 10, subimage
    // 1 is 3 by 3 pixels at (3,4) * 10 = (30,40).
    QList<StiFrame> made;
    for (int i = 0; i < count; ++i) {
        QImage picture(2 + i, 3, QImage::Format_ARGB32);
        picture.fill(qRgb(10 * i + 5, 40, 7));
        made.append({picture, QPoint(2 * i + 1, 2 * i + 2) * scale, {}});
    }
    return made;
}

// Rows are recorded in the order given, under the frame name in their file field.
OffsetLog logOf(const Rows &rows)
{
    OffsetLog log;
    for (const OffsetLog::Row &row : rows)
        log.record(row.file, row.offsets);
    return log;
}

// The file's bytes with subimage i's offset set, as only those four bytes
// of its header would change.
QByteArray withOffset(QByteArray bytes, int subimage, QPoint offset)
{
    // Subimage 0's x lies at byte 840 and each further subimage's 16 bytes on, with y two bytes
    // after x. For subimage 1 that is x at 856 and y at 858.
    const qsizetype at = 840 + 16 * subimage;
    for (const auto &[place, value] : {std::pair{at, offset.x()}, std::pair{at + 2, offset.y()}}) {
        // Low byte first, in two's complement: -7 becomes 0xfff9 and is stored as f9 ff. The value
        // must fit 16 bits, since the cast drops the rest.
        bytes[place] = char(quint16(qint16(value)) & 0xff);
        bytes[place + 1] = char(quint16(qint16(value)) >> 8);
    }
    return bytes;
}

} // namespace

// Qt Test runs each slot once for every row its _data slot adds; shorterShadow has none and runs
// once.
class TestStiOffsets : public QObject
{
    Q_OBJECT

private slots:
    void frameNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("subimage"); // -1: not an STI frame's name
        QTest::newRow("as written") << "CRATES.STI:2" << "CRATES.STI" << 2;
        // The index follows the last colon, so earlier colons stay in the file name.
        QTest::newRow("a colon in the file name") << "a:b.sti:10" << "a:b.sti" << 10;
        QTest::newRow("a picture file") << "walk_01.png" << "" << -1;
        QTest::newRow("no index") << "CRATES.STI:" << "" << -1;
        // QString::toInt would take a sign, and the blank of the next row too, so a name needs a
        // stricter check than that conversion succeeding.
        QTest::newRow("a sign") << "CRATES.STI:-1" << "" << -1;
        QTest::newRow("a blank") << "CRATES.STI: 1" << "" << -1;
        QTest::newRow("no file") << ":3" << "" << -1;
        // U+0661 is a digit to Unicode, with the value 1; only 0 to 9 may form an index.
        QTest::newRow("an Arabic-Indic digit") << QStringLiteral("C.STI:\u0661") << "" << -1;
        // Nine digits are the most an index is read with, far past 65,535.
        QTest::newRow("nine digits") << "C.STI:123456789" << "C.STI" << 123456789;
        // 1234567890 still fits a 32-bit int, so it is the length that refuses it, not an
        // overflow. The eleven digits of the next row would overflow.
        QTest::newRow("ten digits, too long to be an index") << "C.STI:1234567890" << "" << -1;
        QTest::newRow("eleven digits") << "C.STI:12345678901" << "" << -1;
        // The folder part stays in the file name, which lets rows tell apart files of one name.
        QTest::newRow("a path") << "../other/C.STI:2" << "../other/C.STI" << 2;
    }
    void frameNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(int, subimage);
        const std::optional<StiFrameRef> parsed = parseStiFrameName(name);
        // A subimage of -1 in the row means that parsing must fail.
        QCOMPARE(parsed.has_value(), subimage >= 0);
        if (parsed) {
            QCOMPARE(parsed->file, file);
            QCOMPARE(parsed->subimage, subimage);
            // Parsing and building must be inverses: the parts put together again give the very
            // name read.
            QCOMPARE(stiFrameName(file, subimage), name);
        }
    }

    void notesCountInPolish_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("note");
        // Only 1 takes the singular. Counts ending in 2 to 4 take "przesuniecia" unless they end
        // in 12 to 14, and the rest take "przesuniec": so 22 goes with 2, but 112 goes with 12.
        for (const auto &[count, noun] : std::initializer_list<std::pair<int, const char *>>{
                 {1, "przesuniecie"}, {2, "przesuniecia"}, {4, "przesuniecia"}, {5, "przesuniec"},
                 {12, "przesuniec"}, {14, "przesuniec"}, {22, "przesuniecia"}, {112, "przesuniec"}})
            QTest::newRow(QByteArray::number(count).constData())
                << count << QStringLiteral("Zapisano %1 %2 w C.STI.").arg(count).arg(QLatin1String(noun));
    }
    void notesCountInPolish()
    {
        QFETCH(int, count);
        QFETCH(QString, note);
        QCOMPARE(stiOffsetsWritten(QStringLiteral("C.STI"), count), note);
    }

    // What a log writes: each file's bytes with exactly the offsets of the
    // rows that name it changed, or both files as they were and the reason.
    void writesTheLog_data()
    {
        // A row's five numbers are the image's x and y, the shadow's x and y, and the type. The
        // type has no place in the bytes compared here: the 3 in the first row below changes
        // nothing.
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<bool>("withShadow");
        QTest::addColumn<Edit>("meanwhile");
        QTest::addColumn<QList<QPoint>>("image");  // the offsets after, or empty: refused
        QTest::addColumn<QList<QPoint>>("shadow");
        QTest::addColumn<QString>("result");      // the notes, or the refusal
        // For rows where the files stay untouched between opening and writing.
        const Edit nothing = [](const QString &, const QString &) {};
        // The offsets that frames(1) and frames(10) store.
        const QList<QPoint> imageBefore{{1, 2}, {3, 4}, {5, 6}}, shadowBefore{{10, 20}, {30, 40}, {50, 60}};
        QTest::newRow("one frame moved, both layers")
            << Rows{{"C.STI:1", {-7, -8, 31, 41, 3}}} << true << nothing
            << QList<QPoint>{{1, 2}, {-7, -8}, {5, 6}} << QList<QPoint>{{10, 20}, {31, 41}, {50, 60}}
            << "Zapisano 1 przesuniecie w C.STI.\nZapisano 1 przesuniecie w C_SH.STI.";
        // Success with no notes, unlike a refusal: the offset lists are filled in although nothing
        // changes.
        QTest::newRow("rows at the stored offsets write nothing")
            << Rows{{"C.STI:0", {1, 2, 10, 20, 0}}, {"C.STI:2", {5, 6, 50, 60, 0}}} << true << nothing << imageBefore
            << shadowBefore << "";
        // -32768 and 32767 are the ends of the signed 16-bit range and must still be written. The
        // shadow columns equal the stored offsets, so the shadow gets no note.
        QTest::newRow("only the image moved")
            << Rows{{"C.STI:0", {0, 0, 10, 20, 0}}, {"C.STI:2", {-32768, 32767, 50, 60, 0}}} << true << nothing
            << QList<QPoint>{{0, 0}, {3, 4}, {-32768, 32767}} << shadowBefore
            << "Zapisano 2 przesuniecia w C.STI.";
        // The shadow file still exists on disk, but the writer is handed a null pointer for it, so
        // 99,99 must not reach it.
        QTest::newRow("no shadow file: its columns are left")
            << Rows{{"C.STI:0", {9, 9, 99, 99, 0}}} << false << nothing << QList<QPoint>{{9, 9}, {3, 4}, {5, 6}}
            << shadowBefore << "Zapisano 1 przesuniecie w C.STI.";
        // A name in another case is another file's.
        QTest::newRow("other files' rows left, one of a name in another case")
            << Rows{{"C.STI:2", {8, 8, 50, 60, 0}}, {"c.sti:1", {7, 7, 7, 7, 0}}, {"OTHER.STI:0", {0, 0, 0, 0, 0}},
                    {"walk.png", {0, 0, 0, 0, 0}}}
            << true << nothing << QList<QPoint>{{1, 2}, {3, 4}, {8, 8}} << shadowBefore
            << "Zapisano 1 przesuniecie w C.STI.";
        // With three subimages the last index is 2, so 3 is the first one missing. The good row
        // for subimage 0 must not be written either.
        QTest::newRow("a subimage the file lacks")
            << Rows{{"C.STI:0", {9, 9, 10, 20, 0}}, {"C.STI:3", {0, 0, 0, 0, 0}}} << true << nothing
            << QList<QPoint>{} << QList<QPoint>{} << "Nie mozna zapisac przesuniec C.STI:3: plik ma podobrazow: 3.";
        // 32768 is one past the range. The image's own 9,9 would fit, yet the bad shadow value
        // stops both files.
        QTest::newRow("a shadow offset past 16 bits")
            << Rows{{"C.STI:0", {9, 9, 10, 32768, 0}}} << true << nothing << QList<QPoint>{} << QList<QPoint>{}
            << "Nie mozna zapisac przesuniec C.STI:0: przesuniecie poza zakresem -32768..32767.";
        // A log that never names the file is refused, whereas one whose rows match the stored
        // offsets succeeds with nothing to say.
        QTest::newRow("no row of the file") << Rows{{"walk.png", {9, 9, 10, 20, 0}}} << true << nothing
                                            << QList<QPoint>{} << QList<QPoint>{}
                                            << "W dzienniku nie ma klatek pliku C.STI.";
        // "shadow changed" is a marker, not the message: the real text holds the temporary
        // folder's path, so writesTheLog puts it in.
        QTest::newRow("the shadow changed on disk: the image is not written either")
            << Rows{{"C.STI:1", {-7, -8, 31, 41, 3}}} << true
            << Edit([](const QString &, const QString &shadow) {
                   QByteArray bytes = fileBytes(shadow);
                   // Flipping one bit is certain to change the byte and keeps the file's length,
                   // so the size alone cannot reveal the edit.
                   bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
                   // On failure QVERIFY returns from this lambda only; the test is marked failed
                   // but runs on.
                   QVERIFY(writeFile(shadow, bytes));
               })
            << QList<QPoint>{} << QList<QPoint>{} << "shadow changed";
        // The image could be written by itself, so this shows that the shadow's refusal holds it
        // back. The result is again a marker.
        QTest::newRow("the shadow read-only: the image is not written either")
            << Rows{{"C.STI:1", {-7, -8, 31, 41, 3}}} << true
            << Edit([](const QString &, const QString &shadow) {
                   QVERIFY(QFile::setPermissions(shadow, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
               })
            << QList<QPoint>{} << QList<QPoint>{} << "shadow read-only";
        // The row's 3,4 is what the image already stores, so the image needs no write and its
        // change on disk does not stop the shadow's.
        QTest::newRow("the image changed on disk but its offsets stand: the shadow is written")
            << Rows{{"C.STI:1", {3, 4, 31, 41, 3}}} << true
            << Edit([](const QString &image, const QString &) {
                   QByteArray bytes = fileBytes(image);
                   bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
                   QVERIFY(writeFile(image, bytes));
               })
            << imageBefore << QList<QPoint>{{10, 20}, {31, 41}, {50, 60}}
            << "Zapisano 1 przesuniecie w C_SH.STI.";
    }
    // Frames past a shorter shadow STI have no shadow: their rows write
    // the image alone, and the shadow's own rows still go in.
    void shorterShadow()
    {
        QTemporaryDir dir;
        const QString imagePath = dir.filePath(QStringLiteral("C.STI"));
        const QString shadowPath = dir.filePath(QStringLiteral("C_SH.STI"));
        QCOMPARE(writeSti(imagePath, frames(1)).message(), QString());
        // Only subimages 0 and 1 exist here, one fewer than in the image.
        QCOMPARE(writeSti(shadowPath, frames(10, 2)).message(), QString());
        Result<StiFile> imageSti = StiFile::open(imagePath);
        Result<StiFile> shadowSti = StiFile::open(shadowPath);
        const QByteArray imageBefore = fileBytes(imagePath), shadowBefore = fileBytes(shadowPath);
        // Row 1 keeps the image's 3,4 and moves the shadow from 30,40 to 31,41. Row 2 moves the
        // image, and its 7,8 has no shadow subimage to go to, which is no reason to refuse.
        const OffsetLog log = logOf({{"C.STI:1", {3, 4, 31, 41, 0}}, {"C.STI:2", {-5, -6, 7, 8, 0}}});
        const Result<QStringList> written =
            writeLogToSti(log, QStringLiteral("C.STI"), imageSti.value(), imagePath, &shadowSti.value(), shadowPath);
        QCOMPARE(written.message(), QString());
        // The image's note comes before the shadow's.
        QCOMPARE(written.value(),
                 QStringList({"Zapisano 1 przesuniecie w C.STI.", "Zapisano 1 przesuniecie w C_SH.STI."}));
        QCOMPARE(fileBytes(imagePath), withOffset(imageBefore, 2, {-5, -6}));
        QCOMPARE(fileBytes(shadowPath), withOffset(shadowBefore, 1, {31, 41}));
    }

    void writesTheLog()
    {
        QFETCH(Rows, rows);
        QFETCH(bool, withShadow);
        QFETCH(Edit, meanwhile);
        QFETCH(QList<QPoint>, image);
        QFETCH(QList<QPoint>, shadow);
        QFETCH(QString, result);
        QTemporaryDir dir;
        const QString imagePath = dir.filePath(QStringLiteral("C.STI"));
        const QString shadowPath = dir.filePath(QStringLiteral("C_SH.STI"));
        QCOMPARE(writeSti(imagePath, frames(1)).message(), QString());
        QCOMPARE(writeSti(shadowPath, frames(10)).message(), QString());
        Result<StiFile> imageSti = StiFile::open(imagePath);
        Result<StiFile> shadowSti = StiFile::open(shadowPath);
        QVERIFY(imageSti && shadowSti);
        // Runs after both files are opened, so the StiFile objects hold what was there before the
        // edit.
        meanwhile(imagePath, shadowPath);
        // Taken after the edit, so a byte flipped on disk counts as part of the file that must
        // survive.
        const QByteArray imageBefore = fileBytes(imagePath), shadowBefore = fileBytes(shadowPath);

        const Result<QStringList> written =
            writeLogToSti(logOf(rows), QStringLiteral("C.STI"), imageSti.value(), imagePath,
                          withShadow ? &shadowSti.value() : nullptr, shadowPath);
        // QFETCH made a copy, so replacing the marker here leaves the data row as it is.
        if (result == QLatin1String("shadow read-only"))
            result = filesRefusal(writeRefusal(QDir::toNativeSeparators(shadowPath), readOnlyReason()), {}).message;
        if (result == QLatin1String("shadow changed"))
            result = filesRefusal(writeRefusal(QDir::toNativeSeparators(shadowPath),
                                               QStringLiteral("plik zmienil sie na dysku od wczytania")),
                                  {})
                         .message;
        // One column serves both outcomes: notes are joined by line breaks, and no notes give an
        // empty string.
        QCOMPARE(written ? written->join(QLatin1Char('\n')) : written.message(), result);
        // An empty list stands for a refusal: both files must match their earlier bytes, and there
        // are no offsets to go on with.
        if (image.isEmpty()) {
            QCOMPARE(fileBytes(imagePath), imageBefore);
            QCOMPARE(fileBytes(shadowPath), shadowBefore);
            return;
        }
        // Sets all listed offsets over the earlier bytes, the unchanged ones too, so a difference
        // anywhere else in the file fails the comparison.
        const auto expected = [](QByteArray bytes, const QList<QPoint> &offsets) {
            for (int i = 0; i < offsets.size(); ++i)
                bytes = withOffset(bytes, i, offsets[i]);
            return bytes;
        };
        QCOMPARE(fileBytes(imagePath), expected(imageBefore, image));
        QCOMPARE(fileBytes(shadowPath), expected(shadowBefore, shadow));
        // What was written is what the file now holds: nothing is left to write.
        QCOMPARE(stiOffsetChanges(imageSti.value(), QStringLiteral("C.STI"), logOf(rows), PictureLayer::Image)->size(), 0);
    }
};

// Runs without a GUI application; filling and storing a QImage needs none.
QTEST_GUILESS_MAIN(TestStiOffsets)
#include "tst_stioffsets.moc"
