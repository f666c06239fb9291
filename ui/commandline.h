#pragma once

#include <QString>
#include <QStringList>

namespace tarvelin {

class FileInput;

// What the program was asked to do: open the window, with pictures from
// files when given, or print a text and stop.
struct CommandLine
{
    enum class Action { Window, Print };
    Action action = Action::Window;
    // With Print: the text, for standard output when exitCode is 0 and for
    // standard error otherwise.
    QString text;
    int exitCode = 0;
    QString image, shadow;
};

// tarvelin [IMAGE [SHADOW]], --help, --help-all, --version, among Qt's own
// options (-platform, -style, ...), which are left to Qt. arguments starts
// with the program's name, as QCoreApplication::arguments() does; nothing
// in it needs a display.
CommandLine parseCommandLine(const QStringList &arguments);

// The image, then the shadow, pasted from their files; a file that cannot
// be used gets its message, and the window stays open.
void openFromCommandLine(FileInput &files, const CommandLine &line);

} // namespace tarvelin
