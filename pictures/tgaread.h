#pragma once

#include <QByteArray>
#include <QSize>

namespace tarvelin {

// TGA has no signature at its start (the TGA 2.0 footer is optional), so a
// file is taken as one when its header is one of the kinds SDL2_image
// decodes: colour-mapped with 8-bit indices, true colour of 15 to 32 bits,
// or 8-bit grey, each plain or run-length encoded.
inline constexpr int TgaHeaderSize = 18;

// The picture size such a header declares, or an invalid size.
QSize tgaSize(const QByteArray &head);

// Whether the whole file's bytes hold every pixel their header declares,
// which SDL2_image does not check for plain pixel data.
bool tgaHoldsPixels(const QByteArray &bytes);

} // namespace tarvelin
