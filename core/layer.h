#pragma once

namespace tarvelin {

// A picture the workspace takes in, and whose offsets the captions read:
// the image ("Wklej Obraz", "Obraz X,Y") or the shadow ("Wklej Cien",
// "Cien X,Y").
enum class PictureLayer { Image, Shadow };

// A pair of bars that moves a layer over the canvas: the cell's (the arrow
// keys) or the shadow's (Shift and the arrow keys).
enum class BarLayer { Cell, Shadow };

} // namespace tarvelin
