/*
 * Reads one surface pixel as a ColorRef, checking the bounds first.
 */
#include "base/drawingcontext.h"

namespace tarvelin {

ColorRef DrawingContext::pixel(int x, int y) const
{
    if (!m_surface.valid(x, y))
        return InvalidColor;
    return colorRefFromRgb(m_surface.pixel(x, y));
}

} // namespace tarvelin
