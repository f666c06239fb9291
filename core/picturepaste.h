#pragma once

#include "base/refusal.h"
#include "core/layer.h"
#include "pictures/pictureload.h"

#include <QString>

namespace tarvelin {

class Workspace;

// The one way a decoded picture reaches the workspace, from the clipboard or
// from a file: a refused picture gives the reason, worded for where it came
// from, and changes nothing; a usable one goes through the layer's paste.
// file is empty for the clipboard.
Done pastePicture(Workspace &workspace, PictureLayer layer, LoadedPicture offered, const QString &file = {});

// A picture read from a file made ready for the layer's paste: refused
// with the reason worded with the file's name, or else the picture is as
// flat as the workspace keeps it.
Done readyFilePicture(const Workspace &workspace, PictureLayer layer, LoadedPicture &offered, const QString &file);
// The same for a picture shown over background, as the workspace's areas
// show theirs: so made, it keys as it does there.
Done readyFilePicture(QRgb background, PictureLayer layer, LoadedPicture &offered, const QString &file);

// A picture file read and pasted as above.
Done pasteFile(Workspace &workspace, PictureLayer layer, const QString &path);

} // namespace tarvelin
