#pragma once

#include "base/drawingcontext.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>

#include <optional>

namespace tarvelin {

// A picture box as the workspace sees it: an outer size set in twips, an
// optional 2-pixel sunken edge, a background colour and a picture shown from
// the top-left corner. Everything drawn goes into a backing image (its
// drawing context); a view only shows that image and repaints what
// `changed` reports.
class PictureArea : public QObject
{
    Q_OBJECT

public:
    enum class Border { None, Sunken };
    enum class ScaleMode { Twips, Pixels };

    explicit PictureArea(QSize outerPixels = {}, QObject *parent = nullptr);

    void setBorder(Border border);
    Border border() const { return m_border; }
    int edge() const { return m_border == Border::Sunken ? 2 : 0; }

    void setBackColor(const QColor &color);
    QColor backColor() const { return m_backColor; }

    // Outer size, in twips like the layout.
    void setWidthTwips(int twips);
    void setHeightTwips(int twips);
    void setOuterPixels(const QSize &pixels);
    QSize outerPixels() const { return m_outer; }

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

    void setScaleMode(ScaleMode mode) { m_scaleMode = mode; }
    // The drawing area's size in the current scale mode's units.
    double scaleWidth() const;
    double scaleHeight() const;
    QSize innerPixels() const;

    // The drawing context for writing; whoever draws through it reports
    // the pixels it touched with markChanged.
    DrawingContext &hDC();
    const DrawingContext &surfaceContext() const;
    void markChanged(const QRect &pixels);
    // The colour a layer drawn from this area leaves out: its top-left
    // pixel as the area shows it, so an area without a picture keys out its
    // whole background; or the key set with the picture, for a picture
    // whose transparent pixels are known (an STI frame), so that an opaque
    // top-left pixel shows.
    ColorRef keyColor() const { return m_key ? *m_key : surfaceContext().pixel(0, 0); }
    void setKeyColor(std::optional<ColorRef> key) { m_key = key; }

    // While a group is open, its changes are still reported one by one, and
    // closing the outermost group reports that they are complete: a view
    // repaints them together, once.
    class ChangeGroup
    {
    public:
        explicit ChangeGroup(PictureArea &area) : m_area(area) { ++m_area.m_openGroups; }
        ~ChangeGroup()
        {
            if (--m_area.m_openGroups == 0)
                emit m_area.changesComplete();
        }
        ChangeGroup(const ChangeGroup &) = delete;
        ChangeGroup &operator=(const ChangeGroup &) = delete;

    private:
        PictureArea &m_area;
    };
    bool changing() const { return m_openGroups > 0; }

    // Fill the drawing area with the background colour (and the picture, if
    // the area has one), dropping whatever was drawn.
    void Cls();

signals:
    void resized();
    // Pixels of the drawing area whose colour may be new.
    void changed(const QRect &pixels);
    // The last group of changes closed.
    void changesComplete();

private:
    void ensureSurface() const;
    void rebuildSurface() const;
    void changedAll();

    Border m_border = Border::None;
    ScaleMode m_scaleMode = ScaleMode::Twips;
    QColor m_backColor = Qt::white;
    QSize m_outer;
    QImage m_picture;
    std::optional<ColorRef> m_key;

    // The surface is rebuilt lazily, only when its size, background or
    // picture changed since it was last built.
    mutable DrawingContext m_dc;
    mutable bool m_surfaceStale = true;
    int m_openGroups = 0;
};

} // namespace tarvelin
