#pragma once

#include <QString>

class QFile;

namespace tarvelin {

// Why a file could not be read or written, worded for a message: the causes
// a user can act on (a missing file, no permission, a full or read-only disk,
// the file-size limit, ...) in the user's words, any other in the system's
// own text.
QString systemReason(int code);

// "WHAT FILE: REASON.", put together without a format string, so a '%' in
// the name or the reason stays as it is.
QString fileMessage(const QString &what, const QString &file, const QString &reason);

// Opens file (by its file name) for reading, but only a regular file: a
// folder, a FIFO or a device is refused by what it is, unopened, so a FIFO
// without a writer never holds the program up. Returns the reason it could
// not, or nothing.
QString openForReading(QFile &file);

} // namespace tarvelin
