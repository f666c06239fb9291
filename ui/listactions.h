#pragma once

#include "base/programfolders.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;

namespace tarvelin {

class BuildList;
class EditHistory;
class FolderMemory;

// The questions the list's actions ask. None of them blocks: each reply
// comes through its callback, at once from a test or when the user has
// answered a window-modal box.
struct ListQuestions
{
    enum class Question { SaveBeforeClose, EmptyBuild, Reread };
    enum class Answer { Save, Discard, Cancel };
    enum class FileRole { SaveList, OpenList, OpenJsd };

    // SaveBeforeClose, also asked before a new frame set replaces an offset
    // log not saved, offers Save, Discard and Cancel; EmptyBuild offers Save
    // (write the empty file) and Cancel; Reread, asked by Ctrl+R when the
    // user and a file both changed a frame's offsets, offers Save (keep
    // the window's offsets, "Zachowaj moje"), Discard (take the file's,
    // "Wez z pliku") and Cancel (read nothing).
    std::function<void(Question question, const QString &text, std::function<void(Answer)> reply)> ask;
    // reply gets the chosen path; a cancelled choice does not reply.
    std::function<void(FileRole role, std::function<void(const QString &path)> reply)> chooseFile;
};

// The build list's keys, context menu, dialogs and questions: save and load
// the list, read a TARVELIN.JSD back, reorder, undo and redo, the build's
// summary, and the question before closing a window whose list has changed
// or before a new frame set throws away an offset log not saved. The list's
// file and whether it changed since are BuildList's; this shows them and
// forwards to its operations.
class ListActions : public QObject
{
    Q_OBJECT

public:
    // The list's actions are the window's, made from the key map before;
    // the list's dialogs keep their folder in folders.
    ListActions(QWidget *window, QListWidget *view, QPushButton *buildButton, BuildList &list,
                EditHistory &history, FolderMemory &folders, const ProgramFolders &programFolders,
                std::function<void(const QString &)> message);

    void setQuestions(ListQuestions questions) { m_questions = std::move(questions); }

    void saveList();
    void saveListAs();
    void loadList();
    void readJsd();
    void moveUp();
    void moveDown();
    void undo();
    void redo();
    // "Buduj": asks first when an empty list would replace a file that holds
    // records; says what it wrote.
    void build();
    // Whether the window may close now. When the list has changed since its
    // last build or save, or saveLog is given for an offset log not saved,
    // it asks one question for both and closes the window itself once the
    // answer allows it. saveLog saves the log as Ctrl+Shift+S does and says
    // whether it did.
    // Offsets in STI files not written yet (sti.files names them) are
    // named in the same question, and written first by sti.write, which
    // says whether it wrote them.
    struct UnwrittenSti
    {
        QStringList files;
        std::function<bool()> write;
    };
    bool mayClose(const std::function<bool()> &saveLog = {}, const UnwrittenSti &sti = {});
    // A new frame set starts a new offset log: the one not saved (saveLog
    // given) and the offsets not written are asked about as on closing,
    // and replace runs once the answer allows it.
    void mayReplaceLog(std::function<bool()> saveLog, const UnwrittenSti &sti, std::function<void()> replace);
    // What a write of something else than the list says, in the strip
    // under "Dod" where the list's notes go: one line a note, the whole of
    // them its tooltip.
    void showNotes(const QStringList &notes);
    // Ctrl+R's question (FileInput::RereadQuestion): take hears whether to
    // keep the window's offsets, and nothing when the user cancels.
    void askReread(const QString &text, std::function<void(bool keepMine)> take);

    QAction *action(const char *name) const;

private:
    // Asked alike before closing and before a new frame set replaces the log.
    static QString logQuestion();
    // The one question that names everything not saved: the list, the log
    // and the offsets of the STI files sti names, at least one.
    static QString unsavedQuestion(bool list, bool log, const QStringList &sti);

    void saveTo(const QString &path, std::function<void()> then);
    void saveListAndClose();
    void writeBuild();
    // A success worth a word that needs no answer, in a label where it
    // covers no control.
    void showNote(const QString &text);
    void ask(ListQuestions::Question question, const QString &text, std::function<void(ListQuestions::Answer)> reply);
    void chooseFile(ListQuestions::FileRole role, std::function<void(const QString &)> reply);
    void closeWindow();

    QWidget *m_window;
    QListWidget *m_view;
    QPushButton *m_buildButton;
    BuildList &m_list;
    EditHistory &m_history;
    FolderMemory &m_folders;
    ProgramFolders m_programFolders;
    ListQuestions m_questions;
    std::function<void(const QString &)> m_message;
    QMenu *m_menu;
    QLabel *m_note;
    bool m_closeAgreed = false;
};

} // namespace tarvelin
