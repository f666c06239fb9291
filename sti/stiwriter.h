#pragma once

#include "base/refusal.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

namespace tarvelin {

// One frame of an STI to be made: its picture, where its top-left pixel
// lands from the draw point, and its 16 bytes of application data (or none).
// A pixel is opaque where its alpha is not 0, and is drawn at full strength:
// an STI has no partial transparency.
struct StiFrame
{
    QImage picture;
    QPoint offset;
    QByteArray applicationData;
};

// An indexed ETRLE STI of the frames: one palette for them all, index 0
// transparent and the frames' colours from index 1 in the order they are
// first met (more than 255 refused with the count, never quantised), each
// frame cropped to its opaque pixels with the crop moved into its offsets,
// so it draws where the picture did. Application data is written when any
// frame has some, 16 zero bytes for a frame without. A refusal holds the
// reason alone.
Result<QByteArray> makeSti(const QList<StiFrame> &frames);

// The same, written to path in one step; the old file stays on failure.
Done writeSti(const QString &path, const QList<StiFrame> &frames);

} // namespace tarvelin
