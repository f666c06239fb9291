// The window's command line: arguments separated by NUL bytes after the
// program's name. Every line either opens the window with at most the two
// pictures it names, or prints a text: help (0) or a usage error (2).
#include "fuzzinput.h"
#include "ui/commandline.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvelin"));
    fuzz::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input input(fuzz::bytesOf(data, size));
    QStringList arguments{QStringLiteral("tarvelin")};
    while (!input.atEnd())
        arguments << input.text();
    const tarvelin::CommandLine line = tarvelin::parseCommandLine(arguments);
    if (line.action == tarvelin::CommandLine::Action::Print) {
        fuzz::check(line.exitCode == 0 || line.exitCode == 2, "help or a usage error");
        fuzz::check(!line.text.isEmpty(), "a text to print");
        return 0;
    }
    fuzz::check(line.exitCode == 0, "the window opens without an error");
    fuzz::check(line.image.isEmpty() || arguments.contains(line.image), "the image as given");
    fuzz::check(line.shadow.isEmpty() || arguments.contains(line.shadow), "the shadow as given");
    return 0;
}
