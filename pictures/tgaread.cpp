/*
 * Tells from a TGA's header and byte count whether its pixels are all there, without decoding any.
 * Both public functions go through layout(), which refuses unsupported headers and finds where the
 * pixels start. tgaHoldsPixels() then compares lengths or, for run-length data, walks the packets.
 */
#include "pictures/tgaread.h"

#include <QtEndian>

namespace tarvelin {

namespace {

struct Layout
{
    qint64 pixelsStart = 0;
    int bytesPerPixel = 0;
    bool runLength = false;
};

int byteAt(const QByteArray &head, int at) { return uchar(head[at]); }
int wordAt(const QByteArray &head, int at) { return qFromLittleEndian<quint16>(head.constData() + at); }

bool layout(const QByteArray &head, Layout *out)
{
    if (head.size() < TgaHeaderSize)
        return false;
    const int mapType = byteAt(head, 1), type = byteAt(head, 2), depth = byteAt(head, 16);
    const int mapLength = wordAt(head, 5), mapBits = byteAt(head, 7);
    const bool mapped = type == 1 || type == 9, grey = type == 3 || type == 11;
    const bool trueColour = type == 2 || type == 10;
    // A palette is required for mapped pictures but tolerated for the others, whose pixels then
    // start after it.
    if (mapType > 1 || (mapped && (mapType != 1 || depth != 8)) || (grey && depth != 8) ||
        (trueColour && depth != 15 && depth != 16 && depth != 24 && depth != 32) || !(mapped || grey || trueColour))
        return false;
    if (mapType == 1 && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
        return false;
    if (byteAt(head, 17) & 0xc0) // interleaving, which no TGA writer uses
        return false;
    // Palette entries take whole bytes: 256 of 15 bits fill 512, so with byte 0 zero the pixels
    // start at 530.
    out->pixelsStart = TgaHeaderSize + byteAt(head, 0) + (mapType == 1 ? qint64(mapLength) * ((mapBits + 7) / 8) : 0);
    out->bytesPerPixel = (depth + 7) / 8;
    out->runLength = type >= 9;
    return true;
}

} // namespace

QSize tgaSize(const QByteArray &head)
{
    Layout unused;
    if (!layout(head, &unused))
        return {};
    const int width = wordAt(head, 12), height = wordAt(head, 14);
    if (width == 0 || height == 0)
        return {};
    return {width, height};
}

bool tgaHoldsPixels(const QByteArray &bytes)
{
    Layout l;
    const QSize size = tgaSize(bytes);
    if (!size.isValid() || !layout(bytes, &l))
        return false;
    // In 64 bits, as 65535 x 65535 overflows an int.
    const qint64 pixels = qint64(size.width()) * size.height();
    if (!l.runLength)
        return l.pixelsStart + pixels * l.bytesPerPixel <= bytes.size();
    // Each packet: a count byte, then one pixel repeated or that many pixels.
    qint64 pos = l.pixelsStart, done = 0;
    while (done < pixels) {
        if (pos >= bytes.size())
            return false;
        const int packet = uchar(bytes[pos++]);
        const int count = (packet & 0x7f) + 1;
        // At 3 bytes a pixel, 0x83 moves pos by 3 and 0x03 by 12; both yield four pixels.
        pos += qint64(packet & 0x80 ? 1 : count) * l.bytesPerPixel;
        done += count;
    }
    // The last packet may have carried pos past the end, which the loop tests only before a count
    // byte.
    return pos <= bytes.size();
}

} // namespace tarvelin
