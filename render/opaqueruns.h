#pragma once

#include <QImage>
#include <QtGlobal>

#include <vector>

namespace tarvelin {

// The pixels a colour-keyed blit copies from one surface with one key,
// row by row as runs of columns, with the runs' pixels packed one after the
// other. A source is drawn many times between the pastes and palette clicks
// that change it, so finding its runs once pays: a blit then reads only the
// pixels that show, in one stream, and writes only where they go. Rows are
// found on first use, so a large picture costs only the rows drawn.
class OpaqueRuns
{
public:
    struct Run
    {
        quint16 begin, end; // columns, end excluded
        quint32 packed;     // where pixel `begin` lies in pixels()
    };

    // Wider surfaces have columns a run cannot hold; they are always drawn
    // by the vector select.
    static constexpr int MaxWidth = 65535;

    OpaqueRuns(const QImage &surface, quint32 mask, quint32 key);

    // The runs describe these pixels: the same picture, unwritten since.
    bool describes(const QImage &surface, quint32 mask, quint32 key) const
    {
        return surface.cacheKey() == m_cacheKey && mask == m_mask && key == m_key;
    }

    // The runs of row y of surface (the one described), or false when its
    // runs are too short to be worth copying one by one.
    bool row(const QImage &surface, int y, const Run *&first, const Run *&last)
    {
        // Inline for the rows already found: the blit asks once a row.
        if (m_start[size_t(y)] == NotFound) [[unlikely]]
            find(surface, y);
        const quint32 start = m_start[size_t(y)];
        if (start == Short)
            return false;
        first = m_runs.data() + start;
        last = first + m_count[size_t(y)];
        return true;
    }
    const quint32 *pixels() const { return m_pixels.data(); }

    // The columns [begin, end) from row y's first pixel that is not the key
    // to its last one; begin == end for a row of the key alone.
    struct Extent
    {
        qint32 begin = -1, end = -1;
    };
    Extent extent(const QImage &surface, int y)
    {
        if (m_extents.empty())
            m_extents.resize(m_start.size());
        Extent &e = m_extents[size_t(y)];
        if (e.begin < 0) [[unlikely]]
            e = findExtent(surface, y);
        return e;
    }

private:
    static constexpr quint32 NotFound = 0xffffffffu;
    static constexpr quint32 Short = 0xfffffffeu;

    void find(const QImage &surface, int y);
    Extent findExtent(const QImage &surface, int y) const;

    qint64 m_cacheKey;
    quint32 m_mask, m_key;
    // Per row: where its runs start in m_runs, or NotFound / Short.
    std::vector<quint32> m_start;
    std::vector<quint32> m_count;
    std::vector<Run> m_runs;
    std::vector<quint32> m_pixels;
    // Per row, found on first use; begin < 0 until then.
    std::vector<Extent> m_extents;
};

} // namespace tarvelin
