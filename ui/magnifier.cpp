#include "ui/magnifier.h"

#include "core/workspace.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvelin {

namespace {

// Around the canvas, where the cell may stand past its edge.
constexpr QRgb OffCanvas = qRgb(96, 96, 96);
constexpr QRgb GridColor = qRgb(0, 200, 255);
// Room kept between the cell and the view's edge when following it.
constexpr int FollowMargin = 2;

QRgb halfway(QRgb a, QRgb b)
{
    return qRgb((qRed(a) + qRed(b) + 1) / 2, (qGreen(a) + qGreen(b) + 1) / 2, (qBlue(a) + qBlue(b) + 1) / 2);
}

QString onOff(bool on) { return on ? QStringLiteral("wl.") : QStringLiteral("wyl."); }

} // namespace

class Magnifier::View : public QWidget
{
public:
    explicit View(Magnifier *owner) : QWidget(owner), m_owner(owner)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        setMinimumSize(64, 48);
    }
    QSize sizeHint() const override { return QSize(384, 288); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_owner->paintView(painter);
    }
    void resizeEvent(QResizeEvent *) override { m_owner->m_frameStale = true; }
    void wheelEvent(QWheelEvent *event) override { m_owner->wheelEvent(event); }

private:
    Magnifier *m_owner;
};

Magnifier::Magnifier(const Workspace &workspace, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_workspace(workspace), m_view(new View(this)), m_keys(new QLabel(this))
{
    setObjectName(QStringLiteral("Lupa"));
    // The main window keeps the keyboard, so the arrows go on nudging while
    // the magnifier shows the result.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_keys->setObjectName(QStringLiteral("LupaKeys"));
    m_keys->setTextFormat(Qt::PlainText);
    m_keys->setWordWrap(true);
    m_keys->setMargin(4);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_view, 1);
    column->addWidget(m_keys);

    connect(&workspace.WorkImage(), &PictureArea::changed, this, &Magnifier::canvasChanged);
    connect(&workspace.WorkImage(), &PictureArea::resized, this, [this] {
        m_frameStale = true;
        m_view->update();
    });
    showKeys();
}

QWidget *Magnifier::view() const { return m_view; }

void Magnifier::setZoom(int zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    m_frameStale = true;
    followCell(true);
    showKeys();
    m_view->update();
}

void Magnifier::setCrosshair(bool on)
{
    m_crosshair = on;
    m_frameStale = true;
    showKeys();
    m_view->update();
}

void Magnifier::setGrid(bool on)
{
    m_grid = on;
    m_frameStale = true;
    showKeys();
    m_view->update();
}

void Magnifier::setOnionSkin(bool on)
{
    m_onion = on;
    m_frameStale = true;
    showKeys();
    m_view->update();
}

int Magnifier::devicePixelsPerPixel() const
{
    return std::max(1, int(std::lround(m_zoom * m_view->devicePixelRatioF())));
}

QSize Magnifier::visiblePixels() const
{
    const int n = devicePixelsPerPixel();
    const double ratio = m_view->devicePixelRatioF();
    return QSize(std::max(1, int(m_view->width() * ratio) / n), std::max(1, int(m_view->height() * ratio) / n));
}

QRect Magnifier::cellRect() const
{
    const WorkspaceState &s = m_workspace.state();
    return QRect(QPoint(s.BoxX, s.BoxY), m_workspace.BoxSource().innerPixels().expandedTo(QSize(1, 1)));
}

bool Magnifier::followCell(bool centre)
{
    const QRect cell = cellRect();
    const QSize shown = visiblePixels();
    QPoint origin = m_origin;
    if (centre) {
        origin = cell.center() - QPoint(shown.width() / 2, shown.height() / 2);
    } else {
        const auto follow = [](int &at, int extent, int first, int last) {
            // A cell larger than the view keeps its top-left corner in view.
            if (last - first + 1 + 2 * FollowMargin > extent || first < at + FollowMargin)
                at = first - FollowMargin;
            else if (last > at + extent - 1 - FollowMargin)
                at = last - extent + 1 + FollowMargin;
        };
        follow(origin.rx(), shown.width(), cell.left(), cell.right());
        follow(origin.ry(), shown.height(), cell.top(), cell.bottom());
    }
    if (origin == m_origin)
        return false;
    m_origin = origin;
    m_frameStale = true;
    return true;
}

