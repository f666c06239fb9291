#pragma once

// STI files assembled byte by byte, apart from the program's writer, so a
// test can give the reader what that writer never makes: literal runs that
// hold index 0, runs not cut where the greedy form cuts, damaged headers.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace stibytes {

inline void putLe(QByteArray &bytes, qsizetype at, quint32 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

struct Subimage
{
    QByteArray rows; // the ETRLE data as stored
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The colour a test palette gives index c: index 0 too has a colour of its
// own, so a drawn index 0 shows.
inline quint32 paletteColour(int c) { return 0xff000000u | quint32(c) << 16 | quint32((c * 3) & 0xff) << 8 | quint32(255 - c); }

inline QByteArray header(quint32 flags, int bitsPerPixel)
{
    QByteArray bytes(64, '\0');
    bytes.replace(0, 4, "STCI");
    putLe(bytes, 16, flags, 4);
    bytes[44] = char(bitsPerPixel);
    return bytes;
}

// An indexed ETRLE file; applicationData is appended as it is (16 bytes a
// subimage for a well-formed file, or none).
inline QByteArray indexed(const QList<Subimage> &subimages, const QByteArray &applicationData = {})
{
    QByteArray bytes = header(0x08 | 0x20 | (applicationData.isEmpty() ? 0 : 0x01), 8);
    QByteArray block;
    for (const Subimage &s : subimages)
        block += s.rows;
    putLe(bytes, 4, quint32(block.size()), 4);
    putLe(bytes, 8, quint32(block.size()), 4);
    putLe(bytes, 24, 256, 4);
    putLe(bytes, 28, quint32(subimages.size()), 2);
    bytes[30] = bytes[31] = bytes[32] = 8;
    putLe(bytes, 48, quint32(applicationData.size()), 4);
    for (int c = 0; c < 256; ++c) {
        const quint32 colour = paletteColour(c);
        bytes += char((colour >> 16) & 0xff);
        bytes += char((colour >> 8) & 0xff);
        bytes += char(colour & 0xff);
    }
    quint32 offset = 0;
    for (const Subimage &s : subimages) {
        QByteArray entry(16, '\0');
        putLe(entry, 0, offset, 4);
        putLe(entry, 4, quint32(s.rows.size()), 4);
        putLe(entry, 8, quint32(quint16(qint16(s.x))), 2);
        putLe(entry, 10, quint32(quint16(qint16(s.y))), 2);
        putLe(entry, 12, quint32(s.height), 2);
        putLe(entry, 14, quint32(s.width), 2);
        bytes += entry;
        offset += quint32(s.rows.size());
    }
    return bytes + block + applicationData;
}

// An indexed file of three subimages whose pixel block does not follow
// their order: subimage 0 (first) has its rows after subimage 1's (second),
// two bytes no subimage uses lie between them, subimage 2 shares subimage
// 1's rows, and a copy of them no subimage uses ends the block.
inline QByteArray outOfOrder(const Subimage &first, const Subimage &second)
{
    QByteArray bytes = indexed({second, {QByteArray::fromHex("5566"), 0, 0, 0, 0}, first, second});
    const QByteArray entries = bytes.mid(832, 64);
    QByteArray reordered = entries.mid(32, 16) + entries.mid(0, 16) + entries.mid(48, 16);
    putLe(reordered, 32, 0, 4);
    putLe(bytes, 28, 3, 2);
    return bytes.replace(832, 64, reordered);
}

// The bytes of an indexed file with subimage i's offsets replaced where the
// format keeps them: 840 + 16 i.
inline QByteArray withOffset(QByteArray bytes, int subimage, int x, int y)
{
    putLe(bytes, 840 + 16 * subimage, quint32(quint16(qint16(x))), 2);
    putLe(bytes, 842 + 16 * subimage, quint32(quint16(qint16(y))), 2);
    return bytes;
}

// One subimage's 16 bytes of application data as the engine reads them:
// byte 7 the frame, byte 8 the number of frames, byte 9 the tile's flags;
// the others filled so that a reader of the wrong bytes shows it.
inline QByteArray record(int frame, int frames, int flags = 0, char others = 0)
{
    QByteArray data(16, others);
    data[7] = char(frame);
    data[8] = char(frames);
    data[9] = char(flags);
    return data;
}

// Pairs of an image STI and its shadow STI that the writer would not make
// as they are, which made again from their subimages as stored must come
// back byte for byte: header bytes the project has no meaning for, a
// subimage of no size, a blank one, records and bytes after them; pixel
// blocks out of subimage order.
struct StoredPair
{
    const char *name;
    QByteArray image, shadow;
};

inline QList<StoredPair> storedPairs()
{
    const Subimage a{QByteArray::fromHex("02010200820081010400"), -3, -9, 2, 3};
    const Subimage b{QByteArray::fromHex("0109810081010900"), 7, 1, 2, 2};
    const Subimage none{QByteArray::fromHex("0000"), 1, 2, 0, 2};
    const Subimage blank{QByteArray::fromHex("830083000000"), 4, 4, 3, 2};
    QByteArray kept = indexed({a, none, blank}, record(0, 3, 1, 'a') + record(1, 3, 0x3f, 'b') + record(2, 3)) +
                      QByteArray("what follows");
    for (const int at : {12, 13, 33, 40, 45, 52, 63})
        kept[at] = char(0x77);
    return {{"by hand: unknown header bytes, a subimage of no size, a blank one, records, bytes after", kept,
             indexed({blank, b, none})},
            {"by hand: pixel blocks out of subimage order", outOfOrder(a, b), outOfOrder(blank, a)}};
}

// A 16-bit RGB file with the 565 masks.
inline QByteArray rgb565(int width, int height, const QList<quint16> &pixels)
{
    QByteArray bytes = header(0x04, 16);
    putLe(bytes, 8, quint32(pixels.size() * 2), 4);
    putLe(bytes, 20, quint32(height), 2);
    putLe(bytes, 22, quint32(width), 2);
    putLe(bytes, 24, 0xf800, 4);
    putLe(bytes, 28, 0x07e0, 4);
    putLe(bytes, 32, 0x001f, 4);
    bytes[40] = 5;
    bytes[41] = 6;
    bytes[42] = 5;
    for (quint16 p : pixels) {
        bytes += char(p & 0xff);
        bytes += char(p >> 8);
    }
    return bytes;
}

} // namespace stibytes
