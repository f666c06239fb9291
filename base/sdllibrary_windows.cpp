#include "base/sdllibrary.h"

#include <QLibrary>

namespace tarvelin {

// Bare names: Windows looks in the program's own folder first, where the
// zip puts both DLLs.
void nameSdlLibraries(QLibrary &image, QLibrary &sdl)
{
    image.setFileName(QStringLiteral("SDL2_image"));
    sdl.setFileName(QStringLiteral("SDL2"));
}

} // namespace tarvelin
