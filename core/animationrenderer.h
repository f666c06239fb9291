#pragma once

#include "core/framecache.h"
#include "core/offsetlog.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tarvelin {

class FrameSetDocument;
class Workspace;

// How many frames a direction has, as the set's application data says it:
// byte 8 of the record of the first subimage of the STI file that holds the
// set's first frame. 0 where it says nothing: a picture file, an STI without
// application data, a record that gives no count.
int storedFramesPerDirection(const FrameSet &set);

// What the animation window shows: the open frame set's frames one at a
// time, each as the game draws it. The canvas's background, the cell at
// its corner, then each frame at the offsets of its row of the log (the
// frame on screen at the offsets the main window shows now, a frame without
// a row yet at those too): where its shadow is opaque, what lies under it
// darkened (gameShadowed), its image on top and, when the box is shown, the
// box of the frame's type against the cell as a palette click draws it.
// Every pixel is a square of whole device pixels, never smoothed.
//
// With frames per direction (typed, or the set's own), it plays one
// direction's frames, the run; without, the whole set is the run. What it
// reads of the frames it keeps for the run alone (FrameCache), so a run
// played in a loop reads each frame once. The run is framed whole: the view
// is centred on the cell and every layer of the run's frames known so far.
// It only reads the two documents.
class AnimationRenderer
{
public:
    static constexpr int MaxFramesPerDirection = 255;
    // Room around what is framed, in pixels.
    static constexpr int StageMargin = 2;

    AnimationRenderer(const FrameSetDocument &frames, const Workspace &workspace);

    // Frames per direction as the user typed them, 1 to 255; 0 goes back to
    // what the set's application data says.
    void setTypedFramesPerDirection(int frames);
    int typedFramesPerDirection() const { return m_typed; }
    // In force: typed, else the set's own, else 0.
    int framesPerDirection() const;
    // How many directions the set has (1 without frames per direction), and
    // the one of the frame shown, from 0.
    int directions() const;
    int direction() const;
    // The run, by the set's frame indices.
    int runStart() const { return m_runStart; }
    int runLength() const { return m_runLength; }
    // The frame shown, by its index in the set; -1 without an open set.
    int current() const { return m_current; }

    // Frame index of the set shown, its direction's run with it.
    void show(int index);
    // The frame delta places on in the run; past either end to the other
    // when wrap, else refused (false) with nothing changed.
    bool step(int delta, bool wrap);
    // The frame at the same place in the direction delta away (that
    // direction's last where it is shorter); refused (false) past the first
    // and the last direction, and without directions.
    bool changeDirection(int delta);
    // The set's files were read anew: nothing read before is kept, and the
    // frame shown is the one the set shows.
    void framesReplaced();
    // Rows of the log changed (a change of many frames, its undo): the run
    // is framed again.
    void rowsChanged();

    void setBoxShown(bool on);
    bool boxShown() const { return m_box; }
    void setPixelSize(int devicePixels);
    int pixelSize() const { return m_pixelSize; }

    // What the frame shown said when it was read: a picture that could not
    // be.
    const QStringList &notes() const { return m_notes; }
    const FrameCache &cache() const { return m_cache; }
    // What the view is centred on, in pixels from the cell's corner.
    QRect stage() const { return m_stage; }
    // The pixel, from the cell's corner, at the frame's top-left corner.
    QPoint origin() const { return m_origin; }

    // What a change of the frame shown (another frame, its offsets, its
    // type) leaves to repaint: drawn into the kept frame at once, only where
    // a layer of either frame lies, or the whole frame to be drawn again,
    // when the view moves to frame a larger run.
    struct Repaint
    {
        bool whole = false;
        QRegion device;
    };
    Repaint update();
    // The frame for a view of `device` device pixels, whole squares that
    // cover it from its top-left corner. It carries `ratio` as its device
    // pixel ratio, to be painted one frame pixel to one device pixel.
    const QImage &frame(QSize device, qreal ratio);
    // Something the frame does not follow by itself changed.
    void invalidate() { m_stale = true; }

private:
    struct Layer
    {
        QImage picture; // shares the kept frame's pixels
        QPoint at;
        QRect rect() const { return picture.isNull() ? QRect() : QRect(at, picture.size()); }
        bool operator==(const Layer &o) const { return picture.cacheKey() == o.picture.cacheKey() && at == o.at; }
    };
    // What is drawn over the cell, in the game's order.
    struct Layers
    {
        Layer shadow, image, box;
        bool operator==(const Layers &) const = default;
        QRegion region() const;
    };

    int frameCount() const;
    Offsets offsetsOf(int index) const;
    Layers layersOf(int index);
    QImage boxPicture(int type);
    QPoint boxOffset(int type) const;
    // The cell as the workspace holds it, taken again when it changed.
    void takeCell();
    // The run of the frame shown; force takes it again when it is the same.
    void enterRun(bool force = false);
    // Frames the run anew, the frame to be drawn whole where that moves it.
    void frameRun();
    // Widens what is framed to hold the layers; whether it did.
    bool frameLayers(const Layers &layers);
    QRect visible() const;
    void compose(const QRect &rect, const Layers &layers);

    const FrameSetDocument &m_frames;
    const Workspace &m_workspace;
    FrameCache m_cache;
    int m_typed = 0;
    int m_current = -1;
    int m_runStart = 0;
    int m_runLength = 0;
    bool m_box = false;
    int m_pixelSize = 1;
    QRect m_stage;
    QPoint m_origin;
    QImage m_cell;
    qint64 m_cellKey = 0;
    std::array<std::optional<QImage>, 24> m_boxes;
    QStringList m_notes;
    // Kept between paints, so that a step draws only where frames differ.
    QImage m_frame;
    Layers m_drawn;
    bool m_stale = true;
    std::vector<QRgb> m_row;
};

} // namespace tarvelin
