#pragma once

#include "core/animationrenderer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tarvelin {

class FrameSetDocument;
class Workspace;

// The animation window ("Animacja"): a tool window that plays the open
// frame set as its renderer draws it, one direction's run at a time, with
// a strip of the run's frames under it. Paused, it follows the frame the
// main window shows; a step of its own, a direction changed or a click on
// the strip asks the main window to show that frame (frameChosen). It
// follows every change of the frames' offsets and types at once.
//
//   Space             play or pause
//   Left / Right      the frame before or after, in the run
//   Up / Down         faster or slower, 1 to 60 frames a second
//   PgUp / PgDn       the direction before or after
//   + / -, Ctrl+wheel zoom x1 to x8
//   L   loop          K   the box of each frame's type
//   N   frames per direction typed
//   F3 or Esc         close
class AnimationWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 8;
    static constexpr int DefaultZoom = 2;
    static constexpr int MinSpeed = 1;
    static constexpr int MaxSpeed = 60;
    static constexpr int DefaultSpeed = 10;

    AnimationWindow(const FrameSetDocument &frames, const Workspace &workspace, std::function<void()> beep,
                    QWidget *parent = nullptr);

    bool playing() const { return m_playing; }
    void setPlaying(bool on);
    int speed() const { return m_speed; }
    void setSpeed(int framesPerSecond);
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);
    bool loop() const { return m_loop; }
    void setLoop(bool on);
    bool boxShown() const { return m_render.boxShown(); }
    void setBoxShown(bool on);
    // 0 takes the set's own again.
    void setTypedFramesPerDirection(int frames);

    // What the timer does at each tick: the next frame of the run, around
    // to the first with the loop; without it the last frame pauses.
    void advance();
    // A step of its own (Left, Right): the frame delta places on, shown
    // here and asked of the main window; it pauses.
    void stepFrame(int delta);
    void changeDirection(int delta);

    const AnimationRenderer &renderer() const { return m_render; }
    // How many device pixels a frame pixel takes a side: the zoom times the
    // screen's device pixel ratio, made whole so that no pixel is split.
    int devicePixelsPerPixel() const;
    // Where the frames are drawn; its top-left corner is the window's, so
    // it starts on a whole device pixel.
    QWidget *view() const;
    // The strip of the run's frames, and where the frame at place (from the
    // run's start) is drawn in it; an empty rectangle when it is not shown.
    QWidget *strip() const;
    QRect stripCell(int place) const;

signals:
    // The user chose the frame of the set at index: a click on the strip,
    // a step or another direction while paused.
    void frameChosen(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    class View;
    class Strip;
    friend class View;
    friend class Strip;

    // After the frame shown or its layers changed: the view repainted where
    // they did, the strip and the title following.
    void showChange();
    // The main window showed a frame, or its offsets or type changed.
    void follow();
    void choose(int index);
    void schedule();
    void showState();
    void paintView(QPainter &painter);

    const FrameSetDocument &m_frames;
    AnimationRenderer m_render;
    std::function<void()> m_beep;
    View *m_view;
    Strip *m_strip;
    QPushButton *m_play;
    QSpinBox *m_speedBox, *m_zoomBox, *m_perDirectionBox;
    QCheckBox *m_loopBox, *m_boxBox;
    QLabel *m_keys, *m_notes;
    QString m_noFramesTitle, m_frameTitle, m_directionTitle;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_ticks = 0;
    bool m_playing = false;
    int m_speed = DefaultSpeed;
    int m_zoom = DefaultZoom;
    bool m_loop = true;
};

} // namespace tarvelin