void Magnifier::canvasChanged(const QRect &pixels)
{
    if (!isVisible())
        return;
    if (followCell(false) || m_crosshair || m_grid) {
        // The overlays follow the cell: the whole view is drawn again.
        m_frameStale = true;
        m_view->update();
        return;
    }
    const int n = devicePixelsPerPixel();
    if (m_frameStale) {
        m_view->update();
        return;
    }
    const QRect blocks = pixels.translated(-m_origin) & QRect(QPoint(0, 0), m_frame.size() / n);
    if (blocks.isEmpty())
        return;
    magnify(blocks);
    const double ratio = m_view->devicePixelRatioF();
    const QRectF device(blocks.x() * n, blocks.y() * n, blocks.width() * n, blocks.height() * n);
    m_view->update(QRectF(device.topLeft() / ratio, device.size() / ratio).toAlignedRect());
}

void Magnifier::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followCell(true);
    m_frameStale = true;
}

void Magnifier::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_frameStale = true;
}

void Magnifier::showKeys()
{
    setWindowTitle(QStringLiteral("Lupa x%1").arg(m_zoom));
    m_keys->setText(QStringLiteral("Powiekszenie x%1: + / - lub Ctrl+kolko myszy\n"
                                   "K: krzyzyk w rogu kratki (%2)   S: siatka kratek (%3)\n"
                                   "C: cien na pol sily (%4)   F2 lub Esc: zamknij")
                        .arg(m_zoom)
                        .arg(onOff(m_crosshair), onOff(m_grid), onOff(m_onion)));
}

void Magnifier::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setZoom(m_zoom + 1);
        break;
    case Qt::Key_Minus:
        setZoom(m_zoom - 1);
        break;
    case Qt::Key_K:
        setCrosshair(!m_crosshair);
        break;
    case Qt::Key_S:
        setGrid(!m_grid);
        break;
    case Qt::Key_C:
        setOnionSkin(!m_onion);
        break;
    case Qt::Key_F2:
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void Magnifier::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    setZoom(m_zoom + (event->angleDelta().y() > 0 ? 1 : -1));
    event->accept();
}

QRgb Magnifier::shownPixel(int x, int y, const QImage &canvas) const
{
    if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height())
        return OffCanvas;
    const QRgb here = reinterpret_cast<const QRgb *>(canvas.constScanLine(y))[x] | 0xff000000;
    if (!m_onion)
        return here;
    // Where the shadow is the top layer, show it half over what it hides:
    // the image, or the canvas's own colour.
    const WorkspaceState &s = m_workspace.state();
    const auto layerPixel = [x, y](const PictureArea &source, int left, int top, QRgb &pixel) {
        const QImage &surface = source.surfaceContext().surface();
        const int lx = x - left, ly = y - top;
        if (surface.isNull() || lx < 0 || ly < 0 || lx >= surface.width() || ly >= surface.height())
            return false;
        pixel = surface.pixel(lx, ly) | 0xff000000;
        return pixel != (surface.pixel(0, 0) | 0xff000000);
    };
    QRgb shadow = 0;
    if (!layerPixel(m_workspace.ShadowSource(), s.ShadowX, s.ShadowY, shadow) || shadow != here)
        return here;
    QRgb under = m_workspace.WorkImage().backColor().rgb();
    QRgb image = 0;
    if (layerPixel(m_workspace.ImageSource(), s.ImageX, s.ImageY, image))
        under = image;
    return halfway(shadow, under);
}

void Magnifier::magnify(const QRect &blocks)
{
    const int n = devicePixelsPerPixel();
    const QImage &canvas = m_workspace.WorkImage().surfaceContext().surface();
    const bool direct = !m_onion && canvas.format() == QImage::Format_RGB32;
    for (int row = blocks.top(); row <= blocks.bottom(); ++row) {
        const int y = m_origin.y() + row;
        auto *line = reinterpret_cast<QRgb *>(m_frame.scanLine(row * n));
        const bool onCanvas = direct && y >= 0 && y < canvas.height();
        const QRgb *source = onCanvas ? reinterpret_cast<const QRgb *>(canvas.constScanLine(y)) : nullptr;
        for (int col = blocks.left(); col <= blocks.right(); ++col) {
            const int x = m_origin.x() + col;
            QRgb colour;
            if (source && x >= 0 && x < canvas.width())
                colour = source[x] | 0xff000000;
            else
                colour = shownPixel(x, y, canvas);
            std::fill_n(line + col * n, n, colour);
        }
        const size_t bytes = size_t(blocks.width()) * n * sizeof(QRgb);
        const uchar *first = reinterpret_cast<const uchar *>(line + blocks.left() * n);
        for (int copy = 1; copy < n; ++copy)
            std::memcpy(m_frame.scanLine(row * n + copy) + blocks.left() * n * sizeof(QRgb), first, bytes);
    }
}

