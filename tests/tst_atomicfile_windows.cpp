// The atomic replace on Windows: a target it must refuse, a replace the
// system refuses midway, and what a killed writer left. Whatever happens,
// the old file is as it was or the new one is whole, and nothing of the
// writer's is left beside it.

#include "base/atomicfile.h"
#include "base/basemessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <windows.h>

using namespace tarvelin;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool lay(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::wstring native(const QString &path) { return QDir::toNativeSeparators(path).toStdWString(); }

QString noneChanged(const QString &path, const QString &reason)
{
    return QStringLiteral("Nie mozna zapisac ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason +
           QStringLiteral(". Zaden z plikow nie zostal zmieniony.");
}

const QByteArray OldImage(300, 'i'), OldShadow(200, 's');
const QByteArray NewImage = QByteArray(50000, 'I') + "end", NewShadow = QByteArray(70000, 'S') + "end";

} // namespace

class TestAtomicFileWindows : public QObject
{
    Q_OBJECT

private slots:
    // Each refusal names the file and the reason, and leaves the folder as
    // it was.
    void refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file") << "old.jsd" << "plik jest tylko do odczytu";
        QTest::newRow("a folder in its place") << "folder" << "w tym miejscu jest folder";
        QTest::newRow("missing folder") << "missing/new.jsd" << "brak folderu ";
    }
    void refused()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(lay(dir.filePath(QStringLiteral("old.jsd")), "old"));
        QVERIFY(SetFileAttributesW(native(dir.filePath(QStringLiteral("old.jsd"))).c_str(), FILE_ATTRIBUTE_READONLY));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QStringList before = entries(dir.path());

        const QString path = dir.filePath(name);
        const QString error = replaceFile(path, "new").message();
        QVERIFY2(error.startsWith(QStringLiteral("Nie mozna zapisac ") + QDir::toNativeSeparators(path) +
                                  QStringLiteral(": ") + reason),
                 qPrintable(error));
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(contents(dir.filePath(QStringLiteral("old.jsd"))), QByteArray("old"));
        SetFileAttributesW(native(dir.filePath(QStringLiteral("old.jsd"))).c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    // A new file and an old one end whole, with nothing beside them; an old
    // one keeps its attributes.
    void written_data()
    {
        QTest::addColumn<bool>("replacing");
        QTest::newRow("new file") << false;
        QTest::newRow("old file") << true;
    }
    void written()
    {
        QFETCH(bool, replacing);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TARVELIN.JSD"));
        if (replacing) {
            QVERIFY(lay(path, QByteArray(5000, 'o')));
            QVERIFY(SetFileAttributesW(native(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
        }
        const QByteArray bytes = QByteArray(70000, 'n') + "\r\nend\n";
        QCOMPARE(replaceFile(path, bytes).message(), QString());
        QCOMPARE(contents(path), bytes);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("TARVELIN.JSD")});
        if (replacing)
            QVERIFY(GetFileAttributesW(native(path).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    }

    // Another program holds the old file open and shares it with nobody:
    // the system refuses the replace after the new file is written. The old
    // file stays, the new one is removed.
    void replaceRefusedMidway()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("held.jsd"));
        QVERIFY(lay(path, "old"));
        const HANDLE held = CreateFileW(native(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        const QString error = replaceFile(path, "new").message();
        CloseHandle(held);
        QVERIFY2(error.startsWith(QStringLiteral("Nie mozna zapisac ") + QDir::toNativeSeparators(path)),
                 qPrintable(error));
        QCOMPARE(contents(path), QByteArray("old"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("held.jsd")});
    }

    // Both files of a pair get their new bytes, each keeping its
    // attributes, with nothing beside them.
    void pairWritten()
    {
        QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("CRATES.STI")), shadow = dir.filePath(QStringLiteral("CRATES_SH.STI"));
        QVERIFY(lay(image, OldImage) && lay(shadow, OldShadow));
        QVERIFY(SetFileAttributesW(native(image).c_str(), FILE_ATTRIBUTE_HIDDEN));
        QCOMPARE(replaceFiles({{image, NewImage}, {shadow, NewShadow}}).message(), QString());
        QCOMPARE(contents(image), NewImage);
        QCOMPARE(contents(shadow), NewShadow);
        QVERIFY(GetFileAttributesW(native(image).c_str()) & FILE_ATTRIBUTE_HIDDEN);
        QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("CRATES.STI"), QStringLiteral("CRATES_SH.STI")}));
    }

    // A shadow that cannot be written, found before anything is written or
    // only when the system refuses to move it into its place: either way
    // the image is as it was, and the refusal says neither changed.
    void pairRefused_data()
    {
        QTest::addColumn<bool>("held"); // else read-only
        QTest::newRow("the shadow read-only") << false;
        QTest::newRow("the shadow held open by another program") << true;
    }
    void pairRefused()
    {
        QFETCH(bool, held);
        QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("CRATES.STI")), shadow = dir.filePath(QStringLiteral("CRATES_SH.STI"));
        QVERIFY(lay(image, OldImage) && lay(shadow, OldShadow));
        HANDLE holder = INVALID_HANDLE_VALUE;
        if (held) {
            holder = CreateFileW(native(shadow).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
            QVERIFY(holder != INVALID_HANDLE_VALUE);
        } else {
            QVERIFY(SetFileAttributesW(native(shadow).c_str(), FILE_ATTRIBUTE_READONLY));
        }
        const QString error = replaceFiles({{image, NewImage}, {shadow, NewShadow}}).message();
        if (held)
            CloseHandle(holder);
        else
            SetFileAttributesW(native(shadow).c_str(), FILE_ATTRIBUTE_NORMAL);
        QCOMPARE(error, noneChanged(shadow, held ? fileInUseReason() : readOnlyReason()));
        QCOMPARE(contents(image), OldImage);
        QCOMPARE(contents(shadow), OldShadow);
        QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("CRATES.STI"), QStringLiteral("CRATES_SH.STI")}));
    }

    // Another writer of the same file, between this one's check and its
    // move, finds it locked, waits, and gives up: it is refused, and only
    // this write is told the file was written.
    void racingWriters()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TARVELIN.JSD"));
        QVERIFY(lay(path, "old"));
        QString theirs = QStringLiteral("not run");
        const QString mine = replaceFiles({{path, "mine"}}, [&] {
                                 std::thread other([&] { theirs = replaceFiles({{path, "theirs"}}).message(); });
                                 other.join();
                                 return Done();
                             }).message();
        QCOMPARE(mine, QString());
        QCOMPARE(theirs, QStringLiteral("Nie mozna zapisac ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                             writerBusyReason() + QLatin1Char('.'));
        QCOMPARE(contents(path), QByteArray("mine"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("TARVELIN.JSD")});
    }

    // What a killed writer left is removed by the next write to the folder;
    // a new file another writer still holds is not.
    void leftovers()
    {
        QTemporaryDir dir;
        QVERIFY(lay(dir.filePath(QStringLiteral(".tarvelin-left")), "left"));
        const QString held = dir.filePath(QStringLiteral(".tarvelin-held"));
        const HANDLE writer = CreateFileW(native(held).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(writer != INVALID_HANDLE_VALUE);
        QCOMPARE(replaceFile(dir.filePath(QStringLiteral("a.jsd")), "a").message(), QString());
        const QStringList after = entries(dir.path());
        CloseHandle(writer);
        QCOMPARE(after, (QStringList{QStringLiteral(".tarvelin-held"), QStringLiteral("a.jsd")}));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFileWindows)
#include "tst_atomicfile_windows.moc"
