#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <string_view>
#include <vector>

class QMenu;
class QWidget;

namespace tarvelin {

// Every key of the program in one table. The window's keys are actions,
// made from it with their texts and keys and put on the menus it names; the
// canvas and the magnifier take theirs as key events, and are listed so the
// table is the whole of what the manual's key tables describe.
struct KeyEntry
{
    // Who answers: the window's actions wherever the focus is in it; the
    // canvas when it has the focus; the magnifier's own window; the
    // animation window.
    enum class Scope { Window, Canvas, Magnifier, Animation };
    // Both: in the canvas's menu and the list's.
    enum class Menu { None, Canvas, List, Both };

    std::string_view name; // the action's object name
    // The action's text and menu entry, none for a key event: the source
    // text of its translation in the "KeyMap" context.
    QString text;
    QList<QKeySequence> keys;
    Scope scope;
    Menu menu;
    int group; // entries of one menu with another group come after a separator
};

const std::vector<KeyEntry> &keyMap();
// The entry's text in the user's language, as its action shows it.
QString shownText(const KeyEntry &entry);
// The shown text of the entry of that name.
QString keyEntryText(std::string_view name);
// The entry of this scope one of whose keys is key, or null.
const KeyEntry *keyEntry(KeyEntry::Scope scope, QKeyCombination key);

// The window's actions, one for each Window entry, keys working wherever
// the focus is in the window.
void addWindowActions(QWidget *window);
// The window's action of that name; a name the window has no action of
// stops the program, naming it, in every build.
QAction *windowAction(const QWidget *window, std::string_view name);
// A menu of the window's actions, in the table's order, its groups apart.
QMenu *makeMenu(KeyEntry::Menu menu, const QWidget *window, QWidget *parent);

template <typename Receiver, typename Slot>
void onAction(const QWidget *window, std::string_view name, const Receiver *receiver, Slot slot)
{
    QObject::connect(windowAction(window, name), &QAction::triggered, receiver, slot);
}

} // namespace tarvelin
