/*
 * Turns the canvas into an enlarged frame in which one canvas pixel fills a square of m_pixelSize
 * by m_pixelSize frame pixels. Setters only record what they are given and, where it matters, mark
 * the frame stale; the drawing waits for frame(), which magnifies every square and then lays the
 * grid and the crosshair on top. canvasChanged() takes the short way, redrawing the touched
 * squares in the kept frame as long as nothing is stale and no overlay is on. Colours are copied
 * straight from the canvas when no view alters them, and otherwise worked out pixel by pixel from
 * the placed layers.
 */
#include "core/magnifierrenderer.h"

#include "core/gameshadow.h"
#include "core/workspace.h"
#include "render/bitmapbas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace tarvelin {

namespace {

// Around the canvas, where the cell may stand past its edge.
constexpr QRgb OffCanvas = qRgb(96, 96, 96);
constexpr QRgb GridColor = qRgb(0, 200, 255);

// Rounds each channel's mean up, so 255 and 0 give 128, and two equal colours give that colour
// again. The result is opaque.
QRgb halfway(QRgb a, QRgb b)
{
    return qRgb((qRed(a) + qRed(b) + 1) / 2, (qGreen(a) + qGreen(b) + 1) / 2, (qBlue(a) + qBlue(b) + 1) / 2);
}

// A layer as the canvas got it: its surface at its place, keyed by the
// blit's own test with the key the workspace draws it with.
class PlacedLayer
{
public:
    // Keeps a reference to the surface, which must outlive this object. m_key is built from
    // m_surface, so m_surface has to stay declared before it.
    PlacedLayer(const QImage &surface, ColorRef key, QPoint at) : m_surface(surface), m_at(at), m_key(m_surface, key)
    {
    }
    PlacedLayer(const PictureArea &source, QPoint at)
        : PlacedLayer(source.surfaceContext().surface(), source.keyColor(), at)
    {
    }
    // The layer's colour at canvas pixel (x, y), where it covers it.
    std::optional<QRgb> at(int x, int y) const
    {
        const int lx = x - m_at.x(), ly = y - m_at.y();
        // The bounds are tested first, so the key test and the pixel read only meet coordinates
        // inside the surface.
        if (!m_surface.valid(lx, ly) || m_key.isKey(m_surface, lx, ly))
            return std::nullopt;
        // Alpha is forced to opaque here and in canvasPixel(), so that the two colours can be
        // compared as whole values.
        return m_surface.pixel(lx, ly) | 0xff000000;
    }

private:
    const QImage &m_surface;
    QPoint m_at;
    KeyTest m_key;
};

// A canvas pixel as the magnifier shows it, where it must be made from
// the layers rather than copied.
struct Composition
{
    const QImage &canvas;
    PlacedLayer image, shadow, cell;
    QRgb back;
    bool onion, game;
    std::optional<PlacedLayer> previous;

    QRgb at(int x, int y) const
    {
        // Must come before canvasPixel(), which indexes the scan line unchecked. The previous
        // frame is not drawn out here either.
        if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height())
            return OffCanvas;
        QRgb shown = game ? gamePixel(x, y) : canvasPixel(x, y);
        if (previous)
            if (const std::optional<QRgb> ghost = previous->at(x, y))
                shown = halfway(*ghost, shown);
        return shown;
    }

private:
    // The onion skin: where the shadow is the top layer, it is shown half
    // over what it hides, the image or the canvas's own colour.
    QRgb canvasPixel(int x, int y) const
    {
        const QRgb here = reinterpret_cast<const QRgb *>(canvas.constScanLine(y))[x] | 0xff000000;
        if (!onion)
            return here;
        const std::optional<QRgb> top = shadow.at(x, y);
        // The shadow counts as the top layer where the canvas shows its very colour. If an image
        // pixel of the same colour lies there, the blend yields that colour again, so nothing
        // changes.
        if (!top || *top != here)
            return here;
        return halfway(*top, image.at(x, y).value_or(back));
    }
    QRgb gamePixel(int x, int y) const
    {
        const std::optional<QRgb> over = image.at(x, y), dark = shadow.at(x, y);
        // The image wins over shadow and cell, so darkening is reached only where the image is
        // transparent: a cell channel of 200 under the shadow then becomes 150.
        if (over)
            return onion && dark ? halfway(*dark, *over) : *over;
        const QRgb under = cell.at(x, y).value_or(back);
        return dark ? gameShadowed(under) : under;
    }
};

} // namespace

