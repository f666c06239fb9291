#include "core/framematch.h"

#include "base/drawingcontext.h"
#include "render/bitmapbas.h"
#include "render/blitrows.h" // TARVELIN_X86

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

namespace tarvelin {

namespace {

constexpr int Shifts = 2 * MatchReach + 1;
using Overlaps = std::array<qint64, Shifts * Shifts>; // [dy][dx], each from -MatchReach

// A picture's opaque pixels within a box that holds them all, one bit a
// pixel, each row in whole 64-bit words with a zero word before and after
// it: 64 bits read from any bit of a row's words need no test at its ends.
struct OpaqueMask
{
    QRect box; // in the picture; empty when nothing is opaque
    qint64 words = 0;
    std::vector<quint64> bits;
    // The words [first, second) of each row that hold its opaque pixels.
    std::vector<std::pair<qint64, qint64>> used;

    const quint64 *row(qint64 y) const { return bits.data() + y * (words + 2) + 1; }
};

OpaqueMask opaqueMask(const QImage &picture, std::optional<ColorRef> givenKey)
{
    OpaqueMask m;
    if (picture.isNull())
        return m;
    const DrawingContext context(picture);
    // The key as PictureArea::keyColor finds it for an area that shows this
    // picture.
    const ColorRef key = givenKey ? *givenKey : context.pixel(0, 0);
    // The blit's own bounds: a sprite in a large frame costs the rows' ends
    // that are key, not every pixel.
    m.box = OpaqueBounds(context, picture.rect(), key);
    if (m.box.isEmpty())
        return m;
    const KeyTest test(picture, key);
    const qint64 width = m.box.width();
    m.words = (width + 63) / 64;
    m.bits.assign(size_t((m.words + 2) * m.box.height()), 0);
    m.used.resize(size_t(m.box.height()));
    for (qint64 y = 0; y < m.box.height(); ++y) {
        const int line = int(m.box.top() + y);
        quint64 *row = m.bits.data() + y * (m.words + 2) + 1;
        for (qint64 w = 0; w < m.words; ++w) {
            const qint64 n = std::min<qint64>(64, width - 64 * w);
            const int left = int(m.box.left() + 64 * w);
            quint64 word = 0;
            for (int b = 0; b < int(n); ++b)
                word |= quint64(!test.isKey(picture, left + b, line)) << b;
            row[w] = word;
        }
        qint64 first = 0, last = m.words;
        while (first < last && row[first] == 0)
            ++first;
        while (last > first && row[last - 1] == 0)
            --last;
        m.used[size_t(y)] = {first, last};
    }
    return m;
}

// n / 64 rounded down and up, for either sign.
constexpr qint64 floor64(qint64 n) { return n >> 6; }
constexpr qint64 ceil64(qint64 n) { return -(-n >> 6); }

// The positions opaque in both rows, with c's bit j over p's bit j + e.
// p's word k meets c's bits from 64k - e on: the words k + q and k + q + 1
// of c, shifted by r.
inline qint64 rowOverlap(const quint64 *p, std::pair<qint64, qint64> pUsed, const quint64 *c,
                         std::pair<qint64, qint64> cUsed, qint64 e)
{
    const qint64 first = std::max(pUsed.first, cUsed.first + floor64(e));
    const qint64 last = std::min(pUsed.second, cUsed.second + ceil64(e));
    const qint64 q = -ceil64(e);
    const unsigned r = unsigned(-e) & 63u;
    qint64 n = 0;
    if (r == 0) {
        for (qint64 k = first; k < last; ++k)
            n += std::popcount(p[k] & c[k + q]);
    } else {
        for (qint64 k = first; k < last; ++k)
            n += std::popcount(p[k] & (c[k + q] >> r | c[k + q + 1] << (64 - r)));
    }
    return n;
}

// Every shift's overlap. Row by row pair, all the horizontal shifts at
// once, while both rows are in the cache.
inline void countOverlaps(const OpaqueMask &p, const OpaqueMask &c, Overlaps &overlaps)
{
    // c's pixel (x, y) at shift (dx, dy) lies over p's (x + dx, y + dy): in
    // the masks, c's bit j of row y over p's bit j + across + dx of row
    // y + down + dy.
    const qint64 across = qint64(c.box.left()) - p.box.left(), down = qint64(c.box.top()) - p.box.top();
    for (int dy = -MatchReach; dy <= MatchReach; ++dy) {
        const qint64 f = down + dy;
        const qint64 first = std::max<qint64>(0, -f), last = std::min<qint64>(c.box.height(), p.box.height() - f);
        qint64 *const line = overlaps.data() + (dy + MatchReach) * Shifts + MatchReach;
        for (qint64 y = first; y < last; ++y) {
            const auto pUsed = p.used[size_t(y + f)], cUsed = c.used[size_t(y)];
            if (pUsed.first == pUsed.second || cUsed.first == cUsed.second)
                continue;
            const quint64 *pRow = p.row(y + f), *cRow = c.row(y);
            for (int dx = -MatchReach; dx <= MatchReach; ++dx)
                line[dx] += rowOverlap(pRow, pUsed, cRow, cUsed, across + dx);
        }
    }
}

using CountOverlaps = void (*)(const OpaqueMask &, const OpaqueMask &, Overlaps &);

void countPortable(const OpaqueMask &p, const OpaqueMask &c, Overlaps &overlaps) { countOverlaps(p, c, overlaps); }

#ifdef TARVELIN_X86
// Flattened, so that the count of each word is one instruction.
__attribute__((target("popcnt"), flatten)) void countPopcnt(const OpaqueMask &p, const OpaqueMask &c,
                                                           Overlaps &overlaps)
{
    countOverlaps(p, c, overlaps);
}
#endif

CountOverlaps chooseCount()
{
#ifdef TARVELIN_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("popcnt"))
        return countPopcnt;
#endif
    return countPortable;
}

const CountOverlaps chosenCount = chooseCount();

// The order ties are broken in, as the header gives it.
auto tieRank(int dx, int dy) { return std::tuple(std::abs(dx) + std::abs(dy), std::abs(dy), dy, dx); }

} // namespace

FrameMatch matchFrames(const QImage &previous, const QImage &current, std::optional<ColorRef> previousKey,
                       std::optional<ColorRef> currentKey)
{
    FrameMatch best;
    const OpaqueMask p = opaqueMask(previous, previousKey);
    if (p.box.isEmpty())
        return best;
    const OpaqueMask c = opaqueMask(current, currentKey);
    if (c.box.isEmpty())
        return best;
    Overlaps overlaps{};
    chosenCount(p, c, overlaps);
    for (int dy = -MatchReach; dy <= MatchReach; ++dy)
        for (int dx = -MatchReach; dx <= MatchReach; ++dx) {
            const qint64 n = overlaps[size_t((dy + MatchReach) * Shifts + dx + MatchReach)];
            if (n > best.overlap ||
                (n == best.overlap && n > 0 && tieRank(dx, dy) < tieRank(best.shift.x(), best.shift.y())))
                best = {QPoint(dx, dy), n};
        }
    return best;
}

} // namespace tarvelin
