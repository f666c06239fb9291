/*
 * Shows part of the canvas enlarged, with the renderer holding the one record of where that part
 * starts and which layers are on. The inner view paints from the renderer. The user's moves (bars,
 * wheel, drag) go through pan, and the automatic ones through followCell; both end in setOrigin,
 * which writes the new corner, then refreshes the bars and the view. The canvas's signals drive
 * canvasChanged, which either scrolls after the cell or repaints just the part that changed.
 * Visible size depends on the zoom, so a new zoom is set before the view is framed.
 */
#include "ui/magnifier.h"

#include "core/picturearea.h"
#include "ui/crispview.h"
#include "ui/keymap.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tarvelin {

namespace {

// Room kept between what is followed and the view's edge.
constexpr int FollowMargin = 2;

// Half of a, rounded down also when a is negative.
int floorHalf(int a) { return a >= 0 ? a / 2 : -((1 - a) / 2); }

// A notch of the wheel moves the view by this share of what it shows.
constexpr int WheelShare = 8;

} // namespace

// The widget the canvas is drawn on. It keeps only the state of a middle-button drag; painting,
// the wheel and the origin are the owner's.
class Magnifier::View : public QWidget
{
public:
    explicit View(Magnifier *owner) : QWidget(owner), m_owner(owner)
    {
        // Qt does not clear the background before a paint, so paintView has to cover the whole
        // widget.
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
    void resizeEvent(QResizeEvent *) override
    {
        // Another size shows another number of canvas pixels, which the bars' ranges and page
        // steps are made from. The origin stays as it was.
        m_owner->m_render.invalidate();
        m_owner->updateBars();
    }
    void wheelEvent(QWheelEvent *event) override { m_owner->wheelEvent(event); }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::MiddleButton)
            return QWidget::mousePressEvent(event);
        // Both starting points are kept from the press, and each move is reckoned from them, so
        // rounding to whole pixels does not add up over a long drag.
        m_dragFrom = event->position();
        m_dragOrigin = m_owner->origin();
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_dragging)
            return QWidget::mouseMoveEvent(event);
        // The canvas pixel under the pointer stays under it, to whole pixels.
        const double perPixel = m_owner->devicePixelsPerPixel() / devicePixelRatioF();
        // perPixel is in Qt's logical units, as the pointer's position is. Where a canvas pixel
        // takes 6 device pixels at a ratio of 1.5, it is 4; a drag of 10 to the right is 2.5
        // pixels, rounded to 3, and the origin goes 3 to the left.
        const QPointF moved = (event->position() - m_dragFrom) / perPixel;
        m_owner->pan(m_dragOrigin - QPoint(int(std::lround(moved.x())), int(std::lround(moved.y()))));
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::MiddleButton)
            return QWidget::mouseReleaseEvent(event);
        m_dragging = false;
        unsetCursor();
        event->accept();
    }

private:
    Magnifier *m_owner;
    bool m_dragging = false;
    QPointF m_dragFrom;
    QPoint m_dragOrigin;
};

// m_bars[0] is the horizontal bar and m_bars[1] the vertical one; updateBars counts its axes in
// the same order.
Magnifier::Magnifier(const Workspace &workspace, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_render(workspace), m_view(new View(this)),
      m_bars{new QScrollBar(Qt::Horizontal, this), new QScrollBar(Qt::Vertical, this)}, m_keys(new QLabel(this))
{
    setObjectName(QStringLiteral("Lupa"));
    // The main window keeps the keyboard, so the arrows go on nudging while
    // the magnifier shows the result.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_keys->setObjectName(QStringLiteral("LupaKeys"));
    m_keys->setTextFormat(Qt::PlainText);
    m_keys->setWordWrap(true);
    m_keys->setMargin(4);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_view, 0, 0);
    grid->addWidget(m_bars[1], 0, 1);
    grid->addWidget(m_bars[0], 1, 0);
    grid->addWidget(m_keys, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    for (QScrollBar *bar : m_bars) {
        // The window's keys stay the magnifier's own.
        bar->setFocusPolicy(Qt::NoFocus);
        // Both values are read though one bar moved. That works because updateBars keeps each bar
        // equal to the origin on its axis.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            pan(QPoint(m_bars[0]->value(), m_bars[1]->value()));
        });
    }

    connect(&m_render.canvas(), &PictureArea::changed, this, &Magnifier::canvasChanged);
    connect(&m_render.canvas(), &PictureArea::resized, this, [this] {
        m_render.invalidate();
        updateBars();
        m_view->update();
    });
    showKeys();
}

// Defined here because turning a View pointer into a QWidget pointer needs the full class, which
// the header only declares.
QWidget *Magnifier::view() const { return m_view; }

void Magnifier::setZoom(int zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // Kept before the early return, so a choice equal to the zoom shown still counts. Opened at x1
    // with x4 chosen, a press of minus is clamped to 1 and makes x1 the choice.
    m_chosenZoom = zoom;
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    m_render.invalidate();
    followCell(true);
    // followCell refreshes the bars only if the origin moved, but the zoom has changed their page
    // and range in either case.
    updateBars();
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
    shadowShownChanged();
}

