#pragma once

#include "base/basemessages.h"
#include "base/refusal.h"

#include <QByteArray>

class QFile;

namespace tarvelin {

// Opens file (by its file name) for reading, but only a regular file: a
// folder, a FIFO or a device is refused by what it is, unopened, so a FIFO
// without a writer never holds the program up. A refusal holds the reason
// alone; the caller names the file.
Done openForReading(QFile &file);

// What is left of a file opened by openForReading, up to `most` bytes,
// read as the system gives it: a failure is refused with its reason in the
// user's words (systemReason), as every other cause a file meets.
Result<QByteArray> readAtMost(QFile &file, qint64 most);

// One read of the system's from the open file, at most `most` bytes: how
// many it gave, 0 at the end, -1 with errno set on a failure.
qint64 readSome(QFile &file, char *into, qint64 most);

} // namespace tarvelin
