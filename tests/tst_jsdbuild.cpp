/*
 * Presses the window's build button over folders on a real disk and compares files, messages and
 * window contents with what they were before the click. The failing tests are driven by rows: each
 * lays out templates and an old TARVELIN.JSD, opens the window, fills its list, takes a snapshot,
 * and leaves it to the click to meet the trouble. Afterwards the snapshot and the list must match
 * and exactly one message must be logged. The successful build must log nothing, leave the list,
 * labels, state and templates alone, and write the expected bytes. Folder and window are made anew
 * for each row.
 */
#include "windowfixture.h"
#include "jsdfixture.h"
#include "jsd/jsdfile.h"
#include "storagelimits.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <tuple>

using namespace tarvelin;

namespace {

// make_tuple copies the values, so a tuple taken before the build keeps the old state even if the
// workspace changes afterwards.
auto stateFields(const WorkspaceState &s)
{
    return std::make_tuple(s.BoxX, s.BoxY, s.ImageX, s.ImageY, s.ShadowX, s.ShadowY, s.JSDX, s.JSDY, s.JSDType);
}

QStringList captions(const Tarvelin &w)
{
    QStringList texts;
    for (const char *name : {"STIRow", "STICol", "IloscJSD", "Label1(0)", "Label1(1)"})
        texts << control<QLabel>(w, name)->text();
    return texts;
}

// Texts come in row order, so comparing two of these lists also catches entries that moved.
QStringList listTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

using Lengths = QMap<int, int>;

// Longer than the 100 bytes of the "size limit" row, so it has to be on disk before that limit
// starts.
const QByteArray OldOutput = QByteArray(300, char(0x5A));

} // namespace

