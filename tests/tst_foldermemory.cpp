// The file that keeps the dialogs' folders: written over only where a
// regular file (or none) stands, and when it cannot be written the user
// hears it once, by the file's name, and the folders hold until the window
// closes.

#include "asnobody.h"
#include "jsdfixture.h"
#include "testsupport.h"
#include "ui/foldermemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace tarvelin;

namespace {

// What stands where the file goes.
enum class Place { Nothing, RegularFile, LinkToFile, DeviceNode, LinkToDevice, Folder, ReadOnlyFile, ReadOnlyFolder };

// Ties a FolderMemory to the list that collects what it tells the user. The callback captures
// this, so a Memory has to stay where it was built: after a move the texts would still go to the
// old object. The messages member is declared before folders, so it is built first and destroyed
// last, and the callback has a live list even while FolderMemory is being constructed or
// destroyed.
struct Memory
{
    QStringList messages;
    std::unique_ptr<FolderMemory> folders;
    explicit Memory(const QString &path)
        : folders(std::make_unique<FolderMemory>(path, [this](const QString &text) { messages << text; }))
    {
    }
};

// The device /dev/null is, made again in the test's folder.
bool makeDevice(const QString &path)
{
    // Without the privilege to make nodes mknod fails and this returns false, which the callers
    // turn into a skip.
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

bool isThatDevice(const QString &path)
{
    struct stat info{};
    // lstat does not follow links, so a link put in the node's place fails the S_ISCHR check even
    // if it leads to the same device. Comparing st_rdev also rules out a different character
    // device.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode) &&
           info.st_rdev == makedev(1, 3);
}

} // namespace

class TestFolderMemory : public QObject
{
    Q_OBJECT

private slots:
    void keptOnlyInARegularFile_data()
    {
        // The enum travels as an int, so Place need not be known to Qt's meta-type system; the
        // test casts it back.
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("kept");
        // Only the middle part of the expected message; rows with kept set to true leave it empty
        // and never use it.
        QTest::addColumn<QString>("reason");
        QTest::newRow("no file yet") << int(Place::Nothing) << true << "";
        QTest::newRow("a regular file") << int(Place::RegularFile) << true << "";
        QTest::newRow("a link to a regular file") << int(Place::LinkToFile) << true << "";
        QTest::newRow("a device node") << int(Place::DeviceNode) << false << "to nie jest zwykly plik";
        QTest::newRow("a link to a device node") << int(Place::LinkToDevice) << false << "to nie jest zwykly plik";
        QTest::newRow("a folder") << int(Place::Folder) << false << "w tym miejscu jest folder";
        QTest::newRow("a read-only file") << int(Place::ReadOnlyFile) << false << "plik jest tylko do odczytu";
        QTest::newRow("in a read-only folder") << int(Place::ReadOnlyFolder) << false << "brak uprawnien";
    }
    void keptOnlyInARegularFile()
    {
        QFETCH(int, place);
        QFETCH(bool, kept);
        QFETCH(QString, reason);
        const Place where = Place(place);
        // Root writes past permissions, so those cases run again in a
        // child copy of this test as the user "nobody", who does not.
        const bool permissions = where == Place::ReadOnlyFile || where == Place::ReadOnlyFolder;
        if (permissions)
            TARVELIN_RUN_AS_NOBODY_WHEN_ROOT();

        QTemporaryDir dir;
        // The file gets a subfolder of its own, so the read-only folder case can lock that one
        // while the temporary folder around it stays writable.
        const QString path = dir.filePath(QStringLiteral("config/folders.json"));
        const QString target = dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config"))));
        // Holds "image" but no "list", so the second start can tell old content from new: "/old"
        // means the file was left alone, "/pictures/more" that it was rewritten.
        const QByteArray old = "{\"image\": \"/old\"}";
        switch (where) {
        case Place::Nothing:
            break;
        case Place::RegularFile:
        case Place::ReadOnlyFile:
            QVERIFY(writeFile(path, old));
            break;
        case Place::LinkToFile:
            QVERIFY(writeFile(target, old));
            QVERIFY(QFile::link(target, path));
            break;
        case Place::DeviceNode:
            if (!makeDevice(path))
                QSKIP("making a device node needs root");
            break;
        case Place::LinkToDevice:
            if (!makeDevice(target))
                QSKIP("making a device node needs root");
            QVERIFY(QFile::link(target, path));
            break;
        case Place::Folder:
            QVERIFY(QDir().mkpath(path));
            break;
        case Place::ReadOnlyFolder:
            break;
        }
        // Permissions are taken away only after the old content has been written, as writeFile
        // could not fill the file otherwise.
        if (where == Place::ReadOnlyFile)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (where == Place::ReadOnlyFolder)
            QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("config")), QFile::ReadOwner | QFile::ExeOwner));

        {
            // The inner block destroys this Memory before the next one is built, so the second can
            // know the folders only from what is on disk.
            Memory memory(path);
            memory.folders->remember(QStringLiteral("image"), QStringLiteral("/pictures"));
            memory.folders->remember(QStringLiteral("list"), QStringLiteral("/lists"));
            // The same key a second time: the later value must win, and where writing fails this
            // is a third chance to repeat the message.
            memory.folders->remember(QStringLiteral("image"), QStringLiteral("/pictures/more"));
            // Until the window closes the folders hold either way.
            QCOMPARE(memory.folders->folder(QStringLiteral("image")), QStringLiteral("/pictures/more"));
            QCOMPARE(memory.folders->folder(QStringLiteral("list")), QStringLiteral("/lists"));
            if (kept) {
                QVERIFY2(memory.messages.isEmpty(), qPrintable(memory.messages.join(QLatin1Char('\n'))));
            } else {
                // Three remember calls, yet exactly one message.
                QCOMPARE(memory.messages.size(), 1);
                const QString said = QStringLiteral("Nie mozna zapisac ") + QDir::toNativeSeparators(path) +
                                     QStringLiteral(": ") + reason +
                                     QStringLiteral(". Foldery okien wyboru plikow i ostatnie pliki nie beda zapamietane.");
                QCOMPARE(memory.messages.first(), said);
            }
        }
        // The next start: what was kept, or what was there before.
        Memory next(path);
        // Kept cases must give the new folder, even over "/old". The read-only file still gives
        // "/old"; a device, a folder or a missing file gives nothing.
        QCOMPARE(next.folders->folder(QStringLiteral("image")),
                 kept ? QStringLiteral("/pictures/more")
                 : where == Place::ReadOnlyFile ? QStringLiteral("/old")
                                                : QString());
        QCOMPARE(next.folders->folder(QStringLiteral("list")), kept ? QStringLiteral("/lists") : QString());
        // Starting up and asking for folders stays silent, even where the place cannot be read as
        // a file.
        QVERIFY(next.messages.isEmpty());
        switch (where) {
        case Place::LinkToFile:
            // Saving must go through the link to its target; replacing the path itself would leave
            // a plain file here.
            QVERIFY(QFileInfo(path).isSymLink());
            break;
        case Place::DeviceNode:
            QVERIFY(isThatDevice(path));
            break;
        case Place::LinkToDevice:
            QVERIFY(QFileInfo(path).isSymLink());
            // The link can survive while the node behind it is replaced, so the target is checked
            // as well.
            QVERIFY(isThatDevice(target));
            break;
        case Place::Folder:
            QVERIFY(QFileInfo(path).isDir());
            break;
        case Place::ReadOnlyFile:
            QCOMPARE(readBytes(path), old);
            break;
        case Place::ReadOnlyFolder:
            QVERIFY(!QFileInfo::exists(path));
            // Gives the owner write access back before dir removes the tree at the end of the
            // test.
            QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("config")),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            break;
        default:
            break;
        }
    }

    // What stands in the file's place is read only when it is a regular
    // file: a FIFO would hold the start for ever.
    void readsOnlyARegularFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("folders.json"));
        // No writer ever opens this FIFO, so a blocking open for reading would show up as a hang,
        // not as a failed comparison.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        const Memory memory(path);
        QCOMPARE(memory.folders->folder(QStringLiteral("image")), QString());
        QVERIFY(memory.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFolderMemory)
#include "tst_foldermemory.moc"
