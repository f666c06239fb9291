#pragma once

#include "base/refusal.h"
#include "cli/language.h"

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace tarvelin {

// Where a program in programDir finds its catalogues: translations/ beside
// it (unpacked, built, or the Windows forms), then ../share/tarvelin/
// translations (installed on Linux).
QStringList translationFolders(const QString &programDir);

// The program's texts and Qt's own (the file dialogs, the standard buttons,
// the command line parser's messages) in language. Polish is the source of
// the program's texts, so it needs only Qt's Polish catalogue (Debian's
// qt6-translations-l10n; without it Qt's texts stay English); English is
// Qt's source language and needs only the program's catalogue, looked for
// in folders. Refused, naming the catalogue, when it is not found or cannot
// be read; the texts then stay Polish.
Done loadTranslations(QCoreApplication &application, Language language, const QStringList &folders);
// The same from the program's own folders; a refusal is said on standard
// error, and the program goes on in Polish.
void loadProgramTranslations(QCoreApplication &application, Language language);

} // namespace tarvelin
