#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvelin {

// The languages the program speaks. Polish is the source of every text; the
// others come from a catalogue built from translations/tarvelin_CODE.ts.
enum class Language { Polish, English };

// The language the texts are in now: that of the catalogue loaded, Polish
// when none is.
Language spokenLanguage();

// "pl", "en": as --lang takes them.
QString languageCode(Language language);
std::optional<Language> languageNamed(const QString &code);
QStringList knownLanguageCodes();

// The language a LANGUAGE variable names ("en_GB:en", "de:pl"), as gettext
// and Qt read it: its first entry of a language the program speaks.
std::optional<Language> languageOfList(const QString &list);

// The command line with --lang taken out, so that the forms and the window's
// parser see what they always saw; given is the code asked for (the last
// one, where it is given twice), missing when the option came without one.
struct LanguageArgument
{
    std::vector<char *> rest;
    std::optional<QString> given;
    bool missingValue = false;
};
LanguageArgument takeLanguageArgument(int argc, char **argv);

// The refusal of --lang without a language the program speaks (given is
// empty when none came), naming those it speaks.
QString unknownLanguage(const QString &given);

// The language of a run: the one asked for on the command line, else the
// one chosen in the window before (remembered), else LANGUAGE's, else Polish.
Language chosenLanguage(const std::optional<Language> &asked, const std::optional<Language> &remembered,
                        const QString &languageVariable);

} // namespace tarvelin
