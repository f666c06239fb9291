#include "ui/messagequeue.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace tarvelin {

namespace {

// A message of more lines than this shows them and keeps the whole text
// in the box's details, which scroll.
constexpr int MostLines = 20;
// What the window manager's frame and a margin take of the screen's height.
constexpr int FrameRoom = 80;

// Where the text's first lines end, or its size when it has no more.
qsizetype endOfLines(const QString &text, int lines)
{
    qsizetype at = -1;
    for (int i = 0; i < lines; ++i) {
        at = text.indexOf(QLatin1Char('\n'), at + 1);
        if (at < 0)
            return text.size();
    }
    return at;
}

// The box's text, cut where it would make the box taller than room or run
// past MostLines lines, with the whole text in its details.
void fitText(QMessageBox *box, const QString &text, int room)
{
    qsizetype keep = endOfLines(text, MostLines);
    for (;;) {
        if (keep < text.size()) {
            box->setText(text.left(keep) + QStringLiteral("\n..."));
            box->setDetailedText(text);
        }
        if (box->sizeHint().height() <= room || keep <= 1)
            return;
        const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n'), keep / 2);
        keep = lineEnd > 0 ? lineEnd : keep / 2;
    }
}

} // namespace

MessageQueue::MessageQueue(QWidget *owner) : QObject(owner), m_owner(owner)
{
    owner->installEventFilter(this);
}

void MessageQueue::post(const QString &text, QAction *offer)
{
    m_waiting.append({text, offer});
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
    const Waiting next = m_waiting.takeFirst();
    const QString &text = next.text;
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tarvelin"), text, QMessageBox::Ok, m_owner);
    QAbstractButton *offered = nullptr;
    if (next.offer)
        offered = box->addButton(next.offer->text(), QMessageBox::ActionRole);
    // A message names files, and Qt would show a name holding a tag as
    // rich text.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    connect(box, &QMessageBox::finished, this, [this, box, offered, offer = next.offer] {
        m_box = nullptr;
        if (offered && box->clickedButton() == offered && offer)
            offer->trigger();
        showNext();
    });
    m_box = box;
    box->show();
    // Measured once shown: only then does the box wrap its text to its
    // width. Nothing is drawn before the event loop runs again.
    if (const QScreen *screen = box->screen())
        fitText(box, text, screen->availableGeometry().height() - FrameRoom);
    box->raise();
    box->activateWindow();
}

} // namespace tarvelin
