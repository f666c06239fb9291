/*
 * Draws the focus band as a child widget whose geometry is the caller's rectangle, painting just
 * the four edge strips.
 */
#include "ui/focusring.h"

#include <QPainter>

namespace tarvelin {

FocusRing::FocusRing(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::showAround(const QRect &outer, int thickness)
{
    m_thickness = thickness;
    setGeometry(outer);
    raise();
    show();
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor band = palette().color(QPalette::Active, QPalette::Highlight);
    const int t = m_thickness, w = width(), h = height();
    painter.fillRect(0, 0, w, t, band);
    painter.fillRect(0, h - t, w, t, band);
    // The sides fit between the top and bottom strips, so no pixel is filled twice: height 20 with
    // thickness 2 leaves 16.
    painter.fillRect(0, t, t, h - 2 * t, band);
    painter.fillRect(w - t, t, t, h - 2 * t, band);
}

} // namespace tarvelin
