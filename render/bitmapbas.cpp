#include "render/bitmapbas.h"

#include "render/blitrows.h"
#include "render/opaqueruns.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#ifdef TARVELIN_X86
#include <immintrin.h>
#endif

namespace tarvelin {

namespace {

// The part of the rectangle that lies on both surfaces.
struct Span
{
    qint64 destX, destY, srcX, srcY, width, height;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

// 64-bit arithmetic: positions near the ends of the 32-bit range must clip,
// not wrap.
Span clip(const QImage &dest, qint64 destX, qint64 destY, qint64 width, qint64 height, const QImage &src, qint64 srcX,
          qint64 srcY)
{
    Span s{destX, destY, srcX, srcY, width, height};
    if (s.isEmpty())
        return s;
    const qint64 shiftX = std::max({qint64(0), -s.destX, -s.srcX});
    const qint64 shiftY = std::max({qint64(0), -s.destY, -s.srcY});
    s.destX += shiftX;
    s.srcX += shiftX;
    s.width -= shiftX;
    s.destY += shiftY;
    s.srcY += shiftY;
    s.height -= shiftY;
    s.width = std::min({s.width, qint64(dest.width()) - s.destX, qint64(src.width()) - s.srcX});
    s.height = std::min({s.height, qint64(dest.height()) - s.destY, qint64(src.height()) - s.srcY});
    return s;
}

bool isPlain32(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

bool isIndexed(QImage::Format f)
{
    return f == QImage::Format_Mono || f == QImage::Format_MonoLSB || f == QImage::Format_Indexed8;
}

// The top byte of an RGB32 pixel is padding, not colour, so the key test
// ignores it there.
quint32 keyMask(QImage::Format f) { return f == QImage::Format_RGB32 ? 0x00ffffffu : 0xffffffffu; }

// The key as a 32-bit source's pixels hold it, without the padding byte.
quint32 keyPixel(QImage::Format f, ColorRef transColor)
{
    return (0xff000000u | rgbFromColorRef(transColor)) & keyMask(f);
}

// Every non-key pixel gets the same treatment on its way to the destination:
// kept as it is, made opaque or (un)premultiplied, the way Qt converts
// between these three formats. An opaque format takes the plain colour.
enum class Convert { Set, Premultiply, Unpremultiply };

struct Conversion
{
    Convert kind = Convert::Set;
    quint32 set = 0; // OR-ed into every copied pixel
};

Conversion conversion(QImage::Format from, QImage::Format to)
{
    const quint32 opaque = to == QImage::Format_RGB32 ? 0xff000000u : 0u;
    if (from == QImage::Format_RGB32)
        return {Convert::Set, 0xff000000u};
    if (from == to)
        return {};
    if (from == QImage::Format_ARGB32)
        return to == QImage::Format_RGB32 ? Conversion{Convert::Set, opaque} : Conversion{Convert::Premultiply, 0};
    return {Convert::Unpremultiply, opaque};
}

} // namespace

// One row: every source pixel that is not the key replaces the destination
// pixel. Written with masks, not a condition, so that the compiler neither
// branches on the key (half the pixels, in no order it could predict) nor
// stops short of vectorising.
void keyRowPortable(quint32 *dst, const quint32 *src, qsizetype n, quint32 mask, quint32 key, quint32 set)
{
    for (qsizetype i = 0; i < n; ++i) {
        const quint32 s = src[i];
        const quint32 keep = 0u - quint32((s & mask) == key);
        dst[i] = (dst[i] & keep) | ((s | set) & ~keep);
    }
}

#ifdef TARVELIN_X86

void keyRowSse2(quint32 *dst, const quint32 *src, qsizetype n, quint32 mask, quint32 key, quint32 set)
{
    const __m128i vMask = _mm_set1_epi32(int(mask));
    const __m128i vKey = _mm_set1_epi32(int(key));
    const __m128i vSet = _mm_set1_epi32(int(set));
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(s, vMask), vKey);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + i));
        const __m128i out = _mm_or_si128(_mm_and_si128(isKey, d), _mm_andnot_si128(isKey, _mm_or_si128(s, vSet)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), out);
    }
    keyRowPortable(dst + i, src + i, n - i, mask, key, set);
}

