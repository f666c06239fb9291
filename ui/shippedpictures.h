#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

namespace tarvelin {

// A picture that travels inside the program, as the build unpacked it
// from its BMP under assets/: the reader's format, lines and colours.
struct ShippedPictureData
{
    const char *path;
    int width, height;
    qsizetype bytesPerLine;
    QImage::Format format;
    const uchar *pixels;
    const QRgb *colours;
    qsizetype colourCount;
};
extern const ShippedPictureData ShippedPictures[];
extern const qsizetype ShippedPictureCount;

// The picture unpacked from path (as "assets/palette/jsd_00.bmp"), over
// the program's own memory; a null picture when none was shipped there.
QImage shippedPicture(QLatin1StringView path);

} // namespace tarvelin
