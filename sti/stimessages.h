#pragma once

#include "base/refusal.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tarvelin {

// Every sentence and reason of STI files in one place, so a damaged file
// reads the same from the window, the command line and every test. Each
// is one text to translate; names fill its places in one pass, so a "%1"
// in a name stays as it is.

// "Nie mozna wczytac pliku STI FILE: REASON."
Refusal stiReadRefusal(const QString &file, const QString &reason);

// Why a file is not an STI Tarvelin reads.
QString stiSignatureReason();
QString stiZlibReason();
QString stiKindReason(quint32 flags, int bitsPerPixel);
QString stiPaletteSizeReason(quint32 colours);
QString stiNoSubimagesReason();
QString stiOutsideReason(const QString &part);
QString stiHeaderPart();
QString stiPalettePart();
QString stiSubimageHeadersPart();
QString stiPixelBlockPart();
QString stiApplicationDataPart();
QString stiSubimagePart(int subimage);
QString stiApplicationDataSizeReason(quint32 bytes, int subimages);
QString stiMasksReason();
QString stiFileTooBigReason(qint64 megabytes);
QString stiFrameTooBigReason(int subimage, qint64 pixels);
QString stiEmptySubimageReason(int subimage);
QString stiRowWidthReason(int subimage, int row, int width);
QString stiRowEndReason(int subimage, int row);
QString stiNoSubimageReason(int subimage);
QString stiOutOfMemoryReason(int subimage);
QString stiFileOutOfMemoryReason();

// The names of the tile flags set in byte 9 of a subimage's application
// data, in the order of their bits; a bit without a name as its value.
QStringList stiTileFlagNames(int flags);

// Why an STI cannot be made or its offsets written; the writer's sentence
// ("Nie mozna zapisac FILE: REASON.") holds them.
QString stiTooManyColoursReason(qsizetype colours);
QString stiNoFramesReason();
QString stiTooManyFramesReason(qsizetype frames);
QString stiFrameOutOfMemoryReason(int frame);
QString stiOriginalSizeReason();
QString stiFramesPerDirectionReason(qsizetype frames, int perDirection);
QString stiFramesPerDirectionRangeReason(int perDirection);
QString stiFrameSideReason(int frame);
QString stiOffsetRangeReason(int frame);
QString stiApplicationDataLengthReason(int frame);
QString stiChangedOnDiskReason();
QString stiRgbOffsetsReason();

} // namespace tarvelin