class TestJsdBuild : public QObject
{
    Q_OBJECT

private slots:
    // Each failure leaves the folder exactly as it was, JSD/ and the old
    // TARVELIN.JSD included, and says why in one message.
    //
    // templates: type -> length, or -1 for a folder in the template's place.
    void failure_data()
    {
        // failure() compares setup with whole names, and a name it does not know arranges nothing
        // beyond the templates and the old output. Each string in reason must occur somewhere in
        // the message.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<Lengths>("templates");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("reason");

        // One entry over the limit of 255. The body would be just 256 * 9 = 2304 bytes, far below
        // 32767, so the count alone has to stop the build.
        QTest::newRow("256 entries") << QStringList(256, "1") << Lengths{{1, 9}} << "" << QStringList{"256", "255"};
        // Without templates the message must still be about the count, not about a missing 01.JSD.
        QTest::newRow("256 entries, no templates") << QStringList(256, "1") << Lengths{} << ""
                                                   << QStringList{"256", "255"};
        QTest::newRow("missing template") << QStringList{"1", "7"} << Lengths{{1, 9}} << ""
                                          << QStringList{"07.JSD", "brak pliku"};
        QTest::newRow("template is a folder") << QStringList{"7"} << Lengths{{7, -1}} << ""
                                              << QStringList{"07.JSD", "nie jest zwykly plik"};
        // Nine bytes is the least a template can have, because the build puts the entry's position
        // into the byte at offset 8.
        QTest::newRow("8-byte template") << QStringList{"1", "7"} << Lengths{{1, 9}, {7, 8}} << ""
                                         << QStringList{"07.JSD", "8", "9"};
        QTest::newRow("no JSD folder") << QStringList{"3"} << Lengths{} << "no JSD"
                                       << QStringList{"03.JSD", "brak pliku"};
        QTest::newRow("JSD is a file") << QStringList{"3"} << Lengths{} << "JSD file"
                                       << QStringList{"03.JSD", "brak pliku"};
        // Repeated entries count each time: 16000 + 768 + 16000 = 32768, one more than allowed.
        // The 16 header bytes are not part of this sum.
        QTest::newRow("body 32768") << QStringList{"2", "5", "2"} << Lengths{{2, 16000}, {5, 768}} << ""
                                    << QStringList{"32768", "32767"};
        QTest::newRow("output is a folder") << QStringList{"1"} << Lengths{{1, 9}} << "output folder"
                                            << QStringList{"TARVELIN.JSD", "folder"};
        QTest::newRow("folder not writable") << QStringList{"1"} << Lengths{{1, 9}} << "read-only"
                                             << QStringList{"TARVELIN.JSD"};
        QTest::newRow("empty list, folder not writable") << QStringList{} << Lengths{} << "read-only"
                                                         << QStringList{"TARVELIN.JSD"};
        QTest::newRow("output read-only") << QStringList{"1"} << Lengths{{1, 9}} << "read-only output"
                                          << QStringList{"TARVELIN.JSD", "tylko do odczytu"};
        // The output would be 16 + 246 = 262 bytes, which does not fit under the 100 bytes set in
        // failure().
        QTest::newRow("file-size limit") << QStringList{"1"} << Lengths{{1, 246}} << "size limit"
                                         << QStringList{"TARVELIN.JSD", "przekroczony limit rozmiaru pliku"};
    }
    void failure()
    {
        QFETCH(QStringList, entries);
        // The alias is needed here: QFETCH is a macro, and the comma in QMap<int, int> would split
        // its argument in two.
        QFETCH(Lengths, templates);
        QFETCH(QString, setup);
        QFETCH(QStringList, reason);

        ProgramDir dir;
        QVERIFY(dir.writePicture(QStringLiteral("IMAGES/CELL.BMP"), testCell()));
        for (auto it = templates.cbegin(); it != templates.cend(); ++it) {
            // The type is padded to two digits, so 7 gives 07.JSD, the name the message is
            // expected to show.
            const QString name = dir.file(QStringLiteral("JSD/%1.JSD").arg(it.key(), 2, 10, QLatin1Char('0')));
            QVERIFY(it.value() < 0 ? QDir().mkpath(name) : writeBytes(name, templateBytes(it.value(), it.key())));
        }
        // The folder has to go in both cases, since a file cannot take the name JSD while the
        // folder is there.
        if (setup == "no JSD" || setup == "JSD file")
            QVERIFY(QDir(dir.file("JSD")).removeRecursively());
        if (setup == "JSD file")
            QVERIFY(writeBytes(dir.file("JSD"), templateBytes(40, 3)));
        if (setup == "output folder") {
            QVERIFY(QDir().mkpath(dir.file("TARVELIN.JSD")));
            // The file inside lets the snapshot show whether the build emptied or replaced the
            // folder.
            QVERIFY(writeBytes(dir.file("TARVELIN.JSD/keep"), OldOutput));
        } else {
            QVERIFY(writeBytes(dir.file("TARVELIN.JSD"), OldOutput));
        }

        FeedbackLog log;
        Tarvelin window(dir.path(), feedbackTo(log));
        // Nothing may be logged while the window opens, or the count of one message after the
        // click would not speak for the build.
        QVERIFY(log.messages.isEmpty());
        // An empty list over the old output asks first; the answer is to
        // write, so the build meets the same failure.
        ListQuestions questions;
        questions.ask = [](ListQuestions::Question, const QString &, std::function<void(ListQuestions::Answer)> reply) {
            reply(ListQuestions::Answer::Save);
        };
        window.setListQuestions(questions);
        for (const QString &entry : entries)
            window.buildList().add(qint16(entry.toInt()));
        // Taken after the files are laid out and before permissions are narrowed, so the
        // comparison after the click covers just what the build did, leftover partial files
        // included.
        const auto before = folderSnapshot(dir.path());

        // Left empty until the permissions are set, so that the test prepares the folder with its
        // ordinary rights. The saved permissions are put back once the guard has ended.
        std::optional<UnprivilegedFiles> guard;
        const QFile::Permissions open = QFile::permissions(dir.path());
        if (setup == "read-only") {
            // Others may read and search, nobody may write: the templates can
            // be read, but no file can be made beside them.
            const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
            QVERIFY(QFile::setPermissions(dir.path(), readable));
            guard.emplace();
            // Some users can write in spite of the permissions, and then the build would succeed.
            // QSKIP returns at once, so the guard and the permissions are undone before it.
            if (canCreateIn(dir.path())) {
                guard.reset();
                QFile::setPermissions(dir.path(), open);
                QSKIP("this user writes into read-only folders");
            }
        }
        if (setup == "read-only output") {
            // Anyone may make files in the folder, but the old output itself
            // was made read-only on purpose.
            QVERIFY(QFile::setPermissions(dir.path(), open | QFile::WriteOther | QFile::ExeOther |
                                                          QFile::WriteGroup | QFile::ExeGroup));
            QVERIFY(QFile::setPermissions(dir.file("TARVELIN.JSD"),
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            guard.emplace();
        }
        std::optional<FileSizeLimit> limit;
        if (setup == "size limit") {
            TARVELIN_SKIP_ON_WINDOWS("needs a file-size limit (setrlimit), which Windows has not");
            // Started last, because the 300 bytes of old output written above would themselves
            // exceed it.
            limit.emplace(100);
            QVERIFY(limit->active());
        }
        // The checks count on the build being over when click() returns. Limit, guard and
        // permissions are then undone before anything is read back.
        control<QPushButton>(window, "Btn_BuildJSD")->click();
        limit.reset();
        guard.reset();
        QFile::setPermissions(dir.path(), open);

        QCOMPARE(folderSnapshot(dir.path()), before);
        QCOMPARE(log.messages.size(), 1);
        for (const QString &part : reason)
            QVERIFY2(log.messages.first().contains(part), qPrintable(log.messages.first()));
        // The rows show plain numbers, so the strings that filled the list also serve as the
        // expected texts.
        QCOMPARE(listTexts(control<QListWidget>(window, "JSDList")), entries);
    }

    // "Buduj" on a disk with room for the new file's name but not for all
    // its bytes.
    void fullDiskFromTheWindow_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("pagesFree");
        // 16 + 246 = 262 bytes, with no page left for even the first of them.
        QTest::newRow("262 bytes, no page free") << QStringList{"4"} << 246 << 0;
        // 16 + 2 * 10000 = 20016 bytes. With pages of 4096 bytes, two hold 8192, so the writing
        // can begin but cannot finish.
        QTest::newRow("20016 bytes, two pages free") << QStringList{"4", "4"} << 10000 << 2;
    }
    void fullDiskFromTheWindow()
    {
        TARVELIN_RUN_IN_ROOT_CHILD();
        QFETCH(QStringList, entries);
        QFETCH(int, length);
        QFETCH(int, pagesFree);
        SmallTmpfs disk(64);
        // Where the small disk cannot be set up, the row is skipped instead of failing.
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        QVERIFY(QDir(disk.path()).mkpath("IMAGES") && QDir(disk.path()).mkpath("JSD"));
        QVERIFY(testCell().save(disk.file("IMAGES/CELL.BMP"), "BMP"));
        QVERIFY(writeBytes(disk.file("JSD/04.JSD"), templateBytes(length, 4)));
        QVERIFY(writeBytes(disk.file("TARVELIN.JSD"), OldOutput));
        FeedbackLog log;
        Tarvelin window(disk.path(), feedbackTo(log));
        QVERIFY(log.messages.isEmpty());
        for (const QString &entry : entries)
            window.buildList().add(qint16(entry.toInt()));
        // Filled after the templates, the old output and the window are in place, so that the
        // build is what runs out of room.
        QVERIFY(fillToTheBrim(disk.file("FILLER"), pagesFree));
        // A new file can still be created, so the failure must come from writing its bytes and not
        // from making its name.
        QVERIFY(canCreateIn(disk.path()));
        const auto before = folderSnapshot(disk.path());

        control<QPushButton>(window, "Btn_BuildJSD")->click();

        QCOMPARE(folderSnapshot(disk.path()), before);
        QCOMPARE(readBytes(disk.file("TARVELIN.JSD")), OldOutput);
        QCOMPARE(log.messages.size(), 1);
        const QString &shown = log.messages.first();
        QVERIFY2(shown.contains(QDir::toNativeSeparators(disk.file("TARVELIN.JSD"))), qPrintable(shown));
        QVERIFY2(shown.contains("brak miejsca na dysku"), qPrintable(shown));
        QCOMPARE(listTexts(control<QListWidget>(window, "JSDList")), entries);
    }

    void successFromTheWindow()
    {
        ProgramDir dir;
        QVERIFY(dir.writePicture(QStringLiteral("IMAGES/CELL.BMP"), testCell()));
        QVERIFY(writeBytes(dir.file("JSD/03.JSD"), templateBytes(20, 3)));
        QVERIFY(writeBytes(dir.file("JSD/12.JSD"), templateBytes(40, 12)));
        FeedbackLog log;
        Tarvelin window(dir.path(), feedbackTo(log));
        for (int type : {3, 3, 12}) {
            // The add button takes the type from the workspace state, so the type is set before
            // each click. The list becomes 3, 3, 12.
            stateOf(window.workspace()).JSDType = qint16(type);
            control<QPushButton>(window, "Btn_AddItem")->click();
        }
        // Row 1 has the same text as row 0, so a selection restored by text instead of by row
        // would land on the wrong one.
        control<QListWidget>(window, "JSDList")->setCurrentRow(1);
        stateOf(window.workspace()).BoxX = 17;
        stateOf(window.workspace()).ShadowY = -4;

        // Everything to be compared is recorded after the last change to list, selection and
        // state, and right before the click.
        const QStringList texts = listTexts(control<QListWidget>(window, "JSDList"));
        const QStringList labels = captions(window);
        const auto state = stateFields(window.workspace().state());
        const auto templates = folderSnapshot(dir.file("JSD"));

        control<QPushButton>(window, "Btn_BuildJSD")->click();

        QVERIFY2(log.messages.isEmpty(), qPrintable(log.messages.join('\n')));
        QCOMPARE(listTexts(control<QListWidget>(window, "JSDList")), texts);
        const QListWidget *list = control<QListWidget>(window, "JSDList");
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->row(list->selectedItems().first()), 1);
        QCOMPARE(captions(window), labels);
        QVERIFY(stateFields(window.workspace().state()) == state);
        QCOMPARE(folderSnapshot(dir.file("JSD")), templates);

        const QByteArray out = readBytes(dir.file("TARVELIN.JSD"));
        // A header of 16 bytes, then the templates in list order: 16 + 20 + 20 + 40 = 96.
        QCOMPARE(out.size(), 96);
        // The bytes 50 00 are the body length, low byte first: 0x50 = 80 = 20 + 20 + 40.
        QCOMPARE(out.left(16), QByteArray::fromHex("4A325344030003005000020000000000"));
        QCOMPARE(out.mid(16, 8), templateBytes(20, 3).left(8));
        // The records start at 16, 16 + 20 = 36 and 36 + 20 = 56. The byte at offset 8 in each
        // holds its position in the list counted from 0, so the two entries of type 3 differ
        // there.
        QCOMPARE(quint8(out.at(16 + 8)), quint8(0));
        QCOMPARE(quint8(out.at(36 + 8)), quint8(1));
        QCOMPARE(quint8(out.at(56 + 8)), quint8(2));
        // Past the position byte the template is copied unchanged: the 31 bytes from 65 to the end
        // equal bytes 9 to 39 of 12.JSD.
        QCOMPARE(out.mid(56 + 9), templateBytes(40, 12).mid(9));
    }
};

// The tests open a window with widgets, which need a QApplication, so the guiless main would not
// do.
QTEST_MAIN(TestJsdBuild)
#include "tst_jsdbuild.moc"
