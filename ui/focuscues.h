#pragma once

#include <QObject>

class QWidget;

namespace tarvelin {

// What the keyboard needs of the window's own controls: a scroll bar with
// the focus marks its thumb, Right and Left on a horizontal bar are +1 and
// -1, and a push button takes Enter as it takes Space. Without the focus
// every control looks as it always did.
class FocusCues : public QObject
{
    Q_OBJECT

public:
    // Applies to the window's direct child scroll bars and push buttons.
    explicit FocusCues(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tarvelin
