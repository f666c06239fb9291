#include "sti/etrle.h"

#include <algorithm>
#include <cstring>

namespace tarvelin {

namespace {

constexpr uint8_t TransparentRun = 0x80;
constexpr int LongestRun = 127;
constexpr int Short = 16;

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
            QRgb *const out = line + x;
            // Most runs are short: where the row and the data have room, a
            // short run is written as one block of Short pixels, the pixels
            // past it overwritten by the runs that follow, so a run's length
            // costs no loop and no mispredicted exit.
            const bool room = width - x >= Short && end - pos >= Short;
            if (code & TransparentRun) {
                std::memset(out, 0, size_t(room && run <= Short ? Short : run) * sizeof(QRgb));
            } else {
                if (end - pos < run)
                    return {EtrleFault::RowEnd, row};
                const int count = room && run <= Short ? Short : run;
                for (int i = 0; i < count; ++i)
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
