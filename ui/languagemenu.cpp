/*
 * Builds a menu of two checkable entries; a pick goes to the folder memory and, when it differs
 * from the running language, to the note callback, while nothing here switches the texts already
 * shown.
 */
#include "ui/languagemenu.h"

#include "cli/language.h"
#include "ui/foldermemory.h"

#include <QActionGroup>

namespace tarvelin {

namespace {

// Each language in its own words: the texts are the same in every catalogue.
QString ownName(Language language) { return language == Language::English ? QStringLiteral("English") : QStringLiteral("Polski"); }

QString fromTheNextStart(Language language)
{
    return language == Language::English ? QStringLiteral("English from the next start.")
                                         : QStringLiteral("Po polsku od nastepnego uruchomienia.");
}

} // namespace

// folders is kept by reference and must outlive the menu; note is called without a check for an
// empty function.
LanguageMenu::LanguageMenu(FolderMemory &folders, std::function<void(const QString &)> note, QWidget *parent)
    : QMenu(QStringLiteral("Jezyk / Language"), parent), m_folders(folders), m_note(std::move(note))
{
    setObjectName(QStringLiteral("language"));
    // Exclusive by default, so checking one entry unchecks the other.
    auto *group = new QActionGroup(this);
    const Language spoken = spokenLanguage();
    for (const Language language : {Language::Polish, Language::English}) {
        QAction *entry = addAction(ownName(language));
        entry->setObjectName(QStringLiteral("language_") + languageCode(language));
        entry->setCheckable(true);
        entry->setChecked(language == spoken);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, language, spoken] {
            // Stored even when it is the running language: with Polish running, picking English
            // and then Polish must overwrite English, and the second pick gives no note.
            m_folders.rememberLanguage(language);
            if (language != spoken)
                m_note(fromTheNextStart(language));
        });
    }
}

} // namespace tarvelin
