#pragma once

// The row functions of the 32-bit blit, one for each instruction set. The
// blit picks one for the CPU it runs on; they are declared here so that the
// tests can run every one the machine has, not only the one picked.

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

} // namespace tarvelin
