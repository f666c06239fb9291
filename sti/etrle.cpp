#include "sti/etrle.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#define TARVELIN_ETRLE_VBMI 1
#include <immintrin.h>
#endif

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

// Runs longer than a block, on any CPU: whole blocks, the last one ending
// where the run ends, so nothing past the run is written.
struct Portable
{
    const QRgb *palette;
    explicit Portable(const QRgb *colours) : palette(colours) {}

    void literalRun(QRgb *out, const uint8_t *indices, int count) const
    {
        for (int i = 0;; i += Block) {
            const int at = std::min(i, count - Block);
            Blocks::literal(out + at, indices + at, palette);
            if (at == count - Block)
                return;
        }
    }
    static void clearRun(QRgb *out, int count)
    {
        for (int i = 0;; i += Block) {
            const int at = std::min(i, count - Block);
            Blocks::clear(out + at);
            if (at == count - Block)
                return;
        }
    }
    static void clear(QRgb *out) { Blocks::clear(out); }
};

#ifdef TARVELIN_ETRLE_VBMI

#define TARVELIN_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// Runs longer than a block with AVX-512 VBMI, 64 pixels at once: the
// palette is split into its four byte planes (blue, green, red, alpha),
// each 256 bytes in four registers, and each plane's bytes are looked up
// for 64 indices by two two-register byte permutes and a blend on the
// index's top bit. The bytes of the four planes are then interleaved into
// pixels. Masked loads and stores take the run's last pixels, so nothing
// past the run is read or written.
struct Vbmi
{
    const QRgb *palette;
    __m512i planes[4][4];
    // Applied to the indices first, so that the interleaving, which works
    // within 128-bit lanes, leaves the pixels in order.
    __m512i order;

    TARVELIN_VBMI explicit Vbmi(const QRgb *colours) : palette(colours)
    {
        for (int q = 0; q < 4; ++q) {
            const __m512i c0 = _mm512_loadu_si512(colours + 64 * q);
            const __m512i c1 = _mm512_loadu_si512(colours + 64 * q + 16);
            const __m512i c2 = _mm512_loadu_si512(colours + 64 * q + 32);
            const __m512i c3 = _mm512_loadu_si512(colours + 64 * q + 48);
            for (int plane = 0; plane < 4; ++plane) {
                const __m128i shift = _mm_cvtsi32_si128(8 * plane);
                __m512i bytes = _mm512_zextsi128_si512(bytesOf(c0, shift));
                bytes = _mm512_inserti32x4(bytes, bytesOf(c1, shift), 1);
                bytes = _mm512_inserti32x4(bytes, bytesOf(c2, shift), 2);
                planes[plane][q] = _mm512_inserti32x4(bytes, bytesOf(c3, shift), 3);
            }
        }
        // Lane l, dword j of the k-th interleaved vector is the permuted
        // index 16l + 4k + j: it must be the pixel 16k + 4l + j.
        alignas(64) uint8_t permutation[64];
        for (int k = 0; k < 4; ++k)
            for (int l = 0; l < 4; ++l)
                for (int j = 0; j < 4; ++j)
                    permutation[16 * l + 4 * k + j] = uint8_t(16 * k + 4 * l + j);
        order = _mm512_load_si512(permutation);
    }

    // The byte of 16 colours at shift. The zero-masking forms: the others
    // leave lanes undefined, which GCC 12 takes for uninitialised values.
    TARVELIN_VBMI static __m128i bytesOf(__m512i colours, __m128i shift)
    {
        return _mm512_maskz_cvtepi32_epi8(0xffff, _mm512_maskz_srl_epi32(0xffff, colours, shift));
    }
    TARVELIN_VBMI __m512i plane(int which, __m512i indices, __mmask64 high) const
    {
        const __m512i low = _mm512_permutex2var_epi8(planes[which][0], indices, planes[which][1]);
        const __m512i upper = _mm512_permutex2var_epi8(planes[which][2], indices, planes[which][3]);
        return _mm512_mask_blend_epi8(high, low, upper);
    }

