/*
 * Shows the frames of a frame set in a tool window and plays them on a timer. Each action, from
 * key, button, strip or timer, first changes the renderer m_render; showChange() then asks it what
 * to repaint and brings the view, strip, title and notes up to date. showState() writes the
 * settings back into the controls. The document is only read here: a frame picked while paused
 * leaves as the frameChosen signal, and follow() takes over the document's frame when it moves.
 * While the animation plays, the renderer runs on its own and the document's frame is ignored.
 */
#include "ui/animationwindow.h"

#include "core/framesetdocument.h"
#include "core/workspace.h"
#include "ui/crispview.h"
#include "ui/keymap.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tarvelin {

namespace {

// Painting, hit testing and the count of visible cells share this width, so a click lands on the
// cell drawn under it.
constexpr int StripCellWidth = 30;
constexpr int StripHeight = 22;

QString fraction(int at, int of) { return QString::number(at) + QLatin1Char('/') + QString::number(of); }

// A control the mouse uses; the keys stay the window's own.
template <typename T> T *mouseOnly(T *control)
{
    control->setFocusPolicy(Qt::NoFocus);
    return control;
}

} // namespace

// Keeps no picture of its own: size and painting come from the owner's renderer and zoom.
class AnimationWindow::View : public QWidget
{
public:
    explicit View(AnimationWindow *owner) : QWidget(owner), m_owner(owner)
    {
        // Qt does not erase the background before a paint, so whatever paintView() leaves out
        // keeps its old pixels.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        setMinimumSize(64, 48);
    }
    QSize sizeHint() const override
    {
        // The run's frame at the zoom, within reason on any screen.
        const QSize framed = m_owner->m_render.stage().size() * m_owner->m_zoom;
        // A 100 x 50 stage at zoom 3 is 300 x 150 and gives 300 x 160; a stage 400 wide at zoom 4
        // would be 1600 and stops at 960.
        return QSize(std::clamp(framed.width(), 240, 960), std::clamp(framed.height(), 160, 720));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_owner->paintView(painter);
    }
    // No update() is needed, as Qt sends a paint event after a resize.
    void resizeEvent(QResizeEvent *) override { m_owner->m_render.invalidate(); }

private:
    // Also the Qt parent, which deletes this view; the pointer owns nothing.
    AnimationWindow *m_owner;
};

// The run's frames as numbered cells, the frame shown marked; a click on a
// cell chooses its frame. A run longer than the strip shows the cells
// around the frame shown.
class AnimationWindow::Strip : public QWidget
{
public:
    explicit Strip(AnimationWindow *owner) : QWidget(owner), m_owner(owner)
    {
        // It paints every pixel of itself, so a cell's repaint reaches
        // nothing under it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(StripHeight);
        setMinimumWidth(StripCellWidth * 4);
    }
    QSize sizeHint() const override { return QSize(StripCellWidth * 10, StripHeight); }

