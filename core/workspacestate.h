#pragma once

#include <QtGlobal>

#include <array>

namespace tarvelin {

// Where the four layers lie on the canvas, in whole canvas pixels from the
// drawing area's top-left corner, and which box type the palette selected.
struct WorkspaceState
{
    qint32 BoxX = 0;
    qint32 BoxY = 0;
    qint32 ImageX = 0;
    qint32 ImageY = 0;
    qint32 ShadowX = 0;
    qint32 ShadowY = 0;
    qint32 JSDX = 0;
    qint32 JSDY = 0;
    qint16 JSDType = 0;
};

// Offset from the cell's top-left corner to the JSD box's, per box type:
// row r is type r + 1, column 0 is X and column 1 is Y. Rows 24 and 25 are
// never reached and stay zero.
using OffsetTable = std::array<std::array<qint16, 2>, 26>;

inline constexpr std::array<std::array<qint16, 2>, 24> BoxOffsets{{
    {0, -21},   {0, -30},   {-18, -30}, {1, -39},   {-35, -39}, {-17, -39},
    {-17, -48}, {-35, -48}, {-17, -57}, {-54, -57}, {1, -42},   {1, -51},
    {-17, -51}, {1, -60},   {-36, -60}, {-17, -60}, {-17, -69}, {-36, -69},
    {-18, -78}, {-53, -78}, {-18, -87}, {-72, -87}, {-18, -96}, {-90, -96},
}};

} // namespace tarvelin
