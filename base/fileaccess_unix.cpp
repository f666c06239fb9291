#include "base/fileaccess.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvelin {

namespace {

// What is at a path that is not a regular file.
QString notAFileReason(unsigned mode)
{
    if (S_ISDIR(mode))
        return folderReason();
    if (S_ISFIFO(mode))
        return fifoReason();
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return deviceReason();
    return notRegularFileReason();
}

} // namespace

Done openForReading(QFile &file)
{
    const QByteArray name = QFile::encodeName(file.fileName());
    struct stat info{};
    // Looked at before it is opened: opening a device can already do
    // something, and opening a FIFO waits for a writer.
    if (::stat(name.constData(), &info) != 0)
        return reasonRefusal(systemReason(errno));
    if (!S_ISREG(info.st_mode))
        return reasonRefusal(notAFileReason(info.st_mode));
    // Opened once here for the system's reason if it cannot be, and once by
    // its name, which tells a picture's reader the file's kind; the two must
    // be the same regular file, whatever the name leads to by now.
    const int checked = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (checked < 0)
        return reasonRefusal(systemReason(errno));
    QString why;
    struct stat opened{};
    if (::fstat(checked, &info) != 0)
        why = systemReason(errno);
    else if (!S_ISREG(info.st_mode))
        why = notAFileReason(info.st_mode);
    else if (!file.open(QIODevice::ReadOnly))
        why = file.errorString();
    else if (::fstat(file.handle(), &opened) != 0 || opened.st_dev != info.st_dev || opened.st_ino != info.st_ino) {
        why = notAFileReason(opened.st_mode);
        file.close();
    }
    ::close(checked);
    if (!why.isEmpty())
        return reasonRefusal(why);
    return {};
}

qint64 readSome(QFile &file, char *into, qint64 most) { return ::read(file.handle(), into, size_t(most)); }

} // namespace tarvelin
