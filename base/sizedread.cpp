#include "base/sizedread.h"

#include "base/basemessages.h"
#include "base/fileaccess.h"

#include <QFile>

namespace tarvelin {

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
