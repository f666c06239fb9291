/*
 * Gives both handles one versioned name, on Linux libSDL2_image-2.0.so.0, which needs no
 * development package.
 */
#include "base/sdllibrary.h"

#include <QLibrary>

namespace tarvelin {

void nameSdlLibraries(QLibrary &image, QLibrary &sdl)
{
    image.setFileNameAndVersion(QStringLiteral("SDL2_image-2.0"), 0);
    sdl.setFileNameAndVersion(QStringLiteral("SDL2_image-2.0"), 0);
}

} // namespace tarvelin
