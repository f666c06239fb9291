#include "ui/messagequeue.h"

#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace tarvelin {

MessageQueue::MessageQueue(QWidget *owner) : QObject(owner), m_owner(owner)
{
    owner->installEventFilter(this);
}

void MessageQueue::post(const QString &text)
{
    m_waiting << text;
    showNext();
}

bool MessageQueue::eventFilter(QObject *watched, QEvent *event)
{
    // The show event comes before the window is mapped; the box follows
    // once the event loop has put the window on screen.
    if (watched == m_owner && event->type() == QEvent::Show)
        QTimer::singleShot(0, this, &MessageQueue::showNext);
    return false;
}

void MessageQueue::showNext()
{
    if (m_box || m_waiting.isEmpty() || !m_owner->isVisible())
        return;
    // Non-modal: the window stays usable and no handler waits on the user.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tarvelin"), m_waiting.takeFirst(),
                                QMessageBox::Ok, m_owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    connect(box, &QMessageBox::finished, this, [this] {
        m_box = nullptr;
        showNext();
    });
    m_box = box;
    box->show();
    box->raise();
    box->activateWindow();
}

} // namespace tarvelin
