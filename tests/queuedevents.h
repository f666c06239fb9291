#pragma once

// A test that shows something did not happen looks once the events that
// could have made it happen are handled, never after a sleep: a sleep long
// enough on a slow machine is wasted on a fast one, and proves nothing on
// a slower one still.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

// A marker event posted behind everything queued, at the lowest priority,
// and runs the queue until it arrives: by then every event posted before
// it has been handled, and every event the window system had queued. True
// when it arrived within timeoutMs.
inline bool handleQueuedEvents(int timeoutMs = 10000)
{
    class Marker : public QObject
    {
    public:
        static QEvent::Type type()
        {
            static const auto registered = QEvent::Type(QEvent::registerEventType());
            return registered;
        }
        bool seen = false;

    protected:
        bool event(QEvent *event) override
        {
            if (event->type() != type())
                return QObject::event(event);
            seen = true;
            return true;
        }
    };
    Marker marker;
    QCoreApplication::postEvent(&marker, new QEvent(Marker::type()), Qt::LowEventPriority);
    const QDeadlineTimer deadline(timeoutMs);
    while (!marker.seen && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return marker.seen;
}
