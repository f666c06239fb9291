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
    // permissions.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failed(systemReason(errno));

    int code = 0;
    if (replacing && ::fchmod(fd, old.st_mode & 0777) != 0)
        code = errno;
    for (qsizetype done = 0; code == 0 && done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written > 0)
            done += written;
        else if (written == 0)
            code = EIO;
        else if (errno != EINTR)
            code = errno;
    }
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temporary.constData());
        return failed(systemReason(code));
    }
    return {};
}

} // namespace tarvelin
