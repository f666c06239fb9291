#include "ui/magnifier.h"

#include "core/picturearea.h"
#include "ui/keymap.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tarvelin {

namespace {

// Room kept between the cell and the view's edge when following it.
constexpr int FollowMargin = 2;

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
    void resizeEvent(QResizeEvent *) override { m_owner->m_render.invalidate(); }
    void wheelEvent(QWheelEvent *event) override { m_owner->wheelEvent(event); }

private:
    Magnifier *m_owner;
};

Magnifier::Magnifier(const Workspace &workspace, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_render(workspace), m_view(new View(this)), m_keys(new QLabel(this))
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

    connect(&m_render.canvas(), &PictureArea::changed, this, &Magnifier::canvasChanged);
    connect(&m_render.canvas(), &PictureArea::resized, this, [this] {
        m_render.invalidate();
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
    m_render.invalidate();
    followCell(true);
    showKeys();
    m_view->update();
}

void Magnifier::setCrosshair(bool on)
{
    m_render.setCrosshair(on);
    showKeys();
    m_view->update();
}

void Magnifier::setGrid(bool on)
{
    m_render.setGrid(on);
    showKeys();
    m_view->update();
}

void Magnifier::setOnionSkin(bool on)
{
    m_render.setOnionSkin(on);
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

bool Magnifier::followCell(bool centre)
{
    const QRect cell = m_render.cellRect();
    const QSize shown = visiblePixels();
    QPoint origin = m_render.origin();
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
    if (origin == m_render.origin())
        return false;
    m_render.setOrigin(origin);
    return true;
}

void Magnifier::canvasChanged(const QRect &pixels)
{
    if (!isVisible())
        return;
    if (followCell(false)) {
        m_view->update();
        return;
    }
    m_render.setPixelSize(devicePixelsPerPixel());
    const MagnifierRenderer::Repaint repaint = m_render.canvasChanged(pixels);
    if (repaint.whole) {
        m_view->update();
        return;
    }
    if (repaint.device.isEmpty())
        return;
    const double ratio = m_view->devicePixelRatioF();
    const QRectF device(repaint.device);
    m_view->update(QRectF(device.topLeft() / ratio, device.size() / ratio).toAlignedRect());
}

void Magnifier::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followCell(true);
    m_render.invalidate();
}

void Magnifier::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_render.invalidate();
}

void Magnifier::showKeys()
{
    setWindowTitle(QStringLiteral("Lupa x%1").arg(m_zoom));
    m_keys->setText(QStringLiteral("Powiekszenie x%1: + / - lub Ctrl+kolko myszy\n"
                                   "K: krzyzyk w rogu kratki (%2)   S: siatka kratek (%3)\n"
                                   "C: cien na pol sily (%4)   F2 lub Esc: zamknij")
                        .arg(m_zoom)
                        .arg(onOff(crosshair()), onOff(grid()), onOff(onionSkin())));
}

void Magnifier::keyPressEvent(QKeyEvent *event)
{
    // Its keys are the key map's, whatever the modifiers: + is Shift+= on
    // many keyboards.
    const KeyEntry *entry = keyEntry(KeyEntry::Scope::Magnifier, QKeyCombination(Qt::Key(event->key())));
    const std::string_view name = entry ? entry->name : std::string_view();
    if (name == "zoomIn")
        setZoom(m_zoom + 1);
    else if (name == "zoomOut")
        setZoom(m_zoom - 1);
    else if (name == "crosshair")
        setCrosshair(!crosshair());
    else if (name == "grid")
        setGrid(!grid());
    else if (name == "onionSkin")
        setOnionSkin(!onionSkin());
    else if (name == "closeMagnifier")
        close();
    else
        return QWidget::keyPressEvent(event);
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

void Magnifier::paintView(QPainter &painter)
{
    const double ratio = m_view->devicePixelRatioF();
    const QSize device(int(std::ceil(m_view->width() * ratio)), int(std::ceil(m_view->height() * ratio)));
    m_render.setPixelSize(devicePixelsPerPixel());
    // Drawn whole from the corner, one frame pixel to one device pixel; the
    // paint's clip keeps it to what was exposed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), m_render.frame(device, ratio));
}

} // namespace tarvelin
