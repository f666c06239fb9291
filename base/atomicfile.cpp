#include "base/atomicfile.h"

#include "base/basemessages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tarvelin {

namespace {

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QString shownName(const QByteArray &path) { return QDir::toNativeSeparators(QDir::cleanPath(QFile::decodeName(path))); }

// Where a write to a path lands: the file at the end of its chain of
// symbolic links, and whether a link led there.
struct Destination
{
    QByteArray file;
    bool linked = false;
};

// Follows every link at the end of path, as the system does when it opens
// the path, so that the file replaced is the one the links name and each
// link keeps naming it. A link's relative target is taken from the link's
// own folder; the folders on the way are left to the system.
Result<Destination> destinationOf(const QString &path)
{
    Destination to;
    to.file = QFile::encodeName(path);
    for (int hops = 0;; ++hops) {
        struct stat info{};
        if (::lstat(to.file.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return to;
        // The same bound as the system's own.
        if (hops == 40)
            return reasonRefusal(systemReason(ELOOP));
        QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : 4095) + 1, '\0');
        const ssize_t length = ::readlink(to.file.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size())
            return reasonRefusal(systemReason(length < 0 ? errno : ENAMETOOLONG));
        target.truncate(length);
        to.file = target.startsWith('/') ? target : folderOf(to.file) + '/' + target;
        to.linked = true;
    }
}

// Writing past the file-size limit raises SIGXFSZ, which ends a program
// that does not ignore it before the write can fail; so a file that cannot
// fit is refused before anything is created.
bool exceedsFileSizeLimit(qsizetype size)
{
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(size) > limit.rlim_cur;
}

// Every name a new file has before it takes the target's place starts so;
// nothing else of the program's, or of anyone's, is named like this.
constexpr char TemporaryPrefix[] = ".tarvelin-";

QByteArray temporaryName(const QByteArray &folder)
{
    return folder + '/' + TemporaryPrefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// True when fd is the file that name names.
bool names(int fd, const QByteArray &name)
{
    struct stat opened{}, named{};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// A writer holds a lock on its new file for as long as the file has a name
// of its own, and on the old file for as long as it has a second name, so a
// file of that name that nobody holds is what a killed writer left behind. Those in folder are removed; anything else of that
// name, and a file whose lock cannot be asked about, is left alone.
void removeLeftovers(const QByteArray &folder)
{
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return;
    while (const dirent *entry = ::readdir(listing)) {
        if (std::strncmp(entry->d_name, TemporaryPrefix, sizeof TemporaryPrefix - 1) != 0)
            continue;
        const QByteArray name = folder + '/' + entry->d_name;
        struct stat info{};
        if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && names(fd, name))
            ::unlink(name.constData());
        ::close(fd);
    }
    ::closedir(listing);
}

// A new file of a free name in folder, locked before anyone else can hold
// it; -1 with errno set when none could be made. Where the file system has
// no locks the file goes unlocked: nobody's clean-up can lock it either.
int openTemporary(const QByteArray &folder, mode_t mode, QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
        if (fd < 0)
            continue;
        ::flock(fd, LOCK_EX);
        // Another writer's clean-up may have taken the file between its
        // creation and the lock.
        if (names(fd, name))
            return fd;
        ::close(fd);
    }
    name.clear();
    return -1;
}

// 0 once every byte is written, otherwise the error.
int writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written > 0)
            done += written;
        else if (written == 0)
            return EIO;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Gives the finished unnamed file the name `name`; 0, or the error.
int linkUnnamed(int fd, const QByteArray &name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Gives the finished unnamed file a free name in folder, for the rename
// that puts it in the target's place. 0, or the error.
int nameUnnamed(int fd, const QByteArray &folder, QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder);
        const int code = linkUnnamed(fd, name);
        if (code != EEXIST) {
            if (code != 0)
                name.clear();
            return code;
        }
    }
    name.clear();
    return EEXIST;
}

