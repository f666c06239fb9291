#pragma once

#include <QString>
#include <QtGlobal>

namespace tarvelin {

// The Polish form a count's noun takes: 1 wpis, 2-4 wpisy (not 12-14),
// otherwise wpisow. Each form is a text of its own to translate, its
// number in it.
enum class PolishPlural { One, Few, Many };
PolishPlural polishPlural(qint64 count);

// A count with its noun in the form the number takes, words not translated.
QString countedWord(qint64 count, const char *one, const char *few, const char *many);

// The three forms as texts to translate, each marked QT_TRANSLATE_NOOP in
// context: "1 wpis", then "%1 wpisy" and "%1 wpisow" with the number's
// place.
struct PluralForms
{
    const char *context;
    const char *one, *few, *many;
};
// The count in the form it takes, translated.
QString countedText(qint64 count, const PluralForms &forms);

QString entriesText(qint64 count);
QString bytesText(qint64 count);

// What a build says it did: "Zapisano TARVELIN.JSD: 3 wpisy, 262 bajty",
// then the folder it went to on a line of its own.
QString buildSummary(const QString &path, qint64 entries, qint64 bytes);

} // namespace tarvelin
