#pragma once

#include "base/programfolders.h"
#include "base/refusal.h"
#include "core/layer.h"
#include "core/offsetlog.h"
#include "core/picturearea.h"
#include "core/pictureholder.h"
#include "core/scrollbar.h"
#include "core/workspacestate.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QUndoStack>

#include <optional>

namespace tarvelin {

// The measuring workspace: where the four layers lie, the pictures they are
// drawn from, the four bars that move the cell and the shadow, the canvas
// they are composited on and the two offset captions. It changes only
// through its operations, the steps of the window's handlers; a view
// forwards input to them and shows what the signals report.
class Workspace : public QObject
{
    Q_OBJECT

public:
    // folders: where IMAGES/ with the cell and the box pictures is.
    explicit Workspace(const ProgramFolders &folders, QObject *parent = nullptr);

    // Start-up: pixel units, the cell, box type 1, the cell bars' ranges and
    // the offset table. Refused when the cell could not be read; without it
    // the workspace works with no cell drawn.
    Done Form_Load();

    const WorkspaceState &state() const { return m_state; }
    // The steps made on the pictures the workspace shows by themselves, with
    // no frame set on screen: their moves and box types. Nothing of them is
    // saved to a file, so it is never asked about.
    QUndoStack &undoStack() { return m_undoStack; }
    const QUndoStack &undoStack() const { return m_undoStack; }
    const OffsetTable &JSDOffset() const { return m_offsets; }

    // Each is refused when the picture is; a refused picture changes
    // nothing. The picture is flattened in place when
    // nothing else shares it, so a large paste holds one full-size copy.
    // A picture is keyed by its top-left pixel, or by key where its
    // transparent pixels were given that colour (an STI frame).
    Done pasteImage(QImage picture, std::optional<ColorRef> key = std::nullopt);
    Done pasteShadow(QImage picture, std::optional<ColorRef> key = std::nullopt);

    // A frame of a set: its image, then its shadow (a null shadow keeps the
    // one shown), each taken as its paste takes it, and the four bars where
    // they stood, so the cell and the shadow keep their offsets from the new
    // image; or, given offsets, the bars where the captions read exactly
    // those, their ranges widened where they lie beyond (a frame shown
    // again at the offsets it was left with, and with the box
    // type it was left with, as its palette click selects it without
    // drawing the box). A frame with no type chosen, no offsets given or
    // type 0, selects none: type 0, no box picture. One redraw. Says why
    // each picture was refused; a refused image changes nothing.
    struct Placed
    {
        Done image, shadow;
        Done box; // the type's box picture, as the click says it
    };
    // The keys of the two pictures, as the pastes take them.
    struct Keys
    {
        std::optional<ColorRef> image, shadow;
    };
    Placed placeLayers(QImage image, QImage shadow, const std::optional<Offsets> &at = std::nullopt, Keys keys = {});
    // The four bars where the captions read offsets (the type is not
    // touched), each range widened as far as its offset needs; the handlers
    // draw as for moves.
    void moveToOffsets(const Offsets &offsets);

    // The layer's two bars (the cell's or the shadow's) to x and y, each
    // clamped to its range as a bar clamps; the change handler of each bar
    // that moves places the layer and redraws.
    void moveCell(int x, int y) { moveBars(m_hScroll, m_vScroll, x, y); }
    void moveShadow(int x, int y) { moveBars(m_hsScroll, m_vsScroll, x, y); }
    void moveLayer(BarLayer layer, QPoint to);
    // The same without the clamp: each range widened just enough to hold
    // its bar's position, for offsets typed, pasted or stored, which may lie
    // anywhere in the 16-bit range. The next placement or paste sets the
    // ranges again.
    void reachLayer(BarLayer layer, QPoint to);
    // Where the layer's two bars stand.
    QPoint barsOf(BarLayer layer) const;
    // Where moveLayer would put them.
    QPoint reachable(BarLayer layer, QPoint to) const;

    // What a box-type selection sets: the type, where its box lies and the
    // box picture.
    struct BoxSelection
    {
        qint16 type = 0;
        qint32 x = 0, y = 0;
        QImage picture;
        bool operator==(const BoxSelection &) const = default;
    };
    struct BoxChoice
    {
        bool refused = false; // a crossed-out member: nothing changed
        Done picture;         // refused: the type was selected without its picture
        BoxSelection selection;
    };
    // What a click on the member selects: its picture read, its box placed
    // against the cell as it stands; nothing changes.
    BoxChoice boxChoice(qint16 index) const;
    BoxSelection boxSelection() const;
    // Puts a selection in place and draws it as the click does.
    void restoreBox(const BoxSelection &selection);
    // How many selections were put in place so far: a frame's type is the
    // user's only once one was, since a frame shown keeps the type before.
    int boxChoices() const { return m_boxChoices; }

