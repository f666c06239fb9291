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

// The log's offsets for the subimages of sti: each row named file:i, file
// spelled exactly as given (a frame set's rows name the STI by its path),
// gives subimage i its image columns, or for PictureLayer::Shadow its shadow
// columns. Only offsets that differ from the stored ones are given. Refused,
// naming the row, for a subimage the file does not have or an offset an STI
// cannot hold; a shadow STI with fewer subimages than its image leaves the
// rows past its own, whose frames have no shadow.
Result<QList<StiFile::OffsetChange>> stiOffsetChanges(const StiFile &sti, const QString &file, const OffsetLog &log,
                                                      PictureLayer layer);

// Writes the log's image columns into image and its shadow columns into
// shadow (when there is one), the rows of file as stiOffsetChanges takes
// them, changing only the offset bytes of the subimages whose offsets differ
// from what the file holds, both files as one (replaceFiles): either both
// get their new bytes or neither changes. Each is checked against its bytes
// on disk under the write's lock, so a file changed since it was read
// refuses the whole write. Refused too when no row names a frame of file.
// Gives one note a file written ("Zapisano 12 przesuniec w CRATES.STI."),
// none for a file with nothing to change; image and shadow then hold what
// was written.
Result<QStringList> writeLogToSti(const OffsetLog &log, const QString &file, StiFile &image, const QString &imagePath,
                                  StiFile *shadow, const QString &shadowPath);

// The rows of a log read from the CSV at csvPath that name subimages of the
// STI at stiPath, named as writeLogToSti takes them (stiPath:i). A row names
// its file from the CSV's folder, as OffsetLog::csv writes it: by name alone
// a file in that folder, else with the way there. A name alone that no file
// in that folder has is the STI's when it is the STI's own name exactly, as
// a log written before rows named their folders gives it. Refused, naming
// both rows, when two rows name one subimage.
Result<OffsetLog> stiRowsOf(const OffsetLog &log, const QString &csvPath, const QString &stiPath);

} // namespace tarvelin