    // The cell of place (from the run's start), or nothing off the strip.
    QRect cell(int place) const
    {
        // With firstShown() at 5, place 7 is the third cell shown and starts at x = 60. The checks
        // matter to follow(), which may ask for a place the strip no longer shows; updating the
        // empty rectangle does nothing.
        const int at = place - firstShown();
        if (place < 0 || place >= m_owner->m_render.runLength() || at < 0 || at >= cellsShown())
            return {};
        return QRect(at * StripCellWidth, 0, StripCellWidth, StripHeight);
    }
    // Repaints what the frame shown changed: its old and new cells, or the
    // whole strip when it shows other cells.
    void follow()
    {
        // Has to run after the renderer has moved, since it compares the renderer's state with the
        // one noted at the last call.
        const AnimationRenderer &r = m_owner->m_render;
        const Shown now{r.runStart(), r.runLength(), r.current() - r.runStart(), firstShown()};
        if (now.start != m_shown.start || now.length != m_shown.length || now.first != m_shown.first) {
            update();
        } else if (now.place != m_shown.place) {
            // The first cell shown is the same as before on this branch, so cell() still finds the
            // old mark where it was painted.
            update(cell(m_shown.place));
            update(cell(now.place));
        }
        m_shown = now;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AnimationRenderer &r = m_owner->m_render;
        QPainter painter(this);
        // The cells are drawn one pixel smaller on each side, so this fill makes the lines between
        // them and covers the strip beyond the last cell.
        painter.fillRect(rect(), palette().window());
        for (int place = firstShown(); place < r.runLength(); ++place) {
            const QRect at = cell(place);
            // The first place past the right end has an empty cell, which ends the loop early in a
            // long run.
            if (at.isEmpty())
                break;
            const bool shown = r.runStart() + place == r.current();
            painter.fillRect(at.adjusted(1, 1, -1, -1), shown ? palette().highlight() : palette().base());
            painter.setPen(shown ? palette().highlightedText().color() : palette().text().color());
            painter.drawText(at, Qt::AlignCenter, QString::number(place + 1));
        }
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        const AnimationRenderer &r = m_owner->m_render;
        // A press at x = 75 is in the third cell shown (75 / 30 = 2); with firstShown() at 5 that
        // is place 7.
        const int place = firstShown() + int(event->position().x()) / StripCellWidth;
        if (place >= 0 && place < r.runLength())
            m_owner->choose(r.runStart() + place);
        // A press beyond the last cell chooses nothing but is still taken, so it does not go on to
        // the window.
        event->accept();
    }
    void resizeEvent(QResizeEvent *) override { update(); }

private:
    struct Shown
    {
        // firstShown() is at least 0, so the -1 in first makes the first follow() repaint the
        // whole strip.
        int start = -1, length = -1, place = -1, first = -1;
    };
    // Counts whole cells only, so a strip 100 wide shows 3, and never fewer than one.
    int cellsShown() const { return std::max(1, width() / StripCellWidth); }
    int firstShown() const
    {
        // Keeps the frame shown near the middle. With 10 cells and a run of 24, place 12 starts
        // the strip at 7; place 22 would give 17 and is held at 14, so the last cells stay filled.
        // A run that fits starts at 0.
        const AnimationRenderer &r = m_owner->m_render;
        const int place = r.current() - r.runStart();
        return std::clamp(place - cellsShown() / 2, 0, std::max(0, r.runLength() - cellsShown()));
    }

    AnimationWindow *m_owner;
    Shown m_shown;
};

