#pragma once

#include <QMenu>

#include <functional>

namespace tarvelin {

class FolderMemory;

// "Jezyk / Language" on the canvas's menu, in both languages so that a user
// who reads only one finds it: each language named in its own words, the
// one the window speaks checked. The one chosen is remembered for the next
// start, which speaks it; a note says so in that language.
class LanguageMenu : public QMenu
{
    Q_OBJECT

public:
    LanguageMenu(FolderMemory &folders, std::function<void(const QString &)> note, QWidget *parent = nullptr);

private:
    FolderMemory &m_folders;
    std::function<void(const QString &)> m_note;
};

} // namespace tarvelin
