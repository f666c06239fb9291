#include "base/atomicfile.h"

#include "base/basemessages.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
// of its own, so a file of that name that nobody holds is what a killed
// writer left behind. Those in folder are removed; anything else of that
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

// Puts the finished new file in target's place; 0, or the error. holder
// keeps the file open, and locked, while it gets a name.
int place(int holder, bool unnamed, bool replacing, const QByteArray &folder, const QByteArray &target,
          QByteArray &temporary)
{
    if (unnamed && !replacing) {
        const int code = linkUnnamed(holder, target);
        // Someone made the target meanwhile: it is replaced as any old one.
        if (code != EEXIST)
            return code;
    }
    if (unnamed)
        if (const int code = nameUnnamed(holder, folder, temporary); code != 0)
            return code;
    return ::rename(temporary.constData(), target.constData()) == 0 ? 0 : errno;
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

} // namespace

Done replaceFile(const QString &path, const QByteArray &bytes)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto failed = [&shown](const QString &why) { return writeRefusal(shown, why); };
    const Result<Destination> found = destinationOf(path);
    if (!found)
        return failed(found.detail());
    const Destination &to = found.value();
    const QByteArray &target = to.file;
    const QByteArray folder = folderOf(target);

    struct stat old{};
    const bool replacing = ::lstat(target.constData(), &old) == 0;
    if (!replacing) {
        if (errno != ENOENT)
            return failed(systemReason(errno));
        struct stat within{};
        if (::stat(folder.constData(), &within) != 0 && errno == ENOENT)
            return failed(missingFolderReason(to.linked, shownName(folder)));
        // Made in its place, the new file would leave the user wondering
        // which of the two the link was meant to name.
        if (to.linked)
            return failed(missingLinkTargetReason(shownName(target)));
    }
    if (replacing && S_ISDIR(old.st_mode))
        return failed(folderInPlaceReason());
    if (replacing && !S_ISREG(old.st_mode))
        return failed(notRegularFileReason());
    // Read-only means no one may write it, whoever this program runs as:
    // root's right to write anything does not make it writable. Otherwise
    // asked with the identity the files are opened with, so the check
    // agrees with what the folder would let this process do.
    if (replacing && ((old.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0))
        return failed((old.st_mode & 0222) == 0 || errno == EACCES ? readOnlyReason() : systemReason(errno));
    if (exceedsFileSizeLimit(bytes.size()))
        return failed(systemReason(EFBIG));

    removeLeftovers(folder);
    // Nobody else may read the new file before it has the old one's
    // permissions. Where the file system allows, the new file has no name
    // until it is complete; a new target is then named straight away, and
    // an old one is replaced through a name of the program's own that lives
    // only from the link to the rename. Without that, the new file has such
    // a name from the start. A killed program leaves at most that file,
    // which the next write to the folder removes.
    const mode_t mode = replacing ? 0600 : 0666;
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    const bool unnamed = fd >= 0;
    QByteArray temporary;
    if (unnamed)
        ::flock(fd, LOCK_EX);
    else
        fd = openTemporary(folder, mode, temporary);
    if (fd < 0)
        return failed(systemReason(errno));

    const Done tookOver = replacing ? takeOver(fd, old) : Done();
    const QString why = tookOver.detail();
    int code = why.isEmpty() ? writeAll(fd, bytes) : 0;
    if (why.isEmpty() && code == 0 && ::fsync(fd) != 0)
        code = errno;
    // The lock goes with a copy of the descriptor until the file is in its
    // place; the close that reports a late write error is the original's.
    const int holder = ::dup(fd);
    if (holder < 0 && code == 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (why.isEmpty() && code == 0)
        code = place(holder, unnamed, replacing, folder, target, temporary);
    if (holder >= 0)
        ::close(holder);
    if (why.isEmpty() && code == 0) {
        syncFolder(folder);
        return {};
    }
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
    return failed(why.isEmpty() ? systemReason(code) : why);
}

} // namespace tarvelin
