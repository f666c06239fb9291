#include "core/pcxread.h"

#include <QtEndian>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace tarvelin {

namespace {

struct SurfaceFree
{
    void operator()(SDL_Surface *surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

} // namespace

QSize pcxSize(const QByteArray &head)
{
    if (head.size() < PcxHeaderSize)
        return {};
    const auto byte = [&head](int at) { return uchar(head[at]); };
    const auto word = [&head](int at) { return qFromLittleEndian<quint16>(head.constData() + at); };
    // The maker's mark, a version ZSoft used, run-length encoding and a depth
    // PCX has: a Qt-readable picture never starts like that.
    const uchar version = byte(1), bits = byte(3);
    if (byte(0) != 0x0a || byte(2) != 1 || (version != 0 && (version < 2 || version > 5)) ||
        (bits != 1 && bits != 2 && bits != 4 && bits != 8))
        return {};
    const int width = int(word(8)) - int(word(4)) + 1;
    const int height = int(word(10)) - int(word(6)) + 1;
    if (width <= 0 || height <= 0)
        return {};
    return {width, height};
}

PcxResult decodePcx(const QByteArray &bytes, QImage *picture)
{
    *picture = QImage();
    SDL_RWops *source = SDL_RWFromConstMem(bytes.constData(), int(bytes.size()));
    if (!source)
        return PcxResult::OutOfMemory;
    SDL_ClearError();
    const Surface decoded(IMG_LoadPCX_RW(source));
    SDL_RWclose(source);
    if (!decoded) {
        // SDL_image names a read past the end of the data "file truncated".
        return std::strstr(SDL_GetError(), "truncated") ? PcxResult::Truncated : PcxResult::Damaged;
    }
    // ARGB8888 is one native 32-bit word a pixel, the layout of RGB32.
    const Surface argb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb)
        return PcxResult::OutOfMemory;
    QImage result(argb->w, argb->h, QImage::Format_RGB32);
    if (result.isNull())
        return PcxResult::OutOfMemory;
    if (SDL_LockSurface(argb.get()) != 0)
        return PcxResult::Damaged;
    const auto *pixels = static_cast<const uchar *>(argb->pixels);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(result.scanLine(y), pixels + qsizetype(y) * argb->pitch, size_t(argb->w) * 4);
    SDL_UnlockSurface(argb.get());
    *picture = std::move(result);
    return PcxResult::Decoded;
}

} // namespace tarvelin
