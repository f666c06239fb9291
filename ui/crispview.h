#pragma once

#include <QPainter>
#include <QSize>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tarvelin {

// The device pixels a picture pixel takes on view at zoom: whole squares, so
// every pixel keeps its edges at any scale, and at least one.
inline int devicePixelsPer(int zoom, const QWidget *view)
{
    return std::max(1, int(std::lround(zoom * view->devicePixelRatioF())));
}

// What a renderer of the magnifier's kind draws for view, painted whole from
// the corner, one frame pixel to one device pixel; the paint's clip keeps it
// to what was exposed.
template <typename Renderer> void paintCrisp(QPainter &painter, const QWidget *view, Renderer &render, int devicePixels)
{
    const double ratio = view->devicePixelRatioF();
    const QSize device(int(std::ceil(view->width() * ratio)), int(std::ceil(view->height() * ratio)));
    render.setPixelSize(devicePixels);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), render.frame(device, ratio));
}

} // namespace tarvelin