// Every vector is blended and stored: skipping the stores of all-key
// vectors saves less than the mispredicted branches cost.
__attribute__((target("avx2"))) void keyRowAvx2(quint32 *dst, const quint32 *src, qsizetype n, quint32 mask,
                                                quint32 key, quint32 set)
{
    const __m256i vMask = _mm256_set1_epi32(int(mask));
    const __m256i vKey = _mm256_set1_epi32(int(key));
    const __m256i vSet = _mm256_set1_epi32(int(set));
    // The few pixels up to a 32-byte boundary go one by one, so that no
    // store of the loop splits a cache line.
    qsizetype i = std::min(n, qsizetype(((32 - (reinterpret_cast<quintptr>(dst) & 31)) & 31) / 4));
    keyRowPortable(dst, src, i, mask, key, set);
    // Two vectors at a time, both loaded before either is stored: the
    // compiler cannot reorder across a store that might alias the source.
    for (; i + 16 <= n; i += 16) {
        const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
        const __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i + 8));
        const __m256i k0 = _mm256_cmpeq_epi32(_mm256_and_si256(s0, vMask), vKey);
        const __m256i k1 = _mm256_cmpeq_epi32(_mm256_and_si256(s1, vMask), vKey);
        const __m256i d0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dst + i));
        const __m256i d1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dst + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i),
                            _mm256_blendv_epi8(_mm256_or_si256(s0, vSet), d0, k0));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i + 8),
                            _mm256_blendv_epi8(_mm256_or_si256(s1, vSet), d1, k1));
    }
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
        const __m256i isKey = _mm256_cmpeq_epi32(_mm256_and_si256(s, vMask), vKey);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i),
                            _mm256_blendv_epi8(_mm256_or_si256(s, vSet), d, isKey));
    }
    keyRowPortable(dst + i, src + i, n - i, mask, key, set);
}

// Masked stores write only the pixels that are not the key, so the
// destination is never read: the select costs what a copy of the row does.
// Two vectors at a time, both loaded before either is stored, the first few
// pixels up to a 64-byte boundary alone, so that no store of the loop
// splits a cache line.
__attribute__((target("avx512f"))) void keyRowAvx512(quint32 *dst, const quint32 *src, qsizetype n, quint32 mask,
                                                     quint32 key, quint32 set)
{
    const __m512i vMask = _mm512_set1_epi32(int(mask));
    const __m512i vKey = _mm512_set1_epi32(int(key));
    const __m512i vSet = _mm512_set1_epi32(int(set));
    const auto part = [&](qsizetype at, qsizetype count) __attribute__((target("avx512f"))) {
        const __mmask16 take = __mmask16((1u << count) - 1);
        const __m512i s = _mm512_maskz_loadu_epi32(take, src + at);
        const __mmask16 shown = _mm512_mask_cmpneq_epi32_mask(take, _mm512_and_si512(s, vMask), vKey);
        _mm512_mask_storeu_epi32(dst + at, shown, _mm512_or_si512(s, vSet));
    };
    qsizetype i = std::min(n, qsizetype(((64 - (reinterpret_cast<quintptr>(dst) & 63)) & 63) / 4));
    if (i > 0)
        part(0, i);
    for (; i + 32 <= n; i += 32) {
        const __m512i s0 = _mm512_loadu_si512(src + i);
        const __m512i s1 = _mm512_loadu_si512(src + i + 16);
        const __mmask16 k0 = _mm512_cmpneq_epi32_mask(_mm512_and_si512(s0, vMask), vKey);
        const __mmask16 k1 = _mm512_cmpneq_epi32_mask(_mm512_and_si512(s1, vMask), vKey);
        _mm512_mask_storeu_epi32(dst + i, k0, _mm512_or_si512(s0, vSet));
        _mm512_mask_storeu_epi32(dst + i + 16, k1, _mm512_or_si512(s1, vSet));
    }
    for (; i < n; i += 16)
        part(i, std::min<qsizetype>(16, n - i));
}

#endif

