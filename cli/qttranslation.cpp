#include "cli/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tarvelin {

void loadQtTranslations(QCoreApplication &application)
{
    // Polish whatever the system's language: every other word in the window is.
    auto *translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace tarvelin
