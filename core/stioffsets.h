#pragma once

#include "base/refusal.h"
#include "core/layer.h"
#include "core/offsetlog.h"
#include "sti/stifile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvelin {

// How the offset log and the frame caption name subimage i of an STI file:
// "CRATES.STI:2", the file name as it is spelled and the index from 0.
QString stiFrameName(const QString &stiFileName, qsizetype subimage);

struct StiFrameRef
{
    QString file;
    qsizetype subimage = 0;
};

// The file and subimage of such a name; nothing for a name of another kind
// (a picture file's, or one whose part after the last colon is no index).
std::optional<StiFrameRef> parseStiFrameName(const QString &name);

// The log's offsets for the subimages of sti: each row named logName:i (the
// file name compared without regard to case) gives subimage i its image
// columns, or for Layer::Shadow its shadow columns. Only offsets that differ
// from the stored ones are given. Refused, naming the row, for a subimage
// the file does not have or an offset an STI cannot hold; a shadow STI with
// fewer subimages than its image leaves the rows past its own, whose frames
// have no shadow.
Result<QList<StiFile::OffsetChange>> stiOffsetChanges(const StiFile &sti, const QString &logName, const OffsetLog &log,
                                                      Layer layer);

// Writes the log's image columns into image and its shadow columns into
// shadow (when there is one), changing only the offset bytes of the
// subimages whose offsets changed, both files as one (replaceFiles): either
// both get their new bytes or neither changes. Each is checked against its
// bytes on disk under the write's lock, so a file changed since it was read
// refuses the whole write. Refused too when no row names a frame of logName.
// Gives one note a file: "Zapisano 12 przesuniec w CRATES.STI."; image and
// shadow then hold what was written.
Result<QStringList> writeLogToSti(const OffsetLog &log, const QString &logName, StiFile &image,
                                  const QString &imagePath, StiFile *shadow, const QString &shadowPath);

} // namespace tarvelin
