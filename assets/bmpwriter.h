#pragma once

#include <QByteArray>
#include <QImage>

namespace tarvelin::assets {

// Uncompressed bottom-up BMP files, written byte by byte so that the same
// picture gives the same file on every machine (no screen resolution or
// library version finds its way into the header).

// 24 bits a pixel; alpha is dropped.
QByteArray bmp24(const QImage &picture);

// 8 bits a pixel with a full 256-entry colour table, from an indexed picture.
QByteArray bmp8(const QImage &indexed);

} // namespace tarvelin::assets
