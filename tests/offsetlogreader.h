#pragma once

// The tests' reader of what the program writes for other programs: the
// offset log's CSV and the line Ctrl+Shift+C copies. The program itself
// never reads them back; a test reads them to check what was written.

#include "core/offsetlog.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace offsetlogreader {

using tarvelin::OffsetLog;
using tarvelin::Offsets;

// Splits the text into records of fields; a quoted field may hold commas,
// quotes (doubled) and line breaks. False when a quote is left open.
inline bool splitCsv(const QString &text, QList<QStringList> *records, QList<int> *lines)
{
    QStringList fields;
    QString field;
    bool quoted = false, inRecord = false;
    int line = 1, recordLine = 1;
    const auto endRecord = [&] {
        if (inRecord) {
            fields << field;
            *records << fields;
            *lines << recordLine;
        }
        fields.clear();
        field.clear();
        inRecord = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!inRecord) {
            recordLine = line;
            inRecord = c != QLatin1Char('\n') && c != QLatin1Char('\r');
            if (!inRecord) {
                line += c == QLatin1Char('\n');
                continue;
            }
        }
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                line += c == QLatin1Char('\n');
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            endRecord();
            line += c == QLatin1Char('\n');
        } else {
            field += c;
        }
    }
    if (quoted)
        return false;
    endRecord();
    return true;
}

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

// The log a CSV of the form OffsetLog::csv() writes holds; error says which
// line is wrong. Rows are recorded as the program records them.
inline std::optional<OffsetLog> readOffsetLog(const QByteArray &csv, QString *error = nullptr)
{
    const auto fail = [error](const QString &why) -> std::optional<OffsetLog> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QLatin1String header("file,image_dx,image_dy,shadow_dx,shadow_dy,type");
    QList<QStringList> records;
    QList<int> lines;
    if (!splitCsv(QString::fromUtf8(csv), &records, &lines))
        return fail(QStringLiteral("niezamkniety cudzyslow"));
    if (records.isEmpty() || records.first().join(QLatin1Char(',')) != header)
        return fail(QStringLiteral("wiersz 1: brak naglowka %1").arg(header));
    OffsetLog log;
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList &f = records[r];
        bool ok[5] = {};
        if (f.size() == 6) {
            const Offsets o{f[1].toInt(&ok[0]), f[2].toInt(&ok[1]), f[3].toInt(&ok[2]), f[4].toInt(&ok[3]),
                            f[5].toShort(&ok[4])};
            if (std::find(std::begin(ok), std::end(ok), false) == std::end(ok) && !f[0].isEmpty()) {
                log.record(f[0], o);
                continue;
            }
        }
        return fail(QStringLiteral("wiersz %1: to nie jest wiersz dziennika").arg(lines[r]));
    }
    return log;
}

} // namespace offsetlogreader
