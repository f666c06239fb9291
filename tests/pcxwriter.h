#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>

// A run-length encoded PCX file, written byte by byte: 8 bits a pixel with
// the 256-colour palette after the pixels (from an indexed picture), or 24
// bits as three colour planes a line.
inline QByteArray pcx(const QImage &picture)
{
    const bool indexed = picture.format() == QImage::Format_Indexed8;
    const int width = picture.width(), height = picture.height();
    const int bytesPerLine = (width + 1) & ~1;
    QByteArray out(128, '\0');
    const auto word = [&out](int at, int value) { qToLittleEndian<quint16>(quint16(value), out.data() + at); };
    out[0] = 0x0a; // ZSoft
    out[1] = 5;    // version 3.0 and later
    out[2] = 1;    // run-length encoded
    out[3] = 8;    // bits a pixel in each plane
    word(4, 0);
    word(6, 0);
    word(8, width - 1);
    word(10, height - 1);
    word(12, 72);
    word(14, 72);
    out[65] = char(indexed ? 1 : 3);
    word(66, bytesPerLine);
    word(68, 1);

    const auto encodeLine = [&out](const QByteArray &line) {
        for (qsizetype i = 0; i < line.size();) {
            qsizetype run = 1;
            while (i + run < line.size() && run < 63 && line[i + run] == line[i])
                ++run;
            const uchar value = uchar(line[i]);
            if (run > 1 || value >= 0xc0)
                out += char(0xc0 | run);
            out += char(value);
            i += run;
        }
    };
    const QImage rgb = indexed ? picture : picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        if (indexed) {
            QByteArray line(bytesPerLine, '\0');
            for (int x = 0; x < width; ++x)
                line[x] = char(picture.pixelIndex(x, y));
            encodeLine(line);
            continue;
        }
        for (int plane = 0; plane < 3; ++plane) {
            QByteArray line(bytesPerLine, '\0');
            for (int x = 0; x < width; ++x) {
                const QRgb colour = rgb.pixel(x, y);
                line[x] = char(plane == 0 ? qRed(colour) : plane == 1 ? qGreen(colour) : qBlue(colour));
            }
            encodeLine(line);
        }
    }
    if (indexed) {
        out += char(0x0c);
        for (int i = 0; i < 256; ++i) {
            const QRgb colour = i < picture.colorCount() ? picture.color(i) : 0;
            out += char(qRed(colour));
            out += char(qGreen(colour));
            out += char(qBlue(colour));
        }
    }
    return out;
}

// A PCX header that declares a picture of that size, with no pixels after it.
inline QByteArray pcxHeaderOnly(int width, int height)
{
    QImage blank(2, 1, QImage::Format_RGB32);
    blank.fill(0);
    QByteArray bytes = pcx(blank).left(128);
    qToLittleEndian<quint16>(quint16(width - 1), bytes.data() + 8);
    qToLittleEndian<quint16>(quint16(height - 1), bytes.data() + 10);
    qToLittleEndian<quint16>(quint16((width + 1) & ~1), bytes.data() + 66);
    return bytes;
}
