/*
 * Turns a line of text into image and shadow offsets with an optional type, and offsets into bar
 * positions. A small cursor class consumes the text from left to right, each read moving one
 * shared position, so the order of the calls is the grammar. Parsing lets through numbers wider
 * than an STI can store; storableBars holds them to that range before it hands them to barsFor.
 */
#include "core/offsetsline.h"

#include "core/coremessages.h"

#include <QCoreApplication>
#include <QStringView>

namespace tarvelin {

namespace {

// Reads the line left to right; every read skips the blanks before it.
class LineReader
{
public:
    explicit LineReader(QStringView text) : m_text(text) {}

    // The cursor stays past the word even when the check after it fails, so a caller has to give
    // up on the line after a false, as readOffsetsLine does.
    bool word(QLatin1StringView expected)
    {
        skipBlanks();
        if (!m_text.mid(m_at).startsWith(expected, Qt::CaseInsensitive))
            return false;
        m_at += expected.size();
        // "imagex" is no "image"
        return atEnd() || isBlank(m_text[m_at]) || m_text[m_at] == QLatin1Char('-') || m_text[m_at] == QLatin1Char('+') ||
               isDigit(m_text[m_at]);
    }
    bool character(QChar expected)
    {
        skipBlanks();
        if (atEnd() || m_text[m_at] != expected)
            return false;
        ++m_at;
        return true;
    }
    // A signed decimal. One of more than nine digits is past every
    // offset's range and stands as 10^9, which a qint32 still holds.
    bool number(qint64 &value)
    {
        skipBlanks();
        bool negative = false;
        if (!atEnd() && (m_text[m_at] == QLatin1Char('-') || m_text[m_at] == QLatin1Char('+')))
            negative = m_text[m_at++] == QLatin1Char('-');
        const qsizetype first = m_at;
        value = 0;
        // m_at - first counts the digits already read: nine give at most 999999999, and a tenth or
        // later one sets 10^9, so no length of input overflows.
        for (; !atEnd() && isDigit(m_text[m_at]); ++m_at)
            value = m_at - first < 9 ? value * 10 + (m_text[m_at].unicode() - '0') : 1000000000;
        if (negative)
            value = -value;
        // A sign with no digit after it is no number.
        return m_at > first;
    }
    bool atEndAfterBlanks()
    {
        skipBlanks();
        return atEnd();
    }

private:
    static bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
    static bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
    bool atEnd() const { return m_at >= m_text.size(); }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(m_text[m_at]))
            ++m_at;
    }

    QStringView m_text;
    qsizetype m_at = 0;
};

} // namespace

Result<Offsets> readOffsetsLine(const QString &text)
{
    LineReader line(text);
    qint64 n[5] = {};
    const bool pairs = line.word(QLatin1StringView("image")) && line.number(n[0]) && line.character(QLatin1Char(',')) &&
                       line.number(n[1]) && line.word(QLatin1StringView("shadow")) && line.number(n[2]) &&
                       line.character(QLatin1Char(',')) && line.number(n[3]);
    if (!pairs)
        return Refusal{offsetsLineRefusal(), {}};
    // Anything but blanks after the fourth number has to be a complete type part. Without one n[4]
    // stays 0, which the range check below must not refuse.
    const bool typed = !line.atEndAfterBlanks();
    if (typed && !(line.word(QLatin1StringView("type")) && line.number(n[4]) && line.atEndAfterBlanks()))
        return Refusal{offsetsLineRefusal(), {}};
    if (typed && (n[4] < 1 || n[4] > 24))
        return Refusal{offsetTypeRefusal(), {}};
    // The casts lose nothing: number() gives at most 10^9 either way, and the type is 0 to 24
    // here.
    return Offsets{qint32(n[0]), qint32(n[1]), qint32(n[2]), qint32(n[3]), qint16(n[4])};
}

// For "image -2,0 shadow 4,3" the cell bars stand at 2,0 and the shadow bars at 6,3.
OffsetBars barsFor(const Offsets &o)
{
    // The cell lies at the image's corner plus its bars, the shadow at the
    // image's corner plus its own: the captions are the differences.
    return {{-o.imageX, -o.imageY}, {o.shadowX - o.imageX, o.shadowY - o.imageY}};
}

Result<OffsetBars> storableBars(const Offsets &o)
{
    const struct
    {
        const char *what;
        qint64 value;
    } checks[] = {{QT_TRANSLATE_NOOP("OffsetsLine", "obrazu X"), o.imageX},
                  {QT_TRANSLATE_NOOP("OffsetsLine", "obrazu Y"), o.imageY},
                  {QT_TRANSLATE_NOOP("OffsetsLine", "cienia X"), o.shadowX},
                  {QT_TRANSLATE_NOOP("OffsetsLine", "cienia Y"), o.shadowY}};
    // Checked in the order of the line, so with several numbers out of range the refusal names the
    // first.
    for (const auto &check : checks)
        if (check.value < OffsetLowest || check.value > OffsetHighest)
            return Refusal{offsetReachRefusal(QCoreApplication::translate("OffsetsLine", check.what), OffsetLowest,
                                              OffsetHighest),
                           {}};
    // With all four in range, the differences taken here stay within 65535 either way.
    return barsFor(o);
}

} // namespace tarvelin
