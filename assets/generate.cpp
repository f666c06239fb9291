#include "assets/generate.h"

#include "base/layout.h"
#include "base/textformat.h"
#include "core/workspacestate.h"
#include "assets/bmpwriter.h"
#include "assets/gifwriter.h"
#include "assets/indexed.h"
#include "assets/sketch.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <array>
#include <cstring>
#include <utility>

namespace tarvelin::assets {

namespace {

constexpr int BoxTypes = 24;

// The colours every shipped picture is drawn in. Each key colour is the
// background of the area that previews the picture, so a preview shows only
// the drawing.
constexpr QRgb CellKey = 0xffffffff;         // the cell preview's window white
constexpr QRgb CellColour = 0xff0000ff;      // the cell's outline
constexpr QRgb BoxKey = 0xffd4d0c8;          // the box preview's grey, 212, 208, 200
constexpr QRgb WireColour = 0xff00a000;      // a box's cells
constexpr QRgb ReferenceColour = 0xffff0000; // the cell a box stands on
constexpr QRgb PaletteGrey = 0xffd4d0c8;     // palette background
constexpr QRgb MarkColour = 0xff000000;      // frame and cross of a refused member

// The cell diamond starts one pixel in from the picture's left edge, and so
// does every box drawing whose offset lies on the 18 x 9 grid. Some offsets
// lie a pixel right of it (types 4 to 9, 11 to 14, 16, 17 and 20); those
// boxes start at their picture's left edge instead, so every reference cell
// still meets the cell diamond exactly.
constexpr QPoint CellCorner{1, 0};
constexpr QSize CellSize{2 * BoxGrid.halfWidth + 3, 2 * BoxGrid.halfHeight + 1};

QImage blank(QSize size, QRgb colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QImage cellPicture()
{
    QImage picture = blank(CellSize, CellKey);
    drawCell(picture, BoxGrid, CellCorner, CellColour);
    return picture;
}

// Placed at the cell's corner plus its type's offset, the box's reference
// cell covers the cell diamond. Null when the offset would push the drawing
// past the picture's top or left edge.
QImage boxPicture(int type)
{
    const Footprint cells = footprint(type);
    const auto &offset = BoxOffsets[size_t(type - 1)];
    const QPoint reference = CellCorner - QPoint(offset[0], offset[1]);
    const QPoint origin = reference - referenceCorner(BoxGrid, cells);
    if (origin.x() < 0 || origin.y() < 0)
        return QImage();
    const QSize sketch = sketchSize(BoxGrid, cells);
    QImage picture = blank(QSize(origin.x() + sketch.width() + 1, origin.y() + sketch.height() + 1), BoxKey);
    drawCells(picture, BoxGrid, cells, reference, WireColour);
    drawCell(picture, BoxGrid, reference, ReferenceColour);
    return picture;
}

QImage palettePicture(int member)
{
    const layout::PaletteMember &m = layout::Palette[size_t(member)];
    const Footprint cells = footprint(member + 1);
    const QSize sketch = sketchSize(PaletteGrid, cells);
    const QPoint origin((m.width - sketch.width()) / 2, (m.height - sketch.height()) / 2);
    const QPoint reference = origin + referenceCorner(PaletteGrid, cells);
    QImage picture = blank(QSize(m.width, m.height), PaletteGrey);
    drawCells(picture, PaletteGrid, cells, reference, WireColour);
    drawReferenceStorey(picture, PaletteGrid, cells, reference, ReferenceColour);
    if (m.refused) {
        // The frame stays a pixel inside the edge so the member's corner
        // keeps the palette background.
        const int right = m.width - 2;
        const int bottom = m.height - 2;
        drawLine(picture, {1, 1}, {right, 1}, MarkColour);
        drawLine(picture, {right, 1}, {right, bottom}, MarkColour);
        drawLine(picture, {right, bottom}, {1, bottom}, MarkColour);
        drawLine(picture, {1, bottom}, {1, 1}, MarkColour);
        drawLine(picture, {2, 2}, {right - 1, bottom - 1}, MarkColour);
        drawLine(picture, {right - 1, 2}, {2, bottom - 1}, MarkColour);
    }
    return picture;
}

// A solid box: three shaded faces and its visible edges.
QImage iconPicture(int size, const Grid &grid)
{
    QImage picture = blank(QSize(size, size), PaletteGrey);
    const Footprint cube{1, 1, 1};
    const QSize sketch = sketchSize(grid, cube);
    const QPoint reference =
        QPoint((size - sketch.width()) / 2, (size - sketch.height()) / 2) + referenceCorner(grid, cube);
    auto corner = [&](int p, int q, int level) { return latticeCorner(grid, reference, p, q, level); };
    const std::array top{corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1)};
    const std::array left{corner(0, 1, 0), corner(0, 0, 0), corner(0, 0, 1), corner(0, 1, 1)};
    const std::array right{corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1)};
    fillConvex(picture, top, qRgb(150, 220, 150));
    fillConvex(picture, left, qRgb(0, 160, 0));
    fillConvex(picture, right, qRgb(0, 110, 0));
    const QRgb edge = qRgb(0, 60, 0);
    for (size_t i = 0; i < top.size(); ++i)
        drawLine(picture, top[i], top[(i + 1) % top.size()], edge);
    for (int p = 0; p <= 1; ++p)
        for (int q = 0; q <= 1; ++q)
            if (p == 0 || q == 0)
                drawLine(picture, corner(p, q, 0), corner(p, q, 1), edge);
    drawLine(picture, corner(0, 1, 0), corner(0, 0, 0), ReferenceColour);
    drawLine(picture, corner(0, 0, 0), corner(1, 0, 0), ReferenceColour);
    return picture;
}

void put16(QByteArray &out, int at, int value)
{
    const quint16 le = qToLittleEndian(quint16(value));
    std::memcpy(out.data() + at, &le, sizeof le);
}

// A sample record: a short head (type, footprint, cell count, length, the
// slot that the builder overwrites with the entry's position), six bytes a
// cell, and a run of eleven consecutive byte values. The runs of the 24
// records together hold every byte value, so a builder that mangles any of
// them shows it.
QByteArray templateRecord(int type)
{
    constexpr int HeadSize = 9;
    constexpr int CellBytes = 6;
    constexpr int RunLength = 11;
    const Footprint cells = footprint(type);
    const int count = cells.right * cells.left * cells.storeys;
    QByteArray record(HeadSize, '\0');
    record[0] = char(type);
    record[1] = char(cells.right);
    record[2] = char(cells.left);
    record[3] = char(cells.storeys);
    put16(record, 4, count);
    put16(record, 6, HeadSize + CellBytes * count + RunLength);
    quint32 noise = quint32(type) * 2654435761u;
    for (int level = 0; level < cells.storeys; ++level)
        for (int q = 0; q < cells.left; ++q)
            for (int p = 0; p < cells.right; ++p) {
                record.append(char(p));
                record.append(char(q));
                record.append(char(level));
                for (int i = 0; i < CellBytes - 3; ++i) {
                    noise = noise * 1103515245u + 12345u;
                    record.append(char(noise >> 16));
                }
            }
    for (int i = 0; i < RunLength; ++i)
        record.append(char(((type - 1) * RunLength + i) & 0xff));
    return record;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("Nie mozna zapisac %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return QString();
}

} // namespace

QString generateAssets(const QString &outDir)
{
    const QDir out(outDir);
    for (const char *folder : {"IMAGES", "JSD", "palette", "icon", "desktop"})
        if (!out.mkpath(QLatin1String(folder)))
            return QStringLiteral("Nie mozna utworzyc folderu %1").arg(QDir::toNativeSeparators(out.filePath(QLatin1String(folder))));

    QList<std::pair<QString, QByteArray>> files;
    files.append({QStringLiteral("IMAGES/CELL.BMP"), bmp24(cellPicture())});
    for (int type = 1; type <= BoxTypes; ++type) {
        files.append({QStringLiteral("JSD/%1.JSD").arg(zeroPadded(type, 2)), templateRecord(type)});
        if (layout::Palette[size_t(type - 1)].refused)
            continue;
        const QString name = QStringLiteral("IMAGES/BOX_%1.GIF").arg(zeroPadded(type, 3));
        const QImage box = toIndexed8(boxPicture(type));
        if (box.isNull())
            return QStringLiteral("Nie mozna narysowac %1: przesuniecie typu %2 poza obrazem").arg(name).arg(type);
        files.append({name, gif(box)});
    }
    for (int member = 0; member < BoxTypes; ++member)
        files.append({QStringLiteral("palette/jsd_%1.bmp").arg(zeroPadded(member, 2)), bmp24(palettePicture(member))});
    files.append({QStringLiteral("icon/icon16.bmp"), bmp8(toIndexed8(iconPicture(16, Grid{6, 3, 7})))});
    files.append({QStringLiteral("icon/icon32.bmp"), bmp24(iconPicture(32, Grid{14, 7, 14}))});
    // The sizes a desktop shows besides, in its menus, launchers and
    // software centre; not built into the window.
    for (const auto &[size, grid] : {std::pair{48, Grid{20, 10, 20}}, {64, Grid{28, 14, 28}}, {128, Grid{56, 28, 56}},
                                     {256, Grid{112, 56, 112}}})
        files.append({QStringLiteral("desktop/icon%1.bmp").arg(size), bmp8(toIndexed8(iconPicture(size, grid)))});

    for (const auto &[name, bytes] : files)
        if (const QString reason = writeFile(out.filePath(name), bytes); !reason.isEmpty())
            return reason;
    return QString();
}

} // namespace tarvelin::assets
