// The build list's text file: what it reads, what it refuses by line, and
// that a saved list loads and builds to the bytes of the list it came from.

#include "jsdfixture.h"
#include "nofile.h"
#include "programdir.h"
#include "jsd/buildlist.h"
#include "jsd/jsdfile.h"
#include "jsd/listfile.h"

#include <QTest>

#include <chrono>
#include <future>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace tarvelin;

class TestListFile : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("one a line") << QByteArray("7\n3\n24\n1\n") << QStringList{"7", "3", "24", "1"};
        QTest::newRow("no final newline") << QByteArray("5\n6") << QStringList{"5", "6"};
        QTest::newRow("comments and blanks")
            << QByteArray("# my pack\n\n  4  \n\t12 # the tall one\n#8\n") << QStringList{"4", "12"};
        QTest::newRow("CR LF lines") << QByteArray("2\r\n3\r\n") << QStringList{"2", "3"};
        QTest::newRow("repeats kept in order") << QByteArray("1\n1\n2\n1\n") << QStringList{"1", "1", "2", "1"};
        // Windows Notepad writes its UTF-8 files with a byte-order mark.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "3\r\n12\r\n") << QStringList{"3", "12"};
        QTest::newRow("byte-order mark, comment") << QByteArray("\xEF\xBB\xBF# pack\n4\n") << QStringList{"4"};
        QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << QStringList{};
        QStringList most;
        QByteArray mostText;
        for (int i = 0; i < 255; ++i) {
            most << QString::number(1 + i % 24);
            mostText += "# entry\n\n" + most.last().toLatin1() + "\n";
        }
        QTest::newRow("255 entries") << mostText << most;
    }
    void reads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, entries);
        const Result<QList<int>> read = parseListFile(text, QStringLiteral("a.txt"));
        QCOMPARE(read.message(), QString());
        QCOMPARE(read.value(), jsdBoxTypes(entries));
    }

    // The first bad line refuses the whole file, by its number.
    void refuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("word") << QByteArray("1\n2\nabc\n4\n")
                              << "Plik a.txt, wiersz 3: \"abc\" nie jest typem od 1 do 24.";
        QTest::newRow("zero") << QByteArray("0\n") << "Plik a.txt, wiersz 1: \"0\" nie jest typem od 1 do 24.";
        QTest::newRow("past the palette") << QByteArray("# x\n25\n")
                                          << "Plik a.txt, wiersz 2: \"25\" nie jest typem od 1 do 24.";
        QTest::newRow("negative") << QByteArray("3\n-1\n") << "Plik a.txt, wiersz 2: \"-1\" nie jest typem od 1 do 24.";
        QTest::newRow("leading zero") << QByteArray("07\n") << "Plik a.txt, wiersz 1: \"07\" nie jest typem od 1 do 24.";
        QTest::newRow("two on a line") << QByteArray("1\n\n2 3\n")
                                       << "Plik a.txt, wiersz 3: \"2 3\" nie jest typem od 1 do 24.";
        QTest::newRow("comma list") << QByteArray("1,2\n") << "Plik a.txt, wiersz 1: \"1,2\" nie jest typem od 1 do 24.";
        QTest::newRow("bad after CR LF") << QByteArray("1\r\nx\r\n")
                                         << "Plik a.txt, wiersz 2: \"x\" nie jest typem od 1 do 24.";
        QTest::newRow("a line like a format") << QByteArray("4\n%1 %4\n")
                                              << "Plik a.txt, wiersz 2: \"%1 %4\" nie jest typem od 1 do 24.";
        // A JSD file holds 255 entries: the 256th is refused where it
        // stands, and what follows it is not read.
        QByteArray tooMany = QByteArray("# pack\n") + QByteArray("7\n").repeated(255) + "8\n" + "bad\n";
        QTest::newRow("256th entry") << tooMany
                                     << "Plik a.txt, wiersz 257: wpis 256, a plik JSD miesci najwyzej 255 wpisow.";
        QTest::newRow("over 1 MB") << QByteArray("1\n").repeated(512 * 1024) + ' '
                                   << "Nie mozna wczytac listy a.txt: plik jest za duzy (1048577 bajtow, a lista "
                                      "najwyzej 1048576).";
    }
    void refuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const Result<QList<int>> read = parseListFile(text, QStringLiteral("a.txt"));
        QCOMPARE(read.message(), error);
        QVERIFY(!read);
        // The file's name is shown as it is, whatever it holds.
        QCOMPARE(parseListFile(text, QStringLiteral("a%1.txt")).message(), QString(error).replace("a.txt", "a%1.txt"));
    }

    // Saving, loading into a list and building gives the bytes the list
    // built before it was saved.
    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("one") << QStringList{"9"};
        QTest::newRow("several with repeats") << QStringList{"3", "24", "3", "1", "17"};
        QStringList many;
        for (int i = 0; i < 255; ++i)
            many << QString::number(1 + (i * 7) % 24);
        QTest::newRow("the most a file holds") << many;
    }
    void roundTrip()
    {
        QFETCH(QStringList, entries);
        ProgramDir dir;
        for (int type = 1; type <= 24; ++type)
            QVERIFY(writeBytes(dir.file(jsdTemplateName(type)), templateBytes(9 + type % 5, type)));

        BuildList original;
        original.load(jsdBoxTypes(entries));
        QCOMPARE(original.buildFile(dir.path()).message(), QString());
        const QByteArray built = readBytes(dir.file(QStringLiteral("TARVELIN.JSD")));

        const QString listPath = dir.file(QStringLiteral("pack.txt"));
        QCOMPARE(saveListFile(listPath, jsdBoxTypes(entries)).message(), QString());
        const Result<QList<int>> read = loadListFile(listPath);
        QCOMPARE(read.message(), QString());
        QCOMPARE(read.value(), jsdBoxTypes(entries));

        QVERIFY(QFile::remove(dir.file(QStringLiteral("TARVELIN.JSD"))));
        BuildList loaded;
        loaded.load(read.value());
        QCOMPARE(loaded.buildFile(dir.path()).message(), QString());
        QCOMPARE(readBytes(dir.file(QStringLiteral("TARVELIN.JSD"))), built);
    }

    // A save that cannot be written leaves the old file as it was and
    // nothing beside it.
    void saveRefused()
    {
        ProgramDir dir;
        const QString path = dir.file(QStringLiteral("pack.txt"));
        QVERIFY(writeBytes(path, "5\n"));
        const auto before = folderSnapshot(dir.path());
        QString error;
#ifdef _WIN32
        // Anyone may write into a folder with the read-only attribute; the
        // file's own attribute is what refuses the save there.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther));
        error = saveListFile(path, {1, 2}).message();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        const QString reason = QStringLiteral("plik jest tylko do odczytu");
#else
        // A folder this user may not write into, and as root a file of
        // another user: neither is read-only, the user lacks the right.
        const QString reason = QStringLiteral("brak uprawnien");
        const QFile::Permissions open = QFile::permissions(dir.path());
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        {
            const UnprivilegedFiles user;
            if (canCreateIn(dir.path())) {
                QFile::setPermissions(dir.path(), open);
                QSKIP("this user writes into read-only folders");
            }
            error = saveListFile(path, {1, 2}).message();
        }
        QFile::setPermissions(dir.path(), open);
#endif
        QCOMPARE(error, QStringLiteral("Nie mozna zapisac ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason +
                            QLatin1Char('.'));
        QCOMPARE(folderSnapshot(dir.path()), before);
    }

    // A list file is refused by its size, before it is read: a 100 MB file
    // answers at once and takes no memory, and so does one a byte past
    // 1 MB. One of exactly 1 MB is read.
    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("error");
        const QString tooBig = QStringLiteral("Nie mozna wczytac listy %1: plik jest za duzy (");
        QTest::newRow("100 MB") << qint64(100) * 1024 * 1024
                                << tooBig + "104857600 bajtow, a lista najwyzej 1048576).";
        QTest::newRow("1 MB and a byte") << qint64(1024 * 1024 + 1) << tooBig + "1048577 bajtow, a lista najwyzej 1048576).";
        QTest::newRow("1 MB") << qint64(1024 * 1024) << QString();
    }
    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(QString, error);
        ProgramDir dir;
        const QString path = dir.file(QStringLiteral("pack.txt"));
        // Three entries, then blanks to the size; past a few MB a hole in
        // the file that takes no disk.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray entries("3\n12\n3\n");
        QCOMPARE(file.write(entries), entries.size());
        if (size < 4 * 1024 * 1024)
            QCOMPARE(file.write(QByteArray(size - entries.size(), ' ')), size - entries.size());
        else
            QVERIFY(file.resize(size));
        file.close();
        QCOMPARE(QFileInfo(path).size(), size);
        const Result<QList<int>> read = loadListFile(path);
        QCOMPARE(read.message(), error.isEmpty() ? error : error.arg(QDir::toNativeSeparators(path)));
        QCOMPARE(read ? read.value() : QList<int>(), error.isEmpty() ? QList<int>({3, 12, 3}) : QList<int>());
    }

    void loadRefused_data() { addNoFileRows(); }
    // A FIFO nobody writes to must not hold the reader up: if it does, a
    // writer opened here lets it go, and the test fails.
    void loadRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        if (const QString unlaid = noFileRowUnlaid(name); !unlaid.isEmpty())
            QSKIP(qPrintable(unlaid));
        ProgramDir dir;
        const QString path = layNoFiles(dir.path(), name);
        QVERIFY(!path.isEmpty());
        auto read = std::async(std::launch::async, [&path] { return loadListFile(path); });
        const bool waited = read.wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
#ifndef _WIN32
        if (waited)
            ::close(::open(QFile::encodeName(dir.file("fifo")).constData(), O_WRONLY | O_NONBLOCK));
#endif
        const Result<QList<int>> got = read.get();
        QVERIFY2(!waited, "the read waited for a writer");
        QCOMPARE(got.message(), QStringLiteral("Nie mozna odczytac listy ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason +
                                QLatin1Char('.'));
        QVERIFY(!got);
    }
};

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
