#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tarvelin {

// The window's title: the program's own title, then the frame on screen
// and notes of what was copied or saved and of what the frame lacks, each
// after " - ".
class WindowTitle
{
public:
    // The title the window has now is the program's own.
    explicit WindowTitle(QWidget *window);

    // An empty frame or note is left out.
    void show(const QString &frame, const QStringList &notes);

private:
    QWidget *m_window;
    QString m_plain;
};

} // namespace tarvelin
