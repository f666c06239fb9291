#pragma once

#include "base/refusal.h"

#include <QString>
#include <QStringList>

namespace tarvelin {

// Every sentence and reason of base/ in one place, so a file's trouble reads
// the same wherever it is met.

// Why a file could not be read or written, worded for a message: every
// cause a file's read or write can meet (a missing file, no permission, a
// full or read-only disk, the file-size limit, a broken disk, ...) in the
// user's words, and a code without words as its number, never in the
// system's own language.
QString systemReason(int code);
// Windows' causes that have no errno of their own, and its code without words.
QString quotaReason();
QString damagedFileSystemReason();
QString fileInUseReason();
QString badNameReason();
QString deviceNotReadyReason();
QString deletePendingReason();
QString windowsErrorReason(unsigned long code);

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
QString sameFileReason(const QString &file);
QString writerBusyReason();
// A write of several files refused: failed's sentence, then that none of
// them changed, or for each file that keeps its new bytes (notRestored:
// the file, the reason, and so on) that it does.
Refusal filesRefusal(const Refusal &failed, const QStringList &notRestored);

// Long work the user stopped: what it had done whole stays, and nothing
// more is written.
QString stoppedNote();

} // namespace tarvelin