namespace {

// The blit by runs, rows and runs in one loop: a call per blit, not per row
// or run. Isa copies one run and selects one row of short runs; Whole says
// that no run needs cutting to the columns.
template <typename Isa, bool Whole>
[[gnu::always_inline]] inline void fusedRows(const RunBlit &b)
{
    // Everything in locals: the stores could alias b, so its fields would
    // be read again after each one.
    const Isa isa(b.set);
    quint32 *d = b.dest;
    const quint32 *s = b.src;
    const qsizetype destStride = b.destStride, srcStride = b.srcStride, from = b.from, to = b.to;
    const quint32 mask = b.mask, key = b.key;
    const OpaqueRuns::Run *const runs = b.runs;
    const quint32 *const pixels = b.pixels;
    for (const OpaqueRuns::Row *row = b.rows, *const end = b.rows + b.height; row != end;
         ++row, d += destStride, s += srcStride) {
        const quint32 count = row->count;
        if (count == 0)
            continue;
        if (count == OpaqueRuns::Short) [[unlikely]] {
            isa.select(d + from, s + from, to - from, mask, key);
            continue;
        }
        const OpaqueRuns::Run *run = runs + row->first, *const last = run + count;
        if constexpr (Whole) {
            for (; run != last; ++run)
                isa.copy(d + run->begin, pixels + run->packed, qsizetype(run->end) - run->begin);
        } else {
            while (run != last && run->end <= from)
                ++run;
            for (; run != last && run->begin < to; ++run) {
                const qsizetype at = std::max<qsizetype>(run->begin, from);
                isa.copy(d + at, pixels + run->packed + (at - run->begin), std::min<qsizetype>(run->end, to) - at);
            }
        }
    }
}

template <typename Isa>
[[gnu::always_inline]] inline void fused(const RunBlit &b)
{
    if (b.whole)
        fusedRows<Isa, true>(b);
    else
        fusedRows<Isa, false>(b);
}

struct Portable
{
    quint32 set;
    explicit Portable(quint32 s) : set(s) {}
    void copy(quint32 *d, const quint32 *s, qsizetype n) const
    {
        for (qsizetype i = 0; i < n; ++i)
            d[i] = s[i] | set;
    }
    void select(quint32 *d, const quint32 *s, qsizetype n, quint32 mask, quint32 key) const
    {
        keyRowPortable(d, s, n, mask, key, set);
    }
};

} // namespace

void runsBlitPortable(const RunBlit &blit) { fused<Portable>(blit); }

#ifdef TARVELIN_X86

namespace {

// Up to three pixels without a loop: the first, the middle and the last,
// which for one or two pixels are the same ones again.
inline void copyFew(quint32 *d, const quint32 *s, qsizetype n, quint32 set)
{
    d[0] = s[0] | set;
    d[n / 2] = s[n / 2] | set;
    d[n - 1] = s[n - 1] | set;
}

// A run is copied by whole vectors of V, the last ones ending where it
// ends; where two overlap, the same pixels are written twice with the same
// values. Runs up to four vectors long go without a loop: a branch on the
// run's size class, which the rows of one picture mostly share, instead of
// a loop whose count changes every row. Longer ones store on vector
// boundaries between their first and last vectors, so that no store of the
// loop splits a cache line.
template <typename V>
[[gnu::always_inline]] inline void copyRun(const V &v, quint32 *d, const quint32 *s, qsizetype n)
{
    constexpr qsizetype W = V::Width;
    if (n < W) {
        v.shortRun(d, s, n);
    } else if (n <= 2 * W) {
        v.two(d, s, 0, n - W);
    } else if (n <= 4 * W) {
        v.four(d, s, 0, n - 2 * W);
    } else {
        v.two(d, s, 0, n - W);
        qsizetype i = W - qsizetype((reinterpret_cast<quintptr>(d) / 4) % W);
        for (; i + 2 * W < n; i += 2 * W)
            v.twoAligned(d, s, i);
        if (i + W < n)
            v.oneAligned(d, s, i);
    }
}

struct Sse2
{
    static constexpr qsizetype Width = 4;
    quint32 set;
    __m128i vSet;
    explicit Sse2(quint32 s) : set(s), vSet(_mm_set1_epi32(int(s))) {}
    __m128i at(const quint32 *s, qsizetype i) const
    {
        return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i)), vSet);
    }
    static void put(quint32 *d, qsizetype i, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), v); }
    // Vectors at i and j, both loaded before either is stored: the
    // compiler cannot reorder loads across a store that might alias them.
    void two(quint32 *d, const quint32 *s, qsizetype i, qsizetype j) const
    {
        const __m128i a = at(s, i), b = at(s, j);
        put(d, i, a);
        put(d, j, b);
    }
    void four(quint32 *d, const quint32 *s, qsizetype i, qsizetype j) const
    {
        const __m128i a = at(s, i), b = at(s, i + Width), c = at(s, j), e = at(s, j + Width);
        put(d, i, a);
        put(d, i + Width, b);
        put(d, j, c);
        put(d, j + Width, e);
    }
    void twoAligned(quint32 *d, const quint32 *s, qsizetype i) const
    {
        const __m128i a = at(s, i), b = at(s, i + Width);
        _mm_store_si128(reinterpret_cast<__m128i *>(d + i), a);
        _mm_store_si128(reinterpret_cast<__m128i *>(d + i + Width), b);
    }
    void oneAligned(quint32 *d, const quint32 *s, qsizetype i) const
    {
        _mm_store_si128(reinterpret_cast<__m128i *>(d + i), at(s, i));
    }
    void shortRun(quint32 *d, const quint32 *s, qsizetype n) const { copyFew(d, s, n, set); }
    void copy(quint32 *d, const quint32 *s, qsizetype n) const { copyRun(*this, d, s, n); }
    void select(quint32 *d, const quint32 *s, qsizetype n, quint32 mask, quint32 key) const
    {
        keyRowSse2(d, s, n, mask, key, set);
    }
};

