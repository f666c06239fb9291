/*
 * Keeps a backing image for a framed widget and paints the widget from it. Changes of size,
 * border, background or picture mark the surface stale, and the next hDC(), surfaceContext() or
 * paint rebuilds it, discarding what was drawn. Callers therefore set these first and draw
 * afterwards. The outer size decides how large the surface is, while the layout box limits only
 * what the widget shows.
 */
#include "ui/picturearea.h"

#include "core/textformat.h"

#include <QPainter>

namespace tarvelin {

PictureArea::PictureArea(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureArea::setBorder(Border border)
{
    m_border = border;
    setFrameStyle(border == Border::Sunken ? (QFrame::WinPanel | QFrame::Sunken) : QFrame::NoFrame);
    // The sunken edge takes 2 pixels from each side of the drawing area, so the surface's size
    // depends on the border.
    m_surfaceStale = true;
    update();
}

void PictureArea::setBackColor(const QColor &color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    m_surfaceStale = true;
    update();
}

void PictureArea::setLayoutBox(const QRect &box)
{
    m_layoutBox = box;
    setOuterPixels(box.size());
    // setOuterPixels() returns early when the size is unchanged, so a box that has only moved
    // needs this call to move the widget.
    updateGeometryFromSize();
}

void PictureArea::setWidthTwips(int twips)
{
    setOuterPixels(QSize(qMax(0, roundToInt32(twipsToPixels(twips))), m_outer.height()));
}

void PictureArea::setHeightTwips(int twips)
{
    setOuterPixels(QSize(m_outer.width(), qMax(0, roundToInt32(twipsToPixels(twips)))));
}

void PictureArea::setOuterPixels(const QSize &pixels)
{
    if (pixels == m_outer)
        return;
    m_outer = pixels;
    m_surfaceStale = true;
    updateGeometryFromSize();
}

int PictureArea::widthTwips() const { return pixelsToTwips(m_outer.width()); }
int PictureArea::heightTwips() const { return pixelsToTwips(m_outer.height()); }

void PictureArea::setPicture(const QImage &picture)
{
    // The same picture object handed over again changes nothing.
    if (picture.cacheKey() == m_picture.cacheKey() && picture.isNull() == m_picture.isNull())
        return;
    m_picture = picture;
    m_surfaceStale = true;
    update();
}

QSize PictureArea::innerPixels() const
{
    // With a sunken edge, an outer size of 100 by 3 leaves 96 by 0; the clamp keeps the height
    // from becoming -1.
    return QSize(qMax(0, m_outer.width() - 2 * edge()), qMax(0, m_outer.height() - 2 * edge()));
}

double PictureArea::scaleWidth() const
{
    const int pixels = innerPixels().width();
    return m_scaleMode == ScaleMode::Pixels ? double(pixels) : double(pixelsToTwips(pixels));
}

double PictureArea::scaleHeight() const
{
    const int pixels = innerPixels().height();
    return m_scaleMode == ScaleMode::Pixels ? double(pixels) : double(pixelsToTwips(pixels));
}

DrawingContext &PictureArea::hDC()
{
    // Any pending rebuild happens before the context is handed out; left for the next paint, it
    // would wipe what the caller is about to draw.
    ensureSurface();
    update();
    return m_dc;
}

const DrawingContext &PictureArea::surfaceContext() const
{
    ensureSurface();
    return m_dc;
}

void PictureArea::Cls()
{
    // Rebuilt even when not stale, since the aim is to drop the drawing on it.
    rebuildSurface();
    update();
}

void PictureArea::ensureSurface() const
{
    if (m_surfaceStale)
        rebuildSurface();
}

void PictureArea::rebuildSurface() const
{
    m_surfaceStale = false;
    const QSize inner = innerPixels();
    if (inner.isEmpty()) {
        m_dc.setSurface(QImage());
        return;
    }
    // An opaque picture that fills the area exactly is shared, not copied:
    // a large pasted picture costs nothing until it changes.
    if (m_picture.size() == inner && m_picture.format() == QImage::Format_RGB32) {
        m_dc.setSurface(m_picture);
        return;
    }
    // Memory that nothing else holds is filled again in place, so clearing
    // the canvas on every scroll change allocates nothing.
    QImage &surface = m_dc.surface();
    // Filling an image whose memory is shared would first copy pixels that are about to be
    // overwritten, so a shared one is replaced instead.
    if (surface.size() != inner || surface.format() != QImage::Format_RGB32 || !surface.isDetached())
        surface = QImage(inner, QImage::Format_RGB32);
    surface.fill(m_backColor);
    if (!m_picture.isNull()) {
        QPainter painter(&surface);
        painter.drawImage(0, 0, m_picture);
    }
}

void PictureArea::updateGeometryFromSize()
{
    // An outer size of 900 by 300 in a 400 by 400 box is shown as 400 by 300. Without a valid box
    // the whole outer size is shown.
    const QSize shown = m_layoutBox.isValid() ? m_outer.boundedTo(m_layoutBox.size()) : m_outer;
    setGeometry(QRect(m_layoutBox.topLeft(), shown));
}

void PictureArea::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    ensureSurface();
    QPainter painter(this);
    const QRect inner = contentsRect();
    const QImage &surface = m_dc.surface();
    // The widget is marked as painting all its pixels, so contents that the surface does not reach
    // have to be filled here.
    if (surface.width() < inner.width() || surface.height() < inner.height())
        painter.fillRect(inner, m_backColor);
    if (!surface.isNull())
        painter.drawImage(inner.topLeft(), surface, QRect(QPoint(0, 0), inner.size()));
}

} // namespace tarvelin