// The layers' areas are taken here once: everything else reads the
// workspace through its state.
MagnifierRenderer::MagnifierRenderer(const Workspace &workspace)
    : m_workspace(workspace), m_canvas(workspace.WorkImage()), m_image(workspace.ImageSource()),
      m_shadow(workspace.ShadowSource()), m_cell(workspace.BoxSource())
{
}

QRect MagnifierRenderer::cellRect() const
{
    const WorkspaceState &s = m_workspace.state();
    // A cell picture without pixels still gives a 1 by 1 rectangle, so there is a corner to frame
    // and to put the crosshair on.
    return QRect(QPoint(s.BoxX, s.BoxY), m_cell.innerPixels().expandedTo(QSize(1, 1)));
}

QRect MagnifierRenderer::measuredRect() const
{
    const WorkspaceState &s = m_workspace.state();
    // The kept boxes are in each layer's own coordinates and are moved to the canvas here, so
    // shifting a layer needs no new scan of its pixels.
    QRect measured = cellRect() | opaqueBox(m_image, m_imageBox).translated(s.ImageX, s.ImageY);
    if (m_onion || m_game)
        measured |= opaqueBox(m_shadow, m_shadowBox).translated(s.ShadowX, s.ShadowY);
    return measured;
}

QRect MagnifierRenderer::opaqueBox(const PictureArea &layer, OpaqueBox &kept)
{
    const DrawingContext &surface = layer.surfaceContext();
    const OpaqueBox now{surface.surface().cacheKey(), layer.keyColor(), {}};
    // QImage's cacheKey changes when the image is altered, so edited pixels cause a new scan just
    // as another key colour does.
    if (now.surface != kept.surface || now.key != kept.key)
        kept = {now.surface, now.key, OpaqueBounds(surface, surface.surface().rect(), now.key)};
    return kept.box;
}

void MagnifierRenderer::setPixelSize(int devicePixels)
{
    // The size must be at least 1, since frame() and canvasChanged() divide by it.
    if (devicePixels != m_pixelSize)
        m_stale = true;
    m_pixelSize = devicePixels;
}

void MagnifierRenderer::setOrigin(QPoint origin)
{
    if (origin != m_origin)
        m_stale = true;
    m_origin = origin;
}

void MagnifierRenderer::setCrosshair(bool on)
{
    m_crosshair = on;
    m_stale = true;
}

void MagnifierRenderer::setGrid(bool on)
{
    m_grid = on;
    m_stale = true;
}

void MagnifierRenderer::setOnionSkin(bool on)
{
    m_onion = on;
    m_stale = true;
}

void MagnifierRenderer::setGameView(bool on)
{
    m_game = on;
    m_stale = true;
}

void MagnifierRenderer::setPreviousShown(bool on)
{
    m_previousShown = on;
    m_stale = true;
}

void MagnifierRenderer::setPreviousFrame(std::optional<PlacedPicture> previous)
{
    const auto same = [](const PlacedPicture &a, const PlacedPicture &b) {
        return a.at == b.at && a.picture.cacheKey() == b.picture.cacheKey() && a.key == b.key;
    };
    // Both absent counts as no change, and the two are dereferenced only when both are present.
    // Pictures are compared by cacheKey, not by pixels, so an equal picture loaded anew counts as
    // a change.
    if (previous.has_value() == m_previous.has_value() && (!previous || same(*previous, *m_previous)))
        return;
    m_previous = std::move(previous);
    // While hidden, the new picture leaves the frame valid; setPreviousShown() marks it stale when
    // it is turned on.
    if (m_previousShown)
        m_stale = true;
}

