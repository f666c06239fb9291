#pragma once

#include "core/drawingcontext.h"

namespace tarvelin {

// Copies a width x height rectangle from src at (srcX, srcY) to dest at
// (destX, destY), leaving out every source pixel of the key colour. Both
// contexts keep the key as their background colour afterwards.
void BlitTransparent(DrawingContext &dest, qint32 destX, qint32 destY, qint32 width, qint32 height,
                     DrawingContext &src, qint32 srcX, qint32 srcY, ColorRef transColor);

} // namespace tarvelin
