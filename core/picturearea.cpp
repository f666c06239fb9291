/*
 * Keeps a backing image in step with the area's size, border, background and picture. A setter
 * that alters one of these only marks the surface stale and reports the change; the image is
 * rebuilt when hDC or surfaceContext next asks for it. A rebuild drops whatever was drawn before,
 * so the drawing has to be done again after such a change.
 */
#include "core/picturearea.h"

#include "base/textformat.h"

#include <QPainter>

namespace tarvelin {

PictureArea::PictureArea(QSize outerPixels, QObject *parent) : QObject(parent), m_outer(outerPixels) {}

void PictureArea::setBorder(Border border)
{
    if (border == m_border)
        return;
    m_border = border;
    // Set before the signals go out, since a directly connected slot may read the surface and must
    // get a rebuilt one.
    m_surfaceStale = true;
    emit resized();
    changedAll();
}

void PictureArea::setBackColor(const QColor &color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    m_surfaceStale = true;
    changedAll();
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
    emit resized();
    changedAll();
}

void PictureArea::setPicture(const QImage &picture)
{
    // The same picture object handed over again changes nothing.
    if (picture.cacheKey() == m_picture.cacheKey() && picture.isNull() == m_picture.isNull())
        return;
    m_picture = picture;
    m_surfaceStale = true;
    changedAll();
}

QSize PictureArea::innerPixels() const
{
    // With the sunken edge, an outer side of 100 leaves 100 - 2 * 2 = 96; a side under 4 gives 0,
    // not a negative size.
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
    ensureSurface();
    return m_dc;
}

const DrawingContext &PictureArea::surfaceContext() const
{
    ensureSurface();
    return m_dc;
}

void PictureArea::markChanged(const QRect &pixels)
{
    // Clipped to the drawing area, so a rectangle wholly outside it emits nothing.
    const QRect shown = pixels & QRect(QPoint(0, 0), innerPixels());
    if (!shown.isEmpty())
        emit changed(shown);
}

void PictureArea::Cls()
{
    rebuildSurface();
    changedAll();
}

void PictureArea::changedAll() { markChanged(QRect(QPoint(0, 0), innerPixels())); }

void PictureArea::ensureSurface() const
{
    if (m_surfaceStale)
        rebuildSurface();
}

void PictureArea::rebuildSurface() const
{
    // Cleared here because Cls rebuilds without going through ensureSurface.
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
    // Filling an image still shared, as with a picture taken whole above, would first copy pixels
    // about to be overwritten.
    if (surface.size() != inner || surface.format() != QImage::Format_RGB32 || !surface.isDetached())
        surface = QImage(inner, QImage::Format_RGB32);
    surface.fill(m_backColor);
    if (!m_picture.isNull()) {
        QPainter painter(&surface);
        // Drawn unscaled: a smaller picture leaves background to its right and below, a larger one
        // is cut off.
        painter.drawImage(0, 0, m_picture);
    }
}

} // namespace tarvelin
