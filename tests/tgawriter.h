#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>

// TGA files of every kind a paint program writes, byte by byte (Qt reads
// some TGA but writes none). The picture's format picks the kind:
// Indexed8 colour-mapped (24-bit map entries), Grayscale8 grey, ARGB32 true
// colour of 32 bits, anything else 24 bits; depth 16 writes 5 bits a channel
// and an alpha bit.
struct TgaOptions
{
    bool runLength = false;
    bool topDown = false;
    bool footer = false; // the TGA 2.0 footer, which ImageMagick leaves out
    int depth = 0;       // 0: the picture's format decides
};

// A colour as BMP and TGA store it: blue, green, red.
inline QByteArray bgr(QRgb colour)
{
    QByteArray bytes(3, '\0');
    bytes[0] = char(qBlue(colour));
    bytes[1] = char(qGreen(colour));
    bytes[2] = char(qRed(colour));
    return bytes;
}

inline QByteArray tga(const QImage &picture, TgaOptions options = {})
{
    const bool mapped = picture.format() == QImage::Format_Indexed8;
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    const int depth = options.depth ? options.depth
                      : mapped || grey ? 8
                      : picture.format() == QImage::Format_ARGB32 ? 32
                                                                  : 24;
    QByteArray out(18, '\0');
    const auto word = [&out](int at, int value) { qToLittleEndian<quint16>(quint16(value), out.data() + at); };
    out[1] = char(mapped ? 1 : 0);
    out[2] = char((mapped ? 1 : grey ? 3 : 2) + (options.runLength ? 8 : 0));
    if (mapped) {
        word(5, picture.colorCount());
        out[7] = 24;
    }
    word(12, picture.width());
    word(14, picture.height());
    out[16] = char(depth);
    out[17] = char((options.topDown ? 0x20 : 0) | (depth == 32 ? 8 : depth == 16 ? 1 : 0));
    if (mapped)
        for (const QRgb colour : picture.colorTable())
            out += bgr(colour);

    const auto pixel = [&](int x, int y) {
        if (mapped)
            return QByteArray(1, char(picture.pixelIndex(x, y)));
        if (grey)
            return QByteArray(1, char(qGray(picture.pixel(x, y))));
        const QRgb c = picture.pixel(x, y);
        if (depth == 16) {
            const int v = (qAlpha(c) >= 128 ? 0x8000 : 0) | (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3;
            QByteArray bytes(2, '\0');
            qToLittleEndian<quint16>(quint16(v), bytes.data());
            return bytes;
        }
        QByteArray bytes = bgr(c);
        if (depth == 32)
            bytes += char(qAlpha(c));
        return bytes;
    };
    for (int row = 0; row < picture.height(); ++row) {
        const int y = options.topDown ? row : picture.height() - 1 - row;
        if (!options.runLength) {
            for (int x = 0; x < picture.width(); ++x)
                out += pixel(x, y);
            continue;
        }
        // A packet of one pixel repeated where two or more are alike, else
        // a packet of the pixels as they are, up to 128 of either; no packet
        // crosses a line.
        for (int x = 0; x < picture.width();) {
            int same = 1;
            while (x + same < picture.width() && same < 128 && pixel(x + same, y) == pixel(x, y))
                ++same;
            if (same > 1) {
                out += char(0x80 | (same - 1));
                out += pixel(x, y);
                x += same;
                continue;
            }
            int raw = 1;
            while (x + raw < picture.width() && raw < 128 &&
                   (x + raw + 1 >= picture.width() || pixel(x + raw, y) != pixel(x + raw + 1, y)))
                ++raw;
            out += char(raw - 1);
            for (int i = 0; i < raw; ++i)
                out += pixel(x + i, y);
            x += raw;
        }
    }
    if (options.footer) {
        out += QByteArray(8, '\0'); // no extension or developer area
        out += QByteArray("TRUEVISION-XFILE.", 18);
    }
    return out;
}
