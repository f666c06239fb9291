#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

namespace tarvelin {

// The reasons a picture is refused with, wherever it comes from, in one
// place: a picture's trouble reads the same from a paste, a file, a frame
// step and the command line.

// Why a picture is too big: "W x H, WHY", the part in brackets that a paste
// from the clipboard shows too.
QString pictureSizeDetail(QSize size, const QString &why);
QString outOfMemoryDetail(QSize size);
QString overMemoryLimitWhy(int megabytes);
QString longSideWhy(qint64 side);
QString longPcxLineWhy(int bytes);
QString tooManyPixelsWhy(qint64 pixels, const char *formatName);

// A picture file's reasons, as the file refusals end.
QString pictureTooBigReason(const QString &detail);
QString truncatedDetail();
QString truncatedReason();
QString damagedReason();
QString unreadablePictureReason(const QString &why);
QString unknownFormatReason();
QString unsupportedPcxReason(int bitsPerPlane, int planes);
QString noSdlReason(bool pcx);
QString notAFilePictureReason();
QString noPictureReason();

} // namespace tarvelin
