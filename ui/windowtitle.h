#pragma once

#include <QString>

class QWidget;

namespace tarvelin {

// The window's title: the program's own title, then the frame on screen
// and a note of what was copied or saved, each after " - ".
class WindowTitle
{
public:
    // The title the window has now is the program's own.
    explicit WindowTitle(QWidget *window);

    // Either may be empty, and is then left out.
    void show(const QString &frame, const QString &note);

private:
    QWidget *m_window;
    QString m_plain;
};

} // namespace tarvelin
