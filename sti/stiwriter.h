#pragma once

#include "base/refusal.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

namespace tarvelin {

class StiFile;

// One frame of an STI to be made. Either a picture, where its top-left pixel
// lands from the draw point, and its 16 bytes of application data (or none:
// zeros); a pixel is opaque where its alpha is not 0, and is drawn at full
// strength, as an STI has no partial transparency. Or, with stored set,
// subimage `subimage` of that indexed STI as it is stored, at offset: its
// rows, its size and its application data as they are.
struct StiFrame
{
    QImage picture;
    QPoint offset;
    QByteArray applicationData;
    const StiFile *stored = nullptr;
    qsizetype subimage = 0;
};

// Makes frame i of those to be written. Each is asked for once, in order,
// and let go of once it is encoded.
using StiFrameMaker = std::function<Result<StiFrame>(qsizetype frame)>;

struct StiMaking
{
    // The file the STI is to become, as its refusals name it.
    QString name;
    // With N from 1 to 255, the application data of the picture frame at
    // place i in the file says it is frame i mod N of N; 0 says nothing.
    int framesPerDirection = 0;
};

// An indexed ETRLE STI of count frames. Each frame is kept only encoded once
// it is made, so memory follows the largest frame and the file made.
//
// The palette is the palette of the first stored frame's file, byte for
// byte; the stored frames of files with that same palette are copied as
// they are stored. The frames from pictures, and stored frames of a file
// with another palette (decoded), have their colours mapped onto it: to the
// lowest entry 1 to 255 of that colour, else to an entry no copied frame
// uses, never entry 0, which transparent runs stand for. With no stored
// frame the palette is the frames' colours from entry 1 in the order they
// are first met. More than 255 entries are refused with the count, never
// quantised.
//
// A picture is cropped to its opaque pixels with the crop moved into its
// offsets, so it draws where the picture did; one with no opaque pixel is
// a subimage with no pixels at its offsets. Application data is written
// when any frame has some, or framesPerDirection is given: 16 zero bytes
// for a picture without. The header is the first stored frame's file's
// where the project does not know what a byte means.
//
// Frames 0 to n-1 of one file of n subimages, all stored, give that file's
// bytes back as they are, the pixel block's layout and whatever follows too,
// only the offsets that changed differing.
//
// A refusal of frame is given as it is, and so is one of a stored file
// that cannot be read or changed on disk; the others name making.name.
Result<QByteArray> makeSti(qsizetype count, const StiFrameMaker &frame, const StiMaking &making);

// The same of frames in a list.
Result<QByteArray> makeSti(const QList<StiFrame> &frames, const StiMaking &making = {});

// The same, written to path in one step; the old file stays on failure.
Done writeSti(const QString &path, const QList<StiFrame> &frames);

} // namespace tarvelin
