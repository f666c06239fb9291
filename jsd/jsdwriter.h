#pragma once

#include <QString>
#include <QStringList>

namespace tarvelin {

// The output below the program directory.
inline constexpr char JsdOutputName[] = "TARVELIN.JSD";

struct JsdWritten
{
    qint64 bytes = 0; // the size of the file written
    QString error;    // or why nothing was written
};

// Builds the JSD file of the list `entries` (box types as decimal texts) from
// the templates in programDir/JSD and replaces `output` with it in one step.
// On failure the error says why; then the previous output is untouched and
// no file has been created anywhere.
JsdWritten writeJsdFileTo(const QString &programDir, const QStringList &entries, const QString &output);

} // namespace tarvelin
