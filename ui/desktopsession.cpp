#include "ui/desktopsession.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace tarvelin {

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

constexpr const char *NoDesktopSession = QT_TRANSLATE_NOOP(
    "DesktopSession",
    "Okno Tarvelina potrzebuje sesji pulpitu (X11 z DISPLAY albo Wayland z WAYLAND_DISPLAY); "
    "bez niej dzialaja --build, --read, --sti-info, --sti-offsets, --make-sti, --help i --version.");

QtMessageHandler previousHandler = nullptr;
// Made before the application that may fail, so that a fatal message needs
// no lookup.
QByteArray noDesktopSession;
QList<HeldMessage> heldMessages;

void output(const HeldMessage &message)
{
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    qt_message_output(message.type, context, message.text);
}

// A fatal message while the application is made is the platform that could
// not start: a display is what the window needs first.
void holdOrStop(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages.append({type, QByteArray(context.category), text});
        return;
    }
    std::fprintf(stderr, "%s\n", noDesktopSession.constData());
    // Where a display or a platform was named, Qt's reasons say what went wrong with it.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        for (const HeldMessage &message : std::as_const(heldMessages))
            std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

DesktopSessionCheck::DesktopSessionCheck()
{
    noDesktopSession = QCoreApplication::translate("DesktopSession", NoDesktopSession).toLocal8Bit();
    previousHandler = qInstallMessageHandler(holdOrStop);
}

DesktopSessionCheck::~DesktopSessionCheck()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &message : std::as_const(heldMessages))
        output(message);
    heldMessages.clear();
}

} // namespace tarvelin
