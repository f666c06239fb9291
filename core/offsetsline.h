#pragma once

#include "base/refusal.h"
#include "core/offsetlog.h"

#include <QPoint>
#include <QString>

namespace tarvelin {

// The line Ctrl+Shift+C writes (offsetsLine), read back: "image -2,0 shadow
// 4,3 type 7", the type left out or not. Blanks may stand between and around
// the parts, the words in any case, a number with its sign; no other text.
// Without a type, type is 0.
Result<Offsets> readOffsetsLine(const QString &text);

// Where the four bars stand when the captions read the offsets.
struct OffsetBars
{
    QPoint cell, shadow;
};
OffsetBars barsFor(const Offsets &offsets);

// What an offset of an STI can be, and so every offset typed or pasted.
inline constexpr int OffsetLowest = -32768, OffsetHighest = 32767;

// The bars for the offsets, or the first number outside that range,
// refused with its limits: nothing is clamped, so what is applied is what
// the line says, and the bars reach it however far it lies.
Result<OffsetBars> storableBars(const Offsets &offsets);

} // namespace tarvelin
