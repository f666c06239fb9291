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
// The help says the values' and the descriptions' words in the user's language.
struct QtOption
{
    const char *name;
    const char *value; // null for an option without a value
    const char *description;
};

constexpr QtOption QtOptions[] = {
    {"platform", QT_TRANSLATE_NOOP("CommandLine", "NAZWA[:OPCJE]"),
     QT_TRANSLATE_NOOP("CommandLine", "wtyczka platformy (xcb, wayland, offscreen...)")},
    {"platformpluginpath", QT_TRANSLATE_NOOP("CommandLine", "FOLDER"),
     QT_TRANSLATE_NOOP("CommandLine", "folder wtyczek platformy")},
    {"platformtheme", QT_TRANSLATE_NOOP("CommandLine", "MOTYW"), QT_TRANSLATE_NOOP("CommandLine", "motyw platformy")},
    {"plugin", QT_TRANSLATE_NOOP("CommandLine", "WTYCZKA"),
     QT_TRANSLATE_NOOP("CommandLine", "dodatkowa wtyczka urzadzen wejscia")},
    {"qmljsdebugger", QT_TRANSLATE_NOOP("CommandLine", "PORT"), QT_TRANSLATE_NOOP("CommandLine", "debuger QML/JS")},
    {"qwindowgeometry", QT_TRANSLATE_NOOP("CommandLine", "GEOMETRIA"),
     QT_TRANSLATE_NOOP("CommandLine", "polozenie i rozmiar pierwszego okna")},
    {"qwindowicon", QT_TRANSLATE_NOOP("CommandLine", "IKONA"), QT_TRANSLATE_NOOP("CommandLine", "ikona okien")},
    {"qwindowtitle", QT_TRANSLATE_NOOP("CommandLine", "TYTUL"),
     QT_TRANSLATE_NOOP("CommandLine", "tytul pierwszego okna")},
    {"reverse", nullptr, QT_TRANSLATE_NOOP("CommandLine", "uklad od prawej do lewej")},
    {"session", QT_TRANSLATE_NOOP("CommandLine", "SESJA"),
     QT_TRANSLATE_NOOP("CommandLine", "sesja menedzera sesji do przywrocenia")},
    {"display", QT_TRANSLATE_NOOP("CommandLine", "HOST:EKRAN"), QT_TRANSLATE_NOOP("CommandLine", "serwer X11")},
    {"geometry", QT_TRANSLATE_NOOP("CommandLine", "GEOMETRIA"),
     QT_TRANSLATE_NOOP("CommandLine", "jak -qwindowgeometry (X11)")},
    {"style", QT_TRANSLATE_NOOP("CommandLine", "STYL"), QT_TRANSLATE_NOOP("CommandLine", "styl kontrolek")},
    {"stylesheet", QT_TRANSLATE_NOOP("CommandLine", "PLIK"), QT_TRANSLATE_NOOP("CommandLine", "arkusz stylu z pliku")},
    {"widgetcount", nullptr, QT_TRANSLATE_NOOP("CommandLine", "na koncu liczba kontrolek, ktore zostaly")},
};

// The program's options and arguments, and Qt's, which only --help-all lists.
void describe(QCommandLineParser &parser, bool listQtOptions)
{
    // One text: its columns line up as a whole.
    parser.setApplicationDescription(
        QCoreApplication::translate(
            "CommandLine",
            "Tarvelin: mierzy przesuniecia obrazu i cienia wzgledem kratki i buduje TARVELIN.JSD.\n\n"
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
                                        QCoreApplication::translate("CommandLine",
                                                                    "argumenty to klatki: pliki albo folder, jak "
                                                                    "Ctrl+F (jeden plik: caly jego folder)")));
    // Taken out before the parser reads the line (cli/language.h): here it
    // is only listed.
    parser.addOption(QCommandLineOption(
        QStringLiteral("lang"),
        QCoreApplication::translate("CommandLine", "jezyk okna i komunikatow: pl (domyslny) albo en"),
        QCoreApplication::translate("CommandLine", "KOD")));
    for (const QtOption &qt : QtOptions) {
        QCommandLineOption option(QLatin1String(qt.name), QCoreApplication::translate("CommandLine", qt.description),
                                  qt.value ? QCoreApplication::translate("CommandLine", qt.value) : QString());
        if (!listQtOptions)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(
        QStringLiteral("IMAGE"), QCoreApplication::translate("CommandLine", "obraz wklejony jak przez \"Wklej Obraz\""),
        QCoreApplication::translate("CommandLine", "[IMAGE [SHADOW]] | --frames PLIK|FOLDER..."));
    parser.addPositionalArgument(QStringLiteral("SHADOW"),
                                 QCoreApplication::translate("CommandLine", "cien wklejony jak przez \"Wklej Cien\""),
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
    // Qt's "Usage: %1" in any language puts a blank before the path and
    // one after it, on the first line.
    const QString path = QCoreApplication::arguments().value(0);
    const qsizetype at = text.left(text.indexOf(QLatin1Char('\n'))).indexOf(QLatin1Char(' ') + path + QLatin1Char(' '));
    if (!path.isEmpty() && at >= 0)
        text.replace(at + 1, path.size(), QCoreApplication::applicationName());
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
            return stop(QCoreApplication::translate("CommandLine", "Brak klatek: --frames PLIK|FOLDER...") + usage, 2);
        for (const QString &path : pictures)
            if (!QFileInfo::exists(path))
                //: %1 the file or folder given after --frames
                return stop(QCoreApplication::translate("CommandLine", "Nie ma pliku ani folderu klatek %1.")
                                    .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())) +
                                QLatin1Char('\n'),
                            1);
        line.frames = pictures;
        return line;
    }
    if (pictures.size() > 2)
        return stop(QCoreApplication::translate("CommandLine", "Za duzo argumentow: najwyzej IMAGE i SHADOW.") + usage,
                    2);
    line.image = pictures.value(0);
    line.shadow = pictures.value(1);
    return line;
}

void openFromCommandLine(FileInput &files, const CommandLine &line)
{
    // One file stands for its whole folder: /anim/walk3.png opens /anim and passes the file along
    // as well. A single folder fails isFile() and goes to the next branch as it is.
    if (line.frames.size() == 1 && QFileInfo(line.frames.first()).isFile())
        return files.openFrames({QFileInfo(line.frames.first()).absolutePath()}, line.frames.first());
    if (!line.frames.isEmpty())
        return files.openFrames(line.frames);
    // Reached only without frames. The image goes in before the shadow, and either is skipped when
    // its path is empty.
    if (!line.image.isEmpty())
        files.openImage(line.image);
    if (!line.shadow.isEmpty())
        files.openShadow(line.shadow);
}

} // namespace tarvelin
