#pragma once

#include "assets/bmpwriter.h"
#include "assets/gifwriter.h"
#include "assets/indexed.h"
#include "pcxwriter.h"
#include "tgawriter.h"
#include "workspacefixture.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

// A picture file format the program reads, with the bytes it makes of a
// picture and the picture those bytes hold: the same for a lossless format,
// what the decoder makes of them for a lossy one.
struct PictureFormat
{
    const char *name;
    const char *suffix;
    std::function<QByteArray(const QImage &)> encode;
    bool lossy = false;
    bool keepsAlpha = false;

    QImage expected(const QImage &picture, const QByteArray &bytes) const
    {
        return lossy ? QImage::fromData(bytes) : picture;
    }
};

inline QList<PictureFormat> pictureFormats()
{
    return {
        {"BMP 24-bit", "bmp", [](const QImage &p) { return tarvelin::assets::bmp24(p); }},
        {"GIF indexed", "gif", [](const QImage &p) { return tarvelin::assets::gif(tarvelin::assets::toIndexed8(p)); }},
        {"PNG with alpha", "png", [](const QImage &p) { return encoded(p, "PNG"); }, false, true},
        {"JPEG", "jpg", [](const QImage &p) { return encoded(p, "JPEG"); }, true},
        {"PCX 8-bit", "pcx", [](const QImage &p) { return pcx(tarvelin::assets::toIndexed8(p)); }},
        {"PCX 24-bit", "pcx", [](const QImage &p) { return pcx(p); }},
        {"TIFF", "tif", [](const QImage &p) { return encoded(p, "TIFF"); }},
        {"WebP", "webp", [](const QImage &p) { return encoded(p, "WEBP"); }, true},
        {"TGA 24-bit", "tga", [](const QImage &p) { return tga(p, {.topDown = true, .footer = true}); }},
        {"TGA 32-bit run-length", "tga", [](const QImage &p) { return tga(p, {.runLength = true}); }, false, true},
        {"TGA colour-mapped run-length", "tga",
         [](const QImage &p) { return tga(tarvelin::assets::toIndexed8(p), {.runLength = true}); }},
    };
}

// The layer picture with see-through and half see-through pixels, for the
// formats that keep alpha.
inline QImage withAlpha(const QImage &picture)
{
    QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if ((x + 2 * y) % 7 == 3)
                argb.setPixel(x, y, (argb.pixel(x, y) & 0xffffff) | (x % 2 ? 0x80000000u : 0u));
    return argb;
}
