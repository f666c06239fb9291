#pragma once

#include "base/refusal.h"
#include "core/offsetlog.h"

#include <QByteArray>
#include <QString>

namespace tarvelin {

// A log of 65535 frames is a few MB; a file past this size is no log, and
// is refused before it is read.
inline constexpr qint64 OffsetLogMaxBytes = qint64(64) << 20;

// The log a CSV of the form OffsetLog::csv() writes holds, read back: the
// header line, then one line a frame, a name with a comma, a quote (doubled)
// or a line break quoted, CR LF line ends as well as LF. Empty lines and a
// byte-order mark at the start do not count; a quote inside a field that
// does not start with one is a letter of it. The first line that is not of
// that form refuses the whole text, named with the file and its line
// number: a wrong header, a number of fields other than six, an empty name,
// a name given twice, a number that is not one or lies outside what the log
// holds (the offsets 32 bits, the type 16), an open quote, text after a
// closing one, bytes that are not UTF-8.
Result<OffsetLog> parseOffsetLog(const QByteArray &csv, const QString &shownName);

// The log of the file at path, or why not.
Result<OffsetLog> loadOffsetLog(const QString &path);

} // namespace tarvelin
