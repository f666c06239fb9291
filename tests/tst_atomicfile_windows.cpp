// The atomic replace on Windows: a target it must refuse, a replace the
// system refuses midway, and what a killed writer left. Whatever happens,
// the old file is as it was or the new one is whole, and nothing of the
// writer's is left beside it.

#include "base/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
