#pragma once

#include "bench/benchpictures.h"
#include "sti/stiwriter.h"

#include <QDir>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

// The frame sets the frame step cases open: the same frames as one STI
// file and as a folder of PNG files.

// Frames of one sprite (the sprite cases' kind, 30 % of the box): the same
// silhouette in every frame, its colours moved along from frame to frame
// as a glowing object's frames are drawn, on the key colour, the colours
// cut down so the frames fit one palette. The opaque box stays where it is,
// so the STI's frames all have the same stored offsets and a step moves
// no bar, as a step between the PNG files does not.
inline QList<QImage> glowFrames(int side, int count)
{
    const QImage figure = sprite(QSize(side, side), 0.3);
    QList<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame = figure.copy();
        for (int y = 0; y < frame.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                if (line[x] != qRgb(255, 0, 255)) {
                    const QRgb colour = blobColour(x + 16 * i, y);
                    line[x] = qRgb(qRed(colour) & 0xe0, qGreen(colour) & 0xc0, qBlue(colour) & 0xc0);
                }
        }
        frames.append(frame);
    }
    return frames;
}

// Where the two forms of one set were written, or why they were not.
struct FrameFiles
{
    QString sti;       // FRAMES.STI, alone in its folder
    QString pngFolder; // glow_1.png, glow_2.png, ...
    QString error;
};

// The frames written under folder: the STI by the project's writer as
// Ctrl+E writes a set (each frame cropped to its opaque pixels, the key
// colour transparent), the PNG files as they were drawn, the key colour
// around the figure, which the top-left rule keys out.
inline FrameFiles writeFrameFiles(const QString &folder, const QList<QImage> &frames)
{
    QDir dir(folder);
    FrameFiles files;
    if (!dir.mkpath(QStringLiteral("sti")) || !dir.mkpath(QStringLiteral("png"))) {
        files.error = QStringLiteral("the frame folders could not be made");
        return files;
    }
    files.sti = dir.filePath(QStringLiteral("sti/FRAMES.STI"));
    files.pngFolder = dir.filePath(QStringLiteral("png"));
    QList<tarvelin::StiFrame> stiFrames;
    for (int i = 0; i < frames.size(); ++i) {
        if (!frames[i].save(QDir(files.pngFolder).filePath(QStringLiteral("glow_%1.png").arg(i + 1)), "PNG")) {
            files.error = QStringLiteral("a PNG frame could not be written");
            return files;
        }
        QImage keyed = frames[i].convertToFormat(QImage::Format_ARGB32);
        QPoint crop(keyed.width(), keyed.height());
        for (int y = 0; y < keyed.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x) {
                if (line[x] == qRgb(255, 0, 255)) {
                    line[x] = 0;
                } else {
                    crop.rx() = qMin(crop.x(), x);
                    crop.ry() = qMin(crop.y(), y);
                }
            }
        }
        // Stored at 0,0, which the bars reach at every size: the writer
        // adds the crop to the offset.
        stiFrames.append({keyed, -crop, {}});
    }
    if (const tarvelin::Done written = tarvelin::writeSti(files.sti, stiFrames); !written)
        files.error = written.message();
    return files;
}
