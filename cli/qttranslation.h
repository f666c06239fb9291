#pragma once

class QCoreApplication;

namespace tarvelin {

// Qt's own texts in Polish, as the window's are: the file dialogs, the
// standard buttons, the overwrite question and the command line parser's
// messages. The program's own texts are not translated and stay as they
// are. Without Debian's qt6-translations-l10n Qt's texts stay English.
void loadQtTranslations(QCoreApplication &application);

} // namespace tarvelin
