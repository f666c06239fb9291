#include "base/filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace tarvelin {

std::optional<FileStamp> fileStamp(const QFile &file)
{
    struct stat info{};
    if (file.handle() < 0 || ::fstat(file.handle(), &info) != 0)
        return std::nullopt;
    // The change time too: a program can set the modification time back,
    // but no program can set that one.
    const auto nanoseconds = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), nanoseconds(info.st_mtim),
                     nanoseconds(info.st_ctim)};
}

} // namespace tarvelin