void Magnifier::setGameView(bool on)
{
    m_render.setGameView(on);
    shadowShownChanged();
}

// While hidden there is nothing to follow, as showEvent frames the view afresh; once panned by
// hand, the view stays put.
void Magnifier::shadowShownChanged()
{
    // What is measured takes the shadow in or leaves it out.
    if (isVisible() && !m_panned)
        followCell(false);
    showKeys();
    m_view->update();
}

void Magnifier::setPreviousShown(bool on)
{
    // Set before takePrevious, which asks previousShown whether to read a frame at all.
    m_render.setPreviousShown(on);
    takePrevious();
    showKeys();
    m_view->update();
}

void Magnifier::setPreviousSource(PreviousSource source)
{
    m_previous = std::move(source);
    takePrevious();
    showKeys();
    m_view->update();
}

void Magnifier::takePrevious()
{
    // Read only while shown: without it no frame file is read.
    const bool had = m_render.hasPreviousFrame();
    // With no source, or with the previous frame switched off, this hands over nullopt and so
    // drops the frame held before.
    m_render.setPreviousFrame(m_previous && previousShown() ? m_previous() : std::nullopt);
    // The key text says when there is no previous frame. canvasChanged does not renew that text
    // itself, so it is done here when a frame comes or goes.
    if (m_render.hasPreviousFrame() != had)
        showKeys();
}

int Magnifier::devicePixelsPerPixel(int zoom) const
{
    return devicePixelsPer(zoom, m_view);
}

QSize Magnifier::visiblePixels(int zoom) const
{
    // Whole canvas pixels only: a view 384 wide at a ratio of 1.5 has 576 device pixels, which at
    // 6 each is 96. The result is at least 1 however small the view.
    const int n = devicePixelsPerPixel(zoom);
    const double ratio = m_view->devicePixelRatioF();
    return QSize(std::max(1, int(m_view->width() * ratio) / n), std::max(1, int(m_view->height() * ratio) / n));
}

bool Magnifier::followCell(bool centre)
{
    const QRect cell = m_render.cellRect(), measured = m_render.measuredRect();
    const QSize shown = visiblePixels();
    QPoint origin = m_render.origin();
    const auto fits = [](int extent, int first, int last) { return last - first + 1 + 2 * FollowMargin <= extent; };
    // The least move that puts first..last in view with the margins; one
    // larger than the view keeps its first pixel in view.
    const auto follow = [&fits](int &at, int extent, int first, int last) {
        // With 96 pixels shown from 0, a sprite at 90..100 ends past 93, so the view moves to 7
        // and shows 7..102, two pixels beyond the sprite.
        if (!fits(extent, first, last) || first < at + FollowMargin)
            at = first - FollowMargin;
        else if (last > at + extent - 1 - FollowMargin)
            at = last - extent + 1 + FollowMargin;
    };
    // What is measured where it fits, else the cell.
    const auto place = [&](int &at, int extent, int first, int last, int cellFirst, int cellLast) {
        // Centring comes first and the following below then corrects it. With 10 pixels shown and
        // 0..20 measured, centring gives 6; that does not fit, so a cell at 0..3 pulls the view to
        // -2.
        if (centre)
            at = first - floorHalf(extent - (last - first + 1));
        if (fits(extent, first, last))
            follow(at, extent, first, last);
        else
            follow(at, extent, cellFirst, cellLast);
    };
    // Only centring ends a pan. Following a moved cell leaves m_panned set, so later changes with
    // the cell in place do not move the view.
    if (centre)
        m_panned = false;
    place(origin.rx(), shown.width(), measured.left(), measured.right(), cell.left(), cell.right());
    place(origin.ry(), shown.height(), measured.top(), measured.bottom(), cell.top(), cell.bottom());
    // Recorded even if the view need not move, since canvasChanged compares the cell with it after
    // a pan.
    m_cellShown = cell;
    if (origin == m_render.origin())
        return false;
    setOrigin(origin);
    return true;
}

void Magnifier::setOrigin(QPoint origin)
{
    if (origin == m_render.origin())
        return;
    m_render.setOrigin(origin);
    updateBars();
    m_view->update();
}

void Magnifier::updateBars()
{
    // The canvas with half a view past each edge, and wherever the view
    // already is (the cell may stand further out).
    const QSize shown = visiblePixels(), canvas = m_render.canvas().innerPixels();
    const QPoint origin = m_render.origin();
    const int extents[2][3] = {{shown.width(), canvas.width(), origin.x()}, {shown.height(), canvas.height(), origin.y()}};
    for (int axis = 0; axis < 2; ++axis) {
        const auto [view, length, at] = extents[axis];
        QScrollBar *bar = m_bars[axis];
        // Without this, setRange or setValue could emit valueChanged, and the bars' handler would
        // take it for a pan by the user.
        const QSignalBlocker quiet(bar);
        // A view of 96 on a canvas of 320 gives -48..272, widened if the origin lies outside. The
        // range goes in before the value, which would otherwise be clamped to the old one.
        bar->setRange(std::min(-view / 2, at), std::max(length - view + view / 2, at));
        bar->setPageStep(view);
        bar->setSingleStep(std::max(1, view / WheelShare));
        bar->setValue(at);
    }
}

