#include "sti/etrle.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace tarvelin {

namespace {

constexpr uint8_t TransparentRun = 0x80;
constexpr int LongestRun = 127;
// Pixels written at once: a run is written in whole blocks where the row
// and the data have room for them, the pixels past its end written again
// by the runs that follow.
constexpr int Block = 8;

// Hides a pointer's value from the compiler, so that a loop of stores
// through it is not taken for a fill and made a string instruction, which
// takes tens of cycles to start: more than most runs take in all.
inline void opaqueToLoops([[maybe_unused]] QRgb *&p)
{
#if defined(__GNUC__)
    asm("" : "+r"(p));
#endif
}

// Two pixels as one 64-bit store, the first at the lower address.
inline void putPair(QRgb *out, QRgb first, QRgb second)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const quint64 pair = quint64(first) | quint64(second) << 32;
#else
    const quint64 pair = quint64(second) | quint64(first) << 32;
#endif
    std::memcpy(out, &pair, sizeof pair);
}

// The blocks a run is written in: 8 pixels at once (4 for a short literal
// run), whatever the run's length up to that, the pixels past its end
// written again by what follows.
struct Blocks
{
    static constexpr int Short = 4;

    static void shortLiteral(QRgb *out, const uint8_t *indices, const QRgb *palette)
    {
        const quint32 word = qFromLittleEndian<quint32>(indices);
        putPair(out, palette[word & 0xff], palette[(word >> 8) & 0xff]);
        putPair(out + 2, palette[(word >> 16) & 0xff], palette[word >> 24]);
    }
    static void literal(QRgb *out, const uint8_t *indices, const QRgb *palette)
    {
        const quint64 word = qFromLittleEndian<quint64>(indices);
        for (int i = 0; i < Block; i += 2)
            putPair(out + i, palette[(word >> (8 * i)) & 0xff], palette[(word >> (8 * i + 8)) & 0xff]);
    }
    static void clear(QRgb *out)
    {
        opaqueToLoops(out);
        std::fill_n(out, Block, QRgb(0));
    }
    // A run longer than a block: whole blocks, the last one ending where
    // the run ends, so nothing past the run is written.
    static void literalRun(QRgb *out, const uint8_t *indices, int count, const QRgb *palette)
    {
        for (int i = 0;; i += Block) {
            const int at = std::min(i, count - Block);
            literal(out + at, indices + at, palette);
            if (at == count - Block)
                return;
        }
    }
    static void clearRun(QRgb *out, int count)
    {
        for (int i = 0;; i += Block) {
            const int at = std::min(i, count - Block);
            clear(out + at);
            if (at == count - Block)
                return;
        }
    }
    // A run of up to a block with no room for a whole one: pixel by pixel.
    static void exactly(QRgb *out, const uint8_t *indices, int count, bool literal, const QRgb *palette)
    {
        for (int i = 0; i < count; ++i) {
            QRgb *pixel = out + i;
            opaqueToLoops(pixel);
            *pixel = literal ? palette[indices[i]] : 0;
        }
    }
};

// The rest of a row from out on, every run checked against the data's end
// and written no further than wall: a row near either.
EtrleFault::Kind finishRow(const uint8_t *&pos, const uint8_t *const end, QRgb *out, QRgb *const rowEnd,
                           QRgb *const wall, const QRgb *palette)
{
    for (;;) {
        if (pos == end)
            return EtrleFault::RowEnd;
        const uint8_t code = *pos++;
        const int run = code & LongestRun;
        if (run > rowEnd - out)
            return EtrleFault::RowWidth;
        if (code & TransparentRun) {
            if (run > Block)
                Blocks::clearRun(out, run);
            else if (wall - out >= Block)
                Blocks::clear(out);
            else
                Blocks::exactly(out, pos, run, false, palette);
            out += run;
            continue;
        }
        if (code == 0)
            return out == rowEnd ? EtrleFault::Fine : EtrleFault::RowWidth;
        if (end - pos < run)
            return EtrleFault::RowEnd;
        if (run > Block)
            Blocks::literalRun(out, pos, run, palette);
        else if (wall - out >= Block && end - pos >= Block)
            Blocks::literal(out, pos, palette);
        else
            Blocks::exactly(out, pos, run, true, palette);
        pos += run;
        out += run;
    }
}

