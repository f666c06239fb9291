#include "base/sizedread.h"

#include "base/basemessages.h"
#include "base/fileaccess.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

namespace tarvelin {

Result<QByteArray> readAtMost(QFile &file, qint64 most)
{
    QByteArray bytes;
    // What the file holds, not what it may hold: most files are far below most.
    bytes.reserve(qsizetype(std::clamp<qint64>(file.size() - file.pos(), 0, most)));
    char chunk[65536];
    while (bytes.size() < most) {
        const qint64 got = readSome(file, chunk, std::min<qint64>(sizeof chunk, most - bytes.size()));
        if (got > 0)
            bytes.append(chunk, qsizetype(got));
        else if (got == 0)
            break;
        else if (errno != EINTR)
            return reasonRefusal(systemReason(errno));
    }
    return bytes;
}

Result<QByteArray> readAtItsSize(QFile &file, qint64 limit, const QString &tooBig)
{
    if (file.size() > limit)
        return reasonRefusal(tooBig);
    // A file that grew meanwhile is read one byte past the limit at most.
    Result<QByteArray> bytes = readAtMost(file, limit + 1);
    if (bytes && bytes->size() > limit)
        return reasonRefusal(tooBig);
    return bytes;
}

} // namespace tarvelin
