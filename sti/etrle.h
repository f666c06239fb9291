#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <array>
#include <cstdint>

namespace tarvelin {

// A subimage's rows in ETRLE: per row, 0x80|n is n transparent pixels,
// n (1..127) is n palette indices that follow, 0x00 ends the row (every
// row, the last too), and a row's runs add up exactly to its width.

// Where decoding stopped short, by row; Fine when the rows decoded whole.
struct EtrleFault
{
    enum Kind { Fine, RowWidth, RowEnd } kind = Fine;
    int row = 0;
};

// Decodes height rows of width pixels from data into picture, which must be
// that size and Format_ARGB32_Premultiplied. A literal pixel is opaque
// whatever its index (an index 0 inside a literal run is palette colour 0,
// drawn): palette holds the 256 colours with alpha 0xff. A transparent run
// is 0x00000000, a value no opaque pixel has, so a blit keyed on it shows
// exactly the opaque pixels, the top-left one too. Never reads outside
// [data, data + length); bytes after the last row end are not looked at.
EtrleFault decodeEtrle(const uint8_t *data, qint64 length, const std::array<QRgb, 256> &palette, QImage &picture);

// The greedy form of rows of palette indices (Format_Indexed8): maximal runs
// of index 0 as transparent runs, maximal runs of other indices as literal
// runs, each cut at 127, trailing transparency written, 0x00 at each row end.
QByteArray encodeEtrle(const QImage &indices);

} // namespace tarvelin
