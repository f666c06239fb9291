#pragma once

#include "core/drawingcontext.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QRect>

namespace tarvelin {

// A picture box: an outer size set in twips, an optional 2-pixel sunken
// edge, a background colour and a picture shown from the top-left corner.
// Everything drawn goes into a backing image (its drawing context), and the
// widget only shows that image, so the drawing survives being covered.
//
// The widget never grows past its layout box: a large picture is clipped
// there on screen, while the drawing surface keeps the picture's full size.
class PictureArea : public QFrame
{
    Q_OBJECT

public:
    enum class Border { None, Sunken };
    enum class ScaleMode { Twips, Pixels };

    explicit PictureArea(QWidget *parent = nullptr);

    void setBorder(Border border);
    Border border() const { return m_border; }

    void setBackColor(const QColor &color);
    QColor backColor() const { return m_backColor; }

    // Where the layout puts the area, in pixels; also the most it shows.
    void setLayoutBox(const QRect &box);
    QRect layoutBox() const { return m_layoutBox; }

    // Outer size, in twips like the layout.
    void setWidthTwips(int twips);
    void setHeightTwips(int twips);
    int widthTwips() const;
    int heightTwips() const;
    QSize outerPixels() const { return m_outer; }

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

    void setScaleMode(ScaleMode mode) { m_scaleMode = mode; }
    ScaleMode scaleMode() const { return m_scaleMode; }
    // The drawing area's size in the current scale mode's units.
    double scaleWidth() const;
    double scaleHeight() const;
    QSize innerPixels() const;

    // The drawing context. Taking it for writing schedules a repaint.
    DrawingContext &hDC();
    const DrawingContext &surfaceContext() const;

    // Fill the drawing area with the background colour (and the picture, if
    // the area has one), dropping whatever was drawn.
    void Cls();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ensureSurface() const;
    void rebuildSurface() const;
    void setOuterPixels(const QSize &pixels);
    void updateGeometryFromSize();
    int edge() const { return m_border == Border::Sunken ? 2 : 0; }

    Border m_border = Border::None;
    ScaleMode m_scaleMode = ScaleMode::Twips;
    QColor m_backColor = Qt::white;
    QRect m_layoutBox;
    QSize m_outer;
    QImage m_picture;

    // The surface is rebuilt lazily, only when its size, background or
    // picture changed since it was last built.
    mutable DrawingContext m_dc;
    mutable bool m_surfaceStale = true;
};

} // namespace tarvelin
