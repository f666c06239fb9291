#pragma once

#include "app/picturearea.h"
#include "app/pictureholder.h"
#include "app/programinfo.h"
#include "app/workspace.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace tarvelin {

class MessageQueue;
class PaletteMember;

// The one window: the measuring workspace and the JSD builder. Controls are
// public fields under their layout names, like the fields of a form.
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

    explicit Tarvelin(const QString &programDir = programDirectory(), Feedback feedback = {},
                      QWidget *parent = nullptr);
    ~Tarvelin() override;

    const QString &programDir() const { return m_programDir; }
    // A file below the program directory, e.g. "IMAGES/CELL.BMP".
    QString programFile(const QString &relative) const;

    // Drawing methods: each puts one layer onto the canvas.
    void DisplayObraz();
    void DisplayCien();
    void DisplayJSD();
    void GetBox();

    WorkspaceState state;
    OffsetTable JSDOffset{};

    PictureArea *ImageSource = nullptr;
    QPushButton *btn_PasteImage = nullptr;
    QPushButton *Btn_PasteShadow = nullptr;
    PictureArea *BoxSource = nullptr;
    QScrollBar *VScroll = nullptr;
    QScrollBar *HScroll = nullptr;
    QLabel *STIRow = nullptr;
    QLabel *STICol = nullptr;
    PictureArea *WorkImage = nullptr;
    QScrollBar *VSScroll = nullptr;
    QScrollBar *HSScroll = nullptr;
    PictureArea *ShadowSource = nullptr;
    PictureArea *JSDSource = nullptr;
    QPushButton *Btn_AddItem = nullptr;
    QListWidget *JSDList = nullptr;
    QPushButton *btn_RemoveItem = nullptr;
    QPushButton *Btn_BuildJSD = nullptr;
    QLabel *IloscJSD = nullptr;
    std::array<QLabel *, 2> Label1{};
    std::array<PaletteMember *, 24> JSDImage{};

    PictureHolder ImageSize;
    PictureHolder ShadowSize;
    PictureHolder BoxSize;
    PictureHolder JSDSize;

public slots:
    void btn_PasteImage_Click();
    void Btn_PasteShadow_Click();
    void HScroll_Change();
    void VScroll_Change();
    void HSScroll_Change();
    void VSScroll_Change();
    void JSDImage_Click(qint16 index);
    void Btn_AddItem_Click();
    void btn_RemoveItem_Click();
    void Btn_BuildJSD_Click();

private:
    void createControls();
    void connectEvents();
    void Form_Load();

    // What one layer's blit is made of: equal stamps draw equal pixels.
    struct LayerStamp
    {
        qint64 surface = 0; // the source surface's cache key
        qint32 x = 0, y = 0, width = 0, height = 0;
        ColorRef key = 0;
        bool operator==(const LayerStamp &) const = default;
    };
    // What the canvas shows under the cell after a full redraw depends on.
    struct UnderCellStamp
    {
        QSize canvas;
        QRgb canvasBack = 0;
        qint64 canvasPicture = 0;
        LayerStamp image, shadow;
        bool operator==(const UnderCellStamp &) const = default;
    };

    // The steps every layer shares: the holder's size and picture into its
    // source area, then the colour-keyed copy onto the canvas.
    void loadLayer(const PictureHolder &holder, PictureArea *source);
    LayerStamp layerStamp(PictureArea *source, qint32 x, qint32 y) const;
    void drawLayer(PictureArea *source, qint32 x, qint32 y);
    // Clear the canvas and draw the image, the shadow and the cell on it.
    void fullRedraw();

    // The build list's selection: the selected entry's index, -1 for none.
    int listIndex() const;
    void setListIndex(int index);

    void message(const QString &text);
    void beep();

    // Puts the clipboard's picture, as the source area will show it, into
    // the holder and the area at its natural size. False, with everything
    // left as it was, once the user has been told why not: no picture, a
    // damaged one, or one too big to hold.
    bool takeClipboardPicture(PictureHolder &holder, PictureArea &area);

    QString m_programDir;
    Feedback m_feedback;
    MessageQueue *m_messages;

    // The canvas as the last full redraw left it before the cell, shared
    // with the canvas until the cell is drawn on it.
    QImage m_underCell;
    UnderCellStamp m_underCellStamp;
};

} // namespace tarvelin
