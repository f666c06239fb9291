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

QImage drawnPixels(const QImage &flattened)
{
    // The key as a picture area that shows this picture finds it.
    const KeyTest key(flattened, DrawingContext(flattened).pixel(0, 0));
    const QImage colours = flattened.convertToFormat(QImage::Format_RGB32);
    QImage drawn(flattened.size(), QImage::Format_ARGB32);
    for (int y = 0; y < drawn.height(); ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(colours.constScanLine(y));
        QRgb *to = reinterpret_cast<QRgb *>(drawn.scanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            to[x] = key.isKey(flattened, x, y) ? 0u : from[x] | 0xff000000u;
    }
    return drawn;
}

Result<QImage> stiFramePicture(const FrameSet &set, const Frame &frame, Layer layer)
{
    const QString &path = layer == Layer::Shadow ? frame.shadow : frame.image;
    // Its transparent pixels are alpha 0 and its opaque ones 0xff already.
    if (const StiFile *sti = frame.subimage >= 0 ? set.sti(path) : nullptr) {
        Result<QImage> stored = sti->frame(frame.subimage);
        if (!stored)
            return stored.refusal();
        return stored->convertToFormat(QImage::Format_ARGB32);
    }
    LoadedPicture picture = loadPicture(path);
    // The workspace's image and shadow areas show their pictures over this.
    if (Done ready = readyFilePicture(layout::ColorActiveBorder.rgb(), layer, picture, path); !ready)
        return ready.refusal();
    return drawnPixels(picture.value());
}

namespace {

Result<QByteArray> made(const QList<StiFrame> &frames, const QString &path)
{
    Result<QByteArray> bytes = makeSti(frames);
    if (!bytes)
        return writeRefusal(QDir::toNativeSeparators(path), bytes.detail());
    return bytes;
}

} // namespace

Result<MadeSti> makeFrameSetSti(const FrameSet &set, const QList<Offsets> &offsets, bool shadows,
                                const QString &imagePath, const QString &shadowPath)
{
    QList<StiFrame> images, shadowFrames;
    for (int i = 0; i < set.count(); ++i) {
        const Frame &frame = set.frame(i);
        const Offsets &at = offsets[i];
        // A subimage of an STI keeps its application data, so a file made
        // again from its own frames keeps its animation numbers.
        const auto kept = [&set, &frame](const QString &path) {
            const StiFile *sti = frame.subimage >= 0 ? set.sti(path) : nullptr;
            return sti ? sti->applicationData(frame.subimage) : QByteArray();
        };
        Result<QImage> image = stiFramePicture(set, frame, Layer::Image);
        if (!image)
            return image.refusal();
        images.append({std::move(image.value()), {at.imageX, at.imageY}, kept(frame.image)});
        if (!shadows)
            continue;
        if (frame.shadow.isEmpty())
            return writeRefusal(QDir::toNativeSeparators(shadowPath),
                                stiFrameWithoutShadowReason(
                                    frame.subimage >= 0 ? stiFrameName(QFileInfo(frame.image).fileName(), frame.subimage)
                                                        : QFileInfo(frame.image).fileName()));
        Result<QImage> shadow = stiFramePicture(set, frame, Layer::Shadow);
        if (!shadow)
            return shadow.refusal();
        shadowFrames.append({std::move(shadow.value()), {at.shadowX, at.shadowY}, kept(frame.shadow)});
    }
    Result<QByteArray> image = made(images, imagePath);
    if (!image)
        return image.refusal();
    MadeSti sti{std::move(image.value()), {}, int(images.size())};
    if (shadows) {
        Result<QByteArray> shadow = made(shadowFrames, shadowPath);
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
    for (const auto &[bytes, path] : {std::pair{&made.image, imagePath}, {&made.shadow, shadowPath}}) {
        if (bytes->isEmpty())
            continue;
        files.append({path, *bytes});
        notes << stiFramesWritten(QFileInfo(path).fileName(), made.frames);
    }
    if (Done written = replaceFiles(files); !written)
        return written.refusal();
    return notes;
}

QString stiShadowPath(const QString &imagePath)
{
    const QFileInfo file(imagePath);
    const QString suffix = file.suffix();
    const QString name = file.completeBaseName() + QStringLiteral("_SH") +
                         (suffix.isEmpty() && !file.fileName().endsWith(QLatin1Char('.')) ? QString()
                                                                                          : QLatin1Char('.') + suffix);
    return file.dir().filePath(name);
}

} // namespace tarvelin
