/*
 * Draws boxes of cells as isometric wire-frames, straight into the picture it is handed. A
 * footprint gives the box's extent in cells; sketchSize() and referenceCorner() turn that into the
 * pixel size and the place of the front cell, from which a caller works out the reference point.
 * The box drawing functions pass each visible edge through latticeCorner() to get pixels and on to
 * drawLine(). Lines and filled faces both end in plot(), which does the clipping.
 */
#include "assets/sketch.h"

#include <QRect>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace tarvelin::assets {

namespace {

// One storey for types 1 to 10, two for 11 to 24; each pair of a row is the
// same shape turned the other way.
constexpr std::array<Footprint, 24> Footprints{{
    {1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {3, 1, 1}, {1, 3, 1}, {2, 2, 1},
    {3, 2, 1}, {2, 3, 1}, {4, 2, 1}, {2, 4, 1}, {1, 1, 2}, {2, 1, 2},
    {1, 2, 2}, {3, 1, 2}, {1, 3, 2}, {2, 2, 2}, {3, 2, 2}, {2, 3, 2},
    {4, 2, 2}, {2, 4, 2}, {5, 2, 2}, {2, 5, 2}, {6, 2, 2}, {2, 6, 2},
}};

// Pixels outside the picture are dropped, so a shape may run over the edge.
void plot(QImage &picture, int x, int y, QRgb colour)
{
    if (picture.rect().contains(x, y))
        picture.setPixel(x, y, colour);
}

struct Corner
{
    int p, q, level;
};

// The cell edges a viewer in front of the box sees: the grid of the top and
// of the two front faces. Edges inside the box or on its far side are left
// out, or the small palette sketches turn into a mesh.
template <typename Visit>
void forEachVisibleEdge(const Footprint &cells, Visit visit)
{
    // The bounds are inclusive because a row of n cells has n + 1 corners. Each edge is visited
    // once, from its lower-numbered end; a 1 x 1 x 1 box gives 9 edges: four on top, two at the
    // floor and three uprights.
    for (int level = 0; level <= cells.storeys; ++level)
        for (int q = 0; q <= cells.left; ++q)
            for (int p = 0; p <= cells.right; ++p) {
                const bool top = level == cells.storeys;
                if (p < cells.right && (top || q == 0))
                    visit(Corner{p, q, level}, Corner{p + 1, q, level});
                if (q < cells.left && (top || p == 0))
                    visit(Corner{p, q, level}, Corner{p, q + 1, level});
                if (level < cells.storeys && (p == 0 || q == 0))
                    visit(Corner{p, q, level}, Corner{p, q, level + 1});
            }
}

} // namespace

QPoint latticeCorner(const Grid &grid, QPoint reference, int p, int q, int level)
{
    // With BoxGrid and reference (0, 0), the floor cell's corners are (18, 18) at the bottom, (36,
    // 9) right, (18, 0) top and (0, 9) left. Image y grows downwards, so a higher level subtracts.
    return reference + QPoint(grid.halfWidth * (1 + p - q),
                              grid.halfHeight * (2 - p - q) - grid.storey * level);
}

// Types count from 1; at() throws for a type outside 1 to 24.
Footprint footprint(int type) { return Footprints.at(size_t(type - 1)); }

QSize sketchSize(const Grid &grid, const Footprint &cells)
{
    const int span = cells.right + cells.left;
    // The extra pixel counts both end points: footprint {2, 1, 1} on BoxGrid is 55 wide and 49
    // high.
    return QSize(grid.halfWidth * span + 1, grid.halfHeight * span + grid.storey * cells.storeys + 1);
}

QPoint referenceCorner(const Grid &grid, const Footprint &cells)
{
    // This is the distance from the lattice's leftmost and topmost corners to the reference, so it
    // must change together with latticeCorner(). Footprint {2, 1, 1} on BoxGrid gives (0, 30).
    return QPoint(grid.halfWidth * (cells.left - 1),
                  grid.halfHeight * (cells.right + cells.left - 2) + grid.storey * cells.storeys);
}

void drawLine(QImage &picture, QPoint a, QPoint b, QRgb colour)
{
    // Ordering the ends by x, then y, also means x never has to step backwards below.
    if (std::pair(b.x(), b.y()) < std::pair(a.x(), a.y()))
        std::swap(a, b);
    const int dx = std::abs(b.x() - a.x());
    const int dy = -std::abs(b.y() - a.y());
    const int sy = a.y() < b.y() ? 1 : -1;
    int err = dx + dy;
    int x = a.x();
    int y = a.y();
    for (;;) {
        plot(picture, x, y, colour);
        if (x == b.x() && y == b.y())
            break;
        // Both tests use the error from before either step, so one round can move diagonally. From
        // (0, 0) to (2, 1) the pixels are (0, 0), (1, 1) and (2, 1).
        const int twice = 2 * err;
        if (twice >= dy) {
            err += dy;
            ++x;
        }
        if (twice <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void fillConvex(QImage &picture, std::span<const QPoint> corners, QRgb colour)
{
    QRect bounds;
    for (QPoint c : corners)
        bounds |= QRect(c, QSize(1, 1));
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            bool below = false;
            bool above = false;
            for (size_t i = 0; i < corners.size(); ++i) {
                const QPoint from = corners[i];
                const QPoint to = corners[(i + 1) % corners.size()];
                // The sign tells which side of this edge the pixel lies on, and zero means on its
                // line. Only a pixel with both signs is outside, so the corners may run in either
                // direction.
                const int side = (to.x() - from.x()) * (y - from.y()) - (to.y() - from.y()) * (x - from.x());
                below = below || side < 0;
                above = above || side > 0;
            }
            if (!(below && above))
                plot(picture, x, y, colour);
        }
    }
}

void drawCell(QImage &picture, const Grid &grid, QPoint corner, QRgb colour)
{
    const QPoint bottom = latticeCorner(grid, corner, 0, 0, 0);
    const QPoint right = latticeCorner(grid, corner, 1, 0, 0);
    const QPoint top = latticeCorner(grid, corner, 1, 1, 0);
    const QPoint left = latticeCorner(grid, corner, 0, 1, 0);
    drawLine(picture, bottom, right, colour);
    drawLine(picture, right, top, colour);
    drawLine(picture, top, left, colour);
    drawLine(picture, left, bottom, colour);
}

void drawCells(QImage &picture, const Grid &grid, const Footprint &cells, QPoint reference, QRgb colour)
{
    forEachVisibleEdge(cells, [&](Corner from, Corner to) {
        drawLine(picture, latticeCorner(grid, reference, from.p, from.q, from.level),
                 latticeCorner(grid, reference, to.p, to.q, to.level), colour);
    });
}

void drawReferenceStorey(QImage &picture, const Grid &grid, const Footprint &cells, QPoint reference, QRgb colour)
{
    // Both ends must belong to the front cell. In a taller box its upper edges appear only on the
    // two front faces, so {2, 2, 2} gives 7 edges rather than 9.
    auto inReference = [](Corner c) { return c.p <= 1 && c.q <= 1 && c.level <= 1; };
    forEachVisibleEdge(cells, [&](Corner from, Corner to) {
        if (inReference(from) && inReference(to))
            drawLine(picture, latticeCorner(grid, reference, from.p, from.q, from.level),
                     latticeCorner(grid, reference, to.p, to.q, to.level), colour);
    });
}

} // namespace tarvelin::assets
