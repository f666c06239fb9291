#pragma once

#include "base/drawingcontext.h"
#include "base/refusal.h"
#include "sti/stifile.h"

#include <QImage>
#include <QRgb>

namespace tarvelin {

// An STI frame as the workspace takes it: flat, its transparent pixels in a
// colour none of its opaque pixels has, and that colour its key. The reader
// tells transparent from opaque exactly, so the frame shows exactly its
// opaque pixels, an opaque top-left one too, where the top-left rule of
// other pictures would key that pixel's colour out.
struct KeyedPicture
{
    QImage picture;
    ColorRef key = 0;
};

// Subimage i of sti keyed as above. The transparent pixels take preferred
// where no opaque pixel has that colour (the preview's background, so the
// preview reads as for a picture with alpha), else the first colour free.
// A subimage with no pixels is one pixel of preferred, its key. Refused
// with the reader's reason, naming the file.
Result<KeyedPicture> keyedStiFrame(const StiFile &sti, qsizetype subimage, QRgb preferred);

} // namespace tarvelin
