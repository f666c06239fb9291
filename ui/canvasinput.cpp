#include "ui/canvasinput.h"

#include "core/scrollbar.h"
#include "core/workspace.h"
#include "history/edithistory.h"
#include "ui/focusring.h"
#include "ui/keymap.h"
#include "ui/requiredchild.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace tarvelin {

namespace {

// The canvas pixel under a pointer position: at a fractional scale factor
// the pointer lies between whole logical pixels.
QPoint pixelAt(const QPointF &position)
{
    return QPoint(int(std::floor(position.x())), int(std::floor(position.y())));
}

} // namespace

CanvasInput::CanvasInput(QWidget *canvas, const Workspace &workspace, EditHistory &history, QObject *parent)
    : QObject(parent), m_canvas(canvas), m_workspace(workspace), m_history(history), m_ring(new FocusRing(canvas))
{
    // A click gives the canvas the keyboard; Tab reaches it too.
    canvas->setFocusPolicy(Qt::StrongFocus);
    canvas->installEventFilter(this);
}

bool CanvasInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_canvas)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return mousePress(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return mouseMove(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return mouseRelease(static_cast<QMouseEvent *>(event));
    case QEvent::ContextMenu:
        // The menu a right press asks for waits for the release: a right
        // press is as likely the start of a shadow drag.
        return !m_replayingMenu && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Resize:
        showFocus(m_canvas->hasFocus());
        return false;
    default:
        return false;
    }
}

bool CanvasInput::keyPress(const QKeyEvent *event)
{
    // The key map's canvas entries: which layer, by a bar's arrow step or
    // its trough step.
    struct Nudge
    {
        std::string_view name;
        bool shadow;
        int by;
    };
    static constexpr Nudge Nudges[] = {{"nudgeCell", false, ScrollBar::SingleStep},
                                       {"nudgeShadow", true, ScrollBar::SingleStep},
                                       {"pageCell", false, ScrollBar::PageStep},
                                       {"pageShadow", true, ScrollBar::PageStep}};
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const KeyEntry *entry = keyEntry(KeyEntry::Scope::Canvas, QKeyCombination(mods, Qt::Key(event->key())));
    if (!entry)
        return false;
    const Nudge *nudge = std::find_if(std::begin(Nudges), std::end(Nudges),
                                      [entry](const Nudge &n) { return n.name == entry->name; });
    if (nudge == std::end(Nudges))
        missingName("nudge", entry->name);
    const int by = nudge->by;
    const BarLayer layer = nudge->shadow ? BarLayer::Shadow : BarLayer::Cell;
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-by, 0};
        break;
    case Qt::Key_Right:
        step = {by, 0};
        break;
    case Qt::Key_Up:
        step = {0, -by};
        break;
    case Qt::Key_Down:
        step = {0, by};
        break;
    default:
        return false;
    }
    m_history.moveLayer(layer, m_workspace.barsOf(layer) + step);
    return true;
}

bool CanvasInput::mousePress(const QMouseEvent *event)
{
    if (m_button != Qt::NoButton || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return false;
    m_button = event->button();
    m_pressPixel = pixelAt(event->position());
    m_start = m_workspace.barsOf(draggedLayer());
    m_moved = false;
    // The application has given the canvas the focus before this filter.
    return true;
}

bool CanvasInput::mouseMove(const QMouseEvent *event)
{
    if (m_button == Qt::NoButton)
        return false;
    const QPoint moved = pixelAt(event->position()) - m_pressPixel;
    if (!m_moved) {
        if (moved.isNull())
            return true;
        m_moved = true;
        m_canvas->setCursor(Qt::ClosedHandCursor);
        emit dragStarted();
    }
    // Measured from the press, so a drag past a range's end and back puts
    // the layer where the pointer is, as a bar's thumb does.
    m_history.moveLayer(draggedLayer(), m_start + moved);
    return true;
}

bool CanvasInput::mouseRelease(const QMouseEvent *event)
{
    if (m_button == Qt::NoButton || event->button() != m_button)
        return false;
    const Qt::MouseButton button = m_button;
    const bool moved = m_moved;
    m_button = Qt::NoButton;
    m_moved = false;
    if (moved) {
        m_canvas->unsetCursor();
        emit dragFinished();
    } else if (button == Qt::RightButton) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, event->position().toPoint(),
                               event->globalPosition().toPoint(), event->modifiers());
        m_replayingMenu = true;
        QApplication::sendEvent(m_canvas, &menu);
        m_replayingMenu = false;
    }
    return true;
}

void CanvasInput::showFocus(bool focused)
{
    // The ring lies on the canvas's sunken edge, never on its pixels.
    const auto *frame = qobject_cast<const QFrame *>(m_canvas);
    const int edge = frame ? frame->frameWidth() : 0;
    if (focused && edge > 0)
        m_ring->showAround(m_canvas->rect(), edge);
    else
        m_ring->hide();
}

} // namespace tarvelin
