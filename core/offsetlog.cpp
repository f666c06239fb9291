#include "core/offsetlog.h"

#include "base/atomicfile.h"
#include "core/frameset.h"
#include "core/workspace.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace tarvelin {

namespace {

const QLatin1String CsvHeader("file,image_dx,image_dy,shadow_dx,shadow_dy,type");

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Splits the text into records of fields; a quoted field may hold commas,
// quotes (doubled) and line breaks. False when a quote is left open.
bool splitCsv(const QString &text, QList<QStringList> *records, QList<int> *lines)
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

} // namespace

Offsets currentOffsets(const Workspace &workspace)
{
    // The captions' own differences: each layer's corner less the cell's.
    const WorkspaceState &s = workspace.state();
    return {s.ImageX - s.BoxX, s.ImageY - s.BoxY, s.ShadowX - s.BoxX, s.ShadowY - s.BoxY, s.JSDType};
}

QString offsetsLine(const Offsets &o)
{
    return QStringLiteral("image %1,%2 shadow %3,%4 type %5")
        .arg(o.imageX)
        .arg(o.imageY)
        .arg(o.shadowX)
        .arg(o.shadowY)
        .arg(o.type);
}

std::optional<Offsets> parseOffsetsLine(const QString &line)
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

void OffsetLog::record(const QString &file, const Offsets &offsets)
{
    const auto at = std::find_if(m_rows.begin(), m_rows.end(), [&file](const Row &row) { return row.file == file; });
    if (at != m_rows.end()) {
        at->offsets = offsets;
        return;
    }
    const auto place = std::upper_bound(m_rows.begin(), m_rows.end(), file,
                                        [](const QString &name, const Row &row) { return naturalLess(name, row.file); });
    m_rows.insert(place, Row{file, offsets});
}

QByteArray OffsetLog::csv() const
{
    QString text = CsvHeader + QLatin1Char('\n');
    for (const Row &row : m_rows) {
        const Offsets &o = row.offsets;
        // The name is no part of the format: a "%1" in it stays as it is.
        text += csvField(row.file) +
                QStringLiteral(",%1,%2,%3,%4,%5\n").arg(o.imageX).arg(o.imageY).arg(o.shadowX).arg(o.shadowY).arg(o.type);
    }
    return text.toUtf8();
}

std::optional<OffsetLog> OffsetLog::fromCsv(const QByteArray &csv, QString *error)
{
    const auto fail = [error](const QString &why) -> std::optional<OffsetLog> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QList<QStringList> records;
    QList<int> lines;
    if (!splitCsv(QString::fromUtf8(csv), &records, &lines))
        return fail(QStringLiteral("niezamkniety cudzyslow"));
    if (records.isEmpty() || records.first().join(QLatin1Char(',')) != CsvHeader)
        return fail(QStringLiteral("wiersz 1: brak naglowka %1").arg(CsvHeader));
    OffsetLog log;
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList &f = records[r];
        bool ok[5] = {};
        if (f.size() == 6) {
            const Offsets o{f[1].toInt(&ok[0]), f[2].toInt(&ok[1]), f[3].toInt(&ok[2]), f[4].toInt(&ok[3]),
                            f[5].toShort(&ok[4])};
            if (std::find(std::begin(ok), std::end(ok), false) == std::end(ok) && !f[0].isEmpty()) {
                log.m_rows << Row{f[0], o};
                continue;
            }
        }
        return fail(QStringLiteral("wiersz %1: to nie jest wiersz dziennika").arg(lines[r]));
    }
    return log;
}

QString OffsetLog::save(const QString &path) const { return replaceFile(path, csv()); }

} // namespace tarvelin
