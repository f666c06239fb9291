#pragma once

#include "core/frameset.h"

#include <QHash>
#include <QImage>
#include <QStringList>

namespace tarvelin {

// A frame's pictures as the animation draws them, read as they reach an STI
// (stiFramePicture): Format_ARGB32, alpha 0 where the workspace leaves a
// pixel out and 0xff where it draws it. A picture is null where the frame
// has none (no shadow) or it could not be read; notes say why.
struct ShownFrame
{
    QImage image, shadow;
    QStringList notes;
};

// The frames of a set read for showing and kept, so that a run played over
// and over reads and decodes each of its frames once. What it keeps follows
// what is played, not the set: its owner lets go of every frame outside the
// run it plays, and past the budget the frame shown longest ago goes.
class FrameCache
{
public:
    // A direction of 255 frames of 256 x 256 with their shadows fits.
    static constexpr qint64 DefaultBudget = qint64(160) << 20;

    explicit FrameCache(qint64 budget = DefaultBudget) : m_budget(budget) {}

    // Frame index of set, read when it is not kept or the set now has other
    // files there.
    const ShownFrame &frame(const FrameSet &set, int index);
    // The frame as kept, or null; nothing is read.
    const ShownFrame *kept(int index) const;
    // Lets go of every frame outside first .. first + count - 1.
    void keepOnly(int first, int count);
    void clear();

    qsizetype count() const { return m_frames.size(); }
    qint64 bytes() const { return m_bytes; }
    // How many frames it has read.
    qint64 reads() const { return m_reads; }

private:
    struct Entry
    {
        Frame frame;
        ShownFrame shown;
        qint64 bytes = 0;
        quint64 used = 0;
    };
    // Past the budget, the frames used longest ago go, all but keep.
    void trim(int keep);
    void drop(QHash<int, Entry>::iterator at);

    QHash<int, Entry> m_frames;
    qint64 m_budget;
    qint64 m_bytes = 0;
    qint64 m_reads = 0;
    quint64 m_clock = 0;
};

} // namespace tarvelin