// The new file's owner, group and permissions made the old one's, so a
// replaced file is as the user left it. The refusal holds the reason.
Done takeOver(int fd, const struct stat &old)
{
    struct stat made{};
    if (::fstat(fd, &made) != 0)
        return reasonRefusal(systemReason(errno));
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return reasonRefusal(errno == EPERM ? ownerNotKeptReason() : systemReason(errno));
    if (::fchmod(fd, old.st_mode & 0777) != 0)
        return reasonRefusal(systemReason(errno));
    return {};
}

// Makes the new name itself last: until the folder reaches the disk, a
// power cut after the rename can bring the old file back, or no file at all
// where there was none. The file is in its place by now whatever this
// gives, so a failure here has nothing left to undo and is not reported.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}


// A finished new file beside its target: open, and locked, until it is in
// its place or gone.
struct NewFile
{
    int holder = -1;
    bool unnamed = false;
    QByteArray name; // its name of the program's own, while it has one
};

void discard(NewFile &file)
{
    if (!file.name.isEmpty())
        ::unlink(file.name.constData());
    file.name.clear();
    if (file.holder >= 0)
        ::close(file.holder);
    file.holder = -1;
}

// bytes in a new file in folder, written whole and flushed to the disk,
// which is the proof that they fit; with old's owner, group and permissions
// when it is to take old's place. The refusal holds the reason.
Result<NewFile> writeNewFile(const QByteArray &folder, const QByteArray &bytes, const struct stat *old)
{
    // Nobody else may read the new file before it has the old one's
    // permissions. Where the file system allows, the new file has no name
    // until it is complete; a new target is then named straight away, and
    // an old one is replaced through a name of the program's own that lives
    // only from the link to the rename. Without that, the new file has such
    // a name from the start. A killed program leaves at most that file,
    // which the next write to the folder removes.
    const mode_t mode = old ? 0600 : 0666;
    NewFile made;
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    made.unnamed = fd >= 0;
    if (made.unnamed)
        ::flock(fd, LOCK_EX);
    else
        fd = openTemporary(folder, mode, made.name);
    if (fd < 0)
        return reasonRefusal(systemReason(errno));
    const Done tookOver = old ? takeOver(fd, *old) : Done();
    int code = tookOver ? writeAll(fd, bytes) : 0;
    if (tookOver && code == 0 && ::fsync(fd) != 0)
        code = errno;
    // The lock goes with a copy of the descriptor until the file is in its
    // place; the close that reports a late write error is the original's.
    made.holder = ::dup(fd);
    if (made.holder < 0 && code == 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (tookOver && code == 0)
        return made;
    discard(made);
    return tookOver ? reasonRefusal(systemReason(code)) : tookOver.refusal();
}

// The whole of a file, read by its name; the refusal holds the reason.
Result<QByteArray> readWhole(const QByteArray &file)
{
    const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return reasonRefusal(systemReason(errno));
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got > 0) {
            bytes.append(chunk, got);
            continue;
        }
        const int code = got < 0 ? errno : 0;
        if (code == EINTR)
            continue;
        ::close(fd);
        if (code != 0)
            return reasonRefusal(systemReason(code));
        return bytes;
    }
}

// One file of a write, from its checks to its place.
struct Pending
{
    QString shown; // the path as given, for the messages
    Destination to;
    QByteArray folder;
    struct stat old{};
    bool replacing = false;
    NewFile made;
    // The old file, open only for its lock, which every Tarvelin writing it
    // takes before its check and keeps until its new file is in place.
    int lock = -1;
    // A name of the program's own for the old file (or for a copy of it,
    // where the file system gives no file a second name) while later files
    // are put in their places, so that it can take its place again.
    QByteArray backup;
    NewFile copy;
    bool placed = false;
};

