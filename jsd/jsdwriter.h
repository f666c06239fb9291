#pragma once

#include <QString>
#include <QStringList>

namespace tarvelin {

// The output below the program directory.
inline constexpr char JsdOutputName[] = "TARVELIN.JSD";

// Builds the JSD file of the list `entries` (box types as decimal texts) from
// the templates in programDir/JSD and replaces programDir/TARVELIN.JSD with it
// in one step. Returns an empty text on success, otherwise the reason; then
// the previous output is untouched and no file has been created anywhere.
QString writeJsdFile(const QString &programDir, const QStringList &entries);

struct JsdWritten
{
    qint64 bytes = 0; // the size of the file written
    QString error;    // or why nothing was written
};

// The same build into `output` instead of programDir/TARVELIN.JSD; the
// templates still come from programDir/JSD.
JsdWritten writeJsdFileTo(const QString &programDir, const QStringList &entries, const QString &output);

} // namespace tarvelin
