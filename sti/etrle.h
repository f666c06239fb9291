#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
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

// decodeEtrle for each instruction set this CPU has, the portable one
// first: decodeEtrle runs the last, and tests run every one.
using EtrleDecoder = EtrleFault (*)(const uint8_t *data, qint64 length, const std::array<QRgb, 256> &palette,
                                    QImage &picture);
struct NamedEtrleDecoder
{
    const char *name;
    EtrleDecoder decode;
};
QList<NamedEtrleDecoder> etrleDecoders();

// One row of palette indices in the greedy form, appended to out: maximal
// runs of index 0 as transparent runs, maximal runs of other indices as
// literal runs, each cut at 127, trailing transparency written, 0x00 at the
// row's end.
void appendEtrleRow(QByteArray &out, const uchar *indices, int width);

// Calls run(at, count) for the pixel bytes of each literal run in the rows,
// as far as the data goes: a run cut short by the data's end gives what it
// has. The rows need not add up to any width.
template <typename Run>
void eachEtrleLiteralRun(const uint8_t *data, qint64 length, Run run)
{
    for (qint64 at = 0; at < length;) {
        const int code = data[at++];
        if (code == 0 || code & 0x80)
            continue;
        const qint64 count = qMin<qint64>(code, length - at);
        run(at, count);
        at += count;
    }
}

} // namespace tarvelin
