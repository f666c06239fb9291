/*
 * Walks the codes with a row and column cursor, rows counted from the bottom line; given no
 * picture, the same walk only tests whether the data suffices.
 */
#include "pictures/bmprle.h"

namespace tarvelin {

bool readBmpRle(const QByteArray &data, int width, int rows, bool fourBit, QImage *picture)
{
    qsizetype pos = 0;
    qint64 row = 0, x = 0;
    const auto put = [&](int value) {
        if (picture && x < width)
            picture->scanLine(int(rows - 1 - row))[x] = uchar(value);
        // Counts on past the width, since a full line does not move to the next row by itself.
        ++x;
    };
    const auto byte = [&data](qsizetype at) { return uchar(data[at]); };
    while (row < rows) {
        if (pos + 2 > data.size())
            return false;
        const int count = byte(pos), code = byte(pos + 1);
        pos += 2;
        if (count != 0) {
            // A run: one index, or two alternating nibbles in RLE4.
            for (int i = 0; i < count; ++i)
                put(fourBit ? (i % 2 ? code & 15 : code >> 4) : code);
            continue;
        }
        if (code == 0) {
            ++row;
            x = 0;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (pos + 2 > data.size())
                return false;
            x += byte(pos);
            // May pass the last row; the loop then ends before put could reach a line outside the
            // picture.
            row += byte(pos + 1);
            pos += 2;
        } else {
            // Absolute: that many indices, the bytes padded to a whole word.
            const qsizetype bytes = fourBit ? (code + 1) / 2 : code;
            // Five RLE4 indices fill 3 bytes and are stored as 4.
            const qsizetype padded = (bytes + 1) & ~qsizetype(1);
            if (pos + padded > data.size())
                return false;
            for (int i = 0; i < code; ++i)
                put(fourBit ? (i % 2 ? byte(pos + i / 2) & 15 : byte(pos + i / 2) >> 4) : byte(pos + i));
            pos += padded;
        }
    }
    return true;
}

} // namespace tarvelin
