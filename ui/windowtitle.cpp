/*
 * Rebuilds the window's title from a base captured at construction, so parts from earlier calls
 * never pile up.
 */
#include "ui/windowtitle.h"

#include <QWidget>

namespace tarvelin {

WindowTitle::WindowTitle(QWidget *window) : m_window(window), m_plain(window->windowTitle()) {}

void WindowTitle::show(const QString &frame, const QStringList &notes)
{
    // With base "T", frame "" and note "x" give "T - x".
    QString title = m_plain;
    for (const QString &part : QStringList{frame} + notes)
        if (!part.isEmpty())
            title += QStringLiteral(" - ") + part;
    m_window->setWindowTitle(title);
}

} // namespace tarvelin
