#include "base/pendingfile.h"

#include "base/basemessages.h"

#include <QDir>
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
// of its own, and on the old file for as long as that has a second name,
// so a file of that name that nobody holds is what a killed writer left
// behind. Those in folder are removed; anything else of that name, and a
// file whose lock cannot be asked about, is left alone.
void removeLeftoversIn(const QByteArray &folder)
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

} // namespace

struct PendingFile::Parts
{
    QString path;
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

PendingFile::PendingFile(const QString &path) : d(std::make_unique<Parts>()) { d->path = path; }

PendingFile::~PendingFile()
{
    if (!d)
        return;
    dropBackup();
    discard(d->made);
    unlock();
}

PendingFile::PendingFile(PendingFile &&) noexcept = default;
PendingFile &PendingFile::operator=(PendingFile &&) noexcept = default;

QString PendingFile::examine(qsizetype size)
{
    const Result<Destination> found = destinationOf(d->path);
    if (!found)
        return found.detail();
    d->to = found.value();
    const QByteArray &target = d->to.file;
    d->folder = folderOf(target);
    d->replacing = ::lstat(target.constData(), &d->old) == 0;
    if (!d->replacing) {
        if (errno != ENOENT)
            return systemReason(errno);
        struct stat within{};
        if (::stat(d->folder.constData(), &within) != 0 && errno == ENOENT)
            return missingFolderReason(d->to.linked, shownName(d->folder));
        // Made in its place, the new file would leave the user wondering
        // which of the two the link was meant to name.
        if (d->to.linked)
            return missingLinkTargetReason(shownName(target));
    }
    if (d->replacing && S_ISDIR(d->old.st_mode))
        return folderInPlaceReason();
    if (d->replacing && !S_ISREG(d->old.st_mode))
        return notRegularFileReason();
    // Read-only means no one may write it, whoever this program runs as:
    // root's right to write anything does not make it writable. A file that
    // others may write and this user may not is a matter of rights, asked
    // with the identity the files are opened with, so the check agrees with
    // what the folder would let this process do.
    if (d->replacing && (d->old.st_mode & 0222) == 0)
        return readOnlyReason();
    if (d->replacing && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return systemReason(errno);
    if (exceedsFileSizeLimit(size))
        return systemReason(EFBIG);
    return {};
}

bool PendingFile::sameFile(const PendingFile &other) const
{
    if (d->replacing && other.d->replacing)
        return d->old.st_dev == other.d->old.st_dev && d->old.st_ino == other.d->old.st_ino;
    return QFileInfo(QFile::decodeName(d->to.file)).absoluteFilePath() ==
           QFileInfo(QFile::decodeName(other.d->to.file)).absoluteFilePath();
}

bool PendingFile::sameFolder(const PendingFile &other) const { return d->folder == other.d->folder; }

void PendingFile::removeLeftovers() const { removeLeftoversIn(d->folder); }

QString PendingFile::writeNew(const QByteArray &bytes)
{
    Result<NewFile> made = writeNewFile(d->folder, bytes, d->replacing ? &d->old : nullptr);
    if (!made)
        return made.detail();
    d->made = made.value();
    return {};
}

// The lock is the file's, so the file locked must still be the one at the
// path once it is held: a writer that held it may have put a new file there
// meanwhile.
QString PendingFile::lock(bool &busy)
{
    busy = false;
    if (!d->replacing)
        return {};
    const char *target = d->to.file.constData();
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::open(target, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::open(target, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return systemReason(errno);
        // Where the file system has no locks the file goes unlocked, for
        // every writer alike.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
            ::close(fd);
            busy = true;
            return {};
        }
        if (names(fd, d->to.file)) {
            d->lock = fd;
            return {};
        }
        ::close(fd);
    }
    busy = true;
    return {};
}

void PendingFile::unlock()
{
    if (d->lock >= 0)
        ::close(d->lock);
    d->lock = -1;
}

// A second name for the old file in its folder, or where the file system
// has no second names, a copy of it there with its owner, group and
// permissions: either can take the old file's place again.
QString PendingFile::keepOld()
{
    if (!d->replacing)
        return {};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(d->folder);
        if (::linkat(AT_FDCWD, d->to.file.constData(), AT_FDCWD, name.constData(), 0) == 0) {
            d->backup = name;
            return {};
        }
        if (errno != EEXIST)
            break;
    }
    if (exceedsFileSizeLimit(qsizetype(d->old.st_size)))
        return systemReason(EFBIG);
    const Result<QByteArray> bytes = readWhole(d->to.file);
    if (!bytes)
        return bytes.detail();
    Result<NewFile> copy = writeNewFile(d->folder, bytes.value(), &d->old);
    if (!copy)
        return copy.detail();
    d->copy = copy.value();
    if (d->copy.unnamed)
        if (const int code = nameUnnamed(d->copy.holder, d->folder, d->copy.name); code != 0)
            return systemReason(code);
    d->backup = std::exchange(d->copy.name, {});
    return {};
}

QString PendingFile::place()
{
    NewFile &made = d->made;
    const QByteArray &target = d->to.file;
    if (made.unnamed && !d->replacing) {
        const int code = linkUnnamed(made.holder, target);
        d->placed = code == 0;
        if (code == 0)
            return {};
        // Someone made the target meanwhile: it is replaced as any old one.
        if (code != EEXIST)
            return systemReason(code);
    }
    if (made.unnamed)
        if (const int code = nameUnnamed(made.holder, d->folder, made.name); code != 0)
            return systemReason(code);
    if (::rename(made.name.constData(), target.constData()) != 0)
        return systemReason(errno);
    made.name.clear();
    d->placed = true;
    return {};
}

// Where there was no old file, the new one goes again.
QString PendingFile::restore()
{
    if (!d->placed)
        return {};
    if (!d->backup.isEmpty()) {
        if (::rename(d->backup.constData(), d->to.file.constData()) != 0)
            return systemReason(errno);
        d->backup.clear();
        return {};
    }
    // A file someone else has put there since is theirs.
    if (!names(d->made.holder, d->to.file))
        return {};
    return ::unlink(d->to.file.constData()) == 0 ? QString() : systemReason(errno);
}

bool PendingFile::placed() const { return d->placed; }

void PendingFile::dropBackup()
{
    if (!d->backup.isEmpty())
        ::unlink(d->backup.constData());
    d->backup.clear();
    discard(d->copy);
}

// Until the folder reaches the disk, a power cut after the rename can
// bring the old file back, or no file at all where there was none. The
// file is in its place by now whatever this gives, so a failure here has
// nothing left to undo and is not reported.
void PendingFile::syncFolder() const
{
    const int fd = ::open(d->folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace tarvelin
