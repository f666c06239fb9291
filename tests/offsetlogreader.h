#pragma once

// The tests' reader of the line Ctrl+Shift+C copies, in the one form the
// copy writes: one blank between the parts, the words in small
// letters, no plus sign. The program's own reader (readOffsetsLine) takes
// more, so a test reads the copy with this one to check what was written.

#include "core/offsetlog.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <optional>

namespace offsetlogreader {

using tarvelin::Offsets;

inline std::optional<Offsets> readOffsetsLine(const QString &line)
{
    static const QRegularExpression form(
        QStringLiteral("^image (-?\\d+),(-?\\d+) shadow (-?\\d+),(-?\\d+) type (\\d+)$"));
    const QRegularExpressionMatch match = form.match(line.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    bool ok[5];
    const Offsets offsets{match.captured(1).toInt(&ok[0]), match.captured(2).toInt(&ok[1]),
                          match.captured(3).toInt(&ok[2]), match.captured(4).toInt(&ok[3]),
                          match.captured(5).toShort(&ok[4])};
    if (std::find(std::begin(ok), std::end(ok), false) != std::end(ok))
        return std::nullopt;
    return offsets;
}

} // namespace offsetlogreader
