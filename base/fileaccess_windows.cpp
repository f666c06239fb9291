#include "base/fileaccess.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace tarvelin {

namespace {

// The volume and the file's index: what makes one file the same as another
// whatever names lead to it.
bool sameFile(HANDLE one, HANDLE other)
{
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    return GetFileInformationByHandle(one, &a) && GetFileInformationByHandle(other, &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// Windows finds no file where a part of the path is a file, not a folder;
// Linux names that part, and so does the program on both. The nearest
// part that is there tells which.
int missingReason(const QString &path)
{
    QString part = QDir::cleanPath(path);
    for (qsizetype slash = part.lastIndexOf(QLatin1Char('/')); slash > 0; slash = part.lastIndexOf(QLatin1Char('/'))) {
        part.truncate(slash);
        struct _stat64 info{};
        if (_wstat64(part.toStdWString().c_str(), &info) == 0)
            return info.st_mode & _S_IFDIR ? ENOENT : ENOTDIR;
    }
    return ENOENT;
}

} // namespace

// Windows has no FIFOs in the file system; a device name (NUL, COM1, ...)
// is not a regular file either, and is refused by what it is.
Done openForReading(QFile &file)
{
    const std::wstring name = file.fileName().toStdWString();
    struct _stat64 info{};
    if (_wstat64(name.c_str(), &info) != 0)
        return reasonRefusal(systemReason(errno == ENOENT ? missingReason(file.fileName()) : errno));
    if (info.st_mode & _S_IFDIR)
        return reasonRefusal(folderReason());
    if (!(info.st_mode & _S_IFREG))
        return reasonRefusal(notRegularFileReason());
    // Opened once for the system's reason if it cannot be, and once by its
    // name for the picture's reader; both must be the same file.
    const int checked = _wopen(name.c_str(), _O_RDONLY | _O_BINARY);
    if (checked < 0)
        return reasonRefusal(systemReason(errno));
    QString why;
    if (GetFileType(HANDLE(_get_osfhandle(checked))) != FILE_TYPE_DISK)
        why = notRegularFileReason();
    else if (!file.open(QIODevice::ReadOnly))
        why = file.errorString();
    else if (!sameFile(HANDLE(_get_osfhandle(checked)), HANDLE(_get_osfhandle(file.handle())))) {
        why = notRegularFileReason();
        file.close();
    }
    _close(checked);
    if (!why.isEmpty())
        return reasonRefusal(why);
    return {};
}

qint64 readSome(QFile &file, char *into, qint64 most) { return _read(file.handle(), into, unsigned(std::min<qint64>(most, INT_MAX))); }

} // namespace tarvelin
