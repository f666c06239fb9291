#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;
class QWidget;

namespace tarvelin {

// The window's warnings, one box at a time. A box is a child window of its
// owner, so the window manager keeps it above the owner, and it opens only
// once the owner is on screen: a box shown before its window would be
// covered by it. Messages that arrive while a box is open wait their turn,
// so none is lost and none hides another.
class MessageQueue : public QObject
{
    Q_OBJECT

public:
    explicit MessageQueue(QWidget *owner);

    // offer: an action the box offers as a button of its own, done once
    // the box is closed by it.
    void post(const QString &text, QAction *offer = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showNext();

    struct Waiting
    {
        QString text;
        QPointer<QAction> offer;
    };
    QWidget *m_owner;
    QList<Waiting> m_waiting;
    QPointer<QMessageBox> m_box;
};

} // namespace tarvelin
