/*
 * Serves decoded frames by index: a miss, or an entry whose files differ, goes through read(),
 * then the entry gets a fresh clock stamp and trim() evicts by the lowest stamp. Insertions and
 * removals both adjust m_bytes, which trim() relies on.
 */
#include "core/framecache.h"

#include "core/stiframes.h"

namespace tarvelin {

namespace {

bool sameFiles(const Frame &a, const Frame &b)
{
    return a.image == b.image && a.shadow == b.shadow && a.subimage == b.subimage;
}

ShownFrame read(const FrameSet &set, const Frame &frame)
{
    ShownFrame shown;
    // A failed read leaves a null picture and a note, and that result is cached too, so it isn't
    // retried while the entry stays.
    if (Result<QImage> image = stiFramePicture(set, frame, PictureLayer::Image); image)
        shown.image = std::move(image.value());
    else
        shown.notes << image.message();
    if (!frame.shadow.isEmpty()) {
        if (Result<QImage> shadow = stiFramePicture(set, frame, PictureLayer::Shadow); shadow)
            shown.shadow = std::move(shadow.value());
        else
            shown.notes << shadow.message();
    }
    return shown;
}

} // namespace

const ShownFrame &FrameCache::frame(const FrameSet &set, int index)
{
    const Frame &files = set.frame(index);
    auto at = m_frames.find(index);
    if (at != m_frames.end() && !sameFiles(at->frame, files)) {
        drop(at);
        at = m_frames.end();
    }
    if (at == m_frames.end()) {
        ++m_reads;
        Entry entry{files, read(set, files), 0, 0};
        entry.bytes = entry.shown.image.sizeInBytes() + entry.shown.shadow.sizeInBytes();
        m_bytes += entry.bytes;
        at = m_frames.insert(index, std::move(entry));
    }
    at->used = ++m_clock;
    trim(index);
    // Looked up again because erasing in trim() can invalidate the iterator. The reference holds
    // only until the cache next changes.
    return m_frames.find(index)->shown;
}

const ShownFrame *FrameCache::kept(int index) const
{
    // Leaves the clock stamp alone, so peeking doesn't delay eviction.
    const auto at = m_frames.constFind(index);
    return at == m_frames.cend() ? nullptr : &at->shown;
}

void FrameCache::keepOnly(int first, int count)
{
    for (auto at = m_frames.begin(); at != m_frames.end();) {
        // With first 10 and count 3, keys 10 to 12 stay; a count of 0 drops everything.
        if (at.key() >= first && at.key() < first + count) {
            ++at;
            continue;
        }
        m_bytes -= at->bytes;
        at = m_frames.erase(at);
    }
}

void FrameCache::clear()
{
    m_frames.clear();
    m_bytes = 0;
}

void FrameCache::drop(QHash<int, Entry>::iterator at)
{
    m_bytes -= at->bytes;
    m_frames.erase(at);
}

void FrameCache::trim(int keep)
{
    // The last entry stays even when it alone exceeds the budget, since the caller is about to use
    // it.
    while (m_bytes > m_budget && m_frames.size() > 1) {
        auto oldest = m_frames.end();
        for (auto at = m_frames.begin(); at != m_frames.end(); ++at)
            if (at.key() != keep && (oldest == m_frames.end() || at->used < oldest->used))
                oldest = at;
        drop(oldest);
    }
}

} // namespace tarvelin
