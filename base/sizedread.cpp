#include "base/sizedread.h"

#include "base/basemessages.h"

#include <QFile>

namespace tarvelin {

Result<QByteArray> readAtItsSize(QFile &file, qint64 limit, const QString &tooBig)
{
    const qint64 size = file.size();
    if (size > limit)
        return reasonRefusal(tooBig);
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 read = file.read(bytes.data() + got, size - got);
        if (read < 0)
            return reasonRefusal(file.errorString());
        if (read == 0)
            break;
        got += read;
    }
    bytes.truncate(got);
    // A file that grew meanwhile is read on in small steps, one byte past
    // the limit at most.
    char more[4096];
    for (;;) {
        const qint64 read = file.read(more, qMin(qint64(sizeof more), limit + 1 - bytes.size()));
        if (read < 0)
            return reasonRefusal(file.errorString());
        if (read == 0)
            return bytes;
        bytes.append(more, read);
        if (bytes.size() > limit)
            return reasonRefusal(tooBig);
    }
}

} // namespace tarvelin