// As Sse2, eight pixels a vector.
struct Avx2
{
    static constexpr qsizetype Width = 8;
    quint32 set;
    __m256i vSet;
    __attribute__((target("avx2"))) explicit Avx2(quint32 s) : set(s), vSet(_mm256_set1_epi32(int(s))) {}
    __attribute__((target("avx2"))) __m256i at(const quint32 *s, qsizetype i) const
    {
        return _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i)), vSet);
    }
    __attribute__((target("avx2"))) static void put(quint32 *d, qsizetype i, __m256i v)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d + i), v);
    }
    __attribute__((target("avx2"))) void two(quint32 *d, const quint32 *s, qsizetype i, qsizetype j) const
    {
        const __m256i a = at(s, i), b = at(s, j);
        put(d, i, a);
        put(d, j, b);
    }
    __attribute__((target("avx2"))) void four(quint32 *d, const quint32 *s, qsizetype i, qsizetype j) const
    {
        const __m256i a = at(s, i), b = at(s, i + Width), c = at(s, j), e = at(s, j + Width);
        put(d, i, a);
        put(d, i + Width, b);
        put(d, j, c);
        put(d, j + Width, e);
    }
    __attribute__((target("avx2"))) void twoAligned(quint32 *d, const quint32 *s, qsizetype i) const
    {
        const __m256i a = at(s, i), b = at(s, i + Width);
        _mm256_store_si256(reinterpret_cast<__m256i *>(d + i), a);
        _mm256_store_si256(reinterpret_cast<__m256i *>(d + i + Width), b);
    }
    __attribute__((target("avx2"))) void oneAligned(quint32 *d, const quint32 *s, qsizetype i) const
    {
        _mm256_store_si256(reinterpret_cast<__m256i *>(d + i), at(s, i));
    }
    // Masked stores are slow on some AVX2 CPUs; two overlapping halves are
    // not.
    __attribute__((target("avx2"))) void shortRun(quint32 *d, const quint32 *s, qsizetype n) const
    {
        if (n < 4) {
            copyFew(d, s, n, set);
            return;
        }
        const Sse2 half(set);
        half.two(d, s, 0, n - 4);
    }
    __attribute__((target("avx2"))) void copy(quint32 *d, const quint32 *s, qsizetype n) const
    {
        copyRun(*this, d, s, n);
    }
    __attribute__((target("avx2"))) void select(quint32 *d, const quint32 *s, qsizetype n, quint32 mask,
                                                quint32 key) const
    {
        keyRowAvx2(d, s, n, mask, key, set);
    }
};

// With AVX-512F: rows of short runs by the masked select, which never
// reads the destination; runs copied as with AVX2, which in runs side by
// side was as fast as 512-bit copies or faster (the run copy is bound by
// the memory's traffic, not by the stores' count).
struct Avx512
{
    Avx2 runs;
    __attribute__((target("avx512f"))) explicit Avx512(quint32 s) : runs(s) {}
    __attribute__((target("avx512f"))) void copy(quint32 *d, const quint32 *s, qsizetype n) const
    {
        runs.copy(d, s, n);
    }
    __attribute__((target("avx512f"))) void select(quint32 *d, const quint32 *s, qsizetype n, quint32 mask,
                                                   quint32 key) const
    {
        keyRowAvx512(d, s, n, mask, key, runs.set);
    }
};

} // namespace

void runsBlitSse2(const RunBlit &blit) { fused<Sse2>(blit); }

// Flattened, so that the AVX2 members are inlined into the loop that the
// template lays out.
__attribute__((target("avx2"), flatten)) void runsBlitAvx2(const RunBlit &blit) { fused<Avx2>(blit); }
__attribute__((target("avx512f"), flatten)) void runsBlitAvx512(const RunBlit &blit) { fused<Avx512>(blit); }

