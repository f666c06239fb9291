#include "ui/focuscues.h"

#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace tarvelin {

namespace {

// The application's style, with a band of the highlight colour inside the
// thumb of a scroll bar that has the focus.
class FocusedBarStyle : public QProxyStyle
{
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_ScrollBar || !(option->state & State_HasFocus))
            return;
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (!bar)
            return;
        const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget).adjusted(2, 2, -2, -2);
        if (thumb.width() < 2 || thumb.height() < 2)
            return;
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(option->palette.color(QPalette::Active, QPalette::Highlight));
        painter->drawRect(thumb);
        painter->restore();
    }
};

} // namespace

FocusCues::FocusCues(QWidget *window) : QObject(window)
{
    auto *style = new FocusedBarStyle;
    style->setParent(this);
    for (QScrollBar *bar : window->findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly)) {
        bar->setStyle(style);
        if (bar->orientation() == Qt::Horizontal)
            bar->installEventFilter(this);
    }
    for (QPushButton *button : window->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        button->installEventFilter(this);
}

bool FocusCues::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Qt's scroll bars invert their controls so the wheel scrolls as in a
    // view, which also turns Left and Right round on a horizontal bar. Right
    // is +1 here, as Down is on a vertical bar and Right on the canvas.
    if (auto *bar = qobject_cast<QScrollBar *>(watched)) {
        if (key->key() != Qt::Key_Left && key->key() != Qt::Key_Right)
            return false;
        bar->triggerAction(key->key() == Qt::Key_Right ? QAbstractSlider::SliderSingleStepAdd
                                                       : QAbstractSlider::SliderSingleStepSub);
        return true;
    }
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) || key->isAutoRepeat())
        return false;
    button->click();
    return true;
}

} // namespace tarvelin
