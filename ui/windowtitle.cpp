#include "ui/windowtitle.h"

#include <QWidget>

namespace tarvelin {

WindowTitle::WindowTitle(QWidget *window) : m_window(window), m_plain(window->windowTitle()) {}

void WindowTitle::show(const QString &frame, const QString &note)
{
    QString title = m_plain;
    if (!frame.isEmpty())
        title += QStringLiteral(" - ") + frame;
    if (!note.isEmpty())
        title += QStringLiteral(" - ") + note;
    m_window->setWindowTitle(title);
}

} // namespace tarvelin
