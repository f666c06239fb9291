#pragma once

#include "base/refusal.h"

#include <QByteArray>
#include <QString>

class QFile;

namespace tarvelin {

// The bytes of a file open for reading, read into a buffer of the size the
// file has, never one of the limit, which most files are far below. A file
// larger than limit is refused before a byte is read, and one that grows
// past it while it is read as soon as it has; the refusal holds tooBig as
// the reason alone, or the system's reason for a read that failed, in the
// user's words (readAtMost).
Result<QByteArray> readAtItsSize(QFile &file, qint64 limit, const QString &tooBig);

} // namespace tarvelin
