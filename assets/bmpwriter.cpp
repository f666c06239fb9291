/*
 * Builds a BMP file in memory: file header, info header, a colour table if there is one, then the
 * pixel rows. headers() works out the sizes and offsets before any pixel is written, so what the
 * two writers append must match them exactly. Both run from the last row to the first, and
 * padRow() fills each row up to the length from rowBytes().
 */
#include "assets/bmpwriter.h"

#include <QtEndian>

namespace tarvelin::assets {

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr quint32 PixelsPerMetre = 2835; // 72 dots an inch

void put16(QByteArray &out, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

void put32(QByteArray &out, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

// Rounds a row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words or 16 bytes,
// one more than the pixels need.
int rowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

QByteArray headers(QSize size, int bits, int colours)
{
    // A table entry takes 4 bytes, so pixels start at byte 54 without a table and at 1078 with 256
    // entries.
    const quint32 pixelOffset = quint32(FileHeaderSize + InfoHeaderSize + 4 * colours);
    const quint32 pixelBytes = quint32(rowBytes(size.width(), bits) * size.height());
    QByteArray out;
    out.append("BM", 2);
    put32(out, pixelOffset + pixelBytes);
    put32(out, 0);
    put32(out, pixelOffset);
    put32(out, InfoHeaderSize);
    put32(out, quint32(size.width()));
    // A positive height tells readers that the bottom row comes first.
    put32(out, quint32(size.height()));
    put16(out, 1);
    put16(out, quint16(bits));
    put32(out, 0); // no compression
    put32(out, pixelBytes);
    put32(out, PixelsPerMetre);
    put32(out, PixelsPerMetre);
    put32(out, quint32(colours));
    put32(out, 0);
    return out;
}

void padRow(QByteArray &out, int written, int width, int bits)
{
    out.append(rowBytes(width, bits) - written, '\0');
}

} // namespace

QByteArray bmp24(const QImage &picture)
{
    QByteArray out = headers(picture.size(), 24, 0);
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
        }
        padRow(out, picture.width() * 3, picture.width(), 24);
    }
    return out;
}

QByteArray bmp8(const QImage &indexed)
{
    QByteArray out = headers(indexed.size(), 8, 256);
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < 256; ++i) {
        // Entries past the picture's own table are written black.
        const QRgb c = i < table.size() ? table[i] : 0;
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    for (int y = indexed.height() - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char *>(indexed.constScanLine(y)), indexed.width());
        padRow(out, indexed.width(), indexed.width(), 8);
    }
    return out;
}

} // namespace tarvelin::assets
