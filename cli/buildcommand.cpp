#include "cli/buildcommand.h"

#include "jsd/buildsummary.h"
#include "jsd/jsdmessages.h"
#include "jsd/jsdreader.h"
#include "jsd/jsdwriter.h"
#include "jsd/listfile.h"
#include "core/coremessages.h"
#include "core/offsetlogreader.h"
#include "core/stiframes.h"
#include "core/stioffsets.h"
#include "sti/stifile.h"
#include "sti/stimessages.h"
#include "cli/arguments.h"
#include "cli/programinfo.h"
#include "cli/qttranslation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace tarvelin {

namespace {

enum Status { Done = 0, Refused = 1, Usage = 2 };

// Every message names a file by its absolute path, as the window does,
// however it was typed; no name stays no name.
QString absolute(const QString &path) { return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath(); }

// UTF-8 on every system, so that output redirected on Windows is the same
// bytes as on Linux, whatever the machine's code page.
void say(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int usage(const QString &why)
{
    say(stderr, why);
    //: The options stay as they are; the following lines line up after "Uzycie: "
    say(stderr, QCoreApplication::translate(
                    "BuildCommand",
                    "Uzycie: tarvelin --build TYP[,TYP...] [--output PLIK]\n"
                    "        tarvelin --read PLIK\n"
                    "        tarvelin --sti-info PLIK.STI\n"
                    "        tarvelin --sti-offsets OBRAZ.STI [--shadow CIEN.STI] --from PLIK.CSV\n"
                    "        tarvelin --make-sti WYNIK.STI [--shadow WYNIK_SH.STI] [--frames-per-direction N] "
                    "KLATKA..."));
    return Usage;
}

// "--output: pusta nazwa pliku." for an option given an empty name.
QString emptyName(const QString &option)
{
    //: %1 the option
    return QCoreApplication::translate("BuildCommand", "%1: pusta nazwa pliku.").arg(option);
}

QString unknownArgument(const QString &argument)
{
    //: %1 the argument as given
    return QCoreApplication::translate("BuildCommand", "Nieznany argument \"%1\".").arg(argument);
}

int build(const QString &list, const QString &output)
{
    QList<int> types;
    for (const QString &text : list.split(QLatin1Char(','))) {
        const std::optional<int> type = parseJsdBoxType(text);
        if (!type)
            return usage(QStringLiteral("--build: ") + notAJsdBoxType(text));
        types << *type;
    }
    const ProgramFolders folders = programFolders();
    const QString path = output.isEmpty() ? QDir(folders.writable()).filePath(QLatin1String(JsdOutputName)) : output;
    const Result<qint64> written =
        output.isEmpty() ? buildJsdFile(folders, types) : writeJsdFileTo(folders, types, output);
    if (!written) {
        say(stderr, written.message());
        return Refused;
    }
    say(stdout, buildSummary(path, types.size(), written.value()));
    return Done;
}

int read(const QString &path)
{
    const Result<JsdRecovered> read = readJsdFile(path, programFolders());
    if (!read) {
        say(stderr, read.message());
        return Refused;
    }
    for (const QString &note : read->notes)
        say(stderr, note);
    for (const int type : read->types)
        say(stdout, QString::number(type));
    return Done;
}

// One line a subimage, its fields between tabs so that a script can cut
// them: index, WIDTHxHEIGHT, X,Y, "klatka K/N" where the application data
// sets it, and the names of the tile flags set, comma-separated. An RGB
// file's one picture has no offsets to show.
int stiInfo(const QString &path)
{
    const Result<StiFile> sti = StiFile::open(path);
    if (!sti) {
        say(stderr, sti.message());
        return Refused;
    }
    const QChar tab(QLatin1Char('\t'));
    //: --sti-info's column of a subimage's animation frame: %1 the frame, %2 of how many
    const QString frameWord = QCoreApplication::translate("BuildCommand", "klatka %1/%2");
    for (qsizetype i = 0; i < sti->subimageCount(); ++i) {
        const StiSubimage &sub = sti->subimage(i);
        QString line = QString::number(i) + tab + QString::number(sub.size.width()) + QLatin1Char('x') +
                       QString::number(sub.size.height());
        if (sti->indexed())
            line += tab + QString::number(sub.offset.x()) + QLatin1Char(',') + QString::number(sub.offset.y());
        if (const std::optional<StiAnimationFrame> frame = sti->animationFrame(i))
            line += tab + frameWord.arg(QString::number(frame->frame), QString::number(frame->count));
        const QByteArray data = sti->applicationData(i);
        if (const QStringList flags = data.isEmpty() ? QStringList() : stiTileFlagNames(uchar(data[StiTileFlagsField]));
            !flags.isEmpty())
            line += tab + flags.join(QLatin1Char(','));
        say(stdout, line);
    }
    return Done;
}

// A number of frames a direction as the option takes it: 1 to 255 in
// decimal digits alone; 0 for any other text.
int parsedFramesPerDirection(const QString &text)
{
    if (text.isEmpty() || text.size() > 3 || text.startsWith(QLatin1Char('0')))
        return 0;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + (c.unicode() - '0');
    }
    return value <= 255 ? value : 0;
}

// What a write of STI files did, one line a file, or its refusal.
int sayNotes(const Result<QStringList> &notes)
{
    if (!notes) {
        say(stderr, notes.message());
        return Refused;
    }
    for (const QString &note : notes.value())
        say(stdout, note);
    return Done;
}

// The log's image columns into the image STI and its shadow columns into
// the shadow STI, as Ctrl+W writes them: the rows that name the image STI
// from the log's folder.
int stiOffsets(const QString &imagePath, const QString &shadowPath, const QString &logPath)
{
    const Result<OffsetLog> read = loadOffsetLog(logPath);
    const Result<OffsetLog> log = read ? stiRowsOf(read.value(), logPath, imagePath) : read;
    if (!log) {
        say(stderr, log.message());
        return Refused;
    }
    Result<StiFile> image = StiFile::open(imagePath);
    if (!image) {
        say(stderr, image.message());
        return Refused;
    }
    std::optional<Result<StiFile>> shadow;
    if (!shadowPath.isEmpty()) {
        shadow = StiFile::open(shadowPath);
        if (!*shadow) {
            say(stderr, shadow->message());
            return Refused;
        }
    }
    const Result<QStringList> notes =
        writeLogToSti(log.value(), imagePath, image.value(), imagePath, shadow ? &shadow->value() : nullptr, shadowPath);
    return sayNotes(notes && notes->isEmpty() ? QStringList{stiNothingToWrite()} : notes);
}

// Each picture frame with its top-left pixel at the draw point, so the
// STI's offsets are where the crops begin; each STI frame as it is stored,
// at its stored offsets. Every frame is read before either file is written,
// so the output may be one of the inputs.
int makeStiFiles(const QString &imagePath, const QString &shadowPath, const QStringList &framePaths,
                 int framesPerDirection)
{
    const FrameSet set = FrameSet::fromPaths(framePaths);
    if (const QString leftOut = set.leftOutReason(); !leftOut.isEmpty())
        say(stderr, leftOut);
    for (const QString &note : set.stiNotes())
        say(stderr, note);
    // A file of frames that cannot be read would be left out of the STI.
    if (set.stiRefused() > 0)
        return Refused;
    const Result<MadeSti> made =
        makeFrameSetSti(set, storedOffsets(set), !shadowPath.isEmpty(), imagePath, shadowPath, framesPerDirection);
    if (!made) {
        say(stderr, made.message());
        return Refused;
    }
    return sayNotes(writeMadeSti(made.value(), imagePath, shadowPath));
}

} // namespace

