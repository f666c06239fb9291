#pragma once

#include "base/refusal.h"
#include "pictures/picturemessages.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tarvelin {

// Every sentence and reason of the workspace, its pictures and its frames in
// one place, so a picture's trouble reads the same from a paste, a file, a
// frame step and the command line. Each sentence is one text of the
// CoreMessages catalogue; names fill its placeholders all in one pass, so a
// "%1" in a name stays as it is.

// The sentences a refused picture is shown in.
QString clipboardTooBig(const QString &detail);
QString clipboardTruncated(const QString &detail);
QString clipboardDamaged();
QString clipboardEmpty();
// "Nie mozna wczytac obrazu FILE: REASON." ("cienia" for the shadow).
QString pictureFileRefusal(bool shadow, const QString &file, const QString &reason);
QString cellRefusal(const QString &file, const QString &reason);
QString jsdBoxPictureRefusal(const QString &file, const QString &reason, int type);

// Frames a folder holds that cannot be opened by name, the first few shown
// and the rest counted.
QString framesLeftOut(const QStringList &shown, qsizetype more);

// A shadow STI whose subimage count is not its image's: frames past the
// shadow's count have no shadow.
QString stiShadowCountNote(const QString &image, qsizetype imageCount, const QString &shadow, qsizetype shadowCount);

// Ctrl+Shift+V's refusals: no offsets line on the clipboard, a type no
// palette member has, a number the bars cannot reach ("obrazu X" and the
// like, with the caption's reach), a crossed-out type.
QString offsetsLineRefusal();
QString offsetTypeRefusal();
QString offsetReachRefusal(const QString &what, int from, int to);
QString offsetTypeCrossedOut(int type);

// Ctrl+M's refusals: no frame before this one, and a frame whose opaque box
// is past the limit a side the match takes.
QString noPreviousFrame();
QString matchTooBig(const QString &file, QSize box, int limit);

// Ctrl+Shift+B's refusals: no frame set open, and frames with no box type
// chosen, the first few named and the rest counted.
QString noFramesForList();
// Ctrl+Shift+S with no frame logged yet.
QString emptyLogRefusal();
QString framesWithoutType(const QStringList &shown, qsizetype more);

// Offsets written back into STI files: what was written ("Zapisano 12
// przesuniec w CRATES.STI."), that no file had anything to write, and the
// log's rows that cannot be written (a subimage the file lacks, an offset
// past the 16 bits an STI holds, no row of the file at all, two rows of one
// subimage).
QString stiOffsetsWritten(const QString &file, int count);
QString stiNothingToWrite();
QString stiLogSubimageRefusal(const QString &row, qsizetype subimages);
QString stiLogRowsOfOneSubimage(const QString &row, const QString &other);
QString stiLogOffsetRangeRefusal(const QString &row);
QString stiLogWithoutFrames(const QString &file);

// An STI made from a frame set: "Zapisano CRATES.STI: 12 klatek.", and a
// frame that has no shadow for the shadow STI.
QString stiFramesWritten(const QString &file, int frames);
QString stiFrameWithoutShadowReason(const QString &frame);

// The offset log's CSV read back: "Nie mozna wczytac dziennika przesuniec
// FILE: wiersz 3: REASON.", and why a file could not be read at all.
Refusal offsetLogRefusal(const QString &file, const QString &reason);
Refusal offsetLogUnreadable(const QString &file, const QString &reason);
QString offsetLogLineReason(int line, const QString &reason);
QString offsetLogHeaderReason(const QString &header);
QString offsetLogFieldCountReason(qsizetype fields);
QString offsetLogEmptyNameReason();
QString offsetLogNameTwiceReason(int firstLine);
QString offsetLogNotANumberReason(const char *column, const QString &text);
QString offsetLogRangeReason(const char *column, qint64 low, qint64 high);
QString offsetLogOpenQuoteReason();
QString offsetLogAfterQuoteReason();
QString offsetLogNotUtf8Reason();
QString offsetLogTooBigReason(qint64 megabytes);

// Ctrl+R: an STI whose number of subimages changed, the frames whose
// size changed (the first few named and the rest counted), the question
// when the user and the file both changed a frame's offsets, and that no
// STI file of the set changed.
QString stiSubimagesChanged(const QString &file, qsizetype before, qsizetype now);
QString framesResized(const QStringList &shown, qsizetype more);
QString rereadConflictQuestion(const QStringList &shown, qsizetype more);
QString nothingReread();
// What was read again ("Wczytano ponownie: CRATES.STI, CRATES_SH.STI."),
// and the offer the window adds to a file changed on disk.
QString rereadNote(const QStringList &files);
QString rereadOffer();

} // namespace tarvelin
