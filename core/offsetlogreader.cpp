#include "core/offsetlogreader.h"

#include "base/fileaccess.h"
#include "base/sizedread.h"
#include "core/coremessages.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>

#include <limits>
#include <optional>

namespace tarvelin {

namespace {

// In the order of fields 1 to 5 of a row. The position also picks the range: index 4, the type, is
// held to 16 bits.
constexpr const char *NumberColumns[] = {"image_dx", "image_dy", "shadow_dx", "shadow_dy", "type"};

// The line of the first byte that is not UTF-8, or nothing.
std::optional<int> firstLineNotUtf8(const QByteArray &csv)
{
    int line = 1;
    // Splitting the raw bytes is sound because the byte of '\n' never occurs inside a longer UTF-8
    // sequence.
    for (const QByteArray &text : csv.split('\n')) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder(text);
        if (decoder.hasError())
            return line;
        ++line;
    }
    return std::nullopt;
}

// A decimal as OffsetLog::csv() writes it, a sign allowed only before the
// digits. Past 12 digits it stands as 10^12, outside every column's range.
std::optional<qint64> decimal(QStringView text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Multiplying only below 10^12 keeps the value under 10^13, so no number of digits can
        // overflow a qint64. Leading zeros do no harm: "007" gives 7.
        value = value < 1000000000000 ? value * 10 + (c.unicode() - '0') : 1000000000000;
    }
    return negative ? -value : value;
}

// Splits the text into CSV records and hands each to take, *line set to
// the line the record starts on; stops at the first record that is
// malformed or that take refuses, and gives why.
class CsvSplitter
{
public:
    explicit CsvSplitter(QStringView text) : m_text(text) {}

    template <typename Take>
    std::optional<QString> split(int *line, Take take)
    {
        while (!atEnd()) {
            if (lineBreak())
                continue;
            *line = m_line;
            QStringList fields;
            for (;;) {
                std::optional<QString> field = nextField();
                if (!field)
                    return m_fault;
                fields << *field;
                // After a comma another field is always read, even at the end of the text: "a,"
                // gives two fields, the second empty.
                if (atEnd() || m_text[m_at] != QLatin1Char(','))
                    break;
                ++m_at;
            }
            lineBreak();
            if (std::optional<QString> refused = take(fields))
                return refused;
        }
        return std::nullopt;
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    bool atLineBreak() const
    {
        return !atEnd() && (m_text[m_at] == QLatin1Char('\n') || m_text[m_at] == QLatin1Char('\r'));
    }
    // Takes one line break, CR LF as one.
    bool lineBreak()
    {
        if (!atLineBreak())
            return false;
        if (m_text[m_at++] == QLatin1Char('\r') && !atEnd() && m_text[m_at] == QLatin1Char('\n'))
            ++m_at;
        ++m_line;
        return true;
    }

    // Gives nothing only after setting m_fault, which split() returns as the reason. An empty
    // field is an empty string, not a failure.
    std::optional<QString> nextField()
    {
        if (atEnd() || m_text[m_at] != QLatin1Char('"')) {
            const qsizetype from = m_at;
            while (!atEnd() && m_text[m_at] != QLatin1Char(',') && !atLineBreak())
                ++m_at;
            return m_text.sliced(from, m_at - from).toString();
        }
        QString field;
        ++m_at;
        for (;;) {
            if (atEnd()) {
                m_fault = offsetLogOpenQuoteReason();
                return std::nullopt;
            }
            if (m_text[m_at] == QLatin1Char('"')) {
                // A second quote right after the first falls through to the append below, so
                // "a""b" in quotes reads as a"b; a quote followed by anything else closes the
                // field.
                ++m_at;
                if (atEnd() || m_text[m_at] != QLatin1Char('"'))
                    break;
            } else if (atLineBreak()) {
                // Kept as it is, CR LF too, for the name it is part of.
                const qsizetype from = m_at;
                // Going through lineBreak() keeps m_line right for the records after a name that
                // spans lines.
                lineBreak();
                field += m_text.sliced(from, m_at - from);
                continue;
            }
            field += m_text[m_at++];
        }
        if (!atEnd() && m_text[m_at] != QLatin1Char(',') && !atLineBreak()) {
            m_fault = offsetLogAfterQuoteReason();
            return std::nullopt;
        }
        return field;
    }

    // Only a view: the text it was made from must outlive the splitter.
    QStringView m_text;
    qsizetype m_at = 0;
    int m_line = 1;
    QString m_fault;
};

} // namespace

Result<OffsetLog> parseOffsetLog(const QByteArray &csv, const QString &shownName)
{
    if (const std::optional<int> line = firstLineNotUtf8(csv))
        return offsetLogRefusal(shownName, offsetLogLineReason(*line, offsetLogNotUtf8Reason()));
    // The decoder leaves a byte-order mark at the start out; one more is a
    // letter of the header, which is then no header.
    const QString text = QString::fromUtf8(csv);
    const QStringView view(text);

    OffsetLog log;
    bool headerRead = false;
    int line = 1;
    QHash<QString, int> lineOf;
    CsvSplitter splitter(view);
    const std::optional<QString> refused = splitter.split(&line, [&](const QStringList &fields) -> std::optional<QString> {
        if (!headerRead) {
            if (fields.join(QLatin1Char(',')) != OffsetLogCsvHeader)
                return offsetLogHeaderReason(OffsetLogCsvHeader);
            headerRead = true;
            return std::nullopt;
        }
        if (fields.size() != 6)
            return offsetLogFieldCountReason(fields.size());
        const QString &file = fields[0];
        if (file.isEmpty())
            return offsetLogEmptyNameReason();
        if (const auto before = lineOf.constFind(file); before != lineOf.constEnd())
            return offsetLogNameTwiceReason(before.value());
        qint64 numbers[5];
        for (int i = 0; i < 5; ++i) {
            const std::optional<qint64> value = decimal(fields[i + 1]);
            if (!value)
                return offsetLogNotANumberReason(NumberColumns[i], fields[i + 1]);
            const bool type = i == 4;
            const qint64 low = type ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
            const qint64 high = type ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
            if (*value < low || *value > high)
                return offsetLogRangeReason(NumberColumns[i], low, high);
            numbers[i] = *value;
        }
        lineOf.insert(file, line);
        log.record(file, {qint32(numbers[0]), qint32(numbers[1]), qint32(numbers[2]), qint32(numbers[3]),
                          qint16(numbers[4])});
        return std::nullopt;
    });
    if (refused)
        return offsetLogRefusal(shownName, offsetLogLineReason(line, *refused));
    if (!headerRead)
        return offsetLogRefusal(shownName, offsetLogLineReason(1, offsetLogHeaderReason(OffsetLogCsvHeader)));
    return log;
}

Result<OffsetLog> loadOffsetLog(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (Done opened = openForReading(file); !opened)
        return offsetLogUnreadable(shown, opened.detail());
    // Read at its size, refused by it before a byte is read and as soon as
    // it grows past it.
    const QString tooBig = offsetLogTooBigReason(OffsetLogMaxBytes >> 20);
    const Result<QByteArray> csv = readAtItsSize(file, OffsetLogMaxBytes, tooBig);
    if (!csv && csv.detail() == tooBig)
        return offsetLogRefusal(shown, tooBig);
    if (!csv)
        return offsetLogUnreadable(shown, csv.detail());
    return parseOffsetLog(csv.value(), shown);
}

} // namespace tarvelin
