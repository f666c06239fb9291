#pragma once

#include "core/pictureload.h"

#include <QString>

namespace tarvelin {

class Workspace;

// Which of the two pastes a picture takes: "Wklej Obraz"'s or "Wklej Cien"'s.
enum class Layer { Image, Shadow };

// The one way a decoded picture reaches the workspace, from the clipboard or
// from a file: a refused picture gives the reason, worded for where it came
// from, and changes nothing; a usable one goes through the layer's paste.
// file is empty for the clipboard. Returns the message to show, or nothing.
QString pastePicture(Workspace &workspace, Layer layer, LoadedPicture offered, const QString &file = {});

// A picture file read and pasted as above.
QString pasteFile(Workspace &workspace, Layer layer, const QString &path);

} // namespace tarvelin
