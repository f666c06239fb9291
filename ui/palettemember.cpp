/*
 * Draws one fixed picture and reports a left click on it by its index.
 */
#include "ui/palettemember.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarvelin {

PaletteMember::PaletteMember(qint16 index, const QImage &picture, QWidget *parent)
    : QWidget(parent), m_index(index), m_picture(picture)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(picture.size());
}

void PaletteMember::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, m_picture);
}

void PaletteMember::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must land inside the picture, so dragging off it before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(m_index);
}

} // namespace tarvelin