    // Drawing methods: each puts one layer onto the canvas.
    void DisplayObraz();
    void DisplayCien();
    void DisplayJSD();
    void GetBox();

    const ScrollBar &HScroll() const { return m_hScroll; }
    const ScrollBar &VScroll() const { return m_vScroll; }
    const ScrollBar &HSScroll() const { return m_hsScroll; }
    const ScrollBar &VSScroll() const { return m_vsScroll; }

    const PictureHolder &ImageSize() const { return m_imageSize; }
    const PictureHolder &ShadowSize() const { return m_shadowSize; }
    const PictureHolder &BoxSize() const { return m_boxSize; }
    const PictureHolder &JSDSize() const { return m_jsdSize; }
    const PictureArea &ImageSource() const { return m_imageSource; }
    const PictureArea &ShadowSource() const { return m_shadowSource; }
    const PictureArea &BoxSource() const { return m_boxSource; }
    const PictureArea &JSDSource() const { return m_jsdSource; }
    const PictureArea &WorkImage() const { return m_workImage; }

    QString imageCaption() const { return m_imageCaption; }
    QString shadowCaption() const { return m_shadowCaption; }

signals:
    void captionsChanged();
    // After placeLayers placed a frame.
    void layersPlaced();

private:
    friend struct WorkspaceProbe;

    void HScroll_Change();
    void VScroll_Change();
    void HSScroll_Change();
    void VSScroll_Change();
    // The handlers' redraw, held back while placeLayers places the layers.
    void redraw();
    // The selection's type, box and preview, with nothing drawn.
    void takeBox(const BoxSelection &selection);
    void moveBars(ScrollBar &horizontal, ScrollBar &vertical, int x, int y);
    // The bars' ranges as a paste of the image, or of the shadow, sets them.
    void setCellRanges();
    void setShadowRanges();
    // Each bar to the offset of the layer it moves, as the paste left them.
    void settleBars();
    void centreImage();
    void centreShadow();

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
    static void loadLayer(const PictureHolder &holder, PictureArea &source);
    LayerStamp layerStamp(const PictureArea &source, qint32 x, qint32 y) const;
    void drawLayer(PictureArea &source, qint32 x, qint32 y);
    // Clear the canvas and draw the image, the shadow and the cell on it.
    void fullRedraw();
    // The same pixels drawn from the kept layers: only where the canvas was
    // drawn on since, and where the shadow was and is.
    void redrawChanged(const UnderCellStamp &stamp);
    // Where on the canvas the shadow drawn from this stamp may show.
    QRect shadowShown(const LayerStamp &shadow) const;
    void copyFromUnderCell(const QRect &rect);
    // The shadow's rows that the vertical shadow bar can bring onto the
    // canvas described for the blit once, when a new shadow comes.
    void prepareShadow();

    // Puts a picture, as the source area will show it, into the holder and
    // the area at its natural size.
    Done takePicture(QImage picture, PictureHolder &holder, PictureArea &area, std::optional<ColorRef> key);

    QUndoStack m_undoStack;
    ScrollBar m_hScroll, m_vScroll, m_hsScroll, m_vsScroll;
    PictureHolder m_imageSize, m_shadowSize, m_boxSize, m_jsdSize;
    PictureArea m_imageSource, m_shadowSource, m_boxSource, m_jsdSource, m_workImage;

    ProgramFolders m_folders;
    WorkspaceState m_state;
    OffsetTable m_offsets{};
    QString m_imageCaption, m_shadowCaption;
    // Translated once: every bar step composes a caption from them.
    const QString m_imagePrefix, m_shadowPrefix;

    // The canvas as the last redraw left it before the cell, and before the
    // shadow, with what it was drawn from.
    DrawingContext m_underCell;
    QImage m_underShadow;
    UnderCellStamp m_underCellStamp;
    // Where the shadow in m_underCell may show, from its stamp.
    QRect m_underCellShadow;
    // Where the canvas may differ from m_underCell: whatever was drawn on it
    // since the last redraw, as its changes reported it.
    QRegion m_drawnOver;
    // The canvas's key after its last reported change: another key means
    // it was written to without a report, and all of it is drawn again.
    qint64 m_canvasKey = 0;
    bool m_redrawing = false;
    bool m_placing = false;
    int m_boxChoices = 0;
    // The shadow surface and key prepareShadow last described.
    qint64 m_preparedShadow = 0;
    ColorRef m_preparedShadowKey = 0;
};

} // namespace tarvelin
