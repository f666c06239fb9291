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
    // --frames: the files or folders of a frame set, opened as Ctrl+F opens
    // them (one file stands for its folder, shown from it).
    QStringList frames;
};

// tarvelin [IMAGE [SHADOW]], tarvelin --frames FILE|FOLDER..., --help,
// --help-all, --version, among Qt's own
// options (-platform, -style, ...), which are left to Qt. arguments starts
// with the program's name, as QCoreApplication::arguments() does; nothing
// in it needs a display.
CommandLine parseCommandLine(const QStringList &arguments);


// The image, then the shadow, pasted from their files, or the frame set;
// a file that cannot be used gets its message, and the window stays open.
void openFromCommandLine(FileInput &files, const CommandLine &line);

} // namespace tarvelin
