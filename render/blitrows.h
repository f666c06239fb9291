#pragma once

// The row functions of the 32-bit blit, one for each instruction set. The
// blit picks one for the CPU it runs on; they are declared here so that the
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
#endif

// The runs [first, last) of one source row, cut to the columns [from, to):
// each of their packed pixels (in src, where each run says), with set
// OR-ed in, replaces the destination pixel of its column. dst points at
// column 0 of its row; only the columns of the runs are touched.
using RunRow = void (*)(quint32 *dst, const quint32 *src, const OpaqueRuns::Run *first, const OpaqueRuns::Run *last,
                        qsizetype from, qsizetype to, quint32 set);

void runRowPortable(quint32 *dst, const quint32 *src, const OpaqueRuns::Run *first, const OpaqueRuns::Run *last,
                    qsizetype from, qsizetype to, quint32 set);

#ifdef TARVELIN_X86
void runRowSse2(quint32 *dst, const quint32 *src, const OpaqueRuns::Run *first, const OpaqueRuns::Run *last,
                qsizetype from, qsizetype to, quint32 set);
__attribute__((target("avx2"))) void runRowAvx2(quint32 *dst, const quint32 *src, const OpaqueRuns::Run *first,
                                                const OpaqueRuns::Run *last, qsizetype from, qsizetype to,
                                                quint32 set);
#endif

// The pair the blit uses, picked for the CPU at start. Tests put others in
// to run each pair through the whole blit.
struct BlitRows
{
    KeyRow key;
    RunRow runs;
};
BlitRows &blitRows();

} // namespace tarvelin