// The document is held by reference and must outlive the window. `beep` is called when a step or a
// change of direction has nowhere to go.
AnimationWindow::AnimationWindow(const FrameSetDocument &frames, const Workspace &workspace,
                                 std::function<void()> beep, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_frames(frames), m_render(frames, workspace), m_beep(std::move(beep)),
      m_view(new View(this)), m_strip(new Strip(this)), m_play(mouseOnly(new QPushButton(this))),
      m_speedBox(mouseOnly(new QSpinBox(this))), m_zoomBox(mouseOnly(new QSpinBox(this))),
      m_perDirectionBox(new QSpinBox(this)), m_loopBox(mouseOnly(new QCheckBox(tr("Petla (L)"), this))),
      m_boxBox(mouseOnly(new QCheckBox(tr("Obrazek typu (K)"), this))), m_keys(new QLabel(this)),
      m_notes(new QLabel(this)),
      //: the window's title with no frame set open
      m_noFramesTitle(tr("Animacja - brak klatek")),
      //: the window's title; %1 the frame shown and how many: "3/8"
      m_frameTitle(tr("Animacja - klatka %1")),
      //: the window's title; %1 the direction and how many: "2/8", %2 the frame in it: "3/4"
      m_directionTitle(tr("Animacja - kierunek %1, klatka %2"))
{
    setObjectName(QStringLiteral("Animacja"));
    setFocusPolicy(Qt::StrongFocus);
    m_view->setObjectName(QStringLiteral("AnimacjaView"));
    m_strip->setObjectName(QStringLiteral("AnimacjaStrip"));
    m_play->setObjectName(QStringLiteral("AnimacjaPlay"));
    m_perDirectionBox->setObjectName(QStringLiteral("AnimacjaKierunek"));
    for (QLabel *label : {m_keys, m_notes}) {
        label->setTextFormat(Qt::PlainText);
        label->setMargin(4);
    }
    // The keys' lines are broken where they are written; a label that wraps
    // has a height for each width, which the window's least size does not
    // follow, and the rows above would be laid over each other.
    m_notes->setWordWrap(true);
    m_keys->setObjectName(QStringLiteral("AnimacjaKeys"));
    m_notes->setObjectName(QStringLiteral("AnimacjaNotes"));

    // The ranges are set before the signals are connected: a minimum above the box's starting
    // value moves that value, which would call the setter as if the user had typed it.
    m_speedBox->setRange(MinSpeed, MaxSpeed);
    //: frames a second
    m_speedBox->setSuffix(tr(" kl./s"));
    m_zoomBox->setRange(MinZoom, MaxZoom);
    m_zoomBox->setPrefix(QStringLiteral("x"));
    // 0 means no count is typed; at this minimum the box shows the special text set in
    // showState().
    m_perDirectionBox->setRange(0, AnimationRenderer::MaxFramesPerDirection);
    // Typed after N or a click; Enter gives the keys back to the window.
    m_perDirectionBox->setFocusPolicy(Qt::ClickFocus);
    auto *back = mouseOnly(new QPushButton(QStringLiteral("<"), this));
    auto *forward = mouseOnly(new QPushButton(QStringLiteral(">"), this));
    auto *earlier = mouseOnly(new QPushButton(tr("Kierunek <"), this));
    auto *later = mouseOnly(new QPushButton(tr("Kierunek >"), this));

    auto *controls = new QHBoxLayout;
    controls->addWidget(back);
    controls->addWidget(m_play);
    controls->addWidget(forward);
    controls->addWidget(m_speedBox);
    controls->addWidget(m_zoomBox);
    controls->addWidget(m_loopBox);
    controls->addWidget(m_boxBox);
    controls->addStretch();
    auto *directions = new QHBoxLayout;
    directions->addWidget(earlier);
    directions->addWidget(later);
    directions->addWidget(new QLabel(tr("Klatek na kierunek (N):"), this));
    directions->addWidget(m_perDirectionBox);
    directions->addStretch();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // The view alone stretches and takes the spare height.
    column->addWidget(m_view, 1);
    column->addWidget(m_strip);
    column->addLayout(controls);
    column->addLayout(directions);
    column->addWidget(m_keys);
    column->addWidget(m_notes);

    connect(m_play, &QPushButton::clicked, this, [this] { setPlaying(!m_playing); });
    connect(back, &QPushButton::clicked, this, [this] { stepFrame(-1); });
    connect(forward, &QPushButton::clicked, this, [this] { stepFrame(1); });
    connect(earlier, &QPushButton::clicked, this, [this] { changeDirection(-1); });
    connect(later, &QPushButton::clicked, this, [this] { changeDirection(1); });
    connect(m_speedBox, &QSpinBox::valueChanged, this, &AnimationWindow::setSpeed);
    connect(m_zoomBox, &QSpinBox::valueChanged, this, &AnimationWindow::setZoom);
    connect(m_loopBox, &QCheckBox::toggled, this, &AnimationWindow::setLoop);
    connect(m_boxBox, &QCheckBox::toggled, this, &AnimationWindow::setBoxShown);
    // Spin boxes report while the user types, so 12 arrives as 1 and then as 12, each applied at
    // once.
    connect(m_perDirectionBox, &QSpinBox::valueChanged, this, &AnimationWindow::setTypedFramesPerDirection);
    connect(m_perDirectionBox, &QSpinBox::editingFinished, this, [this] { setFocus(); });

    // Fires once for each schedule(), because the wait differs from tick to tick.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The tick is counted first, so that schedule() aims at the next one. advance() may end
        // the play, hence the new look at m_playing.
        ++m_ticks;
        advance();
        if (m_playing)
            schedule();
    });

    connect(&frames, &FrameSetDocument::frameShown, this, &AnimationWindow::follow);
    // The renderer must hear of the new frames before showChange() reads from it.
    connect(&frames, &FrameSetDocument::framesReplaced, this, [this] {
        m_render.framesReplaced();
        showChange();
        // What the new files say of their directions.
        showState();
    });
    connect(&frames.undoStack(), &QUndoStack::indexChanged, this, [this] {
        m_render.rowsChanged();
        showChange();
    });
    // The renderer is given the workspace too, so a change there has to reach the view even when
    // the frame stays the same.
    connect(&workspace, &Workspace::captionsChanged, this, &AnimationWindow::follow);
    connect(&workspace.WorkImage(), &PictureArea::changesComplete, this, &AnimationWindow::follow);
    // Fills in the texts and values of the controls; the picture waits for showEvent().
    showState();
}

