#pragma once

namespace tarvelin {

// The canvas's layers, where one operation serves more than one of them: the
// two pastes ("Wklej Obraz" and "Wklej Cien") and the two pairs of bars (the
// cell's and the shadow's).
enum class Layer { Image, Shadow, Cell };

} // namespace tarvelin
