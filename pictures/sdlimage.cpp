#include "pictures/sdlimage.h"

#include "base/sdllibrary.h"

#include <QLibrary>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace tarvelin {

namespace {

// SDL2_image and the thirty-odd libraries it pulls in (SDL's sound and
// display back ends among them) are loaded on the first PCX or TGA, not at
// every start of the program.
struct Sdl
{
    decltype(&SDL_RWFromConstMem) rwFromConstMem = nullptr;
    decltype(&SDL_RWclose) rwClose = nullptr;
    decltype(&SDL_ClearError) clearError = nullptr;
    decltype(&SDL_GetError) getError = nullptr;
    decltype(&IMG_LoadPCX_RW) loadPcx = nullptr;
    decltype(&IMG_LoadTGA_RW) loadTga = nullptr;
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
        // The libraries stay loaded after the QLibrary objects are gone.
        QLibrary image, core;
        nameSdlLibraries(image, core);
        Sdl r;
        if (image.load() && core.load() && resolve(core, "SDL_RWFromConstMem", r.rwFromConstMem) &&
            resolve(core, "SDL_RWclose", r.rwClose) && resolve(core, "SDL_ClearError", r.clearError) &&
            resolve(core, "SDL_GetError", r.getError) && resolve(image, "IMG_LoadPCX_RW", r.loadPcx) &&
            resolve(image, "IMG_LoadTGA_RW", r.loadTga) &&
            resolve(core, "SDL_ConvertSurfaceFormat", r.convertSurfaceFormat) &&
            resolve(core, "SDL_LockSurface", r.lockSurface) && resolve(core, "SDL_UnlockSurface", r.unlockSurface) &&
            resolve(core, "SDL_FreeSurface", r.freeSurface))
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

SdlResult decodeWithSdl(const QByteArray &bytes, SdlKind kind, QImage *picture)
{
    *picture = QImage();
    const Sdl &f = sdl();
    if (!f.loaded())
        return SdlResult::NoDecoder;
    SDL_RWops *source = f.rwFromConstMem(bytes.constData(), int(bytes.size()));
    if (!source)
        return SdlResult::OutOfMemory;
    f.clearError();
    const Surface decoded(kind == SdlKind::Pcx ? f.loadPcx(source) : f.loadTga(source));
    f.rwClose(source);
    if (!decoded) {
        // SDL_image names a read past the end of the data "file truncated".
        return std::strstr(f.getError(), "truncated") ? SdlResult::Truncated : SdlResult::Damaged;
    }
    // ARGB8888 is one native 32-bit word a pixel, the layout of RGB32 and ARGB32.
    const Surface argb(f.convertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb)
        return SdlResult::OutOfMemory;
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(decoded->format->format);
    QImage result(argb->w, argb->h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (result.isNull())
        return SdlResult::OutOfMemory;
    if (f.lockSurface(argb.get()) != 0)
        return SdlResult::Damaged;
    const auto *pixels = static_cast<const uchar *>(argb->pixels);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(result.scanLine(y), pixels + qsizetype(y) * argb->pitch, size_t(argb->w) * 4);
    f.unlockSurface(argb.get());
    *picture = std::move(result);
    return SdlResult::Decoded;
}

} // namespace tarvelin
