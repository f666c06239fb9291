#pragma once

#include "base/refusal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace tarvelin {

// Limits of the JSD layout: the entry count and each record's position are
// one byte, the body length a signed 16-bit word, and every record needs the
// byte at offset 8 that carries its position.
inline constexpr int JsdHeaderSize = 16;
inline constexpr int JsdMaxEntries = 255;
inline constexpr int JsdMaxBody = 32767;
inline constexpr int JsdPositionOffset = 8;
inline constexpr int JsdMinTemplate = JsdPositionOffset + 1;

// The template record of a box type below the program directory:
// 7 -> "JSD/07.JSD", 12 -> "JSD/12.JSD".
QString jsdTemplateName(int type);

// Whether a list of `count` entries fits the header.
Done checkJsdCount(qsizetype count);

// One template record per box type.
using JsdTemplates = QHash<int, QByteArray>;

// The 16-byte header followed by one record per entry in list order, each the
// entry's template with byte 8 set to the entry's 0-based position. Nothing is
// assembled unless every limit holds.
Result<QByteArray> assembleJsd(const QList<int> &types, const JsdTemplates &templates);

} // namespace tarvelin
