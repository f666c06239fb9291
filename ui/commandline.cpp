#include "ui/commandline.h"

#include "ui/fileinput.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tarvelin {

namespace {

// The options Qt's application objects take for themselves, as the
// QGuiApplication and QApplication documentation lists them (with the X11
// ones): the application takes them out of the arguments, so they are
// neither unknown options nor pictures. Qt reads each with one dash or two.
struct QtOption
{
    const char *name;
    const char *value; // null for an option without a value
    const char *description;
};

constexpr QtOption QtOptions[] = {
    {"platform", "NAZWA[:OPCJE]", "wtyczka platformy (xcb, wayland, offscreen...)"},
    {"platformpluginpath", "FOLDER", "folder wtyczek platformy"},
    {"platformtheme", "MOTYW", "motyw platformy"},
    {"plugin", "WTYCZKA", "dodatkowa wtyczka urzadzen wejscia"},
    {"qmljsdebugger", "PORT", "debuger QML/JS"},
    {"qwindowgeometry", "GEOMETRIA", "polozenie i rozmiar pierwszego okna"},
    {"qwindowicon", "IKONA", "ikona okien"},
    {"qwindowtitle", "TYTUL", "tytul pierwszego okna"},
    {"reverse", nullptr, "uklad od prawej do lewej"},
    {"session", "SESJA", "sesja menedzera sesji do przywrocenia"},
    {"display", "HOST:EKRAN", "serwer X11"},
    {"geometry", "GEOMETRIA", "jak -qwindowgeometry (X11)"},
    {"style", "STYL", "styl kontrolek"},
    {"stylesheet", "PLIK", "arkusz stylu z pliku"},
    {"widgetcount", nullptr, "na koncu liczba kontrolek, ktore zostaly"},
};

// The program's options and arguments, and Qt's, which only --help-all lists.
void describe(QCommandLineParser &parser, bool listQtOptions)
{
    parser.setApplicationDescription(
        QStringLiteral("Tarvelin: mierzy przesuniecia obrazu i cienia wzgledem kratki i buduje TARVELIN.JSD.\n\n"
                       "Z oknem:\n"
                       "  tarvelin [IMAGE [SHADOW]]                      wkleja obraz i cien z plikow\n"
                       "  tarvelin --frames PLIK|FOLDER...               otwiera klatki jak Ctrl+F\n\n"
                       "Bez okna:\n"
                       "  tarvelin --build TYP[,TYP...] [--output PLIK]  buduje plik JSD\n"
                       "  tarvelin --read PLIK                           wypisuje typy z pliku JSD\n"
                       "  tarvelin --sti-info PLIK.STI                   wypisuje podobrazy pliku STI\n"
                       "  tarvelin --sti-offsets OBRAZ.STI [--shadow CIEN.STI] --from PLIK.CSV\n"
                       "                                                 zapisuje przesuniecia z dziennika w STI\n"
                       "  tarvelin --make-sti WYNIK.STI [--shadow WYNIK_SH.STI] KLATKA...\n"
                       "                                                 robi STI z klatek"));
    // Qt's options are words after one dash (-platform), as Qt reads them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(QStringLiteral("frames"),
                                        QStringLiteral("argumenty to klatki: pliki albo folder, jak Ctrl+F (jeden "
                                                       "plik: caly jego folder)")));
    for (const QtOption &qt : QtOptions) {
        QCommandLineOption option(QLatin1String(qt.name), QString::fromUtf8(qt.description),
                                  qt.value ? QLatin1String(qt.value) : QString());
        if (!listQtOptions)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("IMAGE"), QStringLiteral("obraz wklejony jak przez \"Wklej Obraz\""),
                                 QStringLiteral("[IMAGE [SHADOW]] | --frames PLIK|FOLDER..."));
    parser.addPositionalArgument(QStringLiteral("SHADOW"), QStringLiteral("cien wklejony jak przez \"Wklej Cien\""),
                                 QStringLiteral(" "));
}

// The two arguments share one usage entry, which leaves blanks at the end
// of the usage line. Qt's usage line names the program by the path it was
// started by, on Windows mostly the whole path of tarvelin.exe; it names
// the program as the lines below it do.
QString helpText(bool listQtOptions)
{
    QCommandLineParser parser;
    describe(parser, listQtOptions);
    QString text = parser.helpText();
    const QString path = QCoreApplication::arguments().value(0);
    const QString usage = QCoreApplication::translate("QCommandLineParser", "Usage: %1");
    const qsizetype at = usage.indexOf(QLatin1String("%1"));
    if (!path.isEmpty() && at >= 0 && text.startsWith(usage.left(at) + path))
        text.replace(at, path.size(), QCoreApplication::applicationName());
    return text.replace(QRegularExpression(QStringLiteral(" +\n")), QStringLiteral("\n"));
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    describe(parser, false);

    CommandLine line;
    const auto stop = [&line](const QString &text, int exitCode) {
        line.action = CommandLine::Action::Print;
        line.text = text;
        line.exitCode = exitCode;
        return line;
    };
    const QString usage = QStringLiteral("\n\n") + helpText(false);
    if (!parser.parse(arguments))
        return stop(parser.errorText() + usage, 2);
    if (parser.isSet(QStringLiteral("help-all")))
        return stop(helpText(true), 0);
    if (parser.isSet(QStringLiteral("help")))
        return stop(helpText(false), 0);
    if (parser.isSet(QStringLiteral("version")))
        return stop(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
                        QLatin1Char('\n'),
                    0);
    const QStringList pictures = parser.positionalArguments();
    if (parser.isSet(QStringLiteral("frames"))) {
        if (pictures.isEmpty())
            return stop(QStringLiteral("Brak klatek: --frames PLIK|FOLDER...") + usage, 2);
        for (const QString &path : pictures)
            if (!QFileInfo::exists(path))
                return stop(QStringLiteral("Nie ma pliku ani folderu klatek ") +
                                QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) +
                                QStringLiteral(".\n"),
                            1);
        line.frames = pictures;
        return line;
    }
    if (pictures.size() > 2)
        return stop(QStringLiteral("Za duzo argumentow: najwyzej IMAGE i SHADOW.") + usage, 2);
    line.image = pictures.value(0);
    line.shadow = pictures.value(1);
    return line;
}

void openFromCommandLine(FileInput &files, const CommandLine &line)
{
    if (line.frames.size() == 1 && QFileInfo(line.frames.first()).isFile())
        return files.openFrames({QFileInfo(line.frames.first()).absolutePath()}, line.frames.first());
    if (!line.frames.isEmpty())
        return files.openFrames(line.frames);
    if (!line.image.isEmpty())
        files.openImage(line.image);
    if (!line.shadow.isEmpty())
        files.openShadow(line.shadow);
}

} // namespace tarvelin
