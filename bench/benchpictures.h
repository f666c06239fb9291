#pragma once

#include <QImage>
#include <QRgb>

#include <cmath>

// About half the pixels are the key (magenta), in irregular blobs of every
// size: a smooth wavy field cut at zero. The rest is a gradient. The phase
// gives another picture of the same kind.
inline QImage blobs(QSize size, double phase)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double field = std::sin(x * 0.071 + 1.7 * std::sin(y * 0.023 + phase)) +
                                 std::sin(y * 0.058 + 1.3 * std::cos(x * 0.031 - phase)) +
                                 0.6 * std::sin((x + y) * 0.17 + phase);
            line[x] = field > 0 ? qRgb(255, 0, 255) : qRgb(x & 0xff, (x ^ y) & 0xff, y & 0xff);
        }
    }
    return image;
}
