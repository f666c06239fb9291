#pragma once

#include "core/picturepaste.h"
#include "core/framesetdocument.h"
#include "core/workspace.h"
#include "jsd/buildlist.h"
#include "ui/foldermemory.h"
#include "ui/listactions.h"
#include "cli/programinfo.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace tarvelin {

class AnimationWindow;
class EditHistory;
class FileInput;
class OffsetsInput;
class StiExport;
class CanvasInput;
class Magnifier;
class MessageQueue;
class PaletteMember;
class PictureAreaView;

// The one window: it lays out the controls of the measuring workspace and
// the JSD builder, forwards clicks, bar moves and clipboard pictures to the
// two models and shows what they report.
class Tarvelin : public QWidget
{
    Q_OBJECT

public:
    // How the window talks back to the user. Tests replace both so that
    // nothing blocks and every message can be read.
    struct Feedback
    {
        std::function<void(const QString &text)> message;
        std::function<void()> beep;
    };

    explicit Tarvelin(const ProgramFolders &folders = programFolders(), Feedback feedback = {},
                      QWidget *parent = nullptr);
    ~Tarvelin() override;

    Workspace &workspace() { return m_workspace; }
    const Workspace &workspace() const { return m_workspace; }
    BuildList &buildList() { return m_list; }
    const BuildList &buildList() const { return m_list; }
    // The frame set on screen, or the last one, as a document.
    FrameSetDocument &frameSet() { return m_frames; }
    const FrameSetDocument &frameSet() const { return m_frames; }
    // Undo and redo over the three documents; the moves and box types.
    EditHistory &history() { return *m_history; }
    // Who answers the list's questions and file choices; tests answer them,
    // the user gets window-modal boxes.
    void setListQuestions(ListQuestions questions);
    // Pictures and frame sets from files, their keys and drops.
    FileInput &fileInput() const { return *m_files; }
    OffsetsInput &offsetsInput() const { return *m_offsets; }
    // Ctrl+E: the open frame set written as an STI.
    StiExport &stiExport() const { return *m_stiExport; }

    // The keyboard and the mouse on the canvas; its drag signals mark where
    // a drag begins and ends.
    CanvasInput *canvasInput() const { return m_canvasInput; }
    // The magnifier window, or null before F2 first opened it.
    Magnifier *magnifier() const { return m_magnifier; }
    // The animation window, or null before F3 first opened it.
    AnimationWindow *animation() const { return m_animation; }

public slots:
    void btn_PasteImage_Click();
    void Btn_PasteShadow_Click();
    void JSDImage_Click(qint16 index);
    void Btn_AddItem_Click();
    void btn_RemoveItem_Click();
    void Btn_BuildJSD_Click();
    void toggleMagnifier();
    void toggleAnimation();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void bindWorkspace();
    void bindBuildList();
    void connectEvents();
    void createCanvasMenu();
    // A tool window put beside this one, whole on the screen.
    void placeBeside(QWidget *tool, bool rightFirst) const;
    void Form_Load();

    // The clipboard's picture into the workspace by one of its pastes, or
    // a message that says why there is none to paste: no picture, a damaged
    // one, or one too big to hold.
    void pasteClipboard(PictureLayer layer);

    void message(const QString &text);
    void beep();
    // The offsets of the frame set's STI files not written, for the
    // questions before closing and before another set.
    ListActions::UnwrittenSti unwrittenSti() const;

    ProgramFolders m_programFolders;
    Feedback m_feedback;
    MessageQueue *m_messages;
    FolderMemory m_folders;
    Workspace m_workspace;
    BuildList m_list;
    FrameSetDocument m_frames;
    EditHistory *m_history;
    ListActions *m_listActions = nullptr;
    FileInput *m_files = nullptr;
    OffsetsInput *m_offsets = nullptr;
    StiExport *m_stiExport = nullptr;

    PictureAreaView *ImageSource = nullptr;
    QPushButton *btn_PasteImage = nullptr;
    QPushButton *Btn_PasteShadow = nullptr;
    PictureAreaView *BoxSource = nullptr;
    QScrollBar *VScroll = nullptr;
    QScrollBar *HScroll = nullptr;
    QLabel *STIRow = nullptr;
    QLabel *STICol = nullptr;
    PictureAreaView *WorkImage = nullptr;
    QScrollBar *VSScroll = nullptr;
    QScrollBar *HSScroll = nullptr;
    PictureAreaView *ShadowSource = nullptr;
    PictureAreaView *JSDSource = nullptr;
    QPushButton *Btn_AddItem = nullptr;
    QListWidget *JSDList = nullptr;
    QPushButton *btn_RemoveItem = nullptr;
    QPushButton *Btn_BuildJSD = nullptr;
    QLabel *IloscJSD = nullptr;
    std::array<QLabel *, 2> Label1{};
    std::array<PaletteMember *, 24> JSDImage{};

    CanvasInput *m_canvasInput = nullptr;
    Magnifier *m_magnifier = nullptr;
    AnimationWindow *m_animation = nullptr;
};

} // namespace tarvelin