// Where the file at path goes and whether it may be written there: the
// reason why not, or nothing.
QString examine(Pending &p, const QString &path, const QByteArray &bytes)
{
    const Result<Destination> found = destinationOf(path);
    if (!found)
        return found.detail();
    p.to = found.value();
    const QByteArray &target = p.to.file;
    p.folder = folderOf(target);
    p.replacing = ::lstat(target.constData(), &p.old) == 0;
    if (!p.replacing) {
        if (errno != ENOENT)
            return systemReason(errno);
        struct stat within{};
        if (::stat(p.folder.constData(), &within) != 0 && errno == ENOENT)
            return missingFolderReason(p.to.linked, shownName(p.folder));
        // Made in its place, the new file would leave the user wondering
        // which of the two the link was meant to name.
        if (p.to.linked)
            return missingLinkTargetReason(shownName(target));
    }
    if (p.replacing && S_ISDIR(p.old.st_mode))
        return folderInPlaceReason();
    if (p.replacing && !S_ISREG(p.old.st_mode))
        return notRegularFileReason();
    // Read-only means no one may write it, whoever this program runs as:
    // root's right to write anything does not make it writable. A file that
    // others may write and this user may not is a matter of rights, asked
    // with the identity the files are opened with, so the check agrees with
    // what the folder would let this process do.
    if (p.replacing && (p.old.st_mode & 0222) == 0)
        return readOnlyReason();
    if (p.replacing && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return systemReason(errno);
    if (exceedsFileSizeLimit(bytes.size()))
        return systemReason(EFBIG);
    return {};
}

bool sameFile(const Pending &one, const Pending &other)
{
    if (one.replacing && other.replacing)
        return one.old.st_dev == other.old.st_dev && one.old.st_ino == other.old.st_ino;
    return QFileInfo(QFile::decodeName(one.to.file)).absoluteFilePath() ==
           QFileInfo(QFile::decodeName(other.to.file)).absoluteFilePath();
}

// Locks the old file against every other Tarvelin writing it: 0, EAGAIN
// while another holds it, or the error. The lock is the file's, so the file
// locked must still be the one at the path once it is held: a writer that
// held it may have put a new file there meanwhile.
int lockOld(Pending &p)
{
    const char *target = p.to.file.constData();
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::open(target, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::open(target, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        // Where the file system has no locks the file goes unlocked, for
        // every writer alike.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
            ::close(fd);
            return EAGAIN;
        }
        if (names(fd, p.to.file)) {
            p.lock = fd;
            return 0;
        }
        ::close(fd);
    }
    return EAGAIN;
}

// Another Tarvelin holds its lock from its check to its rename, so a lock
// is waited for this long before the write is refused.
constexpr qint64 LockWaitMs = 5000;

// Gives the old file a second name in its folder, or where the file system
// has no second names, makes a copy of it there, with its owner, group and
// permissions: either can take the old file's place again. The reason when
// neither can be made.
QString keepOld(Pending &p)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(p.folder);
        if (::linkat(AT_FDCWD, p.to.file.constData(), AT_FDCWD, name.constData(), 0) == 0) {
            p.backup = name;
            return {};
        }
        if (errno != EEXIST)
            break;
    }
    if (exceedsFileSizeLimit(qsizetype(p.old.st_size)))
        return systemReason(EFBIG);
    const Result<QByteArray> bytes = readWhole(p.to.file);
    if (!bytes)
        return bytes.detail();
    Result<NewFile> copy = writeNewFile(p.folder, bytes.value(), &p.old);
    if (!copy)
        return copy.detail();
    p.copy = copy.value();
    if (p.copy.unnamed)
        if (const int code = nameUnnamed(p.copy.holder, p.folder, p.copy.name); code != 0)
            return systemReason(code);
    p.backup = std::exchange(p.copy.name, {});
    return {};
}

// Puts the finished new file in the target's place; 0, or the error.
int place(Pending &p)
{
    NewFile &made = p.made;
    const QByteArray &target = p.to.file;
    if (made.unnamed && !p.replacing) {
        const int code = linkUnnamed(made.holder, target);
        p.placed = code == 0;
        // Someone made the target meanwhile: it is replaced as any old one.
        if (code != EEXIST)
            return code;
    }
    if (made.unnamed)
        if (const int code = nameUnnamed(made.holder, p.folder, made.name); code != 0)
            return code;
    if (::rename(made.name.constData(), target.constData()) != 0)
        return errno;
    made.name.clear();
    p.placed = true;
    return 0;
}

// The old file back in the place of the new one; where there was none, the
// new one gone again. 0, or the error.
int restore(Pending &p)
{
    if (!p.placed)
        return 0;
    if (!p.backup.isEmpty()) {
        if (::rename(p.backup.constData(), p.to.file.constData()) != 0)
            return errno;
        p.backup.clear();
        return 0;
    }
    // A file someone else has put there since is theirs.
    if (!names(p.made.holder, p.to.file))
        return 0;
    return ::unlink(p.to.file.constData()) == 0 ? 0 : errno;
}