std::optional<int> runBuildCommand(int argc, char **argv, Language language)
{
    bool asked = false;
    for (int i = 1; i < argc; ++i)
        for (const char *option : {"--build", "--read", "--output", "--sti-info", "--sti-offsets", "--make-sti", "--from",
                                   "--shadow", "--frames-per-direction"})
            if (std::strncmp(argv[i], option, std::strlen(option)) == 0)
                asked = true;
    if (!asked)
        return std::nullopt;
    // The application first, so that its translations say why a name is
    // unusable too; the check reads argv's own bytes, not the arguments.
    QCoreApplication app(argc, argv);
    loadProgramTranslations(app, language);
    if (const QString unusable = unusableArgument(argc, argv); !unusable.isEmpty())
        return usage(unusable);
    QCommandLineParser parser;
    const QCommandLineOption buildOption(QStringLiteral("build"), {}, QStringLiteral("TYP,..."));
    const QCommandLineOption outputOption(QStringLiteral("output"), {}, QStringLiteral("PLIK"));
    const QCommandLineOption readOption(QStringLiteral("read"), {}, QStringLiteral("PLIK"));
    const QCommandLineOption stiInfoOption(QStringLiteral("sti-info"), {}, QStringLiteral("PLIK.STI"));
    const QCommandLineOption stiOffsetsOption(QStringLiteral("sti-offsets"), {}, QStringLiteral("OBRAZ.STI"));
    const QCommandLineOption makeStiOption(QStringLiteral("make-sti"), {}, QStringLiteral("WYNIK.STI"));
    const QCommandLineOption shadowOption(QStringLiteral("shadow"), {}, QStringLiteral("CIEN.STI"));
    const QCommandLineOption fromOption(QStringLiteral("from"), {}, QStringLiteral("PLIK.CSV"));
    const QCommandLineOption perDirectionOption(QStringLiteral("frames-per-direction"), {}, QStringLiteral("N"));
    parser.addOptions({buildOption, outputOption, readOption, stiInfoOption, stiOffsetsOption, makeStiOption, shadowOption,
                       fromOption, perDirectionOption});
    if (!parser.parse(QCoreApplication::arguments()))
        return usage(parser.errorText());
    for (const QCommandLineOption *option :
         {&stiOffsetsOption, &makeStiOption, &shadowOption, &fromOption, &perDirectionOption})
        if (parser.values(*option).size() > 1)
            return usage(QCoreApplication::translate("BuildCommand", "Kazda opcja moze byc podana tylko raz."));
    const bool offsetsIn = parser.isSet(stiOffsetsOption), making = parser.isSet(makeStiOption);
    const bool building = parser.isSet(buildOption), reading = parser.isSet(readOption);
    if (parser.isSet(perDirectionOption) && !making)
        return usage(QCoreApplication::translate("BuildCommand", "--frames-per-direction idzie tylko z --make-sti."));
    if (offsetsIn || making) {
        if (offsetsIn && making)
            return usage(QCoreApplication::translate("BuildCommand", "Podaj albo --sti-offsets, albo --make-sti."));
        const QString name = offsetsIn ? QStringLiteral("--sti-offsets") : QStringLiteral("--make-sti");
        if (building || reading || parser.isSet(stiInfoOption) || parser.isSet(outputOption))
            //: %1 the option, --sti-offsets or --make-sti
            return usage(
                QCoreApplication::translate("BuildCommand", "%1 idzie bez --build, --read, --sti-info i --output.")
                    .arg(name));
        const QString output = absolute(parser.value(offsetsIn ? stiOffsetsOption : makeStiOption));
        const QString shadow = absolute(parser.value(shadowOption));
        if (output.isEmpty() || (parser.isSet(shadowOption) && shadow.isEmpty()))
            return usage(emptyName(name));
        if (parser.isSet(shadowOption) && QFileInfo(shadow).absoluteFilePath() == QFileInfo(output).absoluteFilePath())
            //: %1 the option, --sti-offsets or --make-sti
            return usage(QCoreApplication::translate("BuildCommand", "--shadow: ten sam plik co %1.").arg(name));
        const QStringList frames = parser.positionalArguments();
        if (making) {
            if (parser.isSet(fromOption))
                return usage(QCoreApplication::translate("BuildCommand", "--from idzie tylko z --sti-offsets."));
            if (frames.isEmpty())
                return usage(QCoreApplication::translate("BuildCommand", "--make-sti: brak klatek."));
            int perDirection = 0;
            if (parser.isSet(perDirectionOption)) {
                const QString text = parser.value(perDirectionOption);
                perDirection = parsedFramesPerDirection(text);
                if (perDirection == 0)
                    //: %1 the text given
                    return usage(QCoreApplication::translate(
                                     "BuildCommand", "--frames-per-direction: \"%1\" nie jest liczba od 1 do 255.")
                                     .arg(text));
            }
            return makeStiFiles(output, shadow, frames, perDirection);
        }
        if (!frames.isEmpty())
            return usage(unknownArgument(frames.first()));
        if (!parser.isSet(fromOption))
            return usage(QCoreApplication::translate("BuildCommand", "--sti-offsets: brak --from PLIK.CSV."));
        if (parser.value(fromOption).isEmpty())
            return usage(emptyName(QStringLiteral("--from")));
        return stiOffsets(output, shadow, absolute(parser.value(fromOption)));
    }
    if (parser.isSet(fromOption))
        return usage(QCoreApplication::translate("BuildCommand", "--from idzie tylko z --sti-offsets."));
    if (parser.isSet(shadowOption))
        return usage(QCoreApplication::translate("BuildCommand", "--shadow idzie tylko z --sti-offsets i --make-sti."));
    if (!parser.positionalArguments().isEmpty())
        return usage(unknownArgument(parser.positionalArguments().first()));
    if (parser.isSet(stiInfoOption)) {
        if (building || reading || parser.isSet(outputOption))
            return usage(
                QCoreApplication::translate("BuildCommand", "--sti-info idzie bez --build, --read i --output."));
        if (parser.values(stiInfoOption).size() > 1)
            return usage(QCoreApplication::translate("BuildCommand", "Kazda opcja moze byc podana tylko raz."));
        return stiInfo(absolute(parser.value(stiInfoOption)));
    }
    if (building == reading)
        return usage(QCoreApplication::translate("BuildCommand", "Podaj albo --build, albo --read."));
    if (parser.values(buildOption).size() > 1 || parser.values(readOption).size() > 1 ||
        parser.values(outputOption).size() > 1)
        return usage(QCoreApplication::translate("BuildCommand", "Kazda opcja moze byc podana tylko raz."));
    if (reading) {
        if (parser.isSet(outputOption))
            return usage(QCoreApplication::translate("BuildCommand", "--output idzie tylko z --build."));
        return read(absolute(parser.value(readOption)));
    }
    if (parser.isSet(outputOption) && parser.value(outputOption).isEmpty())
        return usage(emptyName(QStringLiteral("--output")));
    return build(parser.value(buildOption), absolute(parser.value(outputOption)));
}

} // namespace tarvelin
