/*
 * Draws animation frames in software and keeps the last one, so that a step repaints only what
 * differs. Navigation sets m_current and, where the run may change, goes through enterRun to
 * frameRun, which measures the stage the view is centred on. update() then either composes the
 * changed area into the kept frame or asks for a whole repaint, which frame() carries out after
 * sizing and centring. m_stale ties them together: whatever moves the view or changes the
 * background cell sets it, and only frame() clears it.
 */
#include "core/animationrenderer.h"

#include "core/framesetdocument.h"
#include "core/gameshadow.h"
#include "core/stiframes.h"
#include "core/workspace.h"
#include "pictures/pictureload.h"

#include <algorithm>
#include <cstring>

namespace tarvelin {

int storedFramesPerDirection(const FrameSet &set)
{
    // A frame with a negative subimage is not looked up in an STI. The 0 returned here makes the
    // whole set one run, unless a count is typed.
    if (set.isEmpty() || set.frame(0).subimage < 0)
        return 0;
    const StiFile *sti = set.sti(set.frame(0).image);
    const std::optional<StiAnimationFrame> first = sti ? sti->animationFrame(0) : std::nullopt;
    return first ? first->count : 0;
}

namespace {

// Where a subimage of an STI lands at, as its header gives its size, before
// it is read; nothing where the file or the subimage is not there.
QRect storedRect(const StiFile *sti, qsizetype subimage, QPoint at)
{
    if (!sti || subimage < 0 || subimage >= sti->subimageCount())
        return {};
    return QRect(at, sti->subimage(subimage).size);
}

// The picture's opaque pixels over row, which starts at column left of the
// picture's row y: copied, or where shadowing, what lies there darkened.
void drawRow(QRgb *row, int left, int width, int y, const QImage &picture, QPoint at, bool shadowing)
{
    if (picture.isNull() || y < at.y() || y >= at.y() + picture.height())
        return;
    // Clips the picture to the row. With left 10, width 20 and a picture 10 wide at x 5, from is
    // 10 and to is 15: reading starts at the picture's column 5, writing at the row's first pixel.
    const int from = std::max(left, at.x()), to = std::min(left + width, at.x() + picture.width());
    if (from >= to)
        return;
    const auto *source = reinterpret_cast<const QRgb *>(picture.constScanLine(y - at.y())) + (from - at.x());
    QRgb *target = row + (from - left);
    const int count = to - from;
    // Without a branch a pixel, so the loops go by vectors: an opaque
    // pixel's alpha 0xff makes its mask all ones, a transparent one's 0.
    const auto mask = [](QRgb pixel) { return QRgb(qint32(pixel) >> 31); };
    if (shadowing) {
        for (int i = 0; i < count; ++i) {
            const QRgb m = mask(source[i]);
            // The shadow's own colours are not used; its mask only selects which target pixels are
            // darkened.
            target[i] = (gameShadowed(target[i]) & m) | (target[i] & ~m);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const QRgb m = mask(source[i]);
            target[i] = (source[i] & m) | (target[i] & ~m);
        }
    }
}

} // namespace

AnimationRenderer::AnimationRenderer(const FrameSetDocument &frames, const Workspace &workspace)
    : m_frames(frames), m_workspace(workspace)
{
    // The cell is taken first because framing the run in show() starts from the cell's size.
    takeCell();
    show(frames.index());
}

int AnimationRenderer::frameCount() const { return m_frames.isOpen() ? m_frames.count() : 0; }

void AnimationRenderer::setTypedFramesPerDirection(int frames)
{
    // 0 survives the clamp and means the set's own count. The run is forced so that it is framed
    // again even if its start and length stay the same.
    m_typed = std::clamp(frames, 0, MaxFramesPerDirection);
    enterRun(true);
}

int AnimationRenderer::framesPerDirection() const
{
    return m_typed > 0 ? m_typed : storedFramesPerDirection(m_frames.frames());
}

int AnimationRenderer::directions() const
{
    const int per = framesPerDirection();
    // Rounds up, so a shorter last direction counts: 10 frames at 4 each give (10 + 3) / 4 = 3
    // directions, the last with 2 frames.
    return per > 0 ? std::max(1, (frameCount() + per - 1) / per) : 1;
}

int AnimationRenderer::direction() const
{
    const int per = framesPerDirection();
    return per > 0 && m_current >= 0 ? m_current / per : 0;
}

void AnimationRenderer::show(int index)
{
    m_current = frameCount() > 0 ? std::clamp(index, 0, frameCount() - 1) : -1;
    enterRun();
}

bool AnimationRenderer::step(int delta, bool wrap)
{
    if (m_current < 0 || m_runLength <= 0)
        return false;
    int place = m_current - m_runStart + delta;
    if (place < 0 || place >= m_runLength) {
        if (!wrap)
            return false;
        // C++ keeps the sign of a remainder, hence the second one: in a run of 8, a step of -1
        // from place 0 gives -1, then 7.
        place = ((place % m_runLength) + m_runLength) % m_runLength;
    }
    // The frame stays inside the run, so nothing needs framing again.
    m_current = m_runStart + place;
    return true;
}

bool AnimationRenderer::changeDirection(int delta)
{
    const int per = framesPerDirection();
    const int to = direction() + delta;
    if (per <= 0 || m_current < 0 || to < 0 || to >= directions())
        return false;
    const int start = to * per;
    // With 10 frames at 4 each, direction 2 starts at 8 and has 2 frames; coming from place 3,
    // min(3, 1) lands on frame 9. The check against directions() keeps this length at least 1.
    const int length = std::min(per, frameCount() - start);
    m_current = start + std::min(m_current - m_runStart, length - 1);
    enterRun();
    return true;
}

void AnimationRenderer::framesReplaced()
{
    // The cache goes by frame index, and the same index may now mean another picture. For the same
    // reason the run is forced below, even where its bounds are unchanged.
    m_cache.clear();
    m_current = frameCount() > 0 ? std::clamp(m_frames.index(), 0, frameCount() - 1) : -1;
    enterRun(true);
}

void AnimationRenderer::rowsChanged() { frameRun(); }

void AnimationRenderer::setBoxShown(bool on)
{
    m_box = on;
    frameRun();
}

void AnimationRenderer::setPixelSize(int devicePixels)
{
    devicePixels = std::max(1, devicePixels);
    // Until frame() rebuilds the picture, the kept one is laid out for the old size; the flag
    // stops update() from composing into it.
    if (devicePixels != m_pixelSize)
        m_stale = true;
    m_pixelSize = devicePixels;
}

void AnimationRenderer::enterRun(bool force)
{
    int start = 0, length = std::max(0, frameCount());
    if (const int per = framesPerDirection(); per > 0 && m_current >= 0) {
        // Integer division finds the direction's first frame: with 4 per direction, frame 9 gives
        // 9 / 4 * 4 = 8.
        start = m_current / per * per;
        length = std::min(per, frameCount() - start);
    }
    // Moving within the same run keeps the stage, with whatever frameLayers added to it; frameRun
    // would measure it afresh and could shift the view.
    if (!force && start == m_runStart && length == m_runLength)
        return;
    m_runStart = start;
    m_runLength = length;
    // What was read of another run goes: memory follows the run played.
    m_cache.keepOnly(start, length);
    frameRun();
}

Offsets AnimationRenderer::offsetsOf(int index) const
{
    // The frame on screen as the main window shows it now, moves not
    // logged yet too; a frame not visited yet where a step would start it.
    return m_frames.loggedRow(index).value_or(currentOffsets(m_workspace));
}

QPoint AnimationRenderer::boxOffset(int type) const
{
    // Types count from 1, the table from 0. The callers ask only after boxPicture gave a picture,
    // which it does only for types in range.
    const std::array<qint16, 2> &offset = m_workspace.JSDOffset()[size_t(type - 1)];
    return {offset[0], offset[1]};
}

QImage AnimationRenderer::boxPicture(int type)
{
    if (type < 1 || type > int(m_boxes.size()))
        return {};
    // Each box is made on first use. A null picture is stored for one that could not be made, so
    // the attempt is not repeated for every frame.
    std::optional<QImage> &box = m_boxes[size_t(type - 1)];
    if (!box) {
        // As the palette click draws it: the picture over the box area's
        // background, keyed by its top-left pixel.
        const Workspace::BoxChoice choice = m_workspace.boxChoice(qint16(type - 1));
        QImage picture = choice.refused ? QImage() : choice.selection.picture;
        if (!picture.isNull() && flattenPicture(picture, m_workspace.JSDSource().backColor().rgb()))
            box = drawnPixels(std::move(picture));
        else
            box = QImage();
    }
    return *box;
}

// Besides collecting the layers, this refreshes the cell, which can set m_stale, and replaces the
// notes with those of the frame asked for. An index outside the set gives empty layers and no
// notes.
AnimationRenderer::Layers AnimationRenderer::layersOf(int index)
{
    takeCell();
    m_notes.clear();
    if (index < 0 || index >= frameCount())
        return {};
    const ShownFrame &shown = m_cache.frame(m_frames.frames(), index);
    m_notes = shown.notes;
    const Offsets o = offsetsOf(index);
    Layers layers{{shown.shadow, QPoint(o.shadowX, o.shadowY)}, {shown.image, QPoint(o.imageX, o.imageY)}, {}};
    if (m_box)
        if (QImage box = boxPicture(o.type); !box.isNull())
            layers.box = {std::move(box), boxOffset(o.type)};
    return layers;
}

QRegion AnimationRenderer::Layers::region() const
{
    QRegion covered;
    for (const Layer *layer : {&shadow, &image, &box})
        if (!layer->picture.isNull())
            covered += layer->rect();
    return covered;
}

void AnimationRenderer::takeCell()
{
    // QImage gets a new cache key when its pixels change, so comparing keys finds a changed cell
    // without comparing pixels.
    const QImage &surface = m_workspace.BoxSource().surfaceContext().surface();
    if (surface.cacheKey() == m_cellKey)
        return;
    m_cellKey = surface.cacheKey();
    m_cell = surface.isNull() ? QImage() : drawnPixels(surface);
    m_stale = true;
}

void AnimationRenderer::frameRun()
{
    const QRect before = m_stage;
    // Without a cell the stage still starts as one pixel, which leaves the view something to
    // centre on.
    m_stage = QRect(QPoint(0, 0), m_cell.size().expandedTo(QSize(1, 1)));
    const FrameSet &set = m_frames.frames();
    for (int i = m_runStart; i < m_runStart + m_runLength; ++i) {
        const Offsets o = offsetsOf(i);
        const QPoint imageAt(o.imageX, o.imageY), shadowAt(o.shadowX, o.shadowY);
        // A frame already read is measured by its pictures; otherwise the size comes from the STI
        // header, so framing a run does not decode it. An unread frame with a negative subimage
        // adds nothing yet: frameLayers widens the stage when it is shown.
        if (const ShownFrame *kept = m_cache.kept(i)) {
            m_stage |= Layer{kept->image, imageAt}.rect() | Layer{kept->shadow, shadowAt}.rect();
        } else {
            const Frame &frame = set.frame(i);
            if (frame.subimage >= 0) {
                m_stage |= storedRect(set.sti(frame.image), frame.subimage, imageAt);
                if (!frame.shadow.isEmpty())
                    m_stage |= storedRect(set.sti(frame.shadow), frame.subimage, shadowAt);
            }
        }
        if (QImage box = m_box ? boxPicture(o.type) : QImage(); !box.isNull())
            m_stage |= Layer{std::move(box), boxOffset(o.type)}.rect();
    }
    m_stage.adjust(-StageMargin, -StageMargin, StageMargin, StageMargin);
    if (m_stage != before)
        m_stale = true;
}

bool AnimationRenderer::frameLayers(const Layers &layers)
{
    const QRect needed = layers.region().boundingRect().adjusted(-StageMargin, -StageMargin, StageMargin, StageMargin);
    // A frame without pictures leaves the stage alone. The stage only grows here, so the view does
    // not swing back and forth as the run loops.
    if (layers.region().isEmpty() || m_stage.contains(needed))
        return false;
    m_stage |= needed;
    return true;
}

QRect AnimationRenderer::visible() const { return QRect(m_origin, m_frame.size() / m_pixelSize); }

AnimationRenderer::Repaint AnimationRenderer::update()
{
    // Must come before m_stale is tested, since collecting the layers may find a changed cell and
    // set it.
    const Layers now = layersOf(m_current);
    if (frameLayers(now))
        m_stale = true;
    // Nothing is composed here; m_stale, or the null frame, makes the next frame() call draw
    // everything.
    if (m_stale || m_frame.isNull())
        return {true, {}};
    if (now == m_drawn)
        return {};
    // The old layers' area is included so that what the previous frame left there is drawn over.
    const QRegion changed = (m_drawn.region() | now.region()) & visible();
    for (const QRect &rect : changed)
        compose(rect, now);
    m_drawn = now;
    QRegion device;
    const int n = m_pixelSize;
    for (const QRect &rect : changed) {
        const QRect at = rect.translated(-m_origin);
        // From picture pixels to device pixels: with origin 10 and squares of 3, pixel 12 covers
        // device columns 6 to 8.
        device += QRect(at.x() * n, at.y() * n, at.width() * n, at.height() * n);
    }
    return {false, device};
}

const QImage &AnimationRenderer::frame(QSize device, qreal ratio)
{
    const int n = m_pixelSize;
    // Rounded up to cover the whole view: 100 device pixels in squares of 3 need 34 blocks, 102
    // pixels.
    const QSize blocks((device.width() + n - 1) / n, (device.height() + n - 1) / n);
    if (m_frame.size() != blocks * n) {
        m_frame = QImage(blocks * n, QImage::Format_RGB32);
        // The new image's pixels are uninitialised, so every one must be composed.
        m_stale = true;
    }
    const Layers now = layersOf(m_current);
    // Done before centring, as it may widen the stage; if that moves the origin, the test below
    // marks the frame stale. A stage from -2, 20 wide, in 34 blocks puts the origin at -2 - 7 =
    // -9.
    frameLayers(now);
    // The run's frame in the middle, to whole pixels.
    const QPoint origin(m_stage.left() - (blocks.width() - m_stage.width()) / 2,
                        m_stage.top() - (blocks.height() - m_stage.height()) / 2);
    if (origin != m_origin) {
        m_origin = origin;
        m_stale = true;
    }
    if (m_stale || !(now == m_drawn)) {
        m_stale = false;
        compose(visible(), now);
        m_drawn = now;
    }
    // The ratio affects painting only: size() still counts device pixels, which the size test
    // above and visible() rely on.
    m_frame.setDevicePixelRatio(ratio);
    return m_frame;
}

void AnimationRenderer::compose(const QRect &rect, const Layers &layers)
{
    // Clipping to the visible area keeps the writes below inside m_frame.
    const QRect area = rect & visible();
    if (area.isEmpty())
        return;
    const int n = m_pixelSize, width = area.width();
    const QRgb back = m_workspace.WorkImage().backColor().rgb();
    m_row.resize(size_t(width));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The order matters: the shadow darkens the background and cell already in the row, and
        // the image and box come later so that they are not darkened.
        std::fill(m_row.begin(), m_row.end(), back);
        drawRow(m_row.data(), area.left(), width, y, m_cell, QPoint(0, 0), false);
        drawRow(m_row.data(), area.left(), width, y, layers.shadow.picture, layers.shadow.at, true);
        drawRow(m_row.data(), area.left(), width, y, layers.image.picture, layers.image.at, false);
        drawRow(m_row.data(), area.left(), width, y, layers.box.picture, layers.box.at, false);
        // Each pixel a square of n device pixels.
        const int top = (y - m_origin.y()) * n, left = (area.left() - m_origin.x()) * n;
        auto *line = reinterpret_cast<QRgb *>(m_frame.scanLine(top)) + left;
        if (n == 1)
            std::memcpy(line, m_row.data(), size_t(width) * sizeof(QRgb));
        else
            for (int x = 0; x < width; ++x)
                std::fill_n(line + x * n, n, m_row[size_t(x)]);
        // The square's other lines are copies of the one just widened, so each pixel row is
        // stretched only once.
        for (int copy = 1; copy < n; ++copy)
            std::memcpy(reinterpret_cast<QRgb *>(m_frame.scanLine(top + copy)) + left, line,
                        size_t(width) * n * sizeof(QRgb));
    }
}

} // namespace tarvelin
