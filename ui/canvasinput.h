#pragma once

#include <QObject>
#include <QPoint>

class QKeyEvent;
class QMouseEvent;
class QScrollBar;
class QWidget;

namespace tarvelin {

class FocusRing;

// The keyboard and the mouse on the canvas. Every move goes through the
// window's bar it belongs to (QScrollBar::setValue), so the bar clamps it and
// the workspace's change handler draws it, exactly as for a click on an
// arrow. Nothing here holds a position.
//
//   arrows               the cell by 1 pixel (Right/Down: +1)
//   Shift+arrows         the shadow by 1 pixel
//   Ctrl (+Shift)+arrows the same by the bars' trough step
//   left-button drag     the cell, by the pointer's movement in canvas pixels
//   right-button drag    the shadow, likewise
class CanvasInput : public QObject
{
    Q_OBJECT

public:
    struct Bars
    {
        QScrollBar *cellX, *cellY, *shadowX, *shadowY;
    };

    CanvasInput(QWidget *canvas, Bars bars, QObject *parent = nullptr);

    bool dragging() const { return m_moved; }

signals:
    // A drag that moves the layer: dragStarted comes before its first move,
    // so whoever listens sees the state of the press; dragFinished at the
    // release. A press and release in place emits neither.
    void dragStarted();
    void dragFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(const QKeyEvent *event);
    bool mousePress(const QMouseEvent *event);
    bool mouseMove(const QMouseEvent *event);
    bool mouseRelease(const QMouseEvent *event);
    void showFocus(bool focused);

    QWidget *m_canvas;
    Bars m_bars;
    FocusRing *m_ring;

    Qt::MouseButton m_button = Qt::NoButton;
    QPoint m_pressPixel;
    int m_startX = 0, m_startY = 0;
    bool m_moved = false;
    // A right click that did not drag gets the canvas's context menu after
    // all, sent past the filter.
    bool m_replayingMenu = false;
};

} // namespace tarvelin
