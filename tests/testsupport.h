#pragma once

// Small helpers many suites share.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QString>

// Where two pictures first differ, for a failure message; empty when every
// pixel agrees.
inline QString firstDifference(const QImage &actual, const QImage &wanted)
{
    if (actual.size() != wanted.size())
        return QStringLiteral("size %1x%2").arg(actual.width()).arg(actual.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != wanted.pixel(x, y))
                return QStringLiteral("at (%1, %2): %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(wanted.pixel(x, y), 8, 16);
    return {};
}

// The opaque pixels of a picture as drawn with its top-left pixel at
// offset, each at full strength: two frames draw alike when these agree,
// however each is cropped.
inline QHash<QPoint, QRgb> drawn(const QImage &picture, QPoint offset)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QHash<QPoint, QRgb> pixels;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)))
                pixels.insert(offset + QPoint(x, y), argb.pixel(x, y) | 0xff000000u);
    return pixels;
}

// A small, seeded generator: the same seed gives the same cases on every
// machine, so a failure can be replayed.
struct Random
{
    quint32 state;
    quint32 next()
    {
        state = state * 1664525u + 1013904223u;
        return state ^ (state >> 15);
    }
    int below(int n) { return int(next() % quint32(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
};

// Writes a test's input file, making its folder first.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}
