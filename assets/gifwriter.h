#pragma once

#include <QByteArray>
#include <QImage>

namespace tarvelin::assets {

// A single-frame GIF89a file of an 8-bit indexed picture: one global colour
// table, no transparency (the program keys on the top-left pixel's colour,
// so every pixel must read back opaque), LZW-compressed pixels.
QByteArray gif(const QImage &indexed);

} // namespace tarvelin::assets
