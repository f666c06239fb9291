#pragma once

// The row loops of the 32-bit blit, one for each instruction set. The blit
// picks one for the CPU it runs on; they are declared here so that the
// tests can run every one the machine has, not only the one picked.

#include "render/opaqueruns.h"

#include <QtGlobal>

#if defined(__x86_64__) || defined(__i386__)
#define TARVELIN_X86 1
#endif

namespace tarvelin {

// Over n pixels: every source pixel whose bits under mask are not key
// replaces the destination pixel, with set OR-ed in; the others leave it.
using KeyRow = void (*)(quint32 *dst, const quint32 *src, qsizetype n, quint32 mask, quint32 key, quint32 set);

void keyRowPortable(quint32 *dst, const quint32 *src, qsizetype n, quint32 mask, quint32 key, quint32 set);

#ifdef TARVELIN_X86
void keyRowSse2(quint32 *dst, const quint32 *src, qsizetype n, quint32 mask, quint32 key, quint32 set);
// Only where the CPU has AVX2.
__attribute__((target("avx2"))) void keyRowAvx2(quint32 *dst, const quint32 *src, qsizetype n, quint32 mask,
                                                quint32 key, quint32 set);
// Only where the CPU has AVX-512F.
__attribute__((target("avx512f"))) void keyRowAvx512(quint32 *dst, const quint32 *src, qsizetype n, quint32 mask,
                                                     quint32 key, quint32 set);
#endif

// A blit of rows that are described by runs: `height` rows from `rows`
// on, the columns [from, to) of each. Both row pointers point at column 0
// of the source's first row and of where it goes; only the columns of the
// runs, or of the select for a row of short runs, are touched.
struct RunBlit
{
    quint32 *dest;
    qsizetype destStride; // in pixels
    const quint32 *src;
    qsizetype srcStride;
    const OpaqueRuns::Row *rows;
    qsizetype height;
    const OpaqueRuns::Run *runs;
    const quint32 *pixels;
    qsizetype from, to;
    // No run of the rows reaches outside [from, to): none needs cutting.
    bool whole;
    quint32 mask, key, set;
};
using RunsBlit = void (*)(const RunBlit &blit);

void runsBlitPortable(const RunBlit &blit);

#ifdef TARVELIN_X86
void runsBlitSse2(const RunBlit &blit);
__attribute__((target("avx2"))) void runsBlitAvx2(const RunBlit &blit);
__attribute__((target("avx512f"))) void runsBlitAvx512(const RunBlit &blit);
#endif

// The pair the blit uses, picked for the CPU at start: the select for
// pictures with no description, the fused loop for the others. Tests put
// others in to run each through the whole blit.
struct BlitRows
{
    KeyRow key;
    RunsBlit runs;
};
BlitRows &blitRows();

} // namespace tarvelin
