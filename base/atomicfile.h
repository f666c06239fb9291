#pragma once

#include "base/refusal.h"

#include <QByteArray>
#include <QString>

namespace tarvelin {

// Replaces the file at path with bytes in one step: the new file takes the
// old one's place only when every write, the flush to the disk and the close
// succeeded. Through symbolic links the file replaced is the last one they
// lead to; it keeps its owner, group and permissions. A refusal says why
// ("Nie mozna zapisac FILE: REASON."); then the old file is byte-for-byte as
// it was and nothing is left beside it.
Done replaceFile(const QString &path, const QByteArray &bytes);

} // namespace tarvelin
