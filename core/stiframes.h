#pragma once

#include "base/progress.h"
#include "base/refusal.h"
#include "core/frameset.h"
#include "core/layer.h"
#include "core/offsetlog.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvelin {

// A picture as the workspace holds it (flattened, flattenPicture) turned
// into what it draws there: every pixel the colour-keyed blit leaves out
// (those of its top-left pixel's colour) transparent, alpha 0, the others
// opaque at full strength. Format_ARGB32, as an StiFrame takes it, made in
// the picture's own pixels where it is RGB32; null when memory does not
// suffice.
QImage drawnPixels(QImage flattened);

// A frame's picture, its image or its shadow, as it reaches an STI: a
// picture file read as a frame step reads it and keyed as the workspace
// shows it (drawnPixels), a subimage of one of the set's STI files decoded
// as it is stored. Refused, naming the file, as a frame step refuses it.
Result<QImage> stiFramePicture(const FrameSet &set, const Frame &frame, PictureLayer layer);

// The offsets the set's frames have as stored: a subimage of an indexed STI
// its own, its shadow its shadow STI's (the image's when it has none); a
// picture's at 0, its top-left pixel at the draw point. Type 0, none chosen.
Offsets storedOffsets(const FrameSet &set, int index);
QList<Offsets> storedOffsets(const FrameSet &set);

// The frames of a set made into an STI, and its shadows into a second one
// with subimage i the shadow of frame i, both in memory: frame i's image
// with its top-left pixel at offsets[i]'s image offset from the draw point,
// its shadow at the shadow offset. A subimage of an indexed STI goes as it
// is stored (makeSti), a picture cropped with the crop moved into the
// offsets. The frames are made one at a time, each kept only encoded. With
// shadows every frame must have one: the first that has none is refused by
// name, as is any picture that cannot be read or frames that cannot make an
// STI (the refusal names imagePath or shadowPath, the file it was to
// become). With framesPerDirection, the pictures' application data numbers
// the frames of each direction, in both files. progress hears of each
// frame before it is made; stopped, the refusal is stoppedNote.
struct MadeSti
{
    QByteArray image;
    QByteArray shadow; // empty without shadows
    int frames = 0;
};
Result<MadeSti> makeFrameSetSti(const FrameSet &set, const QList<Offsets> &offsets, bool shadows,
                                const QString &imagePath, const QString &shadowPath, int framesPerDirection = 0,
                                const Progress &progress = {});

// Writes what makeFrameSetSti made, the image STI to imagePath and the
// shadow STI to shadowPath when there is one, both as one (replaceFiles):
// either both are written or neither file changes. Gives one note a file:
// "Zapisano CRATES.STI: 12 klatek."
Result<QStringList> writeMadeSti(const MadeSti &made, const QString &imagePath, const QString &shadowPath);

// After bytes were written to path: each of the set's STI files read from
// that file, by that name or through a link, takes them, so that it knows
// the file as it is now.
void takeWrittenSti(const FrameSet &set, const QString &path, const QByteArray &bytes);

// Where the shadow STI of an STI goes beside it: CRATES.STI's is
// CRATES_SH.STI, in the folder and with the ending as given.
QString stiShadowPath(const QString &imagePath);

} // namespace tarvelin
