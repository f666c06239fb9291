/*
 * Remembers the line it gave the clipboard and drops it at the first change to other text.
 */
#include "ui/offsetsclipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tarvelin {

OffsetsClipboard::OffsetsClipboard(QObject *parent) : QObject(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (!m_copied.isEmpty() && QGuiApplication::clipboard()->text() != m_copied) {
            m_copied.clear();
            emit copyReplaced();
        }
    });
}

void OffsetsClipboard::copy(const QString &line)
{
    // Recorded before setText(), so a dataChanged raised during that call is compared with the new
    // line.
    m_copied = line;
    QGuiApplication::clipboard()->setText(m_copied);
}

} // namespace tarvelin
