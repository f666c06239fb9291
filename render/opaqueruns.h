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
// found when first asked for, so a large picture costs only the rows drawn
// or prepared.
class OpaqueRuns
{
public:
    struct Run
    {
        quint16 begin, end; // columns, end excluded
        quint32 packed;     // where pixel `begin` lies in pixels()
    };
    // A row's runs are runs()[first, first + count); a row whose runs are too
    // short to be worth copying one by one has count Short.
    struct Row
    {
        quint32 first = 0;
        quint32 count = NotFound;
    };
    static constexpr quint32 NotFound = 0xffffffffu;
    static constexpr quint32 Short = 0xfffffffeu;

    // Wider surfaces have columns a run cannot hold; they are always drawn
    // by the vector select.
    static constexpr int MaxWidth = 65535;

    OpaqueRuns(const QImage &surface, quint32 mask, quint32 key);

    // The runs describe these pixels: the same picture, unwritten since.
    bool describes(const QImage &surface, quint32 mask, quint32 key) const
    {
        return surface.cacheKey() == m_cacheKey && mask == m_mask && key == m_key;
    }

    // Rows [top, bottom) of surface (the one described) found, with their
    // extents, so that blits over them look nothing up.
    void describe(const QImage &surface, int top, int bottom)
    {
        if (m_found == qsizetype(m_rows.size()))
            return;
        for (int y = top; y < bottom; ++y)
            if (m_rows[size_t(y)].count == NotFound) [[unlikely]]
                find(surface, y);
    }

    const Row *rows() const { return m_rows.data(); }
    const Run *runs() const { return m_runs.data(); }
    const quint32 *pixels() const { return m_pixels.data(); }
    // The columns [left, right) hold every run of the rows found so far: a
    // blit whose columns take them in cuts no run.
    qint32 left() const { return m_left; }
    qint32 right() const { return m_right; }

    // The columns [begin, end) from row y's first pixel that is not the key
    // to its last one; begin == end for a row of the key alone.
    struct Extent
    {
        qint32 begin = -1, end = -1;
    };
    Extent extent(const QImage &surface, int y)
    {
        Extent &e = m_extents[size_t(y)];
        if (e.begin < 0) [[unlikely]]
            e = findExtent(surface, y);
        return e;
    }

private:
    void find(const QImage &surface, int y);
    Extent findExtent(const QImage &surface, int y) const;

    qint64 m_cacheKey;
    quint32 m_mask, m_key;
    std::vector<Row> m_rows;
    qsizetype m_found = 0;
    std::vector<Run> m_runs;
    std::vector<quint32> m_pixels;
    qint32 m_left, m_right = 0;
    // Per row; begin < 0 until found.
    std::vector<Extent> m_extents;
};

} // namespace tarvelin
