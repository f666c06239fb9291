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

// The blocks a run is written in.
struct Blocks
{
    // A run this short is one block of this many pixels, whichever its
    // kind: most runs of a busy picture are.
    static constexpr int ShortRun = 4;

    // ShortRun pixels looked up, each ANDed with keep: all ones keeps the
    // colours, zero makes them transparent.
    static void shortRun(QRgb *out, const uint8_t *indices, const QRgb *palette, QRgb keep)
    {
        const quint32 word = qFromLittleEndian<quint32>(indices);
        putPair(out, palette[word & 0xff] & keep, palette[(word >> 8) & 0xff] & keep);
        putPair(out + 2, palette[(word >> 16) & 0xff] & keep, palette[word >> 24] & keep);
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
};

// A run exactly, where whole blocks would reach past the row or the data
// (the run at a row's end, as a rule): the blocks that fit, the last one
// ending where the run ends; a run shorter than a block pixel by pixel.
inline void writeExactly(QRgb *out, const uint8_t *indices, int count, bool literal, const QRgb *palette)
{
    if (count >= Block) {
        for (int i = 0;; i += Block) {
            const int at = std::min(i, count - Block);
            if (literal)
                Blocks::literal(out + at, indices + at, palette);
            else
                Blocks::clear(out + at);
            if (at == count - Block)
                return;
        }
    }
    for (int i = 0; i < count; ++i) {
        QRgb *pixel = out + i;
        opaqueToLoops(pixel);
        *pixel = literal ? palette[indices[i]] : 0;
    }
}

} // namespace

// Every check is made on the way, in the order the runs come, so a fault is
// found where it lies and the checks cost what predicted branches do.
EtrleFault decodeEtrle(const uint8_t *data, qint64 length, const std::array<QRgb, 256> &colours, QImage &picture)
{
    const QRgb *const palette = colours.data();
    const uint8_t *pos = data;
    const uint8_t *const end = data + length;
    const int width = picture.width();
    const int height = picture.height();
    // Once, not a row at a time: each scanLine() asks whether to detach.
    uchar *const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    for (int row = 0; row < height; ++row) {
        QRgb *out = reinterpret_cast<QRgb *>(bits + stride * row);
        QRgb *const rowEnd = out + width;
        for (;;) {
            if (pos == end)
                return {EtrleFault::RowEnd, row};
            const uint8_t code = *pos++;
            if (code == 0)
                break;
            const int run = code & LongestRun;
            if (run > rowEnd - out)
                return {EtrleFault::RowWidth, row};
            // The bytes the run takes: its pixels when literal, none when
            // transparent. Reckoned without a branch, as the two kinds
            // alternate at random in a busy picture.
            const int taken = run & -int(code < TransparentRun);
            if (end - pos < taken)
                return {EtrleFault::RowEnd, row};
            const qint64 span = std::max(Blocks::ShortRun, (run + Block - 1) & ~(Block - 1));
            if (rowEnd - out < span || end - pos < span) {
                writeExactly(out, pos, run, taken != 0, palette);
            } else if (run <= Blocks::ShortRun) {
                // A short run of either kind as one block, its colours kept
                // for a literal run and cleared for a transparent one, so
                // neither its kind nor its length is a branch.
                Blocks::shortRun(out, pos, palette, QRgb(0) - QRgb(taken != 0));
            } else if (taken) {
                for (qint64 b = 0; b < span; b += Block)
                    Blocks::literal(out + b, pos + b, palette);
            } else {
                for (qint64 b = 0; b < span; b += Block)
                    Blocks::clear(out + b);
            }
            pos += taken;
            out += run;
        }
        if (out != rowEnd)
            return {EtrleFault::RowWidth, row};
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