#endif

namespace {

BlitRows chooseRows()
{
#ifdef TARVELIN_X86
    // Chosen while static objects are built, possibly before the compiler's
    // own CPU probe has run.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        return {keyRowAvx512, runsBlitAvx512};
    if (__builtin_cpu_supports("avx2"))
        return {keyRowAvx2, runsBlitAvx2};
    return {keyRowSse2, runsBlitSse2};
#else
    return {keyRowPortable, runsBlitPortable};
#endif
}

BlitRows chosenRows = chooseRows();

// The runs of src under this key, found again only when the surface or the
// key changed since the last blit from it.
OpaqueRuns *runsOf(const DrawingContext &context, const QImage &surface, quint32 mask, quint32 key)
{
    if (surface.width() > OpaqueRuns::MaxWidth)
        return nullptr;
    std::shared_ptr<OpaqueRuns> &runs = context.runs();
    if (!runs || !runs->describes(surface, mask, key))
        runs = std::make_shared<OpaqueRuns>(surface, mask, key);
    return runs.get();
}

// Both surfaces 32 bits a pixel: straight through their memory, nothing
// allocated.
void blit32(QImage &dest, const QImage &src, OpaqueRuns *runs, const Span &s, ColorRef transColor)
{
    const quint32 mask = keyMask(src.format());
    const quint32 key = keyPixel(src.format(), transColor);
    const Conversion conv = conversion(src.format(), dest.format());
    const BlitRows rows = chosenRows;

    // bits() before the stride: a destination that shares its pixels
    // detaches here into a copy, whose rows need not be as far apart as
    // those of the memory it shared.
    uchar *const destBits = dest.bits();
    const qsizetype destStride = dest.bytesPerLine();
    const qsizetype srcStride = src.bytesPerLine();
    uchar *destRow = destBits + s.destY * destStride + s.destX * 4;
    const uchar *srcRow = src.constBits() + s.srcY * srcStride + s.srcX * 4;
    if (runs) {
        runs->describe(src, int(s.srcY), int(s.srcY + s.height));
        const qint64 to = s.srcX + s.width;
        rows.runs({reinterpret_cast<quint32 *>(destRow) - s.srcX, destStride / 4,
                   reinterpret_cast<const quint32 *>(srcRow) - s.srcX, srcStride / 4, runs->rows() + s.srcY,
                   s.height, runs->runs(), runs->pixels(), s.srcX, to, s.srcX <= runs->left() && to >= runs->right(),
                   mask, key, conv.set});
        return;
    }
    for (qint64 j = 0; j < s.height; ++j, destRow += destStride, srcRow += srcStride) {
        auto *d = reinterpret_cast<quint32 *>(destRow);
        const auto *p = reinterpret_cast<const quint32 *>(srcRow);
        if (conv.kind == Convert::Set) {
            rows.key(d, p, s.width, mask, key, conv.set);
            continue;
        }
        for (qint64 i = 0; i < s.width; ++i) {
            const quint32 px = p[i];
            if ((px & mask) == key)
                continue;
            d[i] = (conv.kind == Convert::Premultiply ? qPremultiply(px) : qUnpremultiply(px)) | conv.set;
        }
    }
}

// A picture in the format (and palette) of another, converted exactly.
QImage inFormatOf(const QImage &image, const QImage &like)
{
    constexpr Qt::ImageConversionFlags exact = Qt::ThresholdDither | Qt::ThresholdAlphaDither;
    return isIndexed(like.format())
               ? image.convertToFormat(QImage::Format_ARGB32).convertToFormat(like.format(), like.colorTable(), exact)
               : image.convertToFormat(like.format(), exact);
}

QImage keyInFormatOf(const QImage &src, ColorRef transColor)
{
    QImage keyImage(1, 1, QImage::Format_RGB32);
    keyImage.setPixel(0, 0, rgbFromColorRef(transColor));
    return inFormatOf(keyImage, src);
}

// Any other pair of formats. The non-key pixels are converted by Qt into
// the destination's format (and palette) before they are written.
void blitGeneral(QImage &dest, const QImage &src, const Span &s, ColorRef transColor)
{
    const KeyTest key(src, transColor);
    const QImage part = src.copy(int(s.srcX), int(s.srcY), int(s.width), int(s.height));
    const QImage converted = inFormatOf(part, dest);
    const int destDepth = dest.depth();

    for (int j = 0; j < int(s.height); ++j) {
        const int y = int(s.destY) + j;
        uchar *destLine = dest.scanLine(y);
        for (int i = 0; i < int(s.width); ++i) {
            if (key.isKey(part, i, j))
                continue;
            const int x = int(s.destX) + i;
            if (destDepth % 8 != 0)
                dest.setPixel(x, y, uint(converted.pixelIndex(i, j)));
            else
                std::memcpy(destLine + qsizetype(x) * (destDepth / 8),
                            converted.constScanLine(j) + qsizetype(i) * (destDepth / 8), size_t(destDepth / 8));
        }
    }
}

} // namespace