QWidget *AnimationWindow::view() const { return m_view; }

QWidget *AnimationWindow::strip() const { return m_strip; }

QRect AnimationWindow::stripCell(int place) const { return m_strip->cell(place); }

int AnimationWindow::devicePixelsPerPixel() const
{
    return devicePixelsPer(m_zoom, m_view);
}

void AnimationWindow::setPlaying(bool on)
{
    // choose(), stepFrame() and hideEvent() pause without asking first, so a call that changes
    // nothing must cost nothing.
    if (on == m_playing)
        return;
    m_playing = on;
    if (on) {
        // Played again from the end of a run that does not loop: from its
        // start.
        if (!m_loop && m_render.current() == m_render.runStart() + m_render.runLength() - 1)
            m_render.show(m_render.runStart());
        // m_ticks counts from the start of m_clock, so the two are reset together, here and in
        // setSpeed().
        m_clock.start();
        m_ticks = 0;
        schedule();
    } else {
        m_timer.stop();
    }
    showChange();
    showState();
}

void AnimationWindow::schedule()
{
    // Each tick at its own time from the start, so a late one does not put
    // the rest late.
    const qint64 due = (m_ticks + 1) * 1000 / m_speed;
    // A tick already overdue fires at once; frames are caught up one by one, not skipped.
    m_timer.start(int(std::max<qint64>(0, due - m_clock.elapsed())));
}

void AnimationWindow::setSpeed(int framesPerSecond)
{
    // The keys pass the speed plus or minus one without checking; at a limit the clamp gives the
    // old value and the next test returns.
    framesPerSecond = std::clamp(framesPerSecond, MinSpeed, MaxSpeed);
    if (framesPerSecond == m_speed)
        return;
    m_speed = framesPerSecond;
    // The count has to start again with the new speed. After 100 ticks at 10 a second, 10 s have
    // gone by; at 20 a second tick 101 would have been due at 5.05 s, and about 100 frames would
    // rush past to catch up.
    if (m_playing) {
        m_clock.start();
        m_ticks = 0;
        schedule();
    }
    showState();
}

void AnimationWindow::setZoom(int zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    // The whole picture changes its scale, so the view is repainted entire and not by the
    // renderer's rectangles.
    m_render.setPixelSize(devicePixelsPerPixel());
    m_view->update();
    showState();
}

void AnimationWindow::setLoop(bool on)
{
    if (on == m_loop)
        return;
    // Read at the next step, so a running animation needs no restart.
    m_loop = on;
    showState();
}

void AnimationWindow::setBoxShown(bool on)
{
    if (on == m_render.boxShown())
        return;
    m_render.setBoxShown(on);
    showChange();
    showState();
}

