#include "sti/etrle.h"

#include <algorithm>
#include <cstring>

namespace tarvelin {

namespace {

constexpr uint8_t TransparentRun = 0x80;
constexpr int LongestRun = 127;

} // namespace

EtrleFault decodeEtrle(const uint8_t *data, qint64 length, const std::array<QRgb, 256> &palette, QImage &picture)
{
    const uint8_t *pos = data;
    const uint8_t *const end = data + length;
    const int width = picture.width();
    for (int row = 0; row < picture.height(); ++row) {
        QRgb *const line = reinterpret_cast<QRgb *>(picture.scanLine(row));
        int x = 0;
        for (;;) {
            if (pos == end)
                return {EtrleFault::RowEnd, row};
            const uint8_t code = *pos++;
            if (code == 0)
                break;
            const int run = code & LongestRun;
            if (run > width - x)
                return {EtrleFault::RowWidth, row};
            if (code & TransparentRun) {
                std::memset(line + x, 0, size_t(run) * sizeof(QRgb));
            } else {
                if (end - pos < run)
                    return {EtrleFault::RowEnd, row};
                QRgb *out = line + x;
                for (int i = 0; i < run; ++i)
                    out[i] = palette[pos[i]];
                pos += run;
            }
            x += run;
        }
        if (x != width)
            return {EtrleFault::RowWidth, row};
    }
    return {};
}

QByteArray encodeEtrle(const QImage &indices)
{
    QByteArray out;
    const int width = indices.width();
    for (int row = 0; row < indices.height(); ++row) {
        const uchar *line = indices.constScanLine(row);
        for (int x = 0; x < width;) {
            const bool transparent = line[x] == 0;
            int run = 1;
            while (x + run < width && run < LongestRun && (line[x + run] == 0) == transparent)
                ++run;
            if (transparent) {
                out += char(TransparentRun | run);
            } else {
                out += char(run);
                out.append(reinterpret_cast<const char *>(line + x), run);
            }
            x += run;
        }
        out += '\0';
    }
    return out;
}

} // namespace tarvelin
