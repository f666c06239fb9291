#pragma once

#include "core/magnifierrenderer.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollBar;

namespace tarvelin {

class Workspace;

// The magnifier ("Lupa"): a tool window that shows the workspace's canvas
// enlarged, as its renderer draws it. It takes the keys and the wheel and
// follows every change of the canvas. Opened, it frames what is measured
// (the renderer's measuredRect: the cell and the sprite), centred on it, at
// the zoom last chosen or as much lower as that needs to fit; when the cell
// moves it scrolls the least that keeps all of it in view, or where it
// does not fit, the cell. Its bars, the wheel and a middle-button drag pan
// it.
//
//   + / - or Ctrl+wheel   zoom x1 to x8
//   K   crosshair on the cell's top-left corner
//   S   the cell's isometric diamond grid
//   C   the shadow at half strength over the image (onion skin)
//   P   the previous frame at half strength
//   G   the layers in the game's order
//   F2 or Esc             close
class Magnifier : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 8;
    static constexpr int DefaultZoom = 4;

    explicit Magnifier(const Workspace &workspace, QWidget *parent = nullptr);

    // The zoom shown; the user's choice, framed again at that zoom.
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);
    bool crosshair() const { return m_render.crosshair(); }
    bool grid() const { return m_render.grid(); }
    bool onionSkin() const { return m_render.onionSkin(); }
    void setCrosshair(bool on);
    void setGrid(bool on);
    void setOnionSkin(bool on);
    bool gameView() const { return m_render.gameView(); }
    bool previousShown() const { return m_render.previousShown(); }
    void setGameView(bool on);
    void setPreviousShown(bool on);
    // Where the previous frame comes from, asked again on every change of
    // the canvas while it is shown.
    using PreviousSource = std::function<std::optional<PlacedPicture>()>;
    void setPreviousSource(PreviousSource source);

    // How many device pixels a canvas pixel takes a side: the zoom times the
    // screen's device pixel ratio, made whole so that no pixel is split.
    int devicePixelsPerPixel() const { return devicePixelsPerPixel(m_zoom); }
    int devicePixelsPerPixel(int zoom) const;
    // The canvas pixel shown at the view's top-left corner.
    QPoint origin() const { return m_render.origin(); }
    // Where the magnified canvas is drawn; its top-left corner is the
    // window's, so it starts on a whole device pixel.
    QWidget *view() const;
    QScrollBar *horizontalBar() const { return m_bars[0]; }
    QScrollBar *verticalBar() const { return m_bars[1]; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class View;
    friend class View;

    void canvasChanged(const QRect &pixels);
    // Centres the view on what is measured, or moves it the least that puts
    // that in view; true if it moved.
    bool followCell(bool centre);
    // Shows the frame from that canvas pixel, the bars following.
    void setOrigin(QPoint origin);
    void updateBars();
    // The user's move of the view, to that canvas pixel at its corner.
    void pan(QPoint to);
    void takePrevious();
    // After C or G: the view follows what is measured now.
    void shadowShownChanged();
    QSize visiblePixels() const { return visiblePixels(m_zoom); }
    QSize visiblePixels(int zoom) const;
    void showKeys();
    void paintView(QPainter &painter);

    MagnifierRenderer m_render;
    View *m_view;
    QScrollBar *m_bars[2];
    QLabel *m_keys;
    int m_zoom = DefaultZoom;
    // The zoom last chosen by a key or the wheel: what opening starts from.
    int m_chosenZoom = DefaultZoom;
    PreviousSource m_previous;
    // Where the cell was when the view last followed it: once panned by
    // hand, only the cell's moves make the view follow it again.
    QRect m_cellShown;
    bool m_panned = false;
};

} // namespace tarvelin
