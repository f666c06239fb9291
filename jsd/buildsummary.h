#pragma once

#include "base/textformat.h"

#include <QString>
#include <QtGlobal>

namespace tarvelin {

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
