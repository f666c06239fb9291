#pragma once

#include "core/magnifierrenderer.h"

#include <QPoint>
#include <QWidget>

class QLabel;

namespace tarvelin {

class Workspace;

// The magnifier ("Lupa"): a tool window that shows the workspace's canvas
// enlarged, as its renderer draws it. It takes the keys and the wheel,
// follows every change of the canvas and scrolls to keep the cell in view.
//
//   + / - or Ctrl+wheel   zoom x1 to x8
//   K   crosshair on the cell's top-left corner
//   S   the cell's isometric diamond grid
//   C   the shadow at half strength over the image (onion skin)
//   F2 or Esc             close
class Magnifier : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 8;
    static constexpr int DefaultZoom = 4;

    explicit Magnifier(const Workspace &workspace, QWidget *parent = nullptr);

    int zoom() const { return m_zoom; }
    void setZoom(int zoom);
    bool crosshair() const { return m_render.crosshair(); }
    bool grid() const { return m_render.grid(); }
    bool onionSkin() const { return m_render.onionSkin(); }
    void setCrosshair(bool on);
    void setGrid(bool on);
    void setOnionSkin(bool on);

    // How many device pixels a canvas pixel takes a side: the zoom times the
    // screen's device pixel ratio, made whole so that no pixel is split.
    int devicePixelsPerPixel() const;
    // The canvas pixel shown at the view's top-left corner.
    QPoint origin() const { return m_render.origin(); }
    // Where the magnified canvas is drawn; its top-left corner is the
    // window's, so it starts on a whole device pixel.
    QWidget *view() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class View;
    friend class View;

    void canvasChanged(const QRect &pixels);
    // Moves the origin the least that puts the cell in view; true if it moved.
    bool followCell(bool centre);
    QSize visiblePixels() const;
    void showKeys();
    void paintView(QPainter &painter);

    MagnifierRenderer m_render;
    View *m_view;
    QLabel *m_keys;
    int m_zoom = DefaultZoom;
};

} // namespace tarvelin
