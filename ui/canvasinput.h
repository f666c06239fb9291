#pragma once

#include "core/layer.h"

#include <QObject>
#include <QPoint>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace tarvelin {

class EditHistory;
class FocusRing;
class Workspace;

// The keyboard and the mouse on the canvas. Every move is a move of the
// workspace's bars through the history, so the bars clamp it and their
// change handlers draw it, exactly as for a click on an arrow. Nothing here
// holds a position.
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
    CanvasInput(QWidget *canvas, const Workspace &workspace, EditHistory &history, QObject *parent = nullptr);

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
    BarLayer draggedLayer() const { return m_button == Qt::RightButton ? BarLayer::Shadow : BarLayer::Cell; }

    QWidget *m_canvas;
    const Workspace &m_workspace;
    EditHistory &m_history;
    FocusRing *m_ring;

    Qt::MouseButton m_button = Qt::NoButton;
    QPoint m_pressPixel;
    QPoint m_start;
    bool m_moved = false;
    // A right click that did not drag gets the canvas's context menu after
    // all, sent past the filter.
    bool m_replayingMenu = false;
};

} // namespace tarvelin
