#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tarvelin {

// PCX, which Qt has no reader for, is decoded by SDL2_image.
inline constexpr int PcxHeaderSize = 128;

// The picture size a PCX header declares, or an invalid size when the bytes
// do not start with a PCX header.
QSize pcxSize(const QByteArray &head);

// NoDecoder: SDL2_image could not be loaded.
enum class PcxResult { Decoded, Truncated, Damaged, OutOfMemory, NoDecoder };

// The whole file's bytes as an opaque RGB32 picture. On anything but
// Decoded the picture stays null.
PcxResult decodePcx(const QByteArray &bytes, QImage *picture);

} // namespace tarvelin
