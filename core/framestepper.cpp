/*
 * Steps through a frame set, putting one frame at a time into the workspace and keeping a log of
 * offsets by file name. Stepping or closing first writes the offsets of the frame on screen into
 * the log, and show() then looks up the row of the frame it places. The live offsets reach the log
 * only at those moments, so log() adds them to a copy. The bulk changes and the match only build
 * new logs, which take effect once handed to setLog().
 */
#include "core/framestepper.h"

#include "base/drawingcontext.h"
#include "core/coremessages.h"
#include "core/framematch.h"
#include "core/picturepaste.h"
#include "render/bitmapbas.h"
#include "core/workspace.h"

#include <QFileInfo>
#include <QHash>

#include <optional>


namespace tarvelin {

QStringList FrameStepper::open(FrameSet set, int first)
{
    // Also keeps the qBound in the last line valid, since its upper limit would be -1 for an empty
    // set.
    if (set.isEmpty())
        return {};
    m_set = std::move(set);
    m_log.clear();
    m_index = -1;
    m_shown = false;
    return show(qBound(0, first, m_set.count() - 1));
}

// messages is written only when a step is made. True means the position moved, even if the new
// frame could not be read.
bool FrameStepper::step(int delta, QStringList *messages)
{
    const int next = m_index + delta;
    if (!isOpen() || next < 0 || next >= m_set.count())
        return false;
    // Must come before show(), which changes m_index and the workspace that the offsets are read
    // from.
    recordShown(m_log, currentOffsets(m_workspace));
    *messages = show(next);
    return true;
}

void FrameStepper::close(const Offsets &leftWith)
{
    // Recorded while m_index and m_shown still describe the frame; after the reset below,
    // recordShown would write nothing.
    recordShown(m_log, leftWith);
    m_index = -1;
    m_shown = false;
}

QStringList FrameStepper::show(int index)
{
    // Set before anything can fail, so an unreadable frame still becomes the current position and
    // the next step goes past it.
    m_index = index;
    const Frame &frame = m_set.frame(index);
    LoadedPicture image = loadPicture(frame.image);
    if (const Done ready = readyFilePicture(m_workspace, Layer::Image, image, frame.image); !ready) {
        m_shown = false;
        return {ready.message()};
    }
    QStringList messages;
    QImage shadow;
    // A shadow that fails only adds a message; the image is still placed, with a null shadow.
    if (!frame.shadow.isEmpty()) {
        LoadedPicture read = loadPicture(frame.shadow);
        if (const Done ready = readyFilePicture(m_workspace, Layer::Shadow, read, frame.shadow); !ready)
            messages << ready.message();
        else
            shadow = std::move(read.value());
    }
    // Stays empty for a frame without a row, which leaves its position to placeLayers.
    std::optional<Offsets> at;
    if (const Offsets *row = rowOf(index))
        at = *row;
    const Workspace::Placed placed = m_workspace.placeLayers(std::move(image.value()), std::move(shadow), at);
    if (!placed.image) {
        m_shown = false;
        return {placed.image.message()};
    }
    m_shown = true;
    if (!placed.shadow)
        messages << placed.shadow.message();
    return messages;
}

QString FrameStepper::caption() const
{
    if (!isOpen())
        return {};
    return QStringLiteral("%1/%2 %3")
        .arg(QString::number(m_index + 1), QString::number(m_set.count()),
             fileName(m_index));
}

QString FrameStepper::fileName(int index) const { return QFileInfo(m_set.frame(index).image).fileName(); }

// Searches the stored log, not the live offsets. The pointer leads into m_log, so it must not be
// kept across a change of the log.
const Offsets *FrameStepper::rowOf(int index) const
{
    const QString file = fileName(index);
    for (const OffsetLog::Row &row : m_log.rows())
        if (row.file == file)
            return &row.offsets;
    return nullptr;
}

void FrameStepper::setLog(const OffsetLog &log)
{
    m_log = log;
    if (!isOpen() || !m_shown)
        return;
    // Without this move, the next recordShown would overwrite the new row with the old position.
    if (const Offsets *row = rowOf(m_index))
        m_workspace.moveToOffsets(*row);
}

void FrameStepper::recordShown(OffsetLog &log, const Offsets &offsets) const
{
    // A frame that failed to load is skipped, as the workspace's offsets are not its own.
    if (isOpen() && m_shown)
        log.record(fileName(m_index), offsets);
}

OffsetLog FrameStepper::log() const
{
    OffsetLog log = m_log;
    recordShown(log, currentOffsets(m_workspace));
    return log;
}

OffsetLog FrameStepper::everyFrameAt(const Offsets &offsets) const
{
    OffsetLog all;
    for (int i = 0; i < count(); ++i)
        all.record(fileName(i), offsets);
    return all;
}

OffsetLog FrameStepper::everyFrameShifted(Layer layer, QPoint by) const
{
    const OffsetLog now = log();
    const Offsets onScreen = currentOffsets(m_workspace);
    OffsetLog all;
    for (int i = 0; i < count(); ++i) {
        const QString file = fileName(i);
        // The starting point for a frame without a row; a row found below replaces it.
        Offsets o = onScreen;
        for (const OffsetLog::Row &row : now.rows())
            if (row.file == file)
                o = row.offsets;
        // Only the chosen layer's pair changes: an image at (10, 5) moved by (3, -2) goes to (13,
        // 3), its shadow columns untouched.
        qint32 &x = layer == Layer::Shadow ? o.shadowX : o.imageX;
        qint32 &y = layer == Layer::Shadow ? o.shadowY : o.imageY;
        x += by.x();
        y += by.y();
        all.record(file, o);
    }
    return all;
}

namespace {

// What a match would cost the frame: the box of what the blit draws of it.
QRect opaqueBox(const QImage &picture)
{
    const DrawingContext context(picture);
    return OpaqueBounds(context, picture.rect(), context.pixel(0, 0));
}

} // namespace

Result<OffsetLog> FrameStepper::matchedToPrevious() const
{
    if (!isOpen() || !m_shown || m_index == 0)
        return Refusal{noPreviousFrame(), {}};
    const QString previousFile = m_set.frame(m_index - 1).image;
    LoadedPicture previous = loadPicture(previousFile);
    if (Done ready = readyFilePicture(m_workspace, Layer::Image, previous, previousFile); !ready)
        return ready.refusal();
    const QImage &current = m_workspace.ImageSize().picture();
    const std::pair<const QImage *, int> frames[] = {{&previous.value(), m_index - 1}, {&current, m_index}};
    // Checked before matching because the cost grows with the boxes; a side of 4096 passes, 4097
    // is refused.
    for (const auto &[picture, index] : frames) {
        const QSize box = opaqueBox(*picture).size();
        if (box.width() > MatchSideLimit || box.height() > MatchSideLimit)
            return Refusal{matchTooBig(fileName(index), box, MatchSideLimit), {}};
    }
    const FrameMatch match = matchFrames(previous.value(), current);
    // Nothing to match by: the frame stays where it is.
    if (match.overlap == 0)
        return log();
    const Offsets now = currentOffsets(m_workspace);
    const Offsets *before = rowOf(m_index - 1);
    Offsets matched = now;
    matched.imageX = (before ? before->imageX : now.imageX) + match.shift.x();
    matched.imageY = (before ? before->imageY : now.imageY) + match.shift.y();
    // Uses the image offsets just set, so it must follow them. With the previous frame at 10, a
    // shift of 3 and this image at 8, the image goes to 13 and a shadow at 20 goes to 25.
    matched.shadowX += matched.imageX - now.imageX;
    matched.shadowY += matched.imageY - now.imageY;
    OffsetLog all = log();
    all.record(fileName(m_index), matched);
    return all;
}

Result<QList<int>> FrameStepper::chosenTypes() const
{
    if (!isOpen())
        return Refusal{noFramesForList(), {}};
    // By name, as a set may hold 20,000 frames.
    const OffsetLog now = log();
    QHash<QString, int> typeOf;
    for (const OffsetLog::Row &row : now.rows())
        typeOf.insert(row.file, row.offsets.type);
    QList<int> types;
    QStringList untyped;
    for (int i = 0; i < count(); ++i) {
        const QString file = fileName(i);
        // value() gives 0 for a missing key, so a frame without a row counts as untyped too.
        const int type = typeOf.value(file);
        if (type == 0)
            untyped << file;
        types << type;
    }
    if (!untyped.isEmpty()) {
        constexpr qsizetype shownAtMost = 5;
        // Names at most five frames and passes on how many are left: seven untyped give five names
        // and 2, three give three names and 0.
        return Refusal{framesWithoutType(untyped.first(qMin(shownAtMost, untyped.size())),
                                         untyped.size() - qMin(shownAtMost, untyped.size())),
                       {}};
    }
    return types;
}

} // namespace tarvelin
