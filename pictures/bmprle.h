#pragma once

#include <QByteArray>
#include <QImage>

namespace tarvelin {

// Follows the RLE8 (or, with fourBit, RLE4) pixel data of a bottom-up BMP of
// that size. With a picture (Indexed8, of that size, filled with index 0 by
// the caller) it writes the pixels the data holds; the pixels its deltas and
// its ends of line and of bitmap skip keep index 0, so every pixel is
// defined. Runs past a line's end are cut there. False when the data ends
// before its last line does.
bool readBmpRle(const QByteArray &data, int width, int rows, bool fourBit, QImage *picture);

} // namespace tarvelin
