#pragma once

#include <QImage>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

// The smooth wavy field the blob pictures are cut from.
inline double blobField(int x, int y, double phase)
{
    return std::sin(x * 0.071 + 1.7 * std::sin(y * 0.023 + phase)) +
           std::sin(y * 0.058 + 1.3 * std::cos(x * 0.031 - phase)) + 0.6 * std::sin((x + y) * 0.17 + phase);
}

inline QRgb blobColour(int x, int y) { return qRgb(x & 0xff, (x ^ y) & 0xff, y & 0xff); }

// About half the pixels are the key (magenta), in irregular blobs of every
// size: a smooth wavy field cut at zero. The rest is a gradient. The phase
// gives another picture of the same kind. Each is drawn once a process and
// shared after: a large one takes seconds, and every repetition of a case
// asks for it again.
inline QImage blobs(QSize size, double phase)
{
    static std::map<std::tuple<int, int, double>, QImage> drawn;
    QImage &image = drawn[{size.width(), size.height(), phase}];
    if (!image.isNull())
        return image;
    image = QImage(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = blobField(x, y, phase) > 0 ? qRgb(255, 0, 255) : blobColour(x, y);
    }
    return image;
}

// The same field cut where only `opaque` of the pixels lie below it: that
// share of the picture in blobs scattered over the key.
inline QImage sparseBlobs(QSize size, double opaque, double phase = 0.4)
{
    std::vector<double> field;
    field.reserve(size_t(size.width()) * size_t(size.height()));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            field.push_back(blobField(x, y, phase));
    std::vector<double> sorted = field;
    const auto cut = sorted.begin() + qsizetype(double(sorted.size()) * opaque);
    std::nth_element(sorted.begin(), cut, sorted.end());
    const double threshold = *cut;
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = field[size_t(y) * size_t(size.width()) + size_t(x)] < threshold ? blobColour(x, y)
                                                                                      : qRgb(255, 0, 255);
    }
    return image;
}

// A sprite as it is usually drawn: one opaque silhouette, a wobbly star
// around the box's centre, covering `opaque` of the box; the rest is key.
// The phase turns the star and moves its colours along: another sprite of
// the same kind.
inline QImage sprite(QSize size, double opaque, double phase = 0)
{
    const double cx = size.width() / 2.0, cy = size.height() / 2.0;
    const auto inside = [&](int x, int y, double scale) {
        const double dx = (x + 0.5 - cx) / cx, dy = (y + 0.5 - cy) / cy;
        const double angle = std::atan2(dy, dx) + phase;
        const double radius = scale * (1.0 + 0.22 * std::sin(3 * angle) + 0.12 * std::sin(5 * angle + 1.0));
        return std::hypot(dx, dy) < radius;
    };
    // Counted on a grid of at most 512 x 512 points: a 4096 x 4096 sprite
    // is found in a fraction of a second, and smaller ones as before.
    const int stepX = std::max(2, size.width() / 512), stepY = std::max(2, size.height() / 512);
    const auto share = [&](double scale) {
        qint64 in = 0, all = 0;
        for (int y = 0; y < size.height(); y += stepY)
            for (int x = 0; x < size.width(); x += stepX, ++all)
                in += inside(x, y, scale);
        return double(in) / double(all);
    };
    double low = 0.0, high = 1.0;
    for (int i = 0; i < 30; ++i)
        (share((low + high) / 2) < opaque ? low : high) = (low + high) / 2;
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = inside(x, y, low) ? blobColour(x + int(16 * phase), y) : qRgb(255, 0, 255);
    }
    return image;
}
