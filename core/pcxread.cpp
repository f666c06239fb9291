#include "core/pcxread.h"

#include <QLibrary>
#include <QtEndian>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace tarvelin {

namespace {

// SDL2_image and the thirty-odd libraries it pulls in (SDL's sound and
// display back ends among them) are loaded on the first PCX, not at every
// start of the program.
struct Sdl
{
    decltype(&SDL_RWFromConstMem) rwFromConstMem = nullptr;
    decltype(&SDL_RWclose) rwClose = nullptr;
    decltype(&SDL_ClearError) clearError = nullptr;
    decltype(&SDL_GetError) getError = nullptr;
    decltype(&IMG_LoadPCX_RW) loadPcx = nullptr;
    decltype(&SDL_ConvertSurfaceFormat) convertSurfaceFormat = nullptr;
    decltype(&SDL_LockSurface) lockSurface = nullptr;
    decltype(&SDL_UnlockSurface) unlockSurface = nullptr;
    decltype(&SDL_FreeSurface) freeSurface = nullptr;

    bool loaded() const { return freeSurface; }
};

template<typename F>
bool resolve(QLibrary &library, const char *name, F &function)
{
    function = reinterpret_cast<F>(library.resolve(name));
    return function;
}

const Sdl &sdl()
{
    static const Sdl functions = [] {
        // The library's symbols include those of the SDL it depends on; it
        // stays loaded after the QLibrary is gone.
        QLibrary library(QStringLiteral("SDL2_image-2.0"), 0);
        Sdl r;
        if (library.load() && resolve(library, "SDL_RWFromConstMem", r.rwFromConstMem) &&
            resolve(library, "SDL_RWclose", r.rwClose) && resolve(library, "SDL_ClearError", r.clearError) &&
            resolve(library, "SDL_GetError", r.getError) && resolve(library, "IMG_LoadPCX_RW", r.loadPcx) &&
            resolve(library, "SDL_ConvertSurfaceFormat", r.convertSurfaceFormat) &&
            resolve(library, "SDL_LockSurface", r.lockSurface) &&
            resolve(library, "SDL_UnlockSurface", r.unlockSurface) && resolve(library, "SDL_FreeSurface", r.freeSurface))
            return r;
        return Sdl{};
    }();
    return functions;
}

struct SurfaceFree
{
    void operator()(SDL_Surface *surface) const { sdl().freeSurface(surface); }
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
    const Sdl &f = sdl();
    if (!f.loaded())
        return PcxResult::NoDecoder;
    SDL_RWops *source = f.rwFromConstMem(bytes.constData(), int(bytes.size()));
    if (!source)
        return PcxResult::OutOfMemory;
    f.clearError();
    const Surface decoded(f.loadPcx(source));
    f.rwClose(source);
    if (!decoded) {
        // SDL_image names a read past the end of the data "file truncated".
        return std::strstr(f.getError(), "truncated") ? PcxResult::Truncated : PcxResult::Damaged;
    }
    // ARGB8888 is one native 32-bit word a pixel, the layout of RGB32.
    const Surface argb(f.convertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb)
        return PcxResult::OutOfMemory;
    QImage result(argb->w, argb->h, QImage::Format_RGB32);
    if (result.isNull())
        return PcxResult::OutOfMemory;
    if (f.lockSurface(argb.get()) != 0)
        return PcxResult::Damaged;
    const auto *pixels = static_cast<const uchar *>(argb->pixels);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(result.scanLine(y), pixels + qsizetype(y) * argb->pitch, size_t(argb->w) * 4);
    f.unlockSurface(argb.get());
    *picture = std::move(result);
    return PcxResult::Decoded;
}

} // namespace tarvelin
