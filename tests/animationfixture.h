#pragma once

// A walk cycle made by the project's writer, and what the animation ought to
// show of it, worked out here pixel by pixel from the pictures and the
// offsets rather than by the renderer's code.

#include "sti/stiwriter.h"
#include "workspacefixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <QTest>

#include <functional>

namespace animation {

// The canvas's background, which the animation shows around the cell.
constexpr QRgb Background = qRgb(212, 208, 200);

// Frame i of a walk: a figure whose size, colours and place change from
// frame to frame and from direction to direction, opaque in its corners so
// the writer crops nothing, with holes the cell shows through.
inline QImage walkImage(int i, int perDirection)
{
    const int direction = i / perDirection, step = i % perDirection;
    QImage picture(QSize(9 + 2 * step, 12 + step % 2), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((x + 2 * y + step) % 4 != 0)
                picture.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(40 * direction + 20, 100, 200 - 20 * direction)
                                                        : qRgb(250, 30 * direction, 60 + 10 * step));
    for (const QPoint corner : {QPoint(0, 0), QPoint(picture.width() - 1, picture.height() - 1)})
        picture.setPixel(corner, qRgb(10, 10, 10));
    return picture;
}

// Its shadow: a slanted band, one colour, which the game does not draw.
inline QImage walkShadow(int i)
{
    QImage picture(QSize(14 + i % 3, 5), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = y; x < picture.width() - (picture.height() - 1 - y); ++x)
            picture.setPixel(x, y, qRgb(30, 30, 30));
    return picture;
}

inline QPoint walkImageAt(int i) { return {-4 - i % 3, -9 + (i % 2) * 2}; }
inline QPoint walkShadowAt(int i) { return {-2 + i % 4, 2}; }

// The walk as an STI and its shadow STI, written in folder as WALK.STI and
// WALK_SH.STI; with perDirection given, the application data numbers the
// frames of each direction. Gives WALK.STI's path, empty when not written.
inline QString writeWalk(const QString &folder, int frames, int perDirection, bool storeDirections)
{
    QList<tarvelin::StiFrame> images, shadows;
    for (int i = 0; i < frames; ++i) {
        images << tarvelin::StiFrame{walkImage(i, perDirection), walkImageAt(i), {}};
        shadows << tarvelin::StiFrame{walkShadow(i), walkShadowAt(i), {}};
    }
    const QString path = QDir(folder).filePath(QStringLiteral("WALK.STI"));
    const int stored = storeDirections ? perDirection : 0;
    const auto write = [stored](const QString &to, const QList<tarvelin::StiFrame> &list) {
        const tarvelin::Result<QByteArray> made = tarvelin::makeSti(list, {to, stored});
        QFile file(to);
        return made && file.open(QIODevice::WriteOnly) && file.write(made.value()) == made->size();
    };
    if (!write(path, images) || !write(QDir(folder).filePath(QStringLiteral("WALK_SH.STI")), shadows))
        return {};
    return path;
}

// A layer as the reference draws it: opaque where its alpha is not 0, or,
// keyed, wherever its colour is not its top-left pixel's.
struct Sprite
{
    QImage picture;
    QPoint at;
    bool keyed = false;

    bool covers(QPoint p) const
    {
        const QPoint in = p - at;
        if (picture.isNull() || !picture.rect().contains(in))
            return false;
        const QRgb here = picture.pixel(in);
        return keyed ? (here & 0xffffff) != (picture.pixel(0, 0) & 0xffffff) : qAlpha(here) != 0;
    }
    QRgb colour(QPoint p) const { return picture.pixel(p - at) | 0xff000000; }
};

// One frame as the game draws it, pixel p from the cell's corner: the
// background, the cell, three quarters of each channel under the shadow,
// the image, the box.
struct Scene
{
    Sprite cell, shadow, image, box;

    QRgb at(QPoint p) const
    {
        QRgb shown = Background;
        if (cell.covers(p))
            shown = cell.colour(p);
        if (shadow.covers(p))
            shown = qRgb(qRed(shown) * 3 / 4, qGreen(shown) * 3 / 4, qBlue(shown) * 3 / 4);
        for (const Sprite *over : {&image, &box})
            if (over->covers(p))
                shown = over->colour(p);
        return shown | 0xff000000;
    }
};

// Frame i of the walk as the game draws it over cell, with the stand-in box
// of type where given.
inline Scene walkScene(const QImage &cell, int i, int perDirection, int type = 0)
{
    Scene s{{cell, {0, 0}, true}, {walkShadow(i), walkShadowAt(i)}, {walkImage(i, perDirection), walkImageAt(i)}, {}};
    if (type > 0) {
        const auto &offset = tarvelin::BoxOffsets[size_t(type - 1)];
        s.box = {standInBox(type), QPoint(offset[0], offset[1]), true};
    }
    return s;
}

// Every frame's row given type 3 + its index, as one change of many frames.
inline void typeEveryFrame(tarvelin::FrameSetDocument &frames)
{
    tarvelin::OffsetLog typed = frames.log();
    for (int i = 0; i < frames.count(); ++i) {
        tarvelin::Offsets row = *frames.loggedRow(i);
        row.type = qint16(3 + i);
        typed.record(frames.rowName(i), row);
    }
    frames.changeFrames(typed, QStringLiteral("types"));
}

// Every whole square of n device pixels of frame, the first at pixel
// origin from the cell's corner, is the one colour the scene gives it.
inline void showsScene(const QImage &frame, int n, QPoint origin, const std::function<QRgb(QPoint)> &scene)
{
    int checked = 0;
    for (int by = 0; (by + 1) * n <= frame.height(); ++by)
        for (int bx = 0; (bx + 1) * n <= frame.width(); ++bx) {
            const QPoint p = origin + QPoint(bx, by);
            const QRgb want = scene(p);
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    const QRgb got = frame.pixel(bx * n + x, by * n + y) | 0xff000000;
                    if (got != want)
                        QFAIL(qPrintable(QStringLiteral("pixel %1,%2 from the cell (device %3,%4 at %5 a pixel) is "
                                                        "%6, not %7")
                                             .arg(p.x())
                                             .arg(p.y())
                                             .arg(bx * n + x)
                                             .arg(by * n + y)
                                             .arg(n)
                                             .arg(got, 8, 16)
                                             .arg(want, 8, 16)));
                }
            ++checked;
        }
    QVERIFY(checked > 0);
}

} // namespace animation
