#pragma once

#include <QImage>

namespace tarvelin::assets {

// An 8-bit indexed copy of a picture of at most 256 colours, the colours
// numbered in the order they first appear (so the top-left pixel's colour is
// index 0). A null image when the picture has more colours.
QImage toIndexed8(const QImage &picture);

} // namespace tarvelin::assets
