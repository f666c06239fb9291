#pragma once

#include "base/refusal.h"
#include "core/offsetlog.h"

#include <QPoint>
#include <QString>

namespace tarvelin {

class Workspace;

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

// How far each caption reaches with the bars' ranges: the image's from the
// cell's bars, the shadow's from the shadow's bars with the image where it is
// given.
struct OffsetReach
{
    int from = 0, to = 0;
    bool holds(qint64 value) const { return value >= from && value <= to; }
};
OffsetReach imageReachX(const Workspace &workspace);
OffsetReach imageReachY(const Workspace &workspace);
OffsetReach shadowReachX(const Workspace &workspace, qint32 imageX);
OffsetReach shadowReachY(const Workspace &workspace, qint32 imageY);

// The bars for the offsets, or the first number the bars cannot reach,
// refused with its limits: nothing is clamped, so what is applied is what
// the line says.
Result<OffsetBars> reachableBars(const Workspace &workspace, const Offsets &offsets);

} // namespace tarvelin
