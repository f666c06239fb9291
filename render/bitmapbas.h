#pragma once

#include "base/drawingcontext.h"

#include <QRect>

namespace tarvelin {

// Copies a width x height rectangle from src at (srcX, srcY) to dest at
// (destX, destY), leaving out every source pixel of the key colour. Both
// contexts keep the key as their background colour afterwards.
void BlitTransparent(DrawingContext &dest, qint32 destX, qint32 destY, qint32 width, qint32 height,
                     DrawingContext &src, qint32 srcX, qint32 srcY, ColorRef transColor);

// The blit's test for the key in the pixels of one source, made once for
// many pixels: the key turned into the source's own pixel value and compared
// raw, a 32-bit pixel without its padding byte. Whoever must know what a
// colour-keyed layer covers asks it rather than comparing colours itself.
class KeyTest
{
public:
    KeyTest(const QImage &src, ColorRef transColor);
    // Whether the pixel at (x, y) of src, or of a copy of a part of it, is
    // the key, which a blit leaves out.
    bool isKey(const QImage &image, int x, int y) const;

private:
    QImage m_key;
    int m_depth;
    quint32 m_mask;
};

// A rectangle of src's surface, within `within`, that holds every pixel a
// blit from it with this key would copy from there: perhaps more, never
// less, and empty when there is none. Found from what the blit knows of the
// surface, so a large picture that is mostly key costs its rows, not its
// pixels, and only the first time.
QRect OpaqueBounds(const DrawingContext &src, const QRect &within, ColorRef transColor);

// Finds now what blits from the rows [top, bottom) of src with this key,
// and OpaqueBounds over them, would find on their first visit, so that the
// first blit over a row costs what a later one does.
void PrepareTransparent(const DrawingContext &src, qint32 top, qint32 bottom, ColorRef transColor);

} // namespace tarvelin
