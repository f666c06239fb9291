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

} // namespace tarvelin