const QImage &MagnifierRenderer::frame(QSize device, qreal ratio)
{
    const int n = m_pixelSize;
    // Rounded up, so the last squares may reach past the view: 101 by 50 device pixels at n = 4
    // give 26 by 13 squares, a frame of 104 by 52.
    const QSize blocks((device.width() + n - 1) / n, (device.height() + n - 1) / n);
    // A new QImage has undefined pixels, so it must be drawn whole before it is returned.
    if (m_frame.size() != blocks * n) {
        m_frame = QImage(blocks * n, QImage::Format_RGB32);
        m_stale = true;
    }
    if (m_stale) {
        m_stale = false;
        magnify(QRect(QPoint(0, 0), blocks));
        if (m_grid) {
            // The overlay is drawn in the frame's own pixels.
            m_frame.setDevicePixelRatio(1);
            // The painter ends with this block, before drawCrosshair() writes to the scan lines
            // directly. The crosshair comes second so that it inverts the grid lines too.
            QPainter overlay(&m_frame);
            overlay.setPen(QPen(QColor(GridColor), 1));
            drawGrid(overlay);
        }
        if (m_crosshair)
            drawCrosshair();
    }
    // Set on every call, as the ratio can change while the pixels stay valid.
    m_frame.setDevicePixelRatio(ratio);
    return m_frame;
}

MagnifierRenderer::Repaint MagnifierRenderer::canvasChanged(const QRect &pixels)
{
    if (m_crosshair || m_grid)
        m_stale = true;
    if (m_stale)
        return {true, {}};
    const int n = m_pixelSize;
    // From canvas pixels to squares, clipped to the frame: with the origin at (10, 5) and n = 8,
    // canvas pixel (12, 6) is square (2, 1), returned as the 8 by 8 device rectangle at (16, 8).
    const QRect blocks = pixels.translated(-m_origin) & QRect(QPoint(0, 0), m_frame.size() / n);
    if (blocks.isEmpty())
        return {};
    magnify(blocks);
    return {false, QRect(blocks.x() * n, blocks.y() * n, blocks.width() * n, blocks.height() * n)};
}

void MagnifierRenderer::magnify(const QRect &blocks)
{
    const int n = m_pixelSize;
    const QImage &canvas = m_canvas.surfaceContext().surface();
    const bool ghost = m_previousShown && m_previous && !m_previous->picture.isNull();
    // Only an RGB32 canvas with no view on can be copied row by row.
    const bool direct = !m_onion && !m_game && !ghost && canvas.format() == QImage::Format_RGB32;
    const WorkspaceState &s = m_workspace.state();
    std::optional<Composition> composed;
    if (!direct) {
        // Built anew on each call, so the layers stand at their current places and their
        // references to the surfaces last no longer than the call.
        composed.emplace(Composition{canvas, PlacedLayer(m_image, QPoint(s.ImageX, s.ImageY)),
                                     PlacedLayer(m_shadow, QPoint(s.ShadowX, s.ShadowY)),
                                     PlacedLayer(m_cell, QPoint(s.BoxX, s.BoxY)), m_canvas.backColor().rgb(), m_onion,
                                     m_game, std::nullopt});
        // A null picture never gets here, so its top-left pixel can be read for the key.
        if (ghost)
            composed->previous.emplace(m_previous->picture,
                                       m_previous->key ? *m_previous->key
                                                       : colorRefFromRgb(m_previous->picture.pixel(0, 0)),
                                       m_previous->at);
    }
    for (int row = blocks.top(); row <= blocks.bottom(); ++row) {
        const int y = m_origin.y() + row;
        auto *line = reinterpret_cast<QRgb *>(m_frame.scanLine(row * n));
        const bool onCanvas = direct && y >= 0 && y < canvas.height();
        // Stays null for a row off the canvas, which then falls through to OffCanvas below.
        const QRgb *source = onCanvas ? reinterpret_cast<const QRgb *>(canvas.constScanLine(y)) : nullptr;
        for (int col = blocks.left(); col <= blocks.right(); ++col) {
            const int x = m_origin.x() + col;
            QRgb colour;
            if (source && x >= 0 && x < canvas.width())
                colour = source[x] | 0xff000000;
            else
                colour = composed ? composed->at(x, y) : OffCanvas;
            std::fill_n(line + col * n, n, colour);
        }
        const size_t bytes = size_t(blocks.width()) * n * sizeof(QRgb);
        const uchar *first = reinterpret_cast<const uchar *>(line + blocks.left() * n);
        // The square's first line is repeated n - 1 times, and only across the blocks asked for,
        // so squares beside them keep their pixels.
        for (int copy = 1; copy < n; ++copy)
            std::memcpy(m_frame.scanLine(row * n + copy) + blocks.left() * n * sizeof(QRgb), first, bytes);
    }
}

