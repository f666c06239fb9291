#include "pictures/pcxread.h"

#include <QtEndian>

namespace tarvelin {

PcxHeader pcxHeader(const QByteArray &head)
{
    PcxHeader header;
    if (head.size() < PcxHeaderSize)
        return header;
    const auto byte = [&head](int at) { return uchar(head[at]); };
    const auto word = [&head](int at) { return qFromLittleEndian<quint16>(head.constData() + at); };
    // The maker's mark, a version ZSoft used, run-length encoding and a depth
    // PCX has: a Qt-readable picture never starts like that.
    const uchar version = byte(1), bits = byte(3);
    if (byte(0) != 0x0a || byte(2) != 1 || (version != 0 && (version < 2 || version > 5)) ||
        (bits != 1 && bits != 2 && bits != 4 && bits != 8))
        return header;
    header.isPcx = true;
    header.bitsPerPlane = bits;
    header.planes = byte(65);
    header.bytesPerLine = word(66);
    const int width = int(word(8)) - int(word(4)) + 1;
    const int height = int(word(10)) - int(word(6)) + 1;
    if (width > 0 && height > 0)
        header.size = QSize(width, height);
    return header;
}

bool pcxHoldsPixels(const QByteArray &bytes, const PcxHeader &header)
{
    const qint64 needed = qint64(header.bytesPerLine) * header.planes * header.size.height();
    qint64 made = 0;
    qsizetype at = PcxHeaderSize;
    while (made < needed) {
        if (at >= bytes.size())
            return false;
        const uchar code = uchar(bytes[at++]);
        if ((code & 0xc0) != 0xc0) {
            ++made;
            continue;
        }
        // A run: its length in the low six bits, then the byte repeated.
        if (at++ >= bytes.size())
            return false;
        made += code & 0x3f;
    }
    return true;
}

} // namespace tarvelin
