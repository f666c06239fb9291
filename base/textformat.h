#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>

#include <string_view>

namespace tarvelin {

// The layout speaks twips; drawing and positions speak pixels.
inline constexpr int TwipsPerPixel = 15;

constexpr double twipsToPixels(int twips) { return double(twips) / TwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

// Real sizes become integers by rounding to nearest, halves to the even
// neighbour. Values beyond the target width saturate instead of wrapping.
qint32 roundToInt32(double value);
qint16 roundToInt16(double value);

// A number in a label caption: "-3" when negative, " 5" (one leading blank)
// when zero or positive.
QString numberText(qint32 value);

// "PREFIX x, y" with both numbers as numberText writes them, composed in
// place: a bar step composes two of these, and a QString for each part
// cost more than the step's drawing.
class PairCaption
{
public:
    PairCaption(std::string_view prefix, qint32 x, qint32 y);
    QLatin1StringView text() const { return QLatin1StringView(m_text, m_size); }

private:
    char m_text[64];
    qsizetype m_size = 0;
};

// Decimal with at least `digits` digits, zero-padded: 7 -> "07" or "007",
// 105 -> "105". Negative values keep their sign in front of the digits.
QString zeroPadded(int value, int digits);

// The form a Polish noun takes after a count: 1 wpis; 2-4 wpisy, but 12-14
// wpisow; otherwise wpisow. Each form is a text of its own, which a
// translation words as its language does.
enum class PolishPlural { One, Few, Many };
PolishPlural polishPlural(qint64 count);

// "Tarvelin Version 01.00.10" for 1, 0, 10.
QString windowTitle(int major, int minor, int revision);

// A file name's bytes as the user's file manager shows them: the bytes that
// are not UTF-8 as \xNN, the rest as the letters they are.
QString shownBytes(const QByteArray &bytes);

} // namespace tarvelin