void MagnifierRenderer::drawGrid(QPainter &painter) const
{
    // The cell's diamond has its corners on the middles of the cell
    // picture's edges, at pixel centres; its neighbours share its edges.
    const QRect cell = cellRect();
    const double a = (cell.width() - 1) / 2.0, b = (cell.height() - 1) / 2.0;
    // A cell under 3 pixels wide or high has no diamond to draw, and a or b could be zero in the
    // divisions below.
    if (a < 1 || b < 1)
        return;
    const int n = m_pixelSize;
    const QPointF left(cell.left(), cell.top() + b), top(cell.left() + a, cell.top());
    // One canvas pixel beyond the frame on each side, so the line ends stay out of sight.
    const double x0 = m_origin.x() - 1.0, x1 = m_origin.x() + double(m_frame.width()) / n + 1.0;
    const double y0 = m_origin.y() - 1.0, y1 = m_origin.y() + double(m_frame.height()) / n + 1.0;
    // The half pixel puts a point on the middle of its square: pixel 0 at origin 0 and n = 8 lands
    // on 4.
    const auto device = [&](double x, double y) {
        return QPointF((x - m_origin.x() + 0.5) * n, (y - m_origin.y() + 0.5) * n);
    };
    // Edges falling to the right: (x - left.x)/a + (y - left.y)/b = 2k;
    // edges rising to the right: (x - top.x)/a - (y - top.y)/b = 2k.
    for (const int sense : {1, -1}) {
        const QPointF through = sense > 0 ? left : top;
        const auto value = [&](double x, double y) { return (x - through.x()) / a + sense * (y - through.y()) / b; };
        // The expression is linear in x and y, so its extremes over the area lie at the corners;
        // they bound the k whose lines can cross it.
        const double lowest = std::min({value(x0, y0), value(x0, y1), value(x1, y0), value(x1, y1)});
        const double highest = std::max({value(x0, y0), value(x0, y1), value(x1, y0), value(x1, y1)});
        for (int k = int(std::floor(lowest / 2)); k <= int(std::ceil(highest / 2)); ++k) {
            // The line equation solved for y; sense is its own inverse. For a 41 by 21 cell at (0,
            // 0), a = 20 and b = 10: with sense 1, k = 0 runs through (0, 10) and (20, 0), and k =
            // 1 through (20, 20) and (40, 10).
            const auto yAt = [&](double x) { return through.y() + sense * b * (2 * k - (x - through.x()) / a); };
            painter.drawLine(device(x0, yAt(x0)), device(x1, yAt(x1)));
        }
    }
}

// Inverting twice restores the old colour, so this must run once on a freshly magnified frame, as
// frame() does.
void MagnifierRenderer::drawCrosshair()
{
    // One device pixel wide, along the top and left edges of the cell's
    // corner pixel, inverted so that it shows on any colour.
    const int n = m_pixelSize;
    const QRect cell = cellRect();
    const int column = (cell.left() - m_origin.x()) * n, row = (cell.top() - m_origin.y()) * n;
    if (column >= 0 && column < m_frame.width())
        for (int y = 0; y < m_frame.height(); ++y)
            reinterpret_cast<QRgb *>(m_frame.scanLine(y))[column] ^= 0x00ffffff;
    if (row >= 0 && row < m_frame.height()) {
        auto *line = reinterpret_cast<QRgb *>(m_frame.scanLine(row));
        // The crossing pixel was already inverted by the column; a second pass would undo it. When
        // the column is outside the frame, no x matches and the whole row is inverted.
        for (int x = 0; x < m_frame.width(); ++x)
            if (x != column)
                line[x] ^= 0x00ffffff;
    }
}

} // namespace tarvelin
