#include "render/opaqueruns.h"

namespace tarvelin {

OpaqueRuns::OpaqueRuns(const QImage &surface, quint32 mask, quint32 key)
    : m_cacheKey(surface.cacheKey()), m_mask(mask), m_key(key), m_rows(size_t(qMax(0, surface.height()))),
      m_left(qMax(0, surface.width())), m_extents(m_rows.size())
{
}

void OpaqueRuns::find(const QImage &surface, int y)
{
    ++m_found;
    Row &row = m_rows[size_t(y)];
    const int width = surface.width();
    if (width > MaxWidth) {
        row.count = Short;
        return;
    }
    // Below about one run in 24 pixels, the work per run costs more than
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
            row.count = Short;
            return;
        }
        m_runs.push_back({quint16(begin), quint16(x), quint32(m_pixels.size())});
        m_pixels.insert(m_pixels.end(), px + begin, px + x);
    }
    row.first = quint32(start);
    row.count = quint32(count);
    // The whole row was read: its extent comes free.
    m_extents[size_t(y)] = count == 0 ? Extent{0, 0} : Extent{m_runs[start].begin, m_runs.back().end};
    if (count > 0) {
        m_left = qMin<qint32>(m_left, m_runs[start].begin);
        m_right = qMax<qint32>(m_right, m_runs.back().end);
    }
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
