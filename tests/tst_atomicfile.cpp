// The atomic replace: through links, for other owners, on failing calls
// and when the program dies in the middle of it. Whatever happens, the old
// file is as it was or the new one is whole, and nothing of the writer's is
// left beside it once the next write is done.

#include "base/atomicfile.h"
#include "base/basemessages.h"
#include "core/offsetlog.h"
#include "jsd/jsdmessages.h"
#include "jsd/jsdreader.h"
#include "jsd/jsdtemplates.h"
#include "jsd/jsdwriter.h"
#include "jsd/listfile.h"
#include "jsdfixture.h"
#include "storagelimits.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarvelin;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The three files the program writes, each by its own writer.
enum class Writer { Jsd, List, Log };

// Writes what `writer` writes to path; the JSD's template comes from
// programDir. Returns the writer's error.
QString writeWith(Writer writer, const QString &path, const QString &programDir)
{
    switch (writer) {
    case Writer::Jsd:
        return writeJsdFileTo(programDir, {1, 1}, path).message();
    case Writer::List:
        return saveListFile(path, {3, 12}).message();
    case Writer::Log: {
        OffsetLog log;
        log.record(QStringLiteral("walk_01.png"), {-2, 0, 4, 3, 7});
        return log.save(path).message();
    }
    }
    return {};
}