void Magnifier::drawGrid(QPainter &painter) const
{
    // The cell's diamond has its corners on the middles of the cell
    // picture's edges, at pixel centres; its neighbours share its edges.
    const QRect cell = cellRect();
    const double a = (cell.width() - 1) / 2.0, b = (cell.height() - 1) / 2.0;
    if (a < 1 || b < 1)
        return;
    const int n = devicePixelsPerPixel();
    const QPointF left(cell.left(), cell.top() + b), top(cell.left() + a, cell.top());
    const double x0 = m_origin.x() - 1.0, x1 = m_origin.x() + double(m_frame.width()) / n + 1.0;
    const double y0 = m_origin.y() - 1.0, y1 = m_origin.y() + double(m_frame.height()) / n + 1.0;
    const auto device = [&](double x, double y) {
        return QPointF((x - m_origin.x() + 0.5) * n, (y - m_origin.y() + 0.5) * n);
    };
    // Edges falling to the right: (x - left.x)/a + (y - left.y)/b = 2k;
    // edges rising to the right: (x - top.x)/a - (y - top.y)/b = 2k.
    for (const int sense : {1, -1}) {
        const QPointF through = sense > 0 ? left : top;
        const auto value = [&](double x, double y) { return (x - through.x()) / a + sense * (y - through.y()) / b; };
        const double lowest = std::min({value(x0, y0), value(x0, y1), value(x1, y0), value(x1, y1)});
        const double highest = std::max({value(x0, y0), value(x0, y1), value(x1, y0), value(x1, y1)});
        for (int k = int(std::floor(lowest / 2)); k <= int(std::ceil(highest / 2)); ++k) {
            const auto yAt = [&](double x) { return through.y() + sense * b * (2 * k - (x - through.x()) / a); };
            painter.drawLine(device(x0, yAt(x0)), device(x1, yAt(x1)));
        }
    }
}

void Magnifier::drawCrosshair()
{
    // One device pixel wide, along the top and left edges of the cell's
    // corner pixel, inverted so that it shows on any colour.
    const int n = devicePixelsPerPixel();
    const QRect cell = cellRect();
    const int column = (cell.left() - m_origin.x()) * n, row = (cell.top() - m_origin.y()) * n;
    if (column >= 0 && column < m_frame.width())
        for (int y = 0; y < m_frame.height(); ++y)
            reinterpret_cast<QRgb *>(m_frame.scanLine(y))[column] ^= 0x00ffffff;
    if (row >= 0 && row < m_frame.height()) {
        auto *line = reinterpret_cast<QRgb *>(m_frame.scanLine(row));
        for (int x = 0; x < m_frame.width(); ++x)
            if (x != column)
                line[x] ^= 0x00ffffff;
    }
}

void Magnifier::paintView(QPainter &painter)
{
    const int n = devicePixelsPerPixel();
    const double ratio = m_view->devicePixelRatioF();
    const QSize device(int(std::ceil(m_view->width() * ratio)), int(std::ceil(m_view->height() * ratio)));
    const QSize blocks((device.width() + n - 1) / n, (device.height() + n - 1) / n);
    if (m_frame.size() != blocks * n) {
        m_frame = QImage(blocks * n, QImage::Format_RGB32);
        m_frameStale = true;
    }
    if (m_frameStale) {
        m_frameStale = false;
        magnify(QRect(QPoint(0, 0), blocks));
        if (m_grid) {
            // The overlay is drawn in the frame's own pixels.
            m_frame.setDevicePixelRatio(1);
            QPainter overlay(&m_frame);
            overlay.setPen(QPen(QColor(GridColor), 1));
            drawGrid(overlay);
        }
        if (m_crosshair)
            drawCrosshair();
    }
    // Drawn whole from the corner, one frame pixel to one device pixel; the
    // paint's clip keeps it to what was exposed.
    m_frame.setDevicePixelRatio(ratio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), m_frame);
}

} // namespace tarvelin
