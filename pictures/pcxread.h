#pragma once

#include <QByteArray>
#include <QSize>

namespace tarvelin {

inline constexpr int PcxHeaderSize = 128;

// What a PCX header declares.
struct PcxHeader
{
    // The bytes start like a PCX file; nothing below means anything otherwise.
    bool isPcx = false;
    // Invalid when the header's window ends before it starts.
    QSize size;
    int bitsPerPlane = 0;
    int planes = 0;
    int bytesPerLine = 0;

    // Whether a line of a plane, as stored, holds every pixel of the picture.
    bool linesHoldWidth() const { return qint64(bytesPerLine) * 8 >= qint64(size.width()) * bitsPerPlane; }
    // Whether SDL2_image decodes this kind: 1 bit in up to four planes,
    // 8 bits in one (with a palette) or three (red, green, blue).
    bool decodable() const
    {
        return (bitsPerPlane == 1 && planes >= 1 && planes <= 4) ||
               (bitsPerPlane == 8 && (planes == 1 || planes == 3));
    }
};

PcxHeader pcxHeader(const QByteArray &head);

// Whether the whole file's bytes, after the header, hold every line of every
// plane the header declares as run-length encoded data. SDL2_image works
// through every line it is told of before it finds the data gone.
bool pcxHoldsPixels(const QByteArray &bytes, const PcxHeader &header);

} // namespace tarvelin
