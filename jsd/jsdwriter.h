#pragma once

#include "base/programfolders.h"
#include "base/progress.h"
#include "base/refusal.h"

#include <QList>
#include <QString>

namespace tarvelin {

// The output in the program's writable folder.
inline constexpr char JsdOutputName[] = "TARVELIN.JSD";

// Builds the JSD file of the box types `types`, in build order, from the
// templates in the folders' JSD/ and replaces `output` with it in one step.
// Gives the size of the file written; when refused, the previous output is
// untouched and no file has been created anywhere. progress hears of each
// entry before its template is read; stopped, the refusal is stoppedNote.
Result<qint64> writeJsdFileTo(const ProgramFolders &folders, const QList<int> &types, const QString &output,
                              const Progress &progress = {});
// The same into TARVELIN.JSD in the writable folder, which is made first
// when the templates gave a file to write.
Result<qint64> buildJsdFile(const ProgramFolders &folders, const QList<int> &types, const Progress &progress = {});

} // namespace tarvelin
