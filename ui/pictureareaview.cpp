#include "ui/pictureareaview.h"

#include <QPaintEvent>
#include <QPainter>

namespace tarvelin {

PictureAreaView::PictureAreaView(PictureArea &area, const QRect &layoutBox, QWidget *parent)
    : QFrame(parent), m_area(area), m_layoutBox(layoutBox)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&area, &PictureArea::resized, this, &PictureAreaView::followArea);
    connect(&area, &PictureArea::changed, this,
            [this](const QRect &pixels) { update(pixels.translated(m_innerOffset)); });
    followArea();
}

void PictureAreaView::followArea()
{
    setFrameStyle(m_area.border() == PictureArea::Border::Sunken ? (QFrame::WinPanel | QFrame::Sunken)
                                                                  : QFrame::NoFrame);
    setGeometry(QRect(m_layoutBox.topLeft(), m_area.outerPixels()));
    // Kept for the repaints of the changes the area reports, which come
    // many to a drag; only the frame moves the drawing area.
    m_innerOffset = contentsRect().topLeft();
    update();
}

void PictureAreaView::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect();
    const QImage &surface = m_area.surfaceContext().surface();
    if (surface.width() < inner.width() || surface.height() < inner.height())
        painter.fillRect(inner, m_area.backColor());
    // Only what needs painting: a preview can be as large as its picture.
    const QRect part = event->rect() & inner;
    if (!surface.isNull() && !part.isEmpty())
        painter.drawImage(part.topLeft(), surface, part.translated(-inner.topLeft()));
}

} // namespace tarvelin
