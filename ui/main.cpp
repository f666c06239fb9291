#include "pictures/pictureload.h"
#include "cli/arguments.h"
#include "cli/buildcommand.h"
#include "ui/commandline.h"
#include "ui/desktopsession.h"
#include "cli/qttranslation.h"
#include "ui/foldermemory.h"
#include "ui/tarvelin.h"
#include "version.h"

#include <QApplication>
#include <QFontDatabase>
#include <QString>

#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

namespace {

void nameTheProgram(QCoreApplication &application, tarvelin::Language language)
{
    QCoreApplication::setApplicationName(QStringLiteral("tarvelin"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(tarvelin::VersionMajor).arg(tarvelin::VersionMinor).arg(tarvelin::VersionRevision));
    tarvelin::loadProgramTranslations(application, language);
}

int print(const tarvelin::CommandLine &line)
{
    // UTF-8, as buildcommand's output.
    std::fputs(line.text.toUtf8().constData(), line.exitCode == 0 ? stdout : stderr);
    return line.exitCode;
}

} // namespace

int main(int givenCount, char *given[])
{
    // Past the file-size limit (ulimit -f) a write would end the program,
    // unsaved work and all, before it could fail; ignored, every write fails
    // with its reason instead, and the reason is shown.
#ifdef SIGXFSZ // Windows has no file-size limit
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The language comes first: every text after it, the command-line
    // forms' too, is in it.
    tarvelin::LanguageArgument lang = tarvelin::takeLanguageArgument(givenCount, given);
    std::vector<char *> &arguments = lang.rest;
    int argc = int(arguments.size());
    arguments.push_back(nullptr);
    char **argv = arguments.data();
    const std::optional<tarvelin::Language> asked = lang.given ? tarvelin::languageNamed(*lang.given) : std::nullopt;
    const tarvelin::Language language = tarvelin::chosenLanguage(
        asked, tarvelin::FolderMemory(tarvelin::FolderMemory::defaultPath(), {}).language(),
        qEnvironmentVariable("LANGUAGE"));
    if (lang.missingValue || (lang.given && !asked)) {
        QCoreApplication early(argc, argv);
        nameTheProgram(early, language);
        tarvelin::CommandLine line;
        line.text = tarvelin::unknownLanguage(lang.given.value_or(QString())) + QLatin1Char('\n');
        line.exitCode = 2;
        return print(line);
    }
    if (const std::optional<int> status = tarvelin::runBuildCommand(argc, argv, language))
        return *status;
    // The whole command line is read before the window's application, which
    // needs a display: help, version and usage errors answer without one.
    // With no arguments there is nothing to read and, in Polish, nothing to
    // translate, and the start is that much sooner.
    tarvelin::CommandLine line;
    std::optional<tarvelin::DesktopSessionCheck> check;
    if (argc > 1 || language != tarvelin::Language::Polish) {
        QCoreApplication early(argc, argv);
        nameTheProgram(early, language);
        if (const QString unusable = tarvelin::unusableArgument(argc, argv); !unusable.isEmpty()) {
            line.text = unusable + QLatin1Char('\n');
            line.exitCode = 2;
            return print(line);
        }
        line = tarvelin::parseCommandLine(early.arguments());
        if (line.action == tarvelin::CommandLine::Action::Print)
            return print(line);
        // Made while the catalogue is there: its message is said in the
        // language, with no lookup when the platform fails.
        check.emplace();
    } else {
        check.emplace();
    }
    std::optional<QApplication> app;
    app.emplace(argc, argv);
    check.reset();
    nameTheProgram(*app, language);
    tarvelin::applyPictureMemoryLimit();
    // Reading the system's font configuration takes longer than making the
    // window's controls; done beside them, the first paint need not wait
    // for both one after the other.
    const std::jthread fonts([] { QFontDatabase::families(); });
    tarvelin::Tarvelin window;
    window.show();
    tarvelin::openFromCommandLine(window.fileInput(), line);
    return app->exec();
}
