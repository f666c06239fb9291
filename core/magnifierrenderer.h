#pragma once

#include "base/drawingcontext.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QPainter;

namespace tarvelin {

class PictureArea;
class Workspace;

// A picture at its place on the canvas, keyed as the workspace keys a
// layer: by the colour of its own top-left pixel.
struct PlacedPicture
{
    QImage picture;
    QPoint at;
    // Keyed by its top-left pixel, or by this where it is given (an STI
    // frame's key).
    std::optional<ColorRef> key = std::nullopt;
};

// What the magnifier shows: the workspace's canvas enlarged, every canvas
// pixel a square of whole device pixels, never smoothed, with its overlays
// (a crosshair on the cell's corner, the cell's isometric diamond grid, the
// shadow at half strength over the image, the previous frame at half
// strength), or the layers in the game's order in place of the canvas. It
// only reads the workspace, and all of it exists only in its frame: the
// canvas never sees it.
//
// The game's view: the canvas's background, the cell, then where the
// shadow is opaque what lies under it darkened (each channel times 3/4,
// rounded down: 255 gives 191, 1 gives 0; the shadow's colour is not
// used), the image on top. With it the onion skin shows the shadow half
// over the image where the image hides it. The previous frame goes half
// over whichever of the two is shown, and the grid and the crosshair over
// all of it.
class MagnifierRenderer
{
public:
    explicit MagnifierRenderer(const Workspace &workspace);

    // The canvas it magnifies, whose changes its owner passes on.
    const PictureArea &canvas() const { return m_canvas; }
    // Where the cell lies on the canvas, at least one pixel large.
    QRect cellRect() const;
    // What the view frames, where it lies on the canvas: the cell and the
    // box of the image's opaque pixels, and the shadow's while a view that
    // shows the shadow as such is on (the onion skin or the game's view).
    QRect measuredRect() const;

    // Each change below makes the next frame drawn whole.
    void setPixelSize(int devicePixels);
    int pixelSize() const { return m_pixelSize; }
    // The canvas pixel at the frame's top-left corner.
    void setOrigin(QPoint origin);
    QPoint origin() const { return m_origin; }
    void setCrosshair(bool on);
    void setGrid(bool on);
    void setOnionSkin(bool on);
    bool crosshair() const { return m_crosshair; }
    bool grid() const { return m_grid; }
    bool onionSkin() const { return m_onion; }
    void setGameView(bool on);
    bool gameView() const { return m_game; }
    // The previous frame's image, shown half over the frame while
    // previousShown; nothing when there is none. Its owner hands it on
    // again before passing on a change of the canvas: a new place makes
    // the frame drawn whole.
    void setPreviousShown(bool on);
    bool previousShown() const { return m_previousShown; }
    void setPreviousFrame(std::optional<PlacedPicture> previous);
    bool hasPreviousFrame() const { return m_previous.has_value(); }
    // Something the frame does not follow by itself changed: the canvas's
    // size, or the view's.
    void invalidate() { m_stale = true; }

    // The frame for a view of `device` device pixels, whole squares that
    // cover it from its top-left corner, drawn again only where it is out
    // of date. It carries `ratio` as its device pixel ratio, to be painted
    // one frame pixel to one device pixel.
    const QImage &frame(QSize device, qreal ratio);

    // What a change of the canvas's pixels leaves to repaint. The frame's
    // squares over them are drawn at once when nothing else is out of date;
    // the overlays follow the cell, so with them the frame is drawn whole.
    struct Repaint
    {
        bool whole = false;
        QRect device; // the squares drawn again, in device pixels
    };
    Repaint canvasChanged(const QRect &pixels);

private:
    // The box of a layer's opaque pixels on its own surface, found once for
    // each surface and key.
    struct OpaqueBox
    {
        qint64 surface = 0;
        ColorRef key = 0;
        QRect box;
    };
    static QRect opaqueBox(const PictureArea &layer, OpaqueBox &kept);
    void magnify(const QRect &blocks);
    void drawGrid(QPainter &painter) const;
    void drawCrosshair();

    const Workspace &m_workspace;
    const PictureArea &m_canvas, &m_image, &m_shadow, &m_cell;
    int m_pixelSize = 1;
    QPoint m_origin;
    bool m_crosshair = false, m_grid = false, m_onion = false, m_game = false, m_previousShown = false;
    std::optional<PlacedPicture> m_previous;
    // Kept between paints, so that a change of a few canvas pixels
    // magnifies only those.
    QImage m_frame;
    bool m_stale = true;
    mutable OpaqueBox m_imageBox, m_shadowBox;
};

} // namespace tarvelin
