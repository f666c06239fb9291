#pragma once

#include <QImage>
#include <QRgb>
#include <QtGlobal>

#include <memory>

namespace tarvelin {

class OpaqueRuns;

// A colour reference: red in the low byte, then green, then blue; top byte 0.
using ColorRef = quint32;

constexpr ColorRef colorRef(int red, int green, int blue)
{
    return ColorRef(red & 0xff) | ColorRef(green & 0xff) << 8 | ColorRef(blue & 0xff) << 16;
}
constexpr ColorRef colorRefFromRgb(QRgb rgb) { return colorRef(qRed(rgb), qGreen(rgb), qBlue(rgb)); }
constexpr QRgb rgbFromColorRef(ColorRef c)
{
    return qRgb(int(c & 0xff), int(c >> 8 & 0xff), int(c >> 16 & 0xff));
}

// A drawing surface with a background-colour setting, the target and source
// of the colour-keyed blit. It owns its surface; pictures handed to it are
// shared until written to.
class DrawingContext
{
public:
    DrawingContext() = default;
    explicit DrawingContext(QImage surface) : m_surface(std::move(surface)) {}

    // Writing access: the surface may change through it, so what the blit
    // knew of its runs is dropped.
    QImage &surface()
    {
        m_runs.reset();
        return m_surface;
    }
    const QImage &surface() const { return m_surface; }
    void setSurface(QImage surface)
    {
        m_runs.reset();
        m_surface = std::move(surface);
    }

    ColorRef bkColor() const { return m_bkColor; }
    void setBkColor(ColorRef color) { m_bkColor = color; }

    // The colour shown at (x, y); 0xFFFFFFFF (no colour) outside the surface.
    ColorRef pixel(int x, int y) const;

    // The blit's description of the surface's opaque runs, kept for the next
    // blit from it. A surface whose memory is written behind its QImage's
    // back must be set again before it is blitted from.
    std::shared_ptr<OpaqueRuns> &runs() const { return m_runs; }

private:
    QImage m_surface;
    mutable std::shared_ptr<OpaqueRuns> m_runs;
    ColorRef m_bkColor = colorRef(255, 255, 255);
};

inline constexpr ColorRef InvalidColor = 0xffffffffu;

} // namespace tarvelin