// Everything a write holds, let go of on every way out: the names of the
// program's own first, then the old files' locks, which keep other writers'
// clean-up away from those names.
struct Write
{
    QList<Pending> files;

    void unlock()
    {
        for (Pending &p : files)
            if (p.lock >= 0) {
                ::close(p.lock);
                p.lock = -1;
            }
    }
    void dropBackups()
    {
        for (Pending &p : files) {
            if (!p.backup.isEmpty())
                ::unlink(p.backup.constData());
            p.backup.clear();
            discard(p.copy);
        }
    }
    void syncPlaced() const
    {
        QList<QByteArray> synced;
        for (const Pending &p : files)
            if (p.placed && !synced.contains(p.folder)) {
                syncFolder(p.folder);
                synced << p.folder;
            }
    }
    ~Write()
    {
        dropBackups();
        for (Pending &p : files)
            discard(p.made);
        unlock();
    }
};

} // namespace

Done replaceFiles(const QList<FileReplacement> &files, const std::function<Done()> &check)
{
    const bool several = files.size() > 1;
    Write write;
    write.files.resize(files.size());
    QList<Pending> &pending = write.files;
    const auto refused = [&](qsizetype i, const QString &why, const QStringList &notRestored = {}) -> Done {
        const Refusal one = writeRefusal(pending[i].shown, why);
        return several ? filesRefusal(one, notRestored) : one;
    };

    for (qsizetype i = 0; i < files.size(); ++i) {
        Pending &p = pending[i];
        p.shown = QDir::toNativeSeparators(files[i].path);
        if (const QString why = examine(p, files[i].path, files[i].bytes); !why.isEmpty())
            return refused(i, why);
        for (qsizetype j = 0; j < i; ++j)
            if (sameFile(pending[j], p))
                return refused(i, sameFileReason(pending[j].shown));
    }
    QList<QByteArray> folders;
    for (const Pending &p : pending)
        if (!folders.contains(p.folder)) {
            removeLeftovers(p.folder);
            folders << p.folder;
        }
    for (qsizetype i = 0; i < files.size(); ++i) {
        Pending &p = pending[i];
        Result<NewFile> made = writeNewFile(p.folder, files[i].bytes, p.replacing ? &p.old : nullptr);
        if (!made)
            return refused(i, made.detail());
        p.made = made.value();
    }

    // All the old files or none: two writers that each held one and waited
    // for the other's would wait for ever.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        qsizetype busy = -1;
        for (qsizetype i = 0; i < pending.size() && busy < 0; ++i)
            if (pending[i].replacing) {
                const int code = lockOld(pending[i]);
                if (code == EAGAIN)
                    busy = i;
                else if (code != 0)
                    return refused(i, systemReason(code));
            }
        if (busy < 0)
            break;
        write.unlock();
        if (waited.hasExpired(LockWaitMs))
            return refused(busy, writerBusyReason());
        ::usleep(10000);
    }
    if (check)
        if (const Done checked = check(); !checked)
            return several ? Done(filesRefusal(checked.refusal(), {})) : checked;

    // The last file needs no way back: once it is in place, all are.
    for (qsizetype i = 0; i + 1 < pending.size(); ++i)
        if (pending[i].replacing)
            if (const QString why = keepOld(pending[i]); !why.isEmpty())
                return refused(i, why);
    for (qsizetype i = 0; i < pending.size(); ++i)
        if (const int code = place(pending[i]); code != 0) {
            QStringList notRestored;
            for (qsizetype j = i - 1; j >= 0; --j)
                if (const int again = restore(pending[j]); again != 0)
                    notRestored << pending[j].shown << systemReason(again);
            write.dropBackups();
            write.syncPlaced();
            return refused(i, systemReason(code), notRestored);
        }
    write.dropBackups();
    write.syncPlaced();
    return {};
}

Done replaceFile(const QString &path, const QByteArray &bytes) { return replaceFiles({{path, bytes}}); }

} // namespace tarvelin
