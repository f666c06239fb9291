/*
 * Maps language codes to Language values and back, and settles which language a run speaks.
 * takeLanguageArgument lifts --lang off the command line without judging the code it finds;
 * chosenLanguage ranks the language asked for, the remembered one and the LANGUAGE list.
 * languageCode is where the codes are spelled, and the lookups and the refusal text go through it.
 */
#include "cli/language.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cstring>

namespace tarvelin {

// A loaded catalogue translates the source text "pl" into its own code. With none loaded,
// translate returns "pl" itself; a code languageNamed does not know gives Polish too.
Language spokenLanguage()
{
    //: The code of the catalogue's language, as --lang takes it
    return languageNamed(QCoreApplication::translate("Language", "pl")).value_or(Language::Polish);
}

QString languageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("pl");
}

std::optional<Language> languageNamed(const QString &code)
{
    for (const Language language : {Language::Polish, Language::English})
        if (code.compare(languageCode(language), Qt::CaseInsensitive) == 0)
            return language;
    return std::nullopt;
}

QStringList knownLanguageCodes() { return {languageCode(Language::Polish), languageCode(Language::English)}; }

std::optional<Language> languageOfList(const QString &list)
{
    // Entries are tried in order: in "de:en_GB:pl", "de" matches nothing and "en_GB" is cut to
    // "en", so English is returned.
    for (const QString &entry : list.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // "en_GB.UTF-8@euro": the language is what comes before the country.
        const qsizetype end = entry.indexOf(QRegularExpression(QStringLiteral("[_.@-]")));
        if (const std::optional<Language> named = languageNamed(entry.left(end)))
            return named;
    }
    return std::nullopt;
}

LanguageArgument takeLanguageArgument(int argc, char **argv)
{
    LanguageArgument taken;
    for (int i = 0; i < argc; ++i) {
        const char *argument = argv[i];
        // After "--" every argument is a file, "--lang" too.
        if (i > 0 && std::strcmp(argument, "--") == 0) {
            taken.rest.insert(taken.rest.end(), argv + i, argv + argc);
            break;
        }
        if (i > 0 && std::strcmp(argument, "--lang") == 0) {
            if (i + 1 == argc) {
                taken.missingValue = true;
                break;
            }
            // The next argument is the value whatever it looks like; the increment keeps it out of
            // rest.
            taken.given = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (i > 0 && std::strncmp(argument, "--lang=", 7) == 0) {
            // "--lang=" alone leaves given present but empty, with missingValue still false.
            taken.given = QString::fromLocal8Bit(argument + 7);
            continue;
        }
        // rest holds argv's own pointers, not copies, and starts with argv[0], which is not tested
        // as an option.
        taken.rest.push_back(argv[i]);
    }
    return taken;
}

QString unknownLanguage(const QString &given)
{
    const QString known = knownLanguageCodes().join(QStringLiteral(", "));
    if (given.isEmpty())
        //: %1 the languages' codes
        return QCoreApplication::translate("Language", "Opcja --lang wymaga jezyka: %1.").arg(known);
    //: %1 what was given, %2 the languages' codes
    return QCoreApplication::translate("Language", "Nieznany jezyk %1 w --lang; znane: %2.").arg(given, known);
}

Language chosenLanguage(const std::optional<Language> &asked, const std::optional<Language> &remembered,
                        const QString &languageVariable)
{
    if (asked)
        return *asked;
    if (remembered)
        return *remembered;
    return languageOfList(languageVariable).value_or(Language::Polish);
}

} // namespace tarvelin