void Magnifier::pan(QPoint to)
{
    // The target is not limited here; updateBars stretches the range to reach it.
    m_panned = true;
    setOrigin(to);
}

void Magnifier::canvasChanged(const QRect &pixels)
{
    if (!isVisible())
        return;
    if (previousShown())
        takePrevious();
    // Panned by hand, the view stays where it was put until the cell moves.
    if ((!m_panned || m_render.cellRect() != m_cellShown) && followCell(false))
        return;
    // Reached only when the view did not move; a move has already asked for a full repaint in
    // setOrigin. The pixel size goes in first because the area to repaint comes back in device
    // pixels.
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
    // Rounded outwards, so no edge is missed: at a ratio of 1.5, device pixels 10 to 20 become
    // 6.67 to 13.33 and then 6 to 14.
    m_view->update(QRectF(device.topLeft() / ratio, device.size() / ratio).toAlignedRect());
}

void Magnifier::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The zoom chosen, or the highest below it at which what is measured
    // fits with its margins.
    const QSize needed = m_render.measuredRect().size() + QSize(2 * FollowMargin, 2 * FollowMargin);
    // At a ratio of 1 a view 384 wide shows 96 pixels at x4 and 128 at x3, so 120 needed opens at
    // x3. MinZoom is taken even where it does not fit. m_chosenZoom is left alone, so a later
    // opening starts from it again.
    int zoom = m_chosenZoom;
    while (zoom > MinZoom && !QRect(QPoint(), visiblePixels(zoom)).contains(QRect(QPoint(), needed)))
        --zoom;
    if (zoom != m_zoom) {
        m_zoom = zoom;
        showKeys();
    }
    followCell(true);
    // Changes of the canvas are passed over while hidden, so the previous frame is asked for again
    // here.
    takePrevious();
    updateBars();
    m_render.invalidate();
}

void Magnifier::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_render.invalidate();
}

void Magnifier::showKeys()
{
    const QString on = tr("wl."), off = tr("wyl.");
    const auto state = [&](bool shown) { return shown ? on : off; };
    const QString previous =
        previousShown() && !m_render.hasPreviousFrame() ? tr("wl., brak poprzedniej klatki") : state(previousShown());
    const QString zoom = QString::number(m_zoom);
    //: %1 the zoom
    setWindowTitle(tr("Lupa x%1").arg(zoom));
    //: %1 the zoom; %2 to %6 whether each is on
    m_keys->setText(tr("Powiekszenie x%1: + / - lub Ctrl+kolko myszy\n"
                       "K: krzyzyk w rogu kratki (%2)   S: siatka kratek (%3)\n"
                       "C: cien na pol sily (%4)   P: poprzednia klatka na pol sily (%5)\n"
                       "G: warstwy jak w grze (%6)   F2 lub Esc: zamknij\n"
                       "Przesuwanie: paski, kolko (Shift: w bok), srodkowy przycisk")
                        .arg(zoom, state(crosshair()), state(grid()), state(onionSkin()), previous,
                             state(gameView())));
}

void Magnifier::keyPressEvent(QKeyEvent *event)
{
    // Its keys are the key map's, whatever the modifiers: + is Shift+= on
    // many keyboards.
    const KeyEntry *entry = keyEntry(KeyEntry::Scope::Magnifier, QKeyCombination(Qt::Key(event->key())));
    // A key outside the map leaves the name empty, which matches no branch, and the event goes on
    // to QWidget.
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
    else if (name == "previousOnion")
        setPreviousShown(!previousShown());
    else if (name == "gameView")
        setGameView(!gameView());
    else if (name == "closeMagnifier")
        close();
    else
        return QWidget::keyPressEvent(event);
    event->accept();
}

void Magnifier::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        if (delta.y() == 0)
            return QWidget::wheelEvent(event);
        // One step an event, whatever the size of the turn, counted from the zoom shown and not
        // from the one last chosen.
        setZoom(m_zoom + (delta.y() > 0 ? 1 : -1));
        return event->accept();
    }
    // Shift turns the wheel sideways, whichever way the system reports it;
    // a wheel that tilts pans sideways by itself. Whole notches of 120.
    const QPoint notches = (event->modifiers() & Qt::ShiftModifier) ? QPoint(delta.y() ? delta.y() : delta.x(), 0)
                                                                   : delta;
    const QPoint steps(m_bars[0]->singleStep(), m_bars[1]->singleStep());
    // The signs are turned because a wheel rolled towards the user reports a negative delta and
    // should show what lies below: -120 with a step of 12 moves the origin down by 12.
    const QPoint by(-notches.x() * steps.x() / 120, -notches.y() * steps.y() / 120);
    if (by.isNull())
        return QWidget::wheelEvent(event);
    pan(origin() + by);
    event->accept();
}

void Magnifier::paintView(QPainter &painter) { paintCrisp(painter, m_view, m_render, devicePixelsPerPixel()); }

} // namespace tarvelin
