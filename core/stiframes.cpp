/*
 * Makes the frames of a set into STI bytes in memory and writes them as a separate step.
 * makeFrameSetSti gives makeSti a callback that supplies one frame at a time: stiFrame points to
 * an indexed subimage where it is stored, or takes a picture from stiFramePicture, which puts a
 * picture file through drawnPixels. writeMadeSti then replaces the files together. It does not
 * touch the set's StiFile objects, so takeWrittenSti has to follow a successful write for the set
 * to know the new bytes.
 */
#include "core/stiframes.h"

#include "base/atomicfile.h"
#include "base/basemessages.h"
#include "base/drawingcontext.h"
#include "base/layout.h"
#include "core/coremessages.h"
#include "core/picturepaste.h"
#include "core/stioffsets.h"
#include "render/bitmapbas.h"
#include "sti/stiwriter.h"

#include <QDir>
#include <QFileInfo>

namespace tarvelin {

QImage drawnPixels(QImage flattened)
{
    // The key as a picture area that shows this picture finds it.
    const KeyTest key(flattened, DrawingContext(flattened).pixel(0, 0));
    // The key is tested on a pixel before it is written, so the picture's
    // own pixels take what it draws when they are 32 bits already.
    const bool inPlace = flattened.format() == QImage::Format_RGB32;
    // Moved rather than copied, because a QImage that shares its pixels is duplicated by the first
    // non-const scanLine.
    QImage drawn = inPlace ? std::move(flattened) : flattened.convertToFormat(QImage::Format_RGB32);
    if (drawn.isNull())
        return drawn;
    // After the move flattened no longer holds the picture, so the in-place case tests drawn
    // itself. Otherwise the key is tested on the picture in its own format, not on the converted
    // copy.
    const QImage &tested = inPlace ? drawn : flattened;
    for (int y = 0; y < drawn.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(drawn.scanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            line[x] = key.isKey(tested, x, y) ? 0u : line[x] | 0xff000000u;
    }
    // No pixel value changes here, only how the top byte is read: RGB32 ignores the alpha that the
    // loop wrote, ARGB32 uses it.
    drawn.reinterpretAsFormat(QImage::Format_ARGB32);
    return drawn;
}

Result<QImage> stiFramePicture(const FrameSet &set, const Frame &frame, PictureLayer layer)
{
    const QString &path = layer == PictureLayer::Shadow ? frame.shadow : frame.image;
    // A negative subimage means a picture file. A path for which the set gives no STI also goes on
    // to loadPicture.
    if (const StiFile *sti = frame.subimage >= 0 ? set.sti(path) : nullptr) {
        Result<QImage> stored = sti->frame(frame.subimage);
        if (!stored)
            return stored.refusal();
        // Its transparent pixels are 0 and its opaque ones alpha 0xff: the
        // same values either way.
        stored->reinterpretAsFormat(QImage::Format_ARGB32);
        return stored;
    }
    LoadedPicture picture = loadPicture(path);
    // The workspace's image and shadow areas show their pictures over this.
    if (Done ready = readyFilePicture(layout::ColorActiveBorder.rgb(), layer, picture, path); !ready)
        return ready.refusal();
    return drawnPixels(std::move(picture.value()));
}

Offsets storedOffsets(const FrameSet &set, int index)
{
    const Frame &frame = set.frame(index);
    const StiFile *image = set.indexedSti(index);
    if (!image)
        return {};
    const QPoint at = image->subimage(frame.subimage).offset;
    const StiFile *shadow = frame.shadow.isEmpty() ? nullptr : set.sti(frame.shadow);
    // Without an indexed shadow STI the shadow shares the image's offset: an image stored at (-5,
    // -20) gives -5, -20, -5, -20 and type 0.
    const QPoint shadowAt = shadow && shadow->indexed() ? shadow->subimage(frame.subimage).offset : at;
    return {at.x(), at.y(), shadowAt.x(), shadowAt.y(), 0};
}

QList<Offsets> storedOffsets(const FrameSet &set)
{
    QList<Offsets> offsets;
    for (int i = 0; i < set.count(); ++i)
        offsets.append(storedOffsets(set, i));
    return offsets;
}

namespace {

// A frame's image or shadow as makeSti takes it: a subimage of an indexed
// STI as it is stored, anything else as its picture.
Result<StiFrame> stiFrame(const FrameSet &set, const Frame &frame, PictureLayer layer, QPoint offset)
{
    const QString &path = layer == PictureLayer::Shadow ? frame.shadow : frame.image;
    // The picture stays null here and the frame carries a pointer into the set, so the StiFile has
    // to stay alive while makeSti uses the frame.
    if (const StiFile *sti = frame.subimage >= 0 ? set.sti(path) : nullptr; sti && sti->indexed())
        return StiFrame{{}, offset, {}, sti, frame.subimage};
    Result<QImage> picture = stiFramePicture(set, frame, layer);
    if (!picture)
        return picture.refusal();
    return StiFrame{std::move(picture.value()), offset, {}};
}

QString shownFrameName(const Frame &frame)
{
    const QString file = QFileInfo(frame.image).fileName();
    return frame.subimage >= 0 ? stiFrameName(file, frame.subimage) : file;
}

} // namespace

Result<MadeSti> makeFrameSetSti(const FrameSet &set, const QList<Offsets> &offsets, bool shadows,
                                const QString &imagePath, const QString &shadowPath, int framesPerDirection,
                                const Progress &progress)
{
    // The whole set is checked before any frame is encoded, so a shadow missing from the last
    // frame is refused before work starts on the first.
    if (shadows)
        for (int i = 0; i < set.count(); ++i)
            if (set.frame(i).shadow.isEmpty())
                return writeRefusal(QDir::toNativeSeparators(shadowPath),
                                    stiFrameWithoutShadowReason(shownFrameName(set.frame(i))));
    // With shadows each frame counts twice, so 12 frames give a total of 24. done is shared by
    // both passes: the shadows count on from where the images stopped.
    const qint64 total = qint64(set.count()) * (shadows ? 2 : 1);
    qint64 done = 0;
    const auto made = [&](PictureLayer layer, const QString &path) {
        return makeSti(
            set.count(),
            [&](qsizetype i) -> Result<StiFrame> {
                // Nothing is written before every frame is made.
                if (!goOn(progress, {done++, total, 0}))
                    return Refusal{stoppedNote(), stoppedNote()};
                // i indexes the list directly, so offsets must hold at least set.count() entries,
                // as the list from storedOffsets(set) does.
                const Offsets &at = offsets[i];
                const QPoint offset = layer == PictureLayer::Shadow ? QPoint(at.shadowX, at.shadowY) : QPoint(at.imageX, at.imageY);
                return stiFrame(set, set.frame(int(i)), layer, offset);
            },
            {path, framesPerDirection});
    };
    Result<QByteArray> image = made(PictureLayer::Image, imagePath);
    if (!image)
        return image.refusal();
    MadeSti sti{std::move(image.value()), {}, set.count()};
    if (shadows) {
        // A refusal in this pass drops the finished image with it, so the caller gets both or
        // neither.
        Result<QByteArray> shadow = made(PictureLayer::Shadow, shadowPath);
        if (!shadow)
            return shadow.refusal();
        sti.shadow = std::move(shadow.value());
    }
    return sti;
}

Result<QStringList> writeMadeSti(const MadeSti &made, const QString &imagePath, const QString &shadowPath)
{
    QList<FileReplacement> files;
    QStringList notes;
    // Empty bytes mean that there is no such file to write, so shadowPath is not used when no
    // shadows were made.
    for (const auto &[bytes, path] : {std::pair{&made.image, imagePath}, {&made.shadow, shadowPath}}) {
        if (bytes->isEmpty())
            continue;
        files.append({path, *bytes});
        // The note is worded before the write, but it reaches the caller only when replaceFiles
        // succeeds.
        notes << stiFramesWritten(QFileInfo(path).fileName(), made.frames);
    }
    if (Done written = replaceFiles(files); !written)
        return written.refusal();
    return notes;
}

void takeWrittenSti(const FrameSet &set, const QString &path, const QByteArray &bytes)
{
    for (StiFile *sti : set.stiFilesAt(path))
        sti->takeWritten(bytes);
}

QString stiShadowPath(const QString &imagePath)
{
    const QFileInfo file(imagePath);
    const QString suffix = file.suffix();
    // Only the last ending is split off: A.v2.STI gives A.v2_SH.STI. A name without an ending gets
    // no dot, so CRATES gives CRATES_SH, while CRATES. keeps its dot and gives CRATES_SH.
    const QString name = file.completeBaseName() + QStringLiteral("_SH") +
                         (suffix.isEmpty() && !file.fileName().endsWith(QLatin1Char('.')) ? QString()
                                                                                          : QLatin1Char('.') + suffix);
    return file.dir().filePath(name);
}

} // namespace tarvelin
