/*
 * Installs the translator a language needs and reports a catalogue that could not be loaded.
 * loadProgramTranslations supplies the program's own folders and prints the refusal, while
 * loadTranslations chooses between Qt's Polish catalogue and the program's, whose name is built
 * from languageCode.
 */
#include "cli/qttranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace tarvelin {

QStringList translationFolders(const QString &programDir)
{
    const QDir dir(programDir);
    return {dir.filePath(QStringLiteral("translations")),
            QDir::cleanPath(dir.filePath(QStringLiteral("../share/tarvelin/translations")))};
}

Done loadTranslations(QCoreApplication &application, Language language, const QStringList &folders)
{
    // The application is the parent, so an installed translator lives as long as it does; one that
    // loaded nothing is deleted below.
    auto *translator = new QTranslator(&application);
    if (language == Language::Polish) {
        if (translator->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
        // This counts as success even without Qt's catalogue.
        return {};
    }
    const QString name = QStringLiteral("tarvelin_") + languageCode(language) + QStringLiteral(".qm");
    // The first folder whose file loads wins; a file that fails to load in one folder does not
    // stop the search.
    for (const QString &folder : folders)
        if (translator->load(QDir(folder).filePath(name))) {
            QCoreApplication::installTranslator(translator);
            return {};
        }
    delete translator;
    // Only the first folder's path is named, though each folder was tried.
    const QString where = folders.isEmpty() ? name : QDir(folders.first()).filePath(name);
    const QString reason = QCoreApplication::translate("Language", "brak pliku lub plik uszkodzony");
    //: %1 the catalogue's file, %2 the reason
    return Refusal{QCoreApplication::translate("Language", "Nie mozna wczytac tlumaczenia %1: %2. Program mowi po polsku.")
                       .arg(QDir::toNativeSeparators(where), reason),
                   reason};
}

void loadProgramTranslations(QCoreApplication &application, Language language)
{
    const Done loaded = loadTranslations(application, language, translationFolders(QCoreApplication::applicationDirPath()));
    if (!loaded)
        std::fputs((loaded.message() + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

} // namespace tarvelin
