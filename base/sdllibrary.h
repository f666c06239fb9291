#pragma once

class QLibrary;

namespace tarvelin {

// Names the library SDL2_image is loaded from and the one SDL's own
// functions are looked up in. Where a library's symbols include those of the
// libraries it depends on, both are SDL2_image; where a library answers only
// for its own (Windows), SDL's come from SDL2 itself.
void nameSdlLibraries(QLibrary &image, QLibrary &sdl);

} // namespace tarvelin
