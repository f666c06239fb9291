#pragma once

#include "core/picturearea.h"

#include <QFrame>
#include <QRect>

#include <vector>

namespace tarvelin {

// Shows a picture area of the workspace: its edge, then its drawing surface
// from the top-left corner. It repaints only what the area reports changed,
// a group of changes (one step) with one repaint request, and its edge only
// when a repaint reaches it.
//
// The widget takes the area's size, so a preview shows its picture whole at
// its natural size from the corner of its layout box; the window keeps the
// previews below its other controls.
class PictureAreaView : public QFrame
{
    Q_OBJECT

public:
    PictureAreaView(const PictureArea &area, const QRect &layoutBox, QWidget *parent = nullptr);

    const PictureArea &area() const { return m_area; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void followArea();
    void changed(const QRect &pixels);
    void repaintChanges();

    const PictureArea &m_area;
    QRect m_layoutBox;
    QPoint m_innerOffset;
    // The rectangles of the area's open group of changes, in the widget.
    std::vector<QRect> m_changes;
};

} // namespace tarvelin