// A row whose blocks may all reach past its end, into the next row, whose
// own runs then write over them: the checks left are the row's width and,
// once for each run, whether a run's byte and a whole block of indices
// still lie within the data (pos at most last); where they do not, the row
// is finished by finishRow.
EtrleFault::Kind row(const uint8_t *&at, const uint8_t *const last, const uint8_t *const end, QRgb *const start,
                     int width, QRgb *const wall, const QRgb *palette)
{
    const uint8_t *pos = at;
    QRgb *out = start;
    qsizetype left = width;
    for (;;) {
        if (pos > last) [[unlikely]] {
            const EtrleFault::Kind kind = finishRow(pos, end, out, start + width, wall, palette);
            at = pos;
            return kind;
        }
        const qsizetype code = *pos++;
        const qsizetype run = code & LongestRun;
        if (run > left)
            return EtrleFault::RowWidth;
        left -= run;
        if (code & TransparentRun) {
            if (run > Block) [[unlikely]]
                Blocks::clearRun(out, int(run));
            else
                Blocks::clear(out);
            out += run;
            continue;
        }
        if (code == 0) {
            at = pos;
            return left == 0 ? EtrleFault::Fine : EtrleFault::RowWidth;
        }
        if (run > Block) {
            if (end - pos < run)
                return EtrleFault::RowEnd;
            Blocks::literalRun(out, pos, int(run), palette);
        } else if (run <= Blocks::Short) {
            Blocks::shortLiteral(out, pos, palette);
        } else {
            Blocks::literal(out, pos, palette);
        }
        pos += run;
        out += run;
    }
}

} // namespace

// Every check is made on the way, in the order the runs come, so a fault is
// found where it lies and the checks cost what predicted branches do.
//
// A run's kind is a branch: the greedy form alternates transparent and
// literal runs, which a branch predictor follows, and a transparent run's
// end is then known without waiting for its byte, so the next run is read
// at once. Only a literal run's length lies on the chain from one run's
// byte to the next, which bounds any decoder that reads runs in order.
EtrleFault decodeEtrle(const uint8_t *data, qint64 length, const std::array<QRgb, 256> &colours, QImage &picture)
{
    const QRgb *const palette = colours.data();
    const uint8_t *pos = data;
    const uint8_t *const end = data + length;
    const int width = picture.width();
    const int height = picture.height();
    if (width <= 0 || height <= 0)
        return {};
    // Once, not a row at a time: each scanLine() asks whether to detach.
    uchar *const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    // Only the last row's end is a wall that no block may pass.
    QRgb *const wall = reinterpret_cast<QRgb *>(bits + stride * (height - 1)) + width;
    // Up to here a run's byte and a whole block of indices after it lie
    // within the data.
    const uint8_t *const last = length > Block ? end - (Block + 1) : nullptr;
    for (int y = 0; y < height; ++y) {
        QRgb *const out = reinterpret_cast<QRgb *>(bits + stride * y);
        QRgb *const rowEnd = out + width;
        const EtrleFault::Kind kind = last && wall - rowEnd >= Block
                                          ? row(pos, last, end, out, width, wall, palette)
                                          : finishRow(pos, end, out, rowEnd, wall, palette);
        if (kind != EtrleFault::Fine)
            return {kind, y};
    }
    return {};
}

void appendEtrleRow(QByteArray &out, const uchar *indices, int width)
{
    for (int x = 0; x < width;) {
        const bool transparent = indices[x] == 0;
        int run = 1;
        while (x + run < width && run < LongestRun && (indices[x + run] == 0) == transparent)
            ++run;
        if (transparent) {
            out += char(TransparentRun | run);
        } else {
            out += char(run);
            out.append(reinterpret_cast<const char *>(indices + x), run);
        }
        x += run;
    }
    out += '\0';
}

} // namespace tarvelin
