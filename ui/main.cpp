#include "core/pictureload.h"
#include "ui/buildcommand.h"
#include "ui/commandline.h"
#include "ui/tarvelin.h"
#include "version.h"

#include <QApplication>
#include <QFontDatabase>
#include <QString>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("tarvelin"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(tarvelin::VersionMajor).arg(tarvelin::VersionMinor).arg(tarvelin::VersionRevision));
}

int print(const tarvelin::CommandLine &line)
{
    std::fputs(line.text.toLocal8Bit().constData(), line.exitCode == 0 ? stdout : stderr);
    return line.exitCode;
}

} // namespace

int main(int argc, char *argv[])
{
    // Past the file-size limit (ulimit -f) a write would end the program,
    // unsaved work and all, before it could fail; ignored, every write fails
    // with its reason instead, and the reason is shown.
    std::signal(SIGXFSZ, SIG_IGN);
    if (const std::optional<int> status = tarvelin::runBuildCommand(argc, argv))
        return *status;
    // --help and --version answer without a desktop session, so they are
    // read before the window's application, which needs one. With no
    // arguments there is nothing to answer, and the start is that much sooner.
    if (argc > 1) {
        QCoreApplication early(argc, argv);
        nameTheProgram();
        const tarvelin::CommandLine line = tarvelin::parseCommandLine(early.arguments());
        if (line.action == tarvelin::CommandLine::Action::Print && line.exitCode == 0)
            return print(line);
    }

    QApplication app(argc, argv);
    nameTheProgram();
    // Read again: the application has taken out the toolkit's own options.
    const tarvelin::CommandLine line = tarvelin::parseCommandLine(app.arguments());
    if (line.action == tarvelin::CommandLine::Action::Print)
        return print(line);
    tarvelin::applyPictureMemoryLimit();
    // Reading the system's font configuration takes longer than making the
    // window's controls; done beside them, the first paint need not wait
    // for both one after the other.
    const std::jthread fonts([] { QFontDatabase::families(); });
    tarvelin::Tarvelin window;
    window.show();
    tarvelin::openFromCommandLine(window.fileInput(), line);
    return app.exec();
}
