/*
 * Holds the window's shortcuts, the menu entries and the keys of the canvas, magnifier and
 * animation window in one table, built on first use and not changed afterwards. Entries of window
 * scope become QActions that are children of the window, and the menus show those same actions, so
 * a key and its menu item trigger one object. Entries of the other scopes get no action; a pressed
 * key is matched to them by lookup. The order of calls matters: the actions must be added to a
 * window before one is fetched by name or a menu is made.
 */
#include "ui/keymap.h"

#include "ui/requiredchild.h"

#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

namespace tarvelin {

namespace {

using Scope = KeyEntry::Scope;
using Menu = KeyEntry::Menu;

// Gives four alternative keys, not one sequence of four presses: with ControlModifier the list is
// Ctrl+Left, Ctrl+Right, Ctrl+Up and Ctrl+Down, and each matches by itself. One entry thus covers
// all directions, and its user has to read the direction from the key pressed.
QList<QKeySequence> arrows(Qt::KeyboardModifiers modifiers)
{
    QList<QKeySequence> keys;
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        keys << QKeySequence(modifiers | key);
    return keys;
}

// The order of the rows has a meaning. Menus list their entries in table order, so rows of one
// group must stay together or extra separators appear, and the lookups return the first match.
// Names have to be unique, since they become the object names by which the actions are found.
std::vector<KeyEntry> makeKeyMap()
{
    // Wraps each combination in a QKeySequence of its own, so they are alternatives: redo answers
    // to Ctrl+Y and also to Ctrl+Shift+Z. Passed to a single QKeySequence, the two would have to
    // be pressed one after the other.
    const auto keys = [](std::initializer_list<QKeyCombination> combinations) {
        QList<QKeySequence> list;
        for (const QKeyCombination combination : combinations)
            list << QKeySequence(combination);
        return list;
    };
    // A key may return in another scope, as F2 opens the magnifier from the window and closes it
    // in the magnifier's own scope, but within one scope it may stand only once. Texts are only
    // marked for translation here and stay in the source language.
    return {
        // What the workspace does on keys, also found with the mouse on the
        // canvas's menu: opening, stepping, the offsets and the magnifier.
        {"openImage", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Otworz obraz...")), keys({Qt::CTRL | Qt::Key_O}),
         Scope::Window, Menu::Canvas, 0},
        {"openShadow", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Otworz cien...")),
         keys({Qt::CTRL | Qt::SHIFT | Qt::Key_O}), Scope::Window, Menu::Canvas, 0},
        {"openFrames", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Otworz klatki...")), keys({Qt::CTRL | Qt::Key_F}),
         Scope::Window, Menu::Canvas, 0},
        {"openFrameFolder", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Otworz folder klatek...")),
         keys({Qt::CTRL | Qt::SHIFT | Qt::Key_F}), Scope::Window, Menu::Canvas, 0},
        // The set's files changed on disk taken again, the rows not
        // written kept.
        {"reread", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Wczytaj ponownie")), keys({Qt::CTRL | Qt::Key_R}),
         Scope::Window, Menu::Canvas, 0},
        // Plain PgDn and PgUp stay the bars' page steps. A held key repeats.
        {"nextFrame", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Nastepna klatka")),
         keys({Qt::CTRL | Qt::Key_PageDown}), Scope::Window, Menu::Canvas, 1},
        {"previousFrame", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Poprzednia klatka")),
         keys({Qt::CTRL | Qt::Key_PageUp}), Scope::Window, Menu::Canvas, 1},
        // Many frames at once, each one undo step.
        {"matchFrame", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Dopasuj do poprzedniej klatki")),
         keys({Qt::CTRL | Qt::Key_M}), Scope::Window, Menu::Canvas, 1},
        {"applyToAllFrames", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Przesuniecia na wszystkie klatki")),
         keys({Qt::CTRL | Qt::SHIFT | Qt::Key_A}), Scope::Window, Menu::Canvas, 1},
        {"shiftAllFrames", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Przesun wszystkie klatki...")),
         keys({Qt::CTRL | Qt::SHIFT | Qt::Key_M}), Scope::Window, Menu::Canvas, 1},
        {"copyOffsets", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Kopiuj przesuniecia")),
         keys({Qt::CTRL | Qt::SHIFT | Qt::Key_C}), Scope::Window, Menu::Canvas, 2},
        {"saveLog", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Zapisz dziennik przesuniec...")),
         keys({Qt::CTRL | Qt::SHIFT | Qt::Key_S}), Scope::Window, Menu::Canvas, 2},
        {"writeSti", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Zapisz przesuniecia w STI")),
         keys({Qt::CTRL | Qt::Key_W}), Scope::Window, Menu::Canvas, 2},
        // The open frame set written as an STI, and its shadows as another.
        {"exportSti", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Eksportuj STI")), keys({Qt::CTRL | Qt::Key_E}),
         Scope::Window, Menu::Canvas, 2},
        // Offsets typed in a dialog, or pasted as the line the copy writes.
        {"typeOffsets", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Wpisz przesuniecia...")),
         keys({Qt::CTRL | Qt::Key_G}), Scope::Window, Menu::Canvas, 2},
        {"pasteOffsets", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Wklej przesuniecia")),
         keys({Qt::CTRL | Qt::SHIFT | Qt::Key_V}), Scope::Window, Menu::Canvas, 2},
        {"magnifier", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Lupa")), keys({QKeyCombination(Qt::Key_F2)}),
         Scope::Window, Menu::Canvas, 3},
        {"animation", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Animacja")), keys({QKeyCombination(Qt::Key_F3)}),
         Scope::Window, Menu::Canvas, 3},

        // The build list's files, order and history, on the list's menu.
        {"saveList", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Zapisz liste")), keys({Qt::CTRL | Qt::Key_S}),
         Scope::Window, Menu::List, 0},
        {"saveListAs", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Zapisz liste jako...")), {}, Scope::Window,
         Menu::List, 0},
        {"loadList", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Wczytaj liste...")), keys({Qt::CTRL | Qt::Key_L}),
         Scope::Window, Menu::List, 0},
        {"readJsd", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Wczytaj plik JSD...")), keys({Qt::CTRL | Qt::Key_J}),
         Scope::Window, Menu::List, 0},
        // Each frame's chosen box type, frame 0 first, as the whole list.
        {"listFromFrames", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Lista z klatek")),
         keys({Qt::CTRL | Qt::SHIFT | Qt::Key_B}), Scope::Window, Menu::List, 0},
        {"moveUp", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Przesun w gore")), keys({Qt::ALT | Qt::Key_Up}),
         Scope::Window, Menu::List, 1},
        {"moveDown", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Przesun w dol")), keys({Qt::ALT | Qt::Key_Down}),
         Scope::Window, Menu::List, 1},
        {"undo", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Cofnij")), keys({Qt::CTRL | Qt::Key_Z}), Scope::Window,
         Menu::Both, 2},
        {"redo", QStringLiteral(QT_TRANSLATE_NOOP("KeyMap", "Ponow")),
         keys({Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}), Scope::Window, Menu::Both, 2},

        // The focused canvas's nudges (CanvasInput): a bar's arrow step, or
        // with Ctrl its trough step; Shift moves the shadow.
        {"nudgeCell", {}, arrows(Qt::NoModifier), Scope::Canvas, Menu::None, 0},
        {"nudgeShadow", {}, arrows(Qt::ShiftModifier), Scope::Canvas, Menu::None, 0},
        {"pageCell", {}, arrows(Qt::ControlModifier), Scope::Canvas, Menu::None, 0},
        {"pageShadow", {}, arrows(Qt::ControlModifier | Qt::ShiftModifier), Scope::Canvas, Menu::None, 0},

        // The magnifier's own keys (Magnifier), whatever the modifiers.
        {"zoomIn", {}, keys({QKeyCombination(Qt::Key_Plus), QKeyCombination(Qt::Key_Equal)}), Scope::Magnifier,
         Menu::None, 0},
        {"zoomOut", {}, keys({QKeyCombination(Qt::Key_Minus)}), Scope::Magnifier, Menu::None, 0},
        {"crosshair", {}, keys({QKeyCombination(Qt::Key_K)}), Scope::Magnifier, Menu::None, 0},
        {"grid", {}, keys({QKeyCombination(Qt::Key_S)}), Scope::Magnifier, Menu::None, 0},
        {"onionSkin", {}, keys({QKeyCombination(Qt::Key_C)}), Scope::Magnifier, Menu::None, 0},
        {"previousOnion", {}, keys({QKeyCombination(Qt::Key_P)}), Scope::Magnifier, Menu::None, 0},
        {"gameView", {}, keys({QKeyCombination(Qt::Key_G)}), Scope::Magnifier, Menu::None, 0},
        {"closeMagnifier", {}, keys({QKeyCombination(Qt::Key_F2), QKeyCombination(Qt::Key_Escape)}),
         Scope::Magnifier, Menu::None, 0},

        // The animation window's own keys (AnimationWindow), whatever the
        // modifiers.
        {"playPause", {}, keys({QKeyCombination(Qt::Key_Space)}), Scope::Animation, Menu::None, 0},
        {"animationBack", {}, keys({QKeyCombination(Qt::Key_Left)}), Scope::Animation, Menu::None, 0},
        {"animationForward", {}, keys({QKeyCombination(Qt::Key_Right)}), Scope::Animation, Menu::None, 0},
        {"faster", {}, keys({QKeyCombination(Qt::Key_Up)}), Scope::Animation, Menu::None, 0},
        {"slower", {}, keys({QKeyCombination(Qt::Key_Down)}), Scope::Animation, Menu::None, 0},
        {"previousDirection", {}, keys({QKeyCombination(Qt::Key_PageUp)}), Scope::Animation, Menu::None, 0},
        {"nextDirection", {}, keys({QKeyCombination(Qt::Key_PageDown)}), Scope::Animation, Menu::None, 0},
        {"animationZoomIn", {}, keys({QKeyCombination(Qt::Key_Plus), QKeyCombination(Qt::Key_Equal)}),
         Scope::Animation, Menu::None, 0},
        {"animationZoomOut", {}, keys({QKeyCombination(Qt::Key_Minus)}), Scope::Animation, Menu::None, 0},
        {"loop", {}, keys({QKeyCombination(Qt::Key_L)}), Scope::Animation, Menu::None, 0},
        {"animationBox", {}, keys({QKeyCombination(Qt::Key_K)}), Scope::Animation, Menu::None, 0},
        {"framesPerDirection", {}, keys({QKeyCombination(Qt::Key_N)}), Scope::Animation, Menu::None, 0},
        {"closeAnimation", {}, keys({QKeyCombination(Qt::Key_F3), QKeyCombination(Qt::Key_Escape)}),
         Scope::Animation, Menu::None, 0},
    };
}

} // namespace

// The table lives until the program ends and is never resized, so pointers and references to its
// entries stay valid.
const std::vector<KeyEntry> &keyMap()
{
    static const std::vector<KeyEntry> map = makeKeyMap();
    return map;
}

// Translates at the time of the call, so the table may be built before a translator is installed.
// The context has to stay the "KeyMap" under which the texts are marked, or no translation is
// found and the source text is shown.
QString shownText(const KeyEntry &entry)
{
    return QCoreApplication::translate("KeyMap", entry.text.toUtf8().constData());
}

QString keyEntryText(std::string_view name)
{
    for (const KeyEntry &entry : keyMap())
        if (entry.name == name)
            return shownText(entry);
    // No value is returned after this call, so the function relies on missingName not coming back.
    missingName("entry of the key table", name);
}

// The match is exact, modifiers included: Ctrl+Plus does not find zoomIn, while a bare Plus does.
// Where modifiers should not count, the caller has to strip them first. Null means the key has no
// entry in that scope.
const KeyEntry *keyEntry(Scope scope, QKeyCombination key)
{
    for (const KeyEntry &entry : keyMap())
        if (entry.scope == scope && entry.keys.contains(QKeySequence(key)))
            return &entry;
    return nullptr;
}

// To be called once for a window: a second call would give each shortcut two actions, which Qt
// treats as ambiguous and triggers neither. The texts are translated here once, so a later change
// of language does not reach actions already made. Nothing is connected yet.
void addWindowActions(QWidget *window)
{
    for (const KeyEntry &entry : keyMap()) {
        // Bare keys such as the arrows or S belong to a single canvas or tool window. As window
        // shortcuts they would be taken before the focused control could use them.
        if (entry.scope != Scope::Window)
            continue;
        auto *action = new QAction(shownText(entry), window);
        // The length is passed along because a string_view need not end in a null character.
        action->setObjectName(QLatin1String(entry.name.data(), qsizetype(entry.name.size())));
        // The list may be empty: saveListAs has no key and is reached through its menu.
        action->setShortcuts(entry.keys);
        // The keys work wherever the focus is in the window: on a bar, the
        // list or a button.
        action->setShortcutContext(Qt::WindowShortcut);
        // Being the window's child is not enough for a shortcut to work; the action must also be
        // added to a widget.
        window->addAction(action);
    }
}

// Finds the action by the object name set in addWindowActions, so only names of window scope can
// be asked for.
QAction *windowAction(const QWidget *window, std::string_view name)
{
    return requiredChild<QAction>(window, name);
}

// The menu belongs to parent, its actions to window, so a text or enabled state changed on an
// action shows in each menu holding it. Entries marked Both go into the canvas's menu and the
// list's. An entry that names a menu must have window scope, or there is no action to add.
QMenu *makeMenu(Menu menu, const QWidget *window, QWidget *parent)
{
    auto *made = new QMenu(parent);
    const KeyEntry *previous = nullptr;
    for (const KeyEntry &entry : keyMap()) {
        if (entry.menu != menu && !(entry.menu == Menu::Both && menu != Menu::None))
            continue;
        // Compares with the last entry put into this menu, not the last row of the table, and any
        // difference counts, not just a higher number. The canvas's menu runs through groups 0, 1,
        // 2, 3 and then 2 again for undo and redo, which makes four separators; the list's runs
        // through 0, 1, 2 and gets two.
        if (previous && previous->group != entry.group)
            made->addSeparator();
        made->addAction(windowAction(window, entry.name));
        previous = &entry;
    }
    return made;
}

} // namespace tarvelin
