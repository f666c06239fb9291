#pragma once

#include "core/picturearea.h"
#include "core/pictureholder.h"
#include "core/scrollbar.h"
#include "core/workspacestate.h"

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QString>

namespace tarvelin {

// The measuring workspace: where the four layers lie, the pictures they are
// drawn from, the four bars that move the cell and the shadow, the canvas
// they are composited on and the two offset captions. Its operations are the
// steps of the window's handlers; a view forwards input to them and shows
// what the signals report.
class Workspace : public QObject
{
    Q_OBJECT

public:
    // programDir: the folder that holds IMAGES/ with the cell and the box
    // pictures.
    explicit Workspace(const QString &programDir, QObject *parent = nullptr);

    // Start-up: pixel units, the cell, box type 1, the cell bars' ranges and
    // the offset table. Returns why the cell could not be read, or nothing;
    // without it the workspace works with no cell drawn.
    QString Form_Load();

    const WorkspaceState &state() const { return m_state; }
    const OffsetTable &JSDOffset() const { return m_offsets; }

    // Each returns why the picture was refused, or nothing; a refused
    // picture changes nothing. The picture is flattened in place when
    // nothing else shares it, so a large paste holds one full-size copy.
    QString pasteImage(QImage picture);
    QString pasteShadow(QImage picture);

    struct BoxChoice
    {
        bool refused = false; // a crossed-out member: nothing changed
        QString error;        // the type was selected without its picture
    };
    BoxChoice JSDImage_Click(qint16 index);

    // What a box-type selection sets: the type, where its box lies and the
    // box picture. restoreBox puts an earlier selection back and draws it as
    // the click did, without reading the picture again and without
    // signalling boxSelected.
    struct BoxSelection
    {
        qint16 type = 0;
        qint32 x = 0, y = 0;
        QImage picture;
    };
    BoxSelection boxSelection() const;
    void restoreBox(const BoxSelection &selection);

    // Drawing methods: each puts one layer onto the canvas.
    void DisplayObraz();
    void DisplayCien();
    void DisplayJSD();
    void GetBox();

    ScrollBar HScroll, VScroll, HSScroll, VSScroll;

    PictureHolder ImageSize, ShadowSize, BoxSize, JSDSize;
    PictureArea ImageSource, ShadowSource, BoxSource, JSDSource, WorkImage;

    QString imageCaption() const { return m_imageCaption; }
    QString shadowCaption() const { return m_shadowCaption; }

signals:
    void captionsChanged();
    // After a palette click that selected a type.
    void boxSelected();

private:
    friend struct WorkspaceProbe;

    void HScroll_Change();
    void VScroll_Change();
    void HSScroll_Change();
    void VSScroll_Change();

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
    QString takePicture(QImage picture, PictureHolder &holder, PictureArea &area);

    QString m_programDir;
    WorkspaceState m_state;
    OffsetTable m_offsets{};
    QString m_imageCaption, m_shadowCaption;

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
    // The shadow surface and key prepareShadow last described.
    qint64 m_preparedShadow = 0;
    ColorRef m_preparedShadowKey = 0;
};

} // namespace tarvelin
