#include "base/fileaccess.h"

#include <QFile>

#include <cerrno>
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

} // namespace

// Windows has no FIFOs in the file system; a device name (NUL, COM1, ...)
// is not a regular file either, and is refused by what it is.
QString openForReading(QFile &file)
{
    const std::wstring name = file.fileName().toStdWString();
    struct _stat64 info{};
    if (_wstat64(name.c_str(), &info) != 0)
        return systemReason(errno);
    if (info.st_mode & _S_IFDIR)
        return QStringLiteral("to jest folder");
    if (!(info.st_mode & _S_IFREG))
        return QStringLiteral("to nie jest zwykly plik");
    // Opened once for the system's reason if it cannot be, and once by its
    // name for the picture's reader; both must be the same file.
    const int checked = _wopen(name.c_str(), _O_RDONLY | _O_BINARY);
    if (checked < 0)
        return systemReason(errno);
    QString why;
    if (GetFileType(HANDLE(_get_osfhandle(checked))) != FILE_TYPE_DISK)
        why = QStringLiteral("to nie jest zwykly plik");
    else if (!file.open(QIODevice::ReadOnly))
        why = file.errorString();
    else if (!sameFile(HANDLE(_get_osfhandle(checked)), HANDLE(_get_osfhandle(file.handle())))) {
        why = QStringLiteral("to nie jest zwykly plik");
        file.close();
    }
    _close(checked);
    return why;
}

} // namespace tarvelin
