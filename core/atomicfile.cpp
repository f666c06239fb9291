#include "core/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvelin {

namespace {

// The reason in the user's words where the user can act on it, otherwise the
// system's own text.
QString systemReason(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("brak miejsca na dysku");
    case EFBIG:
        return QStringLiteral("przekroczony limit rozmiaru pliku");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnien");
    case EROFS:
        return QStringLiteral("dysk tylko do odczytu");
    default:
        return qt_error_string(code);
    }
}

// Writing past the file-size limit raises SIGXFSZ, which ends the program
// before the write can fail and leaves the new file behind; so a build that
// cannot fit is refused before anything is created.
bool exceedsFileSizeLimit(qsizetype size)
{
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(size) > limit.rlim_cur;
}

// The bytes go straight to a new file's descriptor beside the target: a
// buffer in between can hold back a full disk until it is too late to notice.
// The new file takes the target's place only when every write, the flush to
// the disk and the close succeeded; otherwise it is removed and the old file
// is untouched. Like an edited file, the result keeps the old one's
// permissions, and a symbolic link keeps pointing at it.
// A new file of a free name beside target; -1 with errno set when none
// could be made.
int openTemporary(const QByteArray &target, mode_t mode, QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    name.clear();
    errno = EEXIST;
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

// Gives the finished unnamed file a free name beside target, for the
// rename that puts it in target's place. 0, or the error.
int nameUnnamed(int fd, const QByteArray &target, QByteArray &name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST)
            break;
    }
    const int code = errno;
    name.clear();
    return code;
}

} // namespace

QString replaceFile(const QString &path, const QByteArray &bytes)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto failed = [&shown](const QString &why) { return QStringLiteral("Nie mozna zapisac %1: %2.").arg(shown, why); };
    const QFileInfo info(path);
    if (info.isDir())
        return failed(QStringLiteral("w tym miejscu jest folder"));
    const QByteArray target = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : path);

    struct stat old{};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return failed(QStringLiteral("to nie jest zwykly plik"));
    // Asked with the identity the files are opened with, so the check agrees
    // with what the folder would let this process do.
    if (replacing && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return failed(errno == EACCES ? QStringLiteral("plik jest tylko do odczytu") : systemReason(errno));
    if (exceedsFileSizeLimit(bytes.size()))
        return failed(systemReason(EFBIG));

    // Nobody else may read the new file before it has the old one's
    // permissions. Where the file system allows, the new file has no name
    // until it is complete: a program killed while writing leaves nothing.
    const mode_t mode = replacing ? 0600 : 0666;
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    const bool unnamed = fd >= 0;
    QByteArray temporary;
    if (!unnamed)
        fd = openTemporary(target, mode, temporary);
    if (fd < 0)
        return failed(systemReason(errno));

    int code = 0;
    if (replacing && ::fchmod(fd, old.st_mode & 0777) != 0)
        code = errno;
    if (code == 0)
        code = writeAll(fd, bytes);
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (code == 0 && unnamed)
        code = nameUnnamed(fd, target, temporary);
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        code = errno;
    if (code != 0) {
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        return failed(systemReason(code));
    }
    return {};
}

} // namespace tarvelin
