#pragma once

#include <QByteArray>
#include <QImage>

namespace tarvelin {

// PCX, which Qt has no reader for, and TGA, whose every kind Qt's reader
// does not take, are decoded by SDL2_image.
enum class SdlKind { Pcx, Tga };

// NoDecoder: SDL2_image could not be loaded.
enum class SdlResult { Decoded, Truncated, Damaged, OutOfMemory, NoDecoder };

// The whole file's bytes as RGB32, or ARGB32 where the file keeps alpha. On
// anything but Decoded the picture stays null. The caller has checked that
// the data holds every pixel, so none is left for SDL to make up.
SdlResult decodeWithSdl(const QByteArray &bytes, SdlKind kind, QImage *picture);

} // namespace tarvelin
