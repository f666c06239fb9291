#include "ui/pictureareaview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace tarvelin {

namespace {

// Two rectangles whose union is a rectangle: one holds the other, or they
// share both edges across and touch or overlap along.
bool unitesExactly(const QRect &a, const QRect &b)
{
    if (a.contains(b) || b.contains(a))
        return true;
    if (a.left() == b.left() && a.right() == b.right())
        return a.top() <= b.bottom() + 1 && b.top() <= a.bottom() + 1;
    if (a.top() == b.top() && a.bottom() == b.bottom())
        return a.left() <= b.right() + 1 && b.left() <= a.right() + 1;
    return false;
}

} // namespace

PictureAreaView::PictureAreaView(const PictureArea &area, const QRect &layoutBox, QWidget *parent)
    : QFrame(parent), m_area(area), m_layoutBox(layoutBox)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&area, &PictureArea::resized, this, &PictureAreaView::followArea);
    connect(&area, &PictureArea::changed, this, &PictureAreaView::changed);
    connect(&area, &PictureArea::changesComplete, this, &PictureAreaView::repaintChanges);
    followArea();
}

void PictureAreaView::followArea()
{
    setFrameStyle(m_area.border() == PictureArea::Border::Sunken ? (QFrame::WinPanel | QFrame::Sunken)
                                                                  : QFrame::NoFrame);
    setGeometry(QRect(m_layoutBox.topLeft(), m_area.outerPixels()));
    // Where the drawing area starts inside the edge. Every change the area
    // reports is shifted by it, and only the frame style moves it.
    m_innerOffset = contentsRect().topLeft();
    update();
}

void PictureAreaView::changed(const QRect &pixels)
{
    const QRect shown = pixels.translated(m_innerOffset);
    if (m_area.changing())
        m_changes.push_back(shown);
    else
        update(shown);
}

void PictureAreaView::repaintChanges()
{
    // Rectangles whose union is a rectangle become that one: a layer's old
    // and new places a step apart are one repaint, with nothing around
    // them. Whatever stays apart goes as a region, in the same request.
    for (size_t i = 0; i < m_changes.size(); ++i)
        for (size_t j = i + 1; j < m_changes.size(); ++j)
            if (unitesExactly(m_changes[i], m_changes[j])) {
                m_changes[i] |= m_changes[j];
                m_changes.erase(m_changes.begin() + qsizetype(j));
                j = i;
            }
    if (m_changes.size() == 1) {
        update(m_changes.front());
    } else if (!m_changes.empty()) {
        QRegion region;
        for (const QRect &rect : m_changes)
            region += rect;
        update(region);
    }
    m_changes.clear();
}

void PictureAreaView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect inner = contentsRect();
    // A repaint inside the contents leaves the edge as it is on screen.
    if (!inner.contains(event->rect()))
        drawFrame(&painter);
    const QRect shown = event->rect() & inner;
    const QImage &surface = m_area.surfaceContext().surface();
    if (surface.width() < inner.width() || surface.height() < inner.height())
        painter.fillRect(shown, m_area.backColor());
    // Only what needs painting: a preview can be as large as its picture.
    if (!surface.isNull() && !shown.isEmpty())
        painter.drawImage(shown.topLeft(), surface, shown.translated(-inner.topLeft()));
}

} // namespace tarvelin
