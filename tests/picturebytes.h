#pragma once

#include "tgawriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QtEndian>

// Picture files written byte by byte, down to the fields a writer would
// never get wrong, for the decoders' edge cases and the fuzzers' seeds.

inline void putLe(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += char(value >> (8 * i));
}

// A BMP with a 12-byte (OS/2) or 40-byte header, the palette written in
// full and the pixels as given.
inline QByteArray bmpFile(int infoSize, int width, int height, int bits, int compression, const QList<QRgb> &palette,
                   const QByteArray &pixels)
{
    const int entry = infoSize == 12 ? 3 : 4;
    const quint32 offset = 14 + infoSize + quint32(palette.size() * entry);
    QByteArray bytes("BM", 2);
    putLe(bytes, offset + quint32(pixels.size()), 4);
    putLe(bytes, 0, 4);
    putLe(bytes, offset, 4);
    putLe(bytes, quint32(infoSize), 4);
    if (infoSize == 12) {
        putLe(bytes, quint32(width), 2);
        putLe(bytes, quint32(height), 2);
        putLe(bytes, 1, 2);
        putLe(bytes, quint32(bits), 2);
    } else {
        putLe(bytes, quint32(width), 4);
        putLe(bytes, quint32(height), 4);
        putLe(bytes, 1, 2);
        putLe(bytes, quint32(bits), 2);
        putLe(bytes, quint32(compression), 4);
        putLe(bytes, quint32(pixels.size()), 4);
        putLe(bytes, 2835, 4);
        putLe(bytes, 2835, 4);
        putLe(bytes, quint32(palette.size()), 4);
        putLe(bytes, 0, 4);
    }
    for (const QRgb colour : palette) {
        bytes += bgr(colour);
        if (entry == 4)
            bytes += '\0';
    }
    return bytes + pixels;
}

// Uncompressed rows, the bottom one first, each padded to 4 bytes: 24 bits
// a pixel, or 8 (the picture's indices).
inline QByteArray bmpRows(const QImage &picture, bool bottomUp = true)
{
    QByteArray rows;
    for (int row = 0; row < picture.height(); ++row) {
        const int y = bottomUp ? picture.height() - 1 - row : row;
        QByteArray line;
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.format() == QImage::Format_Indexed8) {
                line += char(picture.pixelIndex(x, y));
                continue;
            }
            line += bgr(picture.pixel(x, y));
        }
        rows += line + QByteArray(-line.size() & 3, '\0');
    }
    return rows;
}

// An RLE8 BMP of width x 2 pixels: each row one run of colour 1, then the
// end-of-bitmap marker.
inline QByteArray rle8(int width)
{
    QByteArray pixels;
    for (int row = 0; row < 2; ++row)
        pixels += QByteArray(1, char(width)) + QByteArray(1, '\x01') + QByteArray(2, '\0');
    pixels += QByteArray("\x00\x01", 2);
    QList<QRgb> grey;
    for (int i = 0; i < 256; ++i)
        grey << qRgb(i, i, i);
    return bmpFile(40, width, 2, 8, 1, grey, pixels);
}

// A picture of 5 colours in runs and single pixels; each channel none or
// full, which 5 bits keep exactly, so 16-bit files hold it too.
inline QImage fiveColours(QSize size = QSize(9, 6))
{
    QImage picture(size, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 0)});
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, x == y ? 4 : (x / 3 + y) % 4);
    return picture;
}

// The same picture in ARGB32, its second row running from clear to nearly
// opaque.
inline QImage fiveColoursSeeThrough()
{
    QImage argb = fiveColours().convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < argb.width(); ++x)
        argb.setPixel(x, 1, (argb.pixel(x, 1) & 0xffffff) | quint32(x * 31) << 24);
    return argb;
}

// The same picture in grey, a level an index.
inline QImage fiveColoursGrey()
{
    const QImage indexed = fiveColours();
    QImage grey(indexed.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = uchar(indexed.pixelIndex(x, y) * 60);
    return grey;
}

// A GIF of a width x height picture whose LZW data is exactly these codes,
// each 9 bits wide: the codes of 8-bit roots, cleared often enough that the
// table never needs a wider code.
inline QByteArray gifOfCodes(int width, int height, const QList<int> &codes)
{
    QByteArray bytes("GIF89a");
    putLe(bytes, quint32(width), 2);
    putLe(bytes, quint32(height), 2);
    bytes += QByteArray("\xf7\x00\x00", 3); // a 256-colour global table
    for (int i = 0; i < 256; ++i)
        bytes += bgr(qRgb(i * 37 & 255, 255 - i, i));
    bytes += '\x2c';
    putLe(bytes, 0, 4);
    putLe(bytes, quint32(width), 2);
    putLe(bytes, quint32(height), 2);
    bytes += QByteArray("\x00\x08", 2);
    QByteArray packed;
    quint32 bits = 0;
    int count = 0;
    for (const int code : codes) {
        bits |= quint32(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            packed += char(bits & 0xff);
    }
    if (count > 0)
        packed += char(bits);
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        bytes += char(block.size()) + block;
    }
    return bytes + QByteArray("\x00\x3b", 2);
}

inline constexpr int GifClear = 256, GifEnd = 257;

// The codes of that many pixels of colours 0 to 3, a clear code first and
// then before the table reaches 512 entries, and the end code.
inline QList<int> gifPixelCodes(int pixels)
{
    QList<int> codes{GifClear};
    for (int i = 0; i < pixels; ++i) {
        if (i % 250 == 249)
            codes << GifClear;
        codes << i % 4;
    }
    return codes << GifEnd;
}

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// A 1 x 1 PNG whose header declares another size, its checksum right.
inline QByteArray pngDeclaring(int width, int height)
{
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(0);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    dot.save(&out, "PNG");
    qToBigEndian<quint32>(quint32(width), bytes.data() + 16);
    qToBigEndian<quint32>(quint32(height), bytes.data() + 20);
    qToBigEndian<quint32>(crc32(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}

inline QByteArray patched(QByteArray bytes, int at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * i));
    return bytes;
}