BlitRows &blitRows() { return chosenRows; }

KeyTest::KeyTest(const QImage &src, ColorRef transColor)
    : m_key(keyInFormatOf(src, transColor)), m_depth(src.depth()), m_mask(keyMask(src.format()))
{
}

bool KeyTest::isKey(const QImage &image, int x, int y) const
{
    if (m_depth % 8 != 0)
        return image.pixelIndex(x, y) == m_key.pixelIndex(0, 0);
    const uchar *px = image.constScanLine(y) + qsizetype(x) * (m_depth / 8);
    if (m_depth == 32) {
        quint32 a, b;
        std::memcpy(&a, px, 4);
        std::memcpy(&b, m_key.constBits(), 4);
        return (a & m_mask) == (b & m_mask);
    }
    return std::memcmp(px, m_key.constBits(), size_t(m_depth / 8)) == 0;
}

void BlitTransparent(DrawingContext &dest, qint32 destX, qint32 destY, qint32 width, qint32 height,
                     DrawingContext &src, qint32 srcX, qint32 srcY, ColorRef transColor)
{
    src.setBkColor(transColor);
    dest.setBkColor(transColor);

    // Read the source through its own reference: a blit from a context onto
    // itself then reads the pixels as they were before the call, and the
    // source never detaches from a picture it shares.
    const QImage source = std::as_const(src).surface();
    const QImage &target = std::as_const(dest).surface();
    const Span span = clip(target, destX, destY, width, height, source, srcX, srcY);
    if (span.isEmpty())
        return;
    if (isPlain32(source.format()) && isPlain32(target.format())) {
        const quint32 mask = keyMask(source.format());
        const quint32 key = keyPixel(source.format(), transColor);
        // Only plain copies go by runs. Held here: a blit onto itself drops
        // the context's runs as it takes the surface for writing.
        std::shared_ptr<OpaqueRuns> keep;
        if (conversion(source.format(), target.format()).kind == Convert::Set && runsOf(src, source, mask, key))
            keep = src.runs();
        blit32(dest.surface(), source, keep.get(), span, transColor);
    } else {
        blitGeneral(dest.surface(), source, span, transColor);
    }
}

QRect OpaqueBounds(const DrawingContext &src, const QRect &within, ColorRef transColor)
{
    const QImage &surface = src.surface();
    const QRect area = within & surface.rect();
    if (area.isEmpty() || !isPlain32(surface.format()))
        return area;
    const quint32 mask = keyMask(surface.format());
    const quint32 key = keyPixel(surface.format(), transColor);
    OpaqueRuns *runs = runsOf(src, surface, mask, key);
    if (!runs)
        return area;
    const qint32 left = area.left(), right = area.left() + area.width();
    qint32 top = -1, bottom = -1, begin = right, end = left;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const OpaqueRuns::Extent e = runs->extent(surface, y);
        const qint32 b = std::max(e.begin, left), f = std::min(e.end, right);
        if (b >= f)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        begin = std::min(begin, b);
        end = std::max(end, f);
    }
    if (top < 0)
        return {};
    return QRect(begin, top, end - begin, bottom - top + 1);
}

void PrepareTransparent(const DrawingContext &src, qint32 top, qint32 bottom, ColorRef transColor)
{
    const QImage &surface = src.surface();
    top = qMax(0, top);
    bottom = qMin(surface.height(), bottom);
    if (top >= bottom || !isPlain32(surface.format()))
        return;
    const quint32 mask = keyMask(surface.format());
    OpaqueRuns *runs = runsOf(src, surface, mask, keyPixel(surface.format(), transColor));
    if (!runs)
        return;
    runs->describe(surface, top, bottom);
    for (qint32 y = top; y < bottom; ++y)
        runs->extent(surface, y);
}

} // namespace tarvelin
