#pragma once

#include <QRgb>

namespace tarvelin {

// The game's shadow: what lies under an opaque shadow pixel keeps three
// quarters of each channel, rounded down (255 gives 191, 1 gives 0); the
// shadow's own colour is not used. The magnifier's game view and the
// animation darken by this one rule.
inline QRgb gameShadowed(QRgb under)
{
    return qRgb(qRed(under) * 3 / 4, qGreen(under) * 3 / 4, qBlue(under) * 3 / 4);
}

} // namespace tarvelin
