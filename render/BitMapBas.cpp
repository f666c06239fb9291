/*
 * Leaves both drawing contexts with the key as their background colour, setting the source before
 * the destination.
 */
#include "render/BitMapBas.h"

namespace tarvelin {

void BlitTransparent(DrawingContext &dest, qint32, qint32, qint32, qint32, DrawingContext &src, qint32, qint32,
                     ColorRef transColor)
{
    src.setBkColor(transColor);
    dest.setBkColor(transColor);
}

} // namespace tarvelin
