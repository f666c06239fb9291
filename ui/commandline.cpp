#include "ui/commandline.h"

#include "ui/fileinput.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

namespace tarvelin {

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tarvelin: mierzy przesuniecia obrazu i cienia wzgledem kratki i buduje TARVELIN.JSD.\n\n"
                       "Bez okna:\n"
                       "  tarvelin --build TYP[,TYP...] [--output PLIK]  buduje plik JSD\n"
                       "  tarvelin --read PLIK                           wypisuje typy z pliku JSD"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("IMAGE"), QStringLiteral("obraz wklejony jak przez \"Wklej Obraz\""),
                                 QStringLiteral("[IMAGE [SHADOW]]"));
    parser.addPositionalArgument(QStringLiteral("SHADOW"), QStringLiteral("cien wklejony jak przez \"Wklej Cien\""),
                                 QStringLiteral(" "));

    CommandLine line;
    const auto stop = [&line](const QString &text, int exitCode) {
        line.action = CommandLine::Action::Print;
        line.text = text;
        line.exitCode = exitCode;
        return line;
    };
    // The two arguments share one usage entry, which leaves blanks at the
    // end of the usage line.
    const QString helpText = parser.helpText().replace(QRegularExpression(QStringLiteral(" +\n")), QStringLiteral("\n"));
    const QString usage = QStringLiteral("\n\n") + helpText;
    if (!parser.parse(arguments))
        return stop(parser.errorText() + usage, 2);
    if (parser.isSet(help))
        return stop(helpText, 0);
    if (parser.isSet(version))
        return stop(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
                        QLatin1Char('\n'),
                    0);
    const QStringList pictures = parser.positionalArguments();
    if (pictures.size() > 2)
        return stop(QStringLiteral("Za duzo argumentow: najwyzej IMAGE i SHADOW.") + usage, 2);
    line.image = pictures.value(0);
    line.shadow = pictures.value(1);
    return line;
}

void openFromCommandLine(FileInput &files, const CommandLine &line)
{
    if (!line.image.isEmpty())
        files.openImage(line.image);
    if (!line.shadow.isEmpty())
        files.openShadow(line.shadow);
}

} // namespace tarvelin
