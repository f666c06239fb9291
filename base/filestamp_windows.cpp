#include "base/filestamp.h"

#include <QFile>

#include <io.h>
#include <windows.h>

namespace tarvelin {

std::optional<FileStamp> fileStamp(const QFile &file)
{
    if (file.handle() < 0)
        return std::nullopt;
    const HANDLE handle = HANDLE(_get_osfhandle(file.handle()));
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (!GetFileInformationByHandle(handle, &info) ||
        !GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times))
        return std::nullopt;
    // The change time too: a program can set the last write time back, but
    // not the time the file's entry last changed.
    return FileStamp{quint64(info.dwVolumeSerialNumber),
                     quint64(info.nFileIndexHigh) << 32 | info.nFileIndexLow,
                     qint64(quint64(info.nFileSizeHigh) << 32 | info.nFileSizeLow),
                     qint64(times.LastWriteTime.QuadPart),
                     qint64(times.ChangeTime.QuadPart)};
}

} // namespace tarvelin
