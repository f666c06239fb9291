#include "render/opaqueruns.h"

namespace tarvelin {

OpaqueRuns::OpaqueRuns(const QImage &surface, quint32 mask, quint32 key)
    : m_cacheKey(surface.cacheKey()), m_mask(mask), m_key(key), m_start(size_t(qMax(0, surface.height())), NotFound),
      m_count(m_start.size(), 0)
{
}

void OpaqueRuns::find(const QImage &surface, int y)
{
    const int width = surface.width();
    if (width > MaxWidth) {
        m_start[size_t(y)] = Short;
        return;
    }
    // Below about one run in 24 pixels, the calls per run cost more than
    // the select saves by not touching the key pixels. A narrow row of two
    // runs, like each row of the cell's outline, still goes by runs: a few
    // stores cost less than the select with its pixel-by-pixel ends.
    const qsizetype most = qMax(2, width / 24);
    const auto *px = reinterpret_cast<const quint32 *>(surface.constScanLine(y));
    const size_t start = m_runs.size();
    const size_t packedStart = m_pixels.size();
    qsizetype count = 0;
    int x = 0;
    while (x < width) {
        while (x < width && (px[x] & m_mask) == m_key)
            ++x;
        if (x == width)
            break;
        const int begin = x;
        while (x < width && (px[x] & m_mask) != m_key)
            ++x;
        if (++count > most) {
            m_runs.resize(start);
            m_pixels.resize(packedStart);
            m_start[size_t(y)] = Short;
            return;
        }
        m_runs.push_back({quint16(begin), quint16(x), quint32(m_pixels.size())});
        m_pixels.insert(m_pixels.end(), px + begin, px + x);
    }
    m_start[size_t(y)] = quint32(start);
    m_count[size_t(y)] = quint32(count);
}

OpaqueRuns::Extent OpaqueRuns::findExtent(const QImage &surface, int y) const
{
    // From both ends inwards: a row with pixels near its ends stops soon.
    const auto *px = reinterpret_cast<const quint32 *>(surface.constScanLine(y));
    qint32 begin = 0, end = surface.width();
    while (begin < end && (px[begin] & m_mask) == m_key)
        ++begin;
    while (end > begin && (px[end - 1] & m_mask) == m_key)
        --end;
    return begin < end ? Extent{begin, end} : Extent{0, 0};
}

} // namespace tarvelin