    // Up to 64 pixels, count of them.
    TARVELIN_VBMI void literal64(QRgb *out, const uint8_t *indices, int count) const
    {
        const __mmask64 take = count >= 64 ? ~__mmask64(0) : (__mmask64(1) << count) - 1;
        const __m512i at = _mm512_maskz_permutexvar_epi8(~__mmask64(0), order, _mm512_maskz_loadu_epi8(take, indices));
        const __mmask64 high = _mm512_movepi8_mask(at);
        const __m512i b = plane(0, at, high), g = plane(1, at, high), r = plane(2, at, high), a = plane(3, at, high);
        const __m512i bgLow = _mm512_unpacklo_epi8(b, g), bgHigh = _mm512_unpackhi_epi8(b, g);
        const __m512i raLow = _mm512_unpacklo_epi8(r, a), raHigh = _mm512_unpackhi_epi8(r, a);
        const __m512i pixels[4] = {_mm512_unpacklo_epi16(bgLow, raLow), _mm512_unpackhi_epi16(bgLow, raLow),
                                   _mm512_unpacklo_epi16(bgHigh, raHigh), _mm512_unpackhi_epi16(bgHigh, raHigh)};
        for (int k = 0; k < 4; ++k)
            _mm512_mask_storeu_epi32(out + 16 * k, __mmask16(take >> (16 * k)), pixels[k]);
    }
    TARVELIN_VBMI void literalRun(QRgb *out, const uint8_t *indices, int count) const
    {
        for (int i = 0; i < count; i += 64)
            literal64(out + i, indices + i, std::min(64, count - i));
    }
    TARVELIN_VBMI static void clearRun(QRgb *out, int count)
    {
        for (int i = 0; i < count; i += 16) {
            const int left = count - i;
            _mm512_mask_storeu_epi32(out + i, left >= 16 ? __mmask16(0xffff) : __mmask16((1u << left) - 1),
                                     _mm512_setzero_si512());
        }
    }
    TARVELIN_VBMI static void clear(QRgb *out) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), _mm256_setzero_si256()); }
};

#endif

// The rest of a row from out on, every run checked against the data's end
// and written no further than wall: a row near either.
template <typename Isa>
[[gnu::always_inline]] inline EtrleFault::Kind finishRow(const Isa &isa, const uint8_t *&pos, const uint8_t *const end,
                                                         QRgb *out, QRgb *const rowEnd, QRgb *const wall)
{
    const QRgb *const palette = isa.palette;
    for (;;) {
        if (pos == end)
            return EtrleFault::RowEnd;
        const uint8_t code = *pos++;
        const int run = code & LongestRun;
        if (run > rowEnd - out)
            return EtrleFault::RowWidth;
        if (code & TransparentRun) {
            if (run > Block)
                isa.clearRun(out, run);
            else if (wall - out >= Block)
                isa.clear(out);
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
            isa.literalRun(out, pos, run);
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
template <typename Isa>
[[gnu::always_inline]] inline EtrleFault::Kind row(const Isa &isa, const uint8_t *&at, const uint8_t *const last,
                                                   const uint8_t *const end, QRgb *const start, int width,
                                                   QRgb *const wall)
{
    const QRgb *const palette = isa.palette;
    const uint8_t *pos = at;
    QRgb *out = start;
    qsizetype left = width;
    for (;;) {
        if (pos > last) [[unlikely]] {
            const EtrleFault::Kind kind = finishRow(isa, pos, end, out, start + width, wall);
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
                isa.clearRun(out, int(run));
            else
                isa.clear(out);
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
            isa.literalRun(out, pos, int(run));
        } else if (run <= Blocks::Short) {
            Blocks::shortLiteral(out, pos, palette);
        } else {
            Blocks::literal(out, pos, palette);
        }
        pos += run;
        out += run;
    }
}

// Every check is made on the way, in the order the runs come, so a fault is
// found where it lies and the checks cost what predicted branches do.
//
// A run's kind is a branch: the greedy form alternates transparent and
// literal runs, which a branch predictor follows, and a transparent run's
// end is then known without waiting for its byte, so the next run is read
// at once. Only a literal run's length lies on the chain from one run's
// byte to the next, which bounds any decoder that reads runs in order.
template <typename Isa>
[[gnu::always_inline]] inline EtrleFault decodeWith(const uint8_t *data, qint64 length,
                                                    const std::array<QRgb, 256> &colours, QImage &picture)
{
    const Isa isa(colours.data());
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
        const EtrleFault::Kind kind = last && wall - rowEnd >= Block ? row(isa, pos, last, end, out, width, wall)
                                                                     : finishRow(isa, pos, end, out, rowEnd, wall);
        if (kind != EtrleFault::Fine)
            return {kind, y};
    }
    return {};
}

EtrleFault decodePortable(const uint8_t *data, qint64 length, const std::array<QRgb, 256> &palette, QImage &picture)
{
    return decodeWith<Portable>(data, length, palette, picture);
}

#ifdef TARVELIN_ETRLE_VBMI
[[gnu::flatten]] TARVELIN_VBMI EtrleFault decodeVbmi(const uint8_t *data, qint64 length,
                                                     const std::array<QRgb, 256> &palette, QImage &picture)
{
    return decodeWith<Vbmi>(data, length, palette, picture);
}
#endif

QList<NamedEtrleDecoder> available()
{
    QList<NamedEtrleDecoder> decoders{{"portable", decodePortable}};
#ifdef TARVELIN_ETRLE_VBMI
    // Chosen while static objects are built, possibly before the
    // compiler's own CPU probe has run.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi"))
        decoders.append({"AVX-512 VBMI", decodeVbmi});
#endif
    return decoders;
}

const EtrleDecoder chosenDecoder = available().constLast().decode;

} // namespace

QList<NamedEtrleDecoder> etrleDecoders() { return available(); }

EtrleFault decodeEtrle(const uint8_t *data, qint64 length, const std::array<QRgb, 256> &palette, QImage &picture)
{
    return chosenDecoder(data, length, palette, picture);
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
