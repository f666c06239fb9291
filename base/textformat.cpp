/*
 * Turns numbers, counts and file-name bytes into text, and real sizes into integers. Both rounding
 * functions share one saturating template; the caption is built in a fixed buffer, the other texts
 * as new strings. Nothing is kept between calls.
 */
#include "base/textformat.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarvelin {

namespace {

template <typename Int>
Int roundSaturating(double value)
{
    // NaN fails both range tests below, and converting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value); // default mode: half to even
    // Compared as double before the cast, which is undefined out of range: 40000 as qint16 gives
    // 32767.
    if (rounded <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (rounded >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return Int(rounded);
}

} // namespace

qint32 roundToInt32(double value) { return roundSaturating<qint32>(value); }
qint16 roundToInt16(double value) { return roundSaturating<qint16>(value); }

QString numberText(qint32 value)
{
    const QString digits = QString::number(value);
    return value < 0 ? digits : QLatin1Char(' ') + digits;
}

PairCaption::PairCaption(std::string_view prefix, qint32 x, qint32 y)
{
    // Room for two numbers of up to 11 characters, each after a blank or
    // ", ", is kept whatever the prefix.
    constexpr size_t numbers = 2 * 12 + 2;
    // Keeps at most 38 characters of prefix; the numbers add at most 11 + 2 + 11, so 62 of the 64
    // are used and to_chars has room.
    prefix = prefix.substr(0, sizeof m_text - numbers);
    char *at = std::copy(prefix.begin(), prefix.end(), m_text);
    char *const end = m_text + sizeof m_text;
    const auto number = [&at, end](qint32 value) {
        if (value >= 0)
            *at++ = ' ';
        at = std::to_chars(at, end, value).ptr;
    };
    number(x);
    *at++ = ',';
    *at++ = ' ';
    number(y);
    m_size = at - m_text;
}

QString zeroPadded(int value, int digits)
{
    // Widened first, since the smallest int has no positive counterpart; the sign is not counted
    // in digits: -7 with 2 gives "-07".
    const QString magnitude = QString::number(qAbs(qint64(value))).rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + magnitude : magnitude;
}

PolishPlural polishPlural(qint64 count)
{
    const qint64 tens = count % 100, units = count % 10;
    if (count == 1)
        return PolishPlural::One;
    // 22 and 104 are Few, 12 and 112 Many; 21 is Many too, as only 1 itself is One.
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        return PolishPlural::Few;
    return PolishPlural::Many;
}

QString windowTitle(int major, int minor, int revision)
{
    return QStringLiteral("Tarvelin Version %1.%2.%3")
        .arg(zeroPadded(major, 2), zeroPadded(minor, 2), zeroPadded(revision, 2));
}

QString shownBytes(const QByteArray &bytes)
{
    QString shown;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar lead = uchar(bytes[i]);
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4                   ? 4
                                                                                : 0;
        if (length > 0 && i + length <= bytes.size()) {
            // Rejects what the lead byte alone cannot show, such as bad continuation bytes;
            // ConvertInitialBom keeps U+FEFF as a letter instead of dropping it.
            QStringDecoder utf8(QStringDecoder::Utf8,
                                QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            const QString letter = utf8.decode(QByteArrayView(bytes).sliced(i, length));
            if (!utf8.hasError()) {
                shown += letter;
                i += length;
                continue;
            }
        }
        // Only the lead byte is escaped and reading resumes at the next, so the bytes E2 41 give
        // "\xE2A".
        shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        ++i;
    }
    return shown;
}

} // namespace tarvelin
