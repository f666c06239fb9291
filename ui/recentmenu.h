#pragma once

#include <QMenu>

#include <functional>

namespace tarvelin {

class FileInput;
class FolderMemory;
struct RecentOpening;

// "Ostatnie" on the canvas's menu: the pictures, STI files and frame sets
// opened last, the latest first, each opened again as it was (an image as
// the image, a shadow as the shadow, a set from the frame it was shown
// from). Made afresh whenever it opens. An opening one of whose files or
// folders is gone is named, and forgotten.
class RecentMenu : public QMenu
{
    Q_OBJECT

public:
    RecentMenu(FolderMemory &folders, FileInput &files, std::function<void(const QString &)> message,
               QWidget *parent = nullptr);

    // The entry's text: "Obraz: walk_01.png", "Klatki: walk (folder)"...
    static QString entryText(const RecentOpening &opened);
    // Opens it again, or says it is gone and forgets it.
    void reopen(const RecentOpening &opened);

private:
    void fill();

    FolderMemory &m_folders;
    FileInput &m_files;
    std::function<void(const QString &)> m_message;
};

} // namespace tarvelin