bool makeLink(const QString &link, const QString &target)
{
    return symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

QString linkTarget(const QString &link)
{
    char target[4096];
    const ssize_t n = readlink(QFile::encodeName(link).constData(), target, sizeof target);
    return n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString();
}

// What the writer says when it refuses to write path.
QString refusal(const QString &path, const QString &reason)
{
    return QStringLiteral("Nie mozna zapisac ") + path + QStringLiteral(": ") + reason + QLatin1Char('.');
}

// The names in folder that are not `kept`: what a writer left behind.
QStringList leftBeside(const QString &folder, const QStringList &kept)
{
    QStringList left = entries(folder);
    for (const QString &name : kept)
        left.removeAll(name);
    return left;
}

struct stat statOf(const QString &path)
{
    struct stat info{};
    lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// The fault shim's switches for one call of the writer.
struct Fault
{
    QByteArray call;   // empty: no call fails
    int code = 0;      // the errno it fails with
    int times = 0;     // how many times; 0: every time
    bool kill = false; // the process dies as the call begins
    bool noTmpfile = false;
    int shortWrites = 0;
    bool stop = false; // the process stops as the call begins
    int skip = 0;      // that many such calls go through first
    bool noLinks = false; // the file system gives no file a second name
    bool zero = false;    // a failing write returns 0, moving nothing
};

// Arms the shim for the files in folder while alive.
class Armed
{
public:
    Armed(const Fault &fault, const QString &folder, const QString &log = {})
    {
        set("TARVELIN_FAULT_DIR", QFile::encodeName(folder));
        set("TARVELIN_FAULT_CALL", fault.call);
        set("TARVELIN_FAULT_ERRNO", fault.code ? QByteArray::number(fault.code) : QByteArray());
        set("TARVELIN_FAULT_TIMES", fault.times ? QByteArray::number(fault.times) : QByteArray());
        set("TARVELIN_FAULT_SKIP", fault.skip ? QByteArray::number(fault.skip) : QByteArray());
        set("TARVELIN_NO_LINKS", fault.noLinks ? QByteArray("1") : QByteArray());
        set("TARVELIN_FAULT_KILL", fault.kill ? QByteArray("1") : QByteArray());
        set("TARVELIN_FAULT_STOP", fault.stop ? QByteArray("1") : QByteArray());
        set("TARVELIN_NO_TMPFILE", fault.noTmpfile ? QByteArray("1") : QByteArray());
        set("TARVELIN_SHORT_WRITES", fault.shortWrites ? QByteArray::number(fault.shortWrites) : QByteArray());
        set("TARVELIN_FAULT_LOG", QFile::encodeName(log));
        set("TARVELIN_FAULT_ZERO", fault.zero ? QByteArray("1") : QByteArray());
    }
    ~Armed()
    {
        for (const char *name : {"TARVELIN_FAULT_DIR", "TARVELIN_FAULT_CALL", "TARVELIN_FAULT_ERRNO",
                                 "TARVELIN_FAULT_TIMES", "TARVELIN_FAULT_SKIP", "TARVELIN_FAULT_KILL",
                                 "TARVELIN_FAULT_STOP", "TARVELIN_NO_TMPFILE", "TARVELIN_NO_LINKS",
                                 "TARVELIN_SHORT_WRITES", "TARVELIN_FAULT_LOG", "TARVELIN_FAULT_ZERO"})
            qunsetenv(name);
    }
    Armed(const Armed &) = delete;
    Armed &operator=(const Armed &) = delete;

private:
    static void set(const char *name, const QByteArray &value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
};

// The environment of a child with the fault shim preloaded.
QProcessEnvironment faultShim()
{
    QProcessEnvironment shim;
    shim.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TARVELIN_FAULT_SHIM));
    // The sanitizers' runtime need not come first: the shim has none.
    shim.insert(QStringLiteral("ASAN_OPTIONS"),
                qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
    return shim;
}

// Runs `body` in a forked copy of this process and waits for it; true when
// the copy was killed by SIGKILL.
template<typename Body>
bool killedIn(Body body)
{
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

const QByteArray OldBytes(300, char(0x5A));
const QByteArray NewBytes = QByteArray(70000, char(0x11)) + "end";

// An image and its shadow with old bytes of their own, in one folder or
// in two, and the new bytes a write gives them.
struct PairFiles
{
    QTemporaryDir one, two;
    bool apart = false;

    explicit PairFiles(bool inTwoFolders = false) : apart(inTwoFolders) {}
    QString image() const { return one.filePath(QStringLiteral("CRATES.STI")); }
    QString shadow() const { return (apart ? two : one).filePath(QStringLiteral("CRATES_SH.STI")); }
    QString shadowFolder() const { return apart ? two.path() : one.path(); }
    // Both old files laid, each with permissions of its own.
    bool lay() const
    {
        return writeBytes(image(), OldImage) && writeBytes(shadow(), OldShadow) &&
               chmod(QFile::encodeName(image()).constData(), 0640) == 0 &&
               chmod(QFile::encodeName(shadow()).constData(), 0604) == 0;
    }
    QList<FileReplacement> replacements() const { return {{image(), NewImage}, {shadow(), NewShadow}}; }
    // What each folder holds but the two files: what a write left behind.
    QStringList left() const
    {
        QStringList beside = leftBeside(one.path(), {"CRATES.STI", "CRATES_SH.STI"});
        if (apart)
            beside += leftBeside(two.path(), {"CRATES_SH.STI"});
        return beside;
    }

    static inline const QByteArray OldImage = QByteArray(300, 'i');
    static inline const QByteArray OldShadow = QByteArray(200, 's');
    static inline const QByteArray NewImage = QByteArray(50000, 'I') + "end";
    static inline const QByteArray NewShadow = QByteArray(70000, 'S') + "end";
};

// What a refused write of several files says when none of them changed.
QString noneChanged(const QString &path, const QString &reason)
{
    return refusal(path, reason) + QStringLiteral(" Zaden z plikow nie zostal zmieniony.");
}

// How a case runs as root: as it is, or as the user nobody in a child
// copy of the test binary with the fault shim, which makes its own files.
enum class User { Self, Nobody };

// The way to run a row as the user, or as nobody when this is root: through
// setpriv, which changes the user of the child it starts.
QStringList launcherFor(User user)
{
    if (user == User::Self)
        return {};
    return {QStandardPaths::findExecutable(QStringLiteral("setpriv")), QStringLiteral("--reuid=65534"),
            QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
}

// Runs the current row again in a child with the fault shim, as nobody when
// asked and this is root. In the parent it reports the child's outcome and
// leaves the test function; in the child it does nothing.
#define TARVELIN_RUN_WITH_SHIM(user)                                                                                   \
    do {                                                                                                               \
        if (!inTestChild() && (user) == User::Nobody && geteuid() != 0)                                                \
            QSKIP("not root: the row as this user is the other one");                                                  \
        if (!inTestChild() && (user) == User::Nobody && launcherFor(user).first().isEmpty())                           \
            QSKIP("as root this needs setpriv (package util-linux) to run as an ordinary user");                       \
        TARVELIN_RUN_IN_CHILD_THROUGH(faultShim(), launcherFor(user));                                                 \
    } while (false)

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(User)

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    // Every writer replaces the file at the end of a chain of links, and the
    // links stay as they were; a link that leads nowhere is refused by what
    // is missing. Links are relative to their own folder.
    void throughLinks_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QStringList>("links"); // link, target; in the order they are followed
        QTest::addColumn<QString>("real");      // the file written, "" when none may be
        QTest::addColumn<QString>("error");     // what the refusal says after the path
        const QList<QPair<const char *, Writer>> writers{
            {"JSD", Writer::Jsd}, {"list", Writer::List}, {"CSV", Writer::Log}};
        for (const auto &[name, writer] : writers) {
            QTest::addRow("%s, two links", name)
                << writer << QStringList{"OUT", "link2", "link2", "real.bin"} << "real.bin" << QString();
            QTest::addRow("%s, links across folders", name)
                << writer << QStringList{"OUT", "a/link2", "a/link2", "../b/real.bin"} << "b/real.bin" << QString();
            QTest::addRow("%s, an absolute link", name)
                << writer << QStringList{"OUT", "%1/b/real.bin"} << "b/real.bin" << QString();
            QTest::addRow("%s, dangling", name) << writer << QStringList{"OUT", "link2", "link2", "gone.bin"}
                                                << QString() << "link prowadzi do brakujacego pliku %1/gone.bin";
            QTest::addRow("%s, into a missing folder", name)
                << writer << QStringList{"OUT", "link2", "link2", "none/real.bin"} << QString()
                << "link prowadzi do brakujacego folderu %1/none";
        }
    }
    void throughLinks()
    {
        QFETCH(Writer, writer);
        QFETCH(QStringList, links);
        QFETCH(QString, real);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        QVERIFY(QDir(root).mkpath("JSD") && QDir(root).mkpath("a") && QDir(root).mkpath("b"));
        QVERIFY(writeBytes(dir.filePath("JSD/01.JSD"), templateBytes(20, 1)));
        QTemporaryDir plain;
        QCOMPARE(writeWith(writer, plain.filePath("expected"), root), QString());
        const QByteArray expected = readBytes(plain.filePath("expected"));

        for (qsizetype i = 0; i < links.size(); i += 2)
            QVERIFY(makeLink(dir.filePath(links[i]), QString(links[i + 1]).replace("%1", root)));
        if (!real.isEmpty())
            QVERIFY(writeBytes(dir.filePath(real), OldBytes));
        const auto before = folderSnapshot(root);

        const QString written = writeWith(writer, dir.filePath("OUT"), root);

        for (qsizetype i = 0; i < links.size(); i += 2)
            QCOMPARE(linkTarget(dir.filePath(links[i])), QString(links[i + 1]).replace("%1", root));
        if (real.isEmpty()) {
            QCOMPARE(written, refusal(dir.filePath("OUT"), QString(error).replace("%1", root)));
            QCOMPARE(folderSnapshot(root), before);
            return;
        }
        QVERIFY2(written.isEmpty(), qPrintable(written));
        QCOMPARE(readBytes(dir.filePath(real)), expected);
        // The snapshot reads through links: they all read the new bytes now.
        auto after = folderSnapshot(root);
        auto unchanged = before;
        for (qsizetype i = 0; i < links.size(); i += 2)
            QVERIFY(after.take(links[i]) != unchanged.take(links[i]));
        after.remove(real);
        unchanged.remove(real);
        QCOMPARE(after, unchanged);
    }

    // Root may write any file, yet a file nobody may write is refused to
    // root too; and a file root replaces keeps its owner and group.
    void asRoot_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("refused");
        QTest::newRow("read-only 0444") << 0444 << 0 << 0 << true;
        QTest::newRow("read-only 0400, another user's") << 0400 << 12345 << 23456 << true;
        QTest::newRow("another user's 0640") << 0640 << 12345 << 23456 << false;
        QTest::newRow("another group's 0664") << 0664 << 0 << 23456 << false;
        QTest::newRow("writable by others only 0602") << 0602 << 12345 << 12345 << false;
    }
    void asRoot()
    {
        if (geteuid() != 0)
            QSKIP("only root can give a file to another user or write a read-only file");
        QFETCH(int, mode);
        QFETCH(int, owner);
        QFETCH(int, group);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString path = dir.filePath("TARVELIN.JSD");
        QVERIFY(writeBytes(path, OldBytes));
        QCOMPARE(chown(QFile::encodeName(path).constData(), uid_t(owner), gid_t(group)), 0);
        QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);

        const QString error = replaceFile(path, NewBytes).message();

        const struct stat after = statOf(path);
        QCOMPARE(int(after.st_uid), owner);
        QCOMPARE(int(after.st_gid), group);
        QCOMPARE(int(after.st_mode & 07777), mode);
        QCOMPARE(entries(dir.path()), QStringList{"TARVELIN.JSD"});
        if (refused) {
            QCOMPARE(error, refusal(path, "plik jest tylko do odczytu"));
            QCOMPARE(readBytes(path), OldBytes);
        } else {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(readBytes(path), NewBytes);
        }
    }

    // An ordinary user who may write a file of another owner and group
    // cannot give them to the new file: the file is refused, not taken over.
    // As root the case runs in a child process as the user "nobody".
    void ownerThatCannotBeKept()
    {
        const QByteArray folderVariable("TARVELIN_TEST_FOLDER");
        if (!inTestChild()) {
            if (geteuid() != 0)
                QSKIP("needs root to lay a file of another owner for the user nobody");
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (setpriv.isEmpty())
                QSKIP("as root this needs setpriv (package util-linux) to run as an ordinary user");
            QTemporaryDir dir;
            const QString path = dir.filePath("TARVELIN.JSD");
            QVERIFY(writeBytes(path, OldBytes));
            QCOMPARE(chown(QFile::encodeName(path).constData(), 65534, 0), 0);
            QCOMPARE(chmod(QFile::encodeName(path).constData(), 0666), 0);
            QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
            QProcessEnvironment environment;
            environment.insert(QString::fromLatin1(folderVariable), dir.path());
            const ChildRun run = runCurrentTestInChild(
                environment, {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups")});
            QVERIFY2(run.passed && run.skipped.isEmpty(), qPrintable(run.output));
            const struct stat after = statOf(path);
            QCOMPARE(int(after.st_uid), 65534);
            QCOMPARE(int(after.st_gid), 0);
            return;
        }
        const QString folder = qEnvironmentVariable(folderVariable.constData());
        const QString path = QDir(folder).filePath("TARVELIN.JSD");
        QCOMPARE(replaceFile(path, NewBytes).message(), refusal(path, "nie mozna zachowac wlasciciela i grupy pliku"));
        QCOMPARE(readBytes(path), OldBytes);
        QCOMPARE(entries(folder), QStringList{"TARVELIN.JSD"});
    }

    // What the system says of a place that cannot be written, in the user's
    // words.
    void placeReasons_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "none/X.JSD" << "brak folderu %1/none";
        QTest::newRow("a file on the way") << "file/X.JSD" << "czesc sciezki nie jest folderem";
        QTest::newRow("a folder") << "folder" << "w tym miejscu jest folder";
        QTest::newRow("a link to itself") << "loop" << "za dlugi lancuch linkow symbolicznych";
        QTest::newRow("a name too long") << QString(300, QLatin1Char('n')) + ".JSD"
                                         << "za dluga nazwa pliku lub sciezki";
    }
    void placeReasons()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("file"), OldBytes) && QDir(dir.path()).mkdir("folder"));
        QVERIFY(makeLink(dir.filePath("loop"), "loop"));
        const auto before = folderSnapshot(dir.path());
        QCOMPARE(replaceFile(dir.filePath(target), NewBytes).message(),
                 refusal(dir.filePath(target), reason.replace("%1", dir.path())));
        QCOMPARE(folderSnapshot(dir.path()), before);
    }

    // Every cause a read or a write can meet has words of the user's own
    // language, without diacritics, and none is left to the system's text.
    void reasonsInPolish_data()
    {
        QTest::addColumn<int>("code");
        const QList<std::pair<const char *, int>> codes{
            {"ELOOP", ELOOP},   {"ENAMETOOLONG", ENAMETOOLONG}, {"EIO", EIO},       {"EROFS", EROFS},
            {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT},             {"EFBIG", EFBIG},   {"EACCES", EACCES},
            {"EPERM", EPERM},   {"ENOTDIR", ENOTDIR},           {"EISDIR", EISDIR}, {"ENOENT", ENOENT},
            {"EBUSY", EBUSY},   {"ETXTBSY", ETXTBSY},           {"EXDEV", EXDEV},   {"EMFILE", EMFILE},
            {"ENFILE", ENFILE}, {"ENOMEM", ENOMEM},             {"EINVAL", EINVAL}, {"EAGAIN", EAGAIN},
            {"EMLINK", EMLINK}, {"EOVERFLOW", EOVERFLOW},       {"ESTALE", ESTALE}, {"EINTR", EINTR},
            {"ENXIO", ENXIO},   {"ENODEV", ENODEV},             {"ENOLCK", ENOLCK}, {"EOPNOTSUPP", EOPNOTSUPP},
            {"ETIMEDOUT", ETIMEDOUT}, {"ENOTCONN", ENOTCONN},   {"EILSEQ", EILSEQ}, {"EUCLEAN", EUCLEAN},
            {"ENOMEDIUM", ENOMEDIUM}, {"EREMOTEIO", EREMOTEIO}, {"EEXIST", EEXIST}, {"ECONNRESET", ECONNRESET}};
        for (const auto &[name, code] : codes)
            QTest::newRow(name) << code;
    }
    void reasonsInPolish()
    {
        QFETCH(int, code);
        const QString reason = systemReason(code);
        QVERIFY(!reason.isEmpty());
        for (const QChar c : reason)
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7f, qPrintable(reason));
        QVERIFY2(reason != qt_error_string(code), qPrintable(reason));
        QVERIFY2(!reason.contains(QString::number(code)), qPrintable(reason));
    }

    // Read-only is a file nobody may write; another user's file that this
    // user may not write is a matter of rights, and is said so. As root the
    // files are laid for the user nobody, who then writes them in a child.
    void rightsAndReadOnly_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("others"); // root's file, not nobody's
        QTest::addColumn<bool>("pair");   // the shadow of a pair whose image nobody may write
        QTest::addColumn<QString>("reason");
        QTest::newRow("another user's 0644") << 0644 << true << false << "brak uprawnien";
        QTest::newRow("another user's 0444") << 0444 << true << false << "plik jest tylko do odczytu";
        QTest::newRow("one's own 0444") << 0444 << false << false << "plik jest tylko do odczytu";
        QTest::newRow("a pair, the shadow another user's 0644") << 0644 << true << true << "brak uprawnien";
    }
    void rightsAndReadOnly()
    {
        QFETCH(int, mode);
        QFETCH(bool, others);
        QFETCH(bool, pair);
        QFETCH(QString, reason);
        const QByteArray folderVariable("TARVELIN_TEST_FOLDER");
        if (!inTestChild()) {
            if (geteuid() != 0)
                QSKIP("needs root to lay a file of another user for the user nobody");
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (setpriv.isEmpty())
                QSKIP("as root this needs setpriv (package util-linux) to run as an ordinary user");
            QTemporaryDir dir;
            const QString image = dir.filePath("CRATES.STI"), path = dir.filePath("CRATES_SH.STI");
            QVERIFY(writeBytes(image, PairFiles::OldImage) && writeBytes(path, OldBytes));
            QCOMPARE(chown(QFile::encodeName(image).constData(), 65534, 65534), 0);
            QCOMPARE(chown(QFile::encodeName(path).constData(), others ? 0 : 65534, others ? 0 : 65534), 0);
            QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
            QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
            const auto before = folderSnapshot(dir.path());
            QProcessEnvironment environment;
            environment.insert(QString::fromLatin1(folderVariable), dir.path());
            const ChildRun run = runCurrentTestInChild(
                environment, {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups")});
            QVERIFY2(run.passed && run.skipped.isEmpty(), qPrintable(run.output));
            QCOMPARE(folderSnapshot(dir.path()), before);
            return;
        }
        const QDir folder(qEnvironmentVariable(folderVariable.constData()));
        const QString image = folder.filePath("CRATES.STI"), path = folder.filePath("CRATES_SH.STI");
        const QString error = pair ? replaceFiles({{image, PairFiles::NewImage}, {path, NewBytes}}).message()
                                   : replaceFile(path, NewBytes).message();
        QCOMPARE(error, pair ? noneChanged(path, reason) : refusal(path, reason));
        QCOMPARE(readBytes(path), OldBytes);
        QCOMPARE(readBytes(image), PairFiles::OldImage);
    }

    // A read the disk fails is refused with the reason in the user's
    // words too, whichever of the program's files it was.
    void readFailuresInPolish_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a list file") << "list";
        QTest::newRow("a JSD file") << "jsd";
        QTest::newRow("a template record") << "template";
    }
    void readFailuresInPolish()
    {
        TARVELIN_RUN_IN_CHILD(faultShim());
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("FILE");
        QVERIFY(writeBytes(path, kind == QLatin1String("list") ? QByteArray("3\n12\n") : templateBytes(20, 1)));
        const QString io = systemReason(EIO), shown = QDir::toNativeSeparators(path);
        QString error, expected;
        {
            const Armed armed(Fault{"read", EIO}, dir.path());
            if (kind == QLatin1String("list")) {
                error = loadListFile(path).message();
                expected = listUnreadable(shown, io).message;
            } else if (kind == QLatin1String("jsd")) {
                error = readJsdFile(path, dir.path()).message();
                expected = jsdUnreadable(shown, io).message;
            } else {
                error = readJsdTemplate(path).message();
                expected = templateUnreadable(shown, io).message;
            }
        }
        QCOMPARE(error, expected);
    }

    // A tmpfs mounted read-only in a mount namespace of the child's own.
    void readOnlyDisk_data()
    {
        QTest::addColumn<bool>("replacing");
        QTest::newRow("a new file") << false;
        QTest::newRow("an old file") << true;
    }
    void readOnlyDisk()
    {
        TARVELIN_RUN_IN_ROOT_CHILD();
        QFETCH(bool, replacing);
        SmallTmpfs disk(64);
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        const QString path = disk.file("TARVELIN.JSD");
        if (replacing)
            QVERIFY(writeBytes(path, OldBytes));
        QCOMPARE(mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                 0);
        QCOMPARE(replaceFile(path, NewBytes).message(), refusal(path, "dysk tylko do odczytu"));
        QCOMPARE(entries(disk.path()), replacing ? QStringList{"TARVELIN.JSD"} : QStringList());
    }

    // Each call of the writer failing as a failing disk makes it fail, with
    // and without the unnamed new file: the old file stays, and no new file
    // is left under any name. An interrupted or short write is carried on;
    // a write that moves nothing is a failure of the disk.
    void failingCalls_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<QString>("reason"); // "" when the write succeeds
        const QString io = systemReason(EIO);
        for (const bool named : {false, true}) {
            const char *kind = named ? "named" : "unnamed";
            QTest::addRow("write EIO, %s", kind) << Fault{"write", EIO, 0, false, named} << true << io;
            QTest::addRow("write ENOSPC late, %s", kind)
                << Fault{"write", ENOSPC, 0, false, named, 4096} << true << "brak miejsca na dysku";
            QTest::addRow("fsync EIO, %s", kind) << Fault{"fsync", EIO, 0, false, named} << true << io;
            QTest::addRow("fsync EIO, new file, %s", kind) << Fault{"fsync", EIO, 0, false, named} << false << io;
            QTest::addRow("fchmod EPERM, %s", kind) << Fault{"fchmod", EPERM, 0, false, named} << true
                                                   << "brak uprawnien";
            QTest::addRow("close EIO, %s", kind) << Fault{"close", EIO, 0, false, named} << true << io;
            QTest::addRow("rename EXDEV, %s", kind)
                << Fault{"rename", EXDEV, 0, false, named} << true << systemReason(EXDEV);
            QTest::addRow("write EINTR, %s", kind) << Fault{"write", EINTR, 3, false, named, 1000} << true << "";
            // Once: a writer that tried again would get through.
            QTest::addRow("write moves nothing, %s", kind)
                << Fault{"write", 0, 1, false, named, 0, false, 0, false, true} << true << io;
            QTest::addRow("short writes, new file, %s", kind) << Fault{{}, 0, 0, false, named, 777} << false << "";
            QTest::addRow("no fault, %s", kind) << Fault{{}, 0, 0, false, named} << true << "";
        }
        QTest::newRow("linkat EMLINK, new file") << Fault{"linkat", EMLINK, 0, false, false} << false
                                                 << systemReason(EMLINK);
        QTest::newRow("linkat EMLINK") << Fault{"linkat", EMLINK, 0, false, false} << true << systemReason(EMLINK);
    }
    void failingCalls()
    {
        TARVELIN_RUN_IN_CHILD(faultShim());
        QFETCH(Fault, fault);
        QFETCH(bool, replacing);
        QFETCH(QString, reason);
        QTemporaryDir dir, logs;
        const QString path = dir.filePath("TARVELIN.JSD");
        if (replacing) {
            QVERIFY(writeBytes(path, OldBytes));
            QCOMPARE(chmod(QFile::encodeName(path).constData(), 0640), 0);
        }
        const QString log = logs.filePath("calls"), syncLog = logs.filePath("sync");
        QString error;
        {
            const Armed armed(fault, dir.path(), log);
            qputenv("TARVELIN_SYNC_LOG", QFile::encodeName(syncLog));
            error = replaceFile(path, NewBytes).message();
            qunsetenv("TARVELIN_SYNC_LOG");
        }
        // The folder goes to the disk after the file has its name, so the
        // name lasts too; a write that failed has nothing to make last.
        if (reason.isEmpty())
            QVERIFY2(readBytes(syncLog).endsWith("place\nfsync folder\n"), readBytes(syncLog).constData());
        else
            QVERIFY(!readBytes(syncLog).contains("fsync folder"));

        if (reason.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(readBytes(path), NewBytes);
        } else {
            QCOMPARE(error, refusal(path, reason));
            if (replacing)
                QCOMPARE(readBytes(path), OldBytes);
        }
        QCOMPARE(entries(dir.path()), reason.isEmpty() || replacing ? QStringList{"TARVELIN.JSD"} : QStringList());
        if (replacing) {
            QCOMPARE(int(statOf(path).st_mode & 0777), 0640);
            // Until it has the old file's permissions, nobody else may read
            // the new file.
            QCOMPARE(readBytes(log), QByteArray("fchmod 600\n"));
        }
    }

    // Killed at a moment of the write: the old file or the whole new one is
    // in place, and what the writer left of its new file goes with the next
    // write. A named new file is readable by nobody else even then.
    void killedAt_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("replaced"); // the new bytes are in place after the kill
        QTest::newRow("the first write, unnamed") << Fault{"write", 0, 0, true} << false;
        QTest::newRow("the first write, named") << Fault{"write", 0, 0, true, true} << false;
        QTest::newRow("fchmod, named") << Fault{"fchmod", 0, 0, true, true} << false;
        QTest::newRow("fsync, named") << Fault{"fsync", 0, 0, true, true} << false;
        QTest::newRow("the rename, unnamed") << Fault{"rename", 0, 0, true} << false;
        QTest::newRow("the rename, named") << Fault{"rename", 0, 0, true, true} << false;
        QTest::newRow("the close, unnamed") << Fault{"close", 0, 0, true} << false;
    }
    void killedAt()
    {
        TARVELIN_RUN_IN_CHILD(faultShim());
        QFETCH(Fault, fault);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString path = dir.filePath("TARVELIN.JSD");
        QVERIFY(writeBytes(path, OldBytes));
        QCOMPARE(chmod(QFile::encodeName(path).constData(), 0664), 0);

        QVERIFY(killedIn([&] {
            const Armed armed(fault, dir.path());
            static_cast<void>(replaceFile(path, NewBytes));
        }));

        QCOMPARE(readBytes(path), replaced ? NewBytes : OldBytes);
        for (const QString &left : leftBeside(dir.path(), {"TARVELIN.JSD"})) {
            QVERIFY2(left.startsWith(".tarvelin-"), qPrintable(left));
            const struct stat info = statOf(dir.filePath(left));
            QVERIFY(S_ISREG(info.st_mode));
            QVERIFY2((info.st_mode & 0077) == 0 || (info.st_mode & 0777) == 0664, qPrintable(left));
        }
        const QByteArray again = "again";
        QCOMPARE(replaceFile(path, again).message(), QString());
        QCOMPARE(readBytes(path), again);
        QCOMPARE(entries(dir.path()), QStringList{"TARVELIN.JSD"});
    }

    // A writer held up while its new file has a name of its own keeps it:
    // another write into the folder removes only what nobody holds.
    void anotherWriterIsLeftAlone_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("at the rename, unnamed") << Fault{"rename", 0, 0, false, false, 0, true};
        QTest::newRow("at the rename, named") << Fault{"rename", 0, 0, false, true, 0, true};
        QTest::newRow("at the first write, named") << Fault{"write", 0, 0, false, true, 0, true};
    }
    void anotherWriterIsLeftAlone()
    {
        TARVELIN_RUN_IN_CHILD(faultShim());
        QFETCH(Fault, fault);
        QTemporaryDir dir;
        const QString path = dir.filePath("TARVELIN.JSD");
        QVERIFY(writeBytes(path, OldBytes));
        const pid_t writer = fork();
        QVERIFY(writer >= 0);
        if (writer == 0) {
            const Armed armed(fault, dir.path());
            _exit(replaceFile(path, NewBytes) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(writer, &status, WUNTRACED), writer);
        QVERIFY(WIFSTOPPED(status));
        const QStringList held = leftBeside(dir.path(), {"TARVELIN.JSD"});
        QCOMPARE(held.size(), 1);

        QCOMPARE(replaceFile(dir.filePath("zestaw.txt"), "3\n").message(), QString());
        QCOMPARE(leftBeside(dir.path(), {"TARVELIN.JSD", "zestaw.txt"}), held);

        QCOMPARE(kill(writer, SIGCONT), 0);
        QCOMPARE(waitpid(writer, &status, 0), writer);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(readBytes(path), NewBytes);
        QCOMPARE(entries(dir.path()), (QStringList{"TARVELIN.JSD", "zestaw.txt"}));
    }

    // A pair that cannot be written whole is not written at all: whichever
    // file fails, and however, both stay byte for byte with nothing beside
    // them, and the refusal names the file and says that neither changed.
    void pairRefused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("apart");
        QTest::addColumn<QString>("failed"); // the file the refusal names: image or shadow
        QTest::addColumn<QString>("reason"); // %I the image, %S the shadow, %F the shadow's folder
        for (const bool apart : {false, true}) {
            const char *where = apart ? "two folders" : "one folder";
            QTest::addRow("the shadow read-only, %s", where)
                << "read-only shadow" << apart << "shadow" << "plik jest tylko do odczytu";
            QTest::addRow("the image read-only, %s", where)
                << "read-only image" << apart << "image" << "plik jest tylko do odczytu";
            QTest::addRow("the shadow past the file-size limit, %s", where)
                << "file-size limit" << apart << "shadow" << "przekroczony limit rozmiaru pliku";
            QTest::addRow("a folder in the shadow's place, %s", where)
                << "folder" << apart << "shadow" << "w tym miejscu jest folder";
            QTest::addRow("the shadow's folder gone, %s", where)
                << "no folder" << apart << "shadow" << "brak folderu %F/gone";
            QTest::addRow("the check refuses, %s", where) << "check" << apart << "shadow" << "zmienil sie";
        }
        QTest::newRow("the shadow a link to the image")
            << "same file" << false << "shadow" << "to ten sam plik co %I";
    }
    void pairRefused()
    {
        QFETCH(QString, fault);
        QFETCH(bool, apart);
        QFETCH(QString, failed);
        QFETCH(QString, reason);
        PairFiles files(apart);
        QVERIFY(files.lay());
        if (fault == QLatin1String("read-only shadow") || fault == QLatin1String("read-only image"))
            QCOMPARE(chmod(QFile::encodeName(fault.endsWith("shadow") ? files.shadow() : files.image()).constData(), 0444),
                     0);
        QString shadow = files.shadow();
        if (fault == QLatin1String("folder")) {
            QVERIFY(QFile::remove(shadow));
            QVERIFY(QDir().mkdir(shadow));
        }
        if (fault == QLatin1String("no folder"))
            shadow = QDir(files.shadowFolder()).filePath(QStringLiteral("gone/CRATES_SH.STI"));
        if (fault == QLatin1String("same file")) {
            QVERIFY(QFile::remove(shadow));
            QVERIFY(makeLink(shadow, files.image()));
        }
        const auto beforeOne = folderSnapshot(files.one.path()), beforeTwo = folderSnapshot(files.two.path());
        const std::function<Done()> check = [&] {
            return fault == QLatin1String("check") ? Done(writeRefusal(shadow, QStringLiteral("zmienil sie"))) : Done();
        };

        QString error;
        {
            const FileSizeLimit limit(fault == QLatin1String("file-size limit") ? 60000 : RLIM_INFINITY);
            QVERIFY(limit.active());
            error = replaceFiles({{files.image(), PairFiles::NewImage}, {shadow, PairFiles::NewShadow}}, check).message();
        }

        reason.replace("%I", files.image()).replace("%S", shadow).replace("%F", files.shadowFolder());
        QCOMPARE(error, noneChanged(failed == QLatin1String("image") ? files.image() : shadow, reason));
        QCOMPARE(folderSnapshot(files.one.path()), beforeOne);
        QCOMPARE(folderSnapshot(files.two.path()), beforeTwo);
        QCOMPARE(readBytes(files.image()), PairFiles::OldImage);
    }

    // The file-size limit lets a file of exactly its size be written and
    // refuses one a byte larger before any write crosses it: a new file, and,
    // where the file system gives no file a second name, the copy of the
    // old image that a pair keeps to put back.
    void fileSizeLimitToTheByte_data()
    {
        QTest::addColumn<bool>("pair");
        QTest::addColumn<int>("over"); // how far the largest file is past the limit
        QTest::newRow("a new file at the limit") << false << 0;
        QTest::newRow("a new file a byte past it") << false << 1;
        QTest::newRow("the copy of the old image at the limit") << true << 0;
        QTest::newRow("the copy of the old image a byte past it") << true << 1;
    }
    void fileSizeLimitToTheByte()
    {
        TARVELIN_RUN_IN_CHILD(faultShim());
        QFETCH(bool, pair);
        QFETCH(int, over);
        PairFiles files;
        QVERIFY(files.lay());
        QList<FileReplacement> written = files.replacements();
        // Larger than either new file, so its copy is what meets the limit.
        const QByteArray oldImage(80000, 'o');
        if (pair)
            QVERIFY(writeBytes(files.image(), oldImage));
        else
            written.removeLast();
        const qsizetype largest = pair ? oldImage.size() : written.first().bytes.size();
        const auto before = folderSnapshot(files.one.path());
        QString error;
        {
            const Armed armed(pair ? Fault{{}, 0, 0, false, true, 0, false, 0, true} : Fault{}, files.one.path());
            // A write past the limit would end the process.
            const FileSizeLimit limit(rlim_t(largest - over), true);
            QVERIFY(limit.active());
            error = replaceFiles(written).message();
        }
        if (over > 0) {
            const QString reason = systemReason(EFBIG);
            QCOMPARE(error, pair ? noneChanged(files.image(), reason) : refusal(files.image(), reason));
            QCOMPARE(folderSnapshot(files.one.path()), before);
            return;
        }
        QCOMPARE(error, QString());
        for (const FileReplacement &file : written)
            QCOMPARE(readBytes(file.path), file.bytes);
        QCOMPARE(files.left(), QStringList());
    }

    // The shadow's disk is full: there is room for the image's new file
    // beside it, or it is on another disk, but none for the shadow's. Both
    // stay as they were, nothing is left on either disk.
    void pairOnAFullDisk_data()
    {
        QTest::addColumn<bool>("apart");
        QTest::newRow("both on the full disk, room for the image alone") << false;
        QTest::newRow("the shadow alone on the full disk") << true;
    }
    void pairOnAFullDisk()
    {
        TARVELIN_RUN_IN_ROOT_CHILD();
        QFETCH(bool, apart);
        SmallTmpfs disk(512);
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        QTemporaryDir other;
        const QString image = (apart ? QDir(other.path()) : QDir(disk.path())).filePath(QStringLiteral("CRATES.STI"));
        const QString shadow = disk.file(QStringLiteral("CRATES_SH.STI"));
        QVERIFY(writeBytes(image, PairFiles::OldImage) && writeBytes(shadow, PairFiles::OldShadow));
        // The image's new bytes take 13 pages, the shadow's 18.
        QVERIFY(fillToTheBrim(disk.file(QStringLiteral("filler")), apart ? 6 : 24));
        const auto before = folderSnapshot(disk.path()), otherBefore = folderSnapshot(other.path());

        const QString error =
            replaceFiles({{image, PairFiles::NewImage}, {shadow, PairFiles::NewShadow}}).message();

        QCOMPARE(error, noneChanged(shadow, QStringLiteral("brak miejsca na dysku")));
        QCOMPARE(folderSnapshot(disk.path()), before);
        QCOMPARE(folderSnapshot(other.path()), otherBefore);
    }

    // The system refuses to put the shadow in its place once the image is
    // in its own: the image gets its old file back, bytes, permissions and
    // owner, or where there was none, none again; nothing is left beside
    // either, and the refusal names the shadow and says neither changed.
    void pairPlacingFails_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("apart");
        QTest::addColumn<bool>("newImage"); // the image did not exist before
        QTest::addColumn<User>("user");
        for (const User user : {User::Self, User::Nobody}) {
            const char *who = user == User::Self ? "" : ", as nobody";
            // One folder: the image's rename goes through, the shadow's fails.
            QTest::addRow("unnamed new files%s", who) << Fault{"rename", EIO, 1, false, false, 0, false, 1} << false
                                                      << false << user;
            QTest::addRow("named new files%s", who) << Fault{"rename", EIO, 1, false, true, 0, false, 1} << false
                                                    << false << user;
            QTest::addRow("no second names, the image kept as a copy%s", who)
                << Fault{"rename", EIO, 1, false, true, 0, false, 1, true} << false << false << user;
            // The image's new file gets its name by a link: the first
            // rename is the shadow's.
            QTest::addRow("a new image%s", who) << Fault{"rename", EIO, 1} << false << true << user;
            QTest::addRow("a new image, named%s", who) << Fault{"rename", EIO, 1, false, true, 0, false, 1} << false
                                                       << true << user;
            // Two folders: only the shadow's calls fail.
            QTest::addRow("two folders%s", who) << Fault{"rename", ENOSPC} << true << false << user;
        }
    }
    void pairPlacingFails()
    {
        QFETCH(User, user);
        TARVELIN_RUN_WITH_SHIM(user);
        QFETCH(Fault, fault);
        QFETCH(bool, apart);
        QFETCH(bool, newImage);
        PairFiles files(apart);
        QVERIFY(files.lay());
        // As root, an image of another owner and group, which it keeps.
        const bool root = geteuid() == 0;
        if (root)
            QCOMPARE(chown(QFile::encodeName(files.image()).constData(), 12345, 23456), 0);
        if (newImage)
            QVERIFY(QFile::remove(files.image()));
        const struct stat imageBefore = statOf(files.image()), shadowBefore = statOf(files.shadow());

        QString error;
        {
            const Armed armed(fault, files.shadowFolder());
            error = replaceFiles(files.replacements()).message();
        }

        const QString reason = fault.code == EIO ? systemReason(EIO) : systemReason(ENOSPC);
        QCOMPARE(error, noneChanged(files.shadow(), reason));
        QCOMPARE(readBytes(files.shadow()), PairFiles::OldShadow);
        QCOMPARE(statOf(files.shadow()).st_ino, shadowBefore.st_ino);
        QCOMPARE(files.left(), QStringList());
        if (newImage) {
            QVERIFY(!QFileInfo::exists(files.image()));
            return;
        }
        QCOMPARE(readBytes(files.image()), PairFiles::OldImage);
        const struct stat imageAfter = statOf(files.image());
        QCOMPARE(int(imageAfter.st_mode & 07777), 0640);
        QCOMPARE(imageAfter.st_uid, imageBefore.st_uid);
        QCOMPARE(imageAfter.st_gid, imageBefore.st_gid);
        // Its own file comes back, unless the file system left no way but a copy.
        QCOMPARE(imageAfter.st_ino == imageBefore.st_ino, !fault.noLinks);
    }

    // The image cannot even be put back: the refusal says so, naming the
    // image as the file that now holds its new bytes; the shadow is as it
    // was, and nothing of the writer's is left.
    void pairRestoreFails_data()
    {
        QTest::addColumn<User>("user");
        QTest::newRow("as this user") << User::Self;
        QTest::newRow("as nobody") << User::Nobody;
    }
    void pairRestoreFails()
    {
        QFETCH(User, user);
        TARVELIN_RUN_WITH_SHIM(user);
        PairFiles files;
        QVERIFY(files.lay());
        QString error;
        {
            // Every rename after the image's fails, the one back too.
            const Armed armed(Fault{"rename", EIO, 0, false, false, 0, false, 1}, files.one.path());
            error = replaceFiles(files.replacements()).message();
        }
        const QString io = systemReason(EIO);
        QCOMPARE(error, refusal(files.shadow(), io) + QStringLiteral(" Plik ") + files.image() +
                            QStringLiteral(" ma juz nowa zawartosc: nie mozna przywrocic starej (") + io +
                            QStringLiteral(")."));
        QCOMPARE(readBytes(files.image()), PairFiles::NewImage);
        QCOMPARE(readBytes(files.shadow()), PairFiles::OldShadow);
        QCOMPARE(files.left(), QStringList());
    }

    // Killed at each call of a write in turn, from the first to the last,
    // of one file or of a pair, each old or new: each file is its old one
    // (or none, where there was none) or its whole new one, and the next
    // write leaves nothing but the files. A kill between two calls leaves
    // what a kill at the next one does.
    void killedAtEveryCall_data()
    {
        QTest::addColumn<bool>("pair");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<User>("user");
        for (const User user : {User::Self, User::Nobody})
            for (const bool pair : {false, true})
                for (const bool named : {false, true})
                    for (const bool replacing : {true, false})
                        QTest::addRow("%s, %s new files, %s%s", pair ? "a pair" : "one file", named ? "named" : "unnamed",
                                      replacing ? "replacing old ones" : "where there were none",
                                      user == User::Self ? "" : ", as nobody")
                            << pair << named << replacing << user;
    }
    void killedAtEveryCall()
    {
        QFETCH(User, user);
        TARVELIN_RUN_WITH_SHIM(user);
        QFETCH(bool, pair);
        QFETCH(bool, named);
        QFETCH(bool, replacing);
        PairFiles files;
        QList<FileReplacement> written = files.replacements();
        QList<QByteArray> old{PairFiles::OldImage, PairFiles::OldShadow};
        if (!pair) {
            written.removeLast();
            old.removeLast();
        }
        const auto lay = [&] {
            bool laid = true;
            for (qsizetype i = 0; i < written.size(); ++i)
                laid = laid && (replacing ? writeBytes(written[i].path, old[i]) : !QFileInfo::exists(written[i].path) ||
                                                                                        QFile::remove(written[i].path));
            return laid;
        };
        int kills = 0;
        for (int call = 0;; ++call) {
            QVERIFY(lay());
            const bool killed = killedIn([&] {
                const Armed armed(Fault{"any", 0, 0, true, named, 0, false, call}, files.one.path());
                static_cast<void>(replaceFiles(written));
            });
            if (!killed)
                break;
            ++kills;
            for (qsizetype i = 0; i < written.size(); ++i) {
                const QByteArray now = readBytes(written[i].path);
                const bool whole = now == written[i].bytes || (replacing ? now == old[i] : !QFileInfo::exists(written[i].path));
                QVERIFY2(whole, qPrintable(QStringLiteral("killed at call %1: %2 holds %3 bytes")
                                               .arg(call)
                                               .arg(written[i].path)
                                               .arg(now.size())));
            }
            QList<FileReplacement> again = written;
            for (FileReplacement &file : again)
                file.bytes = "again";
            QCOMPARE(replaceFiles(again).message(), QString());
            QCOMPARE(files.left(), QStringList());
        }
        // The write with a kill armed past its last call wrote everything.
        QVERIFY(kills > 5);
        for (const FileReplacement &file : written)
            QCOMPARE(readBytes(file.path), file.bytes);
        QCOMPARE(files.left(), QStringList());
    }

    // Another Tarvelin writes the file between this one's check and its
    // rename: it finds the file locked, and once it may look, the file is
    // no longer the one it read, so it is refused and this write stands.
    // Where it gives up waiting, it is refused as such. Never are both told
    // the file was written.
    void racingWriters_data()
    {
        QTest::addColumn<bool>("waits");
        QTest::newRow("the other writer waits") << true;
        QTest::newRow("the other writer gives up") << false;
    }
    void racingWriters()
    {
        TARVELIN_RUN_IN_CHILD(faultShim());
        QFETCH(bool, waits);
        QTemporaryDir dir, logs;
        const QString path = dir.filePath("TARVELIN.JSD"), said = logs.filePath("other");
        QVERIFY(writeBytes(path, OldBytes));
        const auto asRead = [&path] {
            return readBytes(path) == OldBytes ? Done() : Done(writeRefusal(path, QStringLiteral("zmienil sie")));
        };
        pid_t other = -1;
        int status = 0;
        const QString mine = replaceFiles({{path, "mine"}}, [&] {
                                 const Done verdict = asRead();
                                 other = fork();
                                 if (other == 0) {
                                     // Another program holds nothing of this
                                     // one's, its lock least of all.
                                     close_range(3, ~0u, 0);
                                     const Armed armed({}, dir.path());
                                     if (waits)
                                         qputenv("TARVELIN_STOP_WHEN_BUSY", "1");
                                     const Done theirs = replaceFiles({{path, "theirs"}}, asRead);
                                     writeBytes(said, theirs.message().toUtf8());
                                     _exit(theirs ? 0 : 1);
                                 }
                                 waitpid(other, &status, WUNTRACED);
                                 return verdict;
                             }).message();
        if (WIFSTOPPED(status)) {
            QCOMPARE(kill(other, SIGCONT), 0);
            QCOMPARE(waitpid(other, &status, 0), other);
        }
        QCOMPARE(mine, QString());
        QVERIFY(WIFEXITED(status));
        QCOMPARE(QString::fromUtf8(readBytes(said)),
                 refusal(path, waits ? QStringLiteral("zmienil sie") : QStringLiteral("ten plik zapisuje teraz inny Tarvelin")));
        QCOMPARE(WEXITSTATUS(status), 1);
        QCOMPARE(readBytes(path), QByteArray("mine"));
        QCOMPARE(entries(dir.path()), QStringList{"TARVELIN.JSD"});
    }

    // Killed while its new file is being written: at the first, a middle
    // or the last of its writes, at the flush, at the close. The old file
    // is as it was, and the new file, which has no name yet, goes with the
    // process: nothing is left beside the old file.
    void killedWhileWriting_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<int>("skip"); // such calls that go through first
        // The new bytes at 1000 a write: 71 writes.
        QTest::newRow("the first write") << QByteArray("write") << 0;
        QTest::newRow("a write in the middle") << QByteArray("write") << 35;
        QTest::newRow("the last write") << QByteArray("write") << 70;
        QTest::newRow("the flush") << QByteArray("fsync") << 0;
        QTest::newRow("the close") << QByteArray("close") << 0;
    }
    void killedWhileWriting()
    {
        TARVELIN_RUN_IN_CHILD(faultShim());
        QFETCH(QByteArray, call);
        QFETCH(int, skip);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TARVELIN.JSD"));
        QVERIFY(writeBytes(path, OldBytes));
        const QStringList before = entries(dir.path());
        QVERIFY(killedIn([&] {
            const Armed armed(Fault{call, 0, 0, true, false, 1000, false, skip}, dir.path());
            static_cast<void>(replaceFile(path, NewBytes));
        }));
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(readBytes(path), OldBytes);
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