void AnimationWindow::setTypedFramesPerDirection(int frames)
{
    m_render.setTypedFramesPerDirection(frames);
    showChange();
    showState();
}

void AnimationWindow::advance()
{
    // A failed step ends the play on the frame shown. No frameChosen is sent from here, so the
    // document stays at its own frame throughout the play.
    if (!m_render.step(1, m_loop))
        return setPlaying(false);
    showChange();
}

void AnimationWindow::stepFrame(int delta)
{
    // Stepping pauses even when there is no frame to step to.
    setPlaying(false);
    if (!m_render.step(delta, m_loop))
        return m_beep();
    // The renderer has already moved; choose() repaints and reports the frame.
    choose(m_render.current());
}

void AnimationWindow::changeDirection(int delta)
{
    if (!m_render.changeDirection(delta))
        return m_beep();
    // A playing animation goes on in the new direction without telling the document; a paused one
    // reports its new frame.
    if (m_playing)
        showChange();
    else
        choose(m_render.current());
}

void AnimationWindow::choose(int index)
{
    // Must come before the signal: if a receiver moves the document, follow() runs at once and
    // takes the document's frame only when not playing.
    setPlaying(false);
    m_render.show(index);
    showChange();
    emit frameChosen(index);
}

void AnimationWindow::follow()
{
    // -1 stands for no frame, which showChange() turns into the title without frames.
    if (!m_frames.isOpen())
        m_render.show(-1);
    else if (!m_playing)
        m_render.show(m_frames.index());
    showChange();
}

void AnimationWindow::showChange()
{
    // Returns before the renderer's update(), so a hidden window does no drawing work; showEvent()
    // makes up for it.
    if (!isVisible())
        return;
    m_render.setPixelSize(devicePixelsPerPixel());
    const AnimationRenderer::Repaint repaint = m_render.update();
    if (repaint.whole) {
        m_view->update();
    } else {
        // The renderer gives device pixels, update() wants the widget's own. At a ratio of 1.5,
        // device x from 10 to 30 becomes 6.67 to 20 and is widened to 6 to 20, so no changed edge
        // is left out.
        const double ratio = m_view->devicePixelRatioF();
        for (const QRect &rect : repaint.device) {
            const QRectF device(rect);
            m_view->update(QRectF(device.topLeft() / ratio, device.size() / ratio).toAlignedRect());
        }
    }
    m_strip->follow();
    const AnimationRenderer &r = m_render;
    // Every tick of the playing animation sets the title: its texts are
    // the ones kept since the window was made.
    if (r.current() < 0) {
        setWindowTitle(m_noFramesTitle);
    } else {
        // Numbers count from one within the run: frame 9 of a run that starts at 8 and has 4
        // frames reads "2/4".
        const QString frame = fraction(r.current() - r.runStart() + 1, r.runLength());
        setWindowTitle(r.framesPerDirection() > 0
                           ? m_directionTitle.arg(fraction(r.direction() + 1, r.directions()), frame)
                           : m_frameTitle.arg(frame));
    }
    m_notes->setText(r.notes().join(QLatin1Char('\n')));
    // Hidden when empty, so that the label takes no room in the column.
    m_notes->setVisible(!r.notes().isEmpty());
}

