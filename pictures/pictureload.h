#pragma once

#include "base/refusal.h"

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;
class QMimeData;

namespace tarvelin {

enum class PictureFault {
    None,
    NoPicture, // the clipboard offers no picture, or nothing that reads as one
    Missing,
    NotAFile,
    Unreadable,
    UnknownFormat,
    TooBig,
    Truncated,
    Damaged,
};

// Why a picture was not taken: message is a short reason in Polish that the
// caller names the file or the clipboard around; detail the bracketed part
// of a "too big" or "truncated" reason, for callers that word the message
// around it themselves.
struct PictureRefusal : Refusal
{
    PictureFault fault = PictureFault::NoPicture;
    // What the picture's header declares, when it could be read.
    QSize size;
};

// The decoded picture, or why there is none.
using LoadedPicture = Result<QImage, PictureRefusal>;

// None for a picture, otherwise the refusal's fault.
PictureFault faultOf(const LoadedPicture &loaded);

// The most memory one picture may take: a 32767 x 32767 picture (the most the
// 16-bit bars can hold) at 4 bytes a pixel, or half the machine's memory if
// that is less. In whole megabytes, as the image readers count it.
int pictureMemoryLimitMB();
// Gives Qt's image readers that limit in place of their own, much lower
// default. Every read below does it; the program also does it at start.
void applyPictureMemoryLimit();

// Reads a picture from a file, by its content rather than its name: any
// format Qt reads, and PCX.
LoadedPicture loadPicture(const QString &path);

// Decodes the picture a random-access device holds from its start. A BMP or
// GIF whose data ends before its picture does is refused, so no pixel the
// decoder never wrote can reach the caller.
LoadedPicture decodePicture(QIODevice &device);

// The picture clipboard data offers: encoded data (PNG first) is decoded
// here, so a damaged or oversized picture is told apart from no picture.
LoadedPicture pictureFromMimeData(const QMimeData *data);

// A picture the program ships, read as the format it is known to be. Left
// to guess, Qt's reader loads every image plugin there is to ask each one,
// which costs more at start-up than the program's own pictures.
QImage readShippedPicture(const QString &path, const char *format);

// Makes the picture opaque RGB32 as it would show over background, in place
// where its depth allows. False, with the picture left null, when memory for
// the conversion runs out.
bool flattenPicture(QImage &picture, QRgb background);

} // namespace tarvelin
