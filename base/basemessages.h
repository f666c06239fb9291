#pragma once

#include "base/refusal.h"

#include <QString>

namespace tarvelin {

// Every sentence and reason of base/ in one place, so a file's trouble reads
// the same wherever it is met.

// Why a file could not be read or written, worded for a message: the causes
// a user can act on (a missing file, no permission, a full or read-only disk,
// the file-size limit, ...) in the user's words, any other in the system's
// own text.
QString systemReason(int code);

// What is at a path that is not a regular file.
QString folderReason();
QString fifoReason();
QString deviceReason();
QString notRegularFileReason();

// "WHAT FILE: REASON.", put together without a format string, so a '%' in
// the name or the reason stays as it is.
QString fileMessage(const QString &what, const QString &file, const QString &reason);
// The same as a refusal whose detail is the reason.
Refusal fileRefusal(const QString &what, const QString &file, const QString &reason);
// A reason alone, for a caller that names the file itself.
Refusal reasonRefusal(const QString &reason);

// The atomic writer's: "Nie mozna zapisac FILE: REASON." and its reasons.
Refusal writeRefusal(const QString &file, const QString &reason);
QString missingFolderReason(bool linked, const QString &folder);
QString missingLinkTargetReason(const QString &file);
QString folderInPlaceReason();
QString readOnlyReason();
QString ownerNotKeptReason();

} // namespace tarvelin