void AnimationWindow::showState()
{
    m_play->setText(m_playing ? tr("Pauza") : tr("Odtwarzaj"));
    for (auto [box, value] : {std::pair{m_speedBox, m_speed}, {m_zoomBox, m_zoom}}) {
        // Without the blocker the new value would come back through valueChanged as if the user
        // had set it.
        const QSignalBlocker quiet(box);
        box->setValue(value);
    }
    for (auto [box, on] : {std::pair{m_loopBox, m_loop}, {m_boxBox, m_render.boxShown()}}) {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    // Seen only while the typed count is 0: files that give 8 show "z pliku (8)", and a typed
    // count takes its place.
    const int stored = storedFramesPerDirection(m_frames.frames());
    //: %1 how many frames a direction the files give
    m_perDirectionBox->setSpecialValueText(stored > 0 ? tr("z pliku (%1)").arg(QString::number(stored)) : tr("brak"));
    {
        const QSignalBlocker quiet(m_perDirectionBox);
        m_perDirectionBox->setValue(m_render.typedFramesPerDirection());
    }
    const QString on = tr("wl."), off = tr("wyl.");
    //: %1 frames a second, %2 the zoom, %3 and %4 whether each is on
    m_keys->setText(tr("Spacja: odtwarzaj / pauza   Lewo / Prawo: klatka   Gora / Dol: szybkosc (%1 kl./s)\n"
                       "+ / -: powiekszenie (x%2)   L: petla (%3)   K: obrazek typu (%4)\n"
                       "PgUp / PgDn: kierunek   N: klatek na kierunek   F3 lub Esc: zamknij")
                        .arg(QString::number(m_speed), QString::number(m_zoom), m_loop ? on : off,
                             m_render.boxShown() ? on : off));
}

void AnimationWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The document may have moved on while the window was hidden; a play started before the window
    // was shown keeps its own frame.
    if (!m_playing)
        m_render.show(m_frames.isOpen() ? m_frames.index() : -1);
    // showChange() did nothing while hidden, so the view is drawn afresh. Qt already counts the
    // widget as visible here, so the call below goes through.
    m_render.invalidate();
    showChange();
    showState();
}

void AnimationWindow::hideEvent(QHideEvent *event)
{
    // Closing hides the window as well, so this also stops the timer then.
    setPlaying(false);
    QWidget::hideEvent(event);
}

void AnimationWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc in the typed count gives the keys back rather than closing.
    if (event->key() == Qt::Key_Escape && m_perDirectionBox->hasFocus()) {
        setFocus();
        return event->accept();
    }
    // The modifiers are dropped, so + works with or without Shift, and a letter also counts with
    // Ctrl held.
    const KeyEntry *entry = keyEntry(KeyEntry::Scope::Animation, QKeyCombination(Qt::Key(event->key())));
    // The names must match those in the key table. Without an entry the name is empty, fits no
    // branch, and the key goes on to QWidget.
    const std::string_view name = entry ? entry->name : std::string_view();
    if (name == "playPause")
        setPlaying(!m_playing);
    else if (name == "animationBack" || name == "animationForward")
        stepFrame(name == "animationBack" ? -1 : 1);
    else if (name == "faster" || name == "slower")
        setSpeed(m_speed + (name == "faster" ? 1 : -1));
    else if (name == "previousDirection" || name == "nextDirection")
        changeDirection(name == "previousDirection" ? -1 : 1);
    else if (name == "animationZoomIn" || name == "animationZoomOut")
        setZoom(m_zoom + (name == "animationZoomIn" ? 1 : -1));
    else if (name == "loop")
        setLoop(!m_loop);
    else if (name == "animationBox")
        setBoxShown(!boxShown());
    else if (name == "framesPerDirection") {
        m_perDirectionBox->setFocus();
        // Selected so that the first digit typed replaces the old count.
        m_perDirectionBox->selectAll();
    } else if (name == "closeAnimation")
        close();
    else
        return QWidget::keyPressEvent(event);
    event->accept();
}

void AnimationWindow::wheelEvent(QWheelEvent *event)
{
    // Only the sign is used: one event is one zoom step, however far the wheel turned. Without
    // Ctrl the event is passed on.
    const int notches = event->angleDelta().y();
    if (!(event->modifiers() & Qt::ControlModifier) || notches == 0)
        return QWidget::wheelEvent(event);
    setZoom(m_zoom + (notches > 0 ? 1 : -1));
    event->accept();
}

// Called within View::paintEvent, with the pixel size worked out just as showChange() does for the
// renderer.
void AnimationWindow::paintView(QPainter &painter) { paintCrisp(painter, m_view, m_render, devicePixelsPerPixel()); }

} // namespace tarvelin
