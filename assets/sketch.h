#pragma once

#include <QImage>
#include <QPoint>

#include <span>

namespace tarvelin::assets {

// An isometric grid: a floor cell is a diamond 2 * halfWidth wide and
// 2 * halfHeight high, and a storey lifts a cell by `storey` pixels.
struct Grid
{
    int halfWidth;
    int halfHeight;
    int storey;
};

// The box pictures, measured against the window's per-type box offsets.
inline constexpr Grid BoxGrid{18, 9, 21};
// The palette sketches, scaled to fit the smallest palette member.
inline constexpr Grid PaletteGrid{8, 4, 9};

// The cells of a box type: `right` cells along the row that rises to the
// right from the front cell, `left` along the row that rises to the left,
// `storeys` cells high. The front floor cell is the reference cell that
// stands on the measuring cell.
struct Footprint
{
    int right;
    int left;
    int storeys;
};

// Box types 1 to 24.
Footprint footprint(int type);

// Pixel size of a footprint's wire-frame on a grid.
QSize sketchSize(const Grid &grid, const Footprint &cells);

// Where the reference cell's bounding box starts inside the wire-frame's
// bounding box.
QPoint referenceCorner(const Grid &grid, const Footprint &cells);

// Corner (p, q) of a footprint's floor lattice, lifted by `level` storeys:
// p steps along the right-rising row and q along the left-rising row from
// the bottom corner of the reference cell whose bounding box starts at
// `reference`.
QPoint latticeCorner(const Grid &grid, QPoint reference, int p, int q, int level);

// One-pixel line. The ends are taken in a fixed order, so an edge shared by
// two cells, or drawn again after a translation, sets the same pixels.
void drawLine(QImage &picture, QPoint a, QPoint b, QRgb colour);

// Fills a convex polygon, its outline included.
void fillConvex(QImage &picture, std::span<const QPoint> corners, QRgb colour);

// A floor-cell diamond whose bounding box starts at `corner`.
void drawCell(QImage &picture, const Grid &grid, QPoint corner, QRgb colour);

// The visible cell edges of the footprint, with the reference cell's
// bounding box at `reference`.
void drawCells(QImage &picture, const Grid &grid, const Footprint &cells, QPoint reference, QRgb colour);

// The visible edges of the reference cell, the front cell of the lowest
// storey.
void drawReferenceStorey(QImage &picture, const Grid &grid, const Footprint &cells, QPoint reference, QRgb colour);

} // namespace tarvelin::assets
