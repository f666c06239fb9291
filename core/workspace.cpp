#include "core/workspace.h"

#include "base/layout.h"
#include "base/textformat.h"
#include "core/coremessages.h"
#include "core/offsetsline.h"
#include "pictures/pictureload.h"
#include "render/bitmapbas.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopedValueRollback>

#include <array>
#include <cstring>
#include <utility>

namespace tarvelin {

namespace {

// The layout's own caption, as the window's other captions are shown: its
// table's texts are the source texts of the Layout catalogue.
QString layoutCaption(std::string_view name)
{
    const std::string_view text = layout::control(name).text;
    return QCoreApplication::translate("Layout", QByteArray(text.data(), qsizetype(text.size())).constData());
}

QSize layoutPixels(std::string_view name) { return layout::pixelSize(layout::control(name)); }

// The part of a layer's rectangle that lies on the canvas, clipped in 64
// bits: a layer far off the canvas must not wrap into it.
QRect onCanvas(QSize canvas, qint64 x, qint64 y, qint64 width, qint64 height)
{
    const qint64 left = qMax<qint64>(0, x), top = qMax<qint64>(0, y);
    const qint64 right = qMin<qint64>(canvas.width(), x + width);
    const qint64 bottom = qMin<qint64>(canvas.height(), y + height);
    return left < right && top < bottom ? QRect(int(left), int(top), int(right - left), int(bottom - top)) : QRect();
}

// One rectangle of a 32-bit picture into another of the same size and
// format. bits() once: scanLine() of a picture being written checks for a
// detach on every row.
void copyRect(QImage &to, const QImage &from, const QRect &rect)
{
    uchar *const toBits = to.bits();
    const qsizetype toStride = to.bytesPerLine(), fromStride = from.bytesPerLine();
    const qsizetype left = qsizetype(rect.left()) * 4;
    const size_t bytes = size_t(rect.width()) * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memcpy(toBits + y * toStride + left, from.constBits() + y * fromStride + left, bytes);
}

// Whether caption is prefix and numbers, without composing them: a bar
// step asks twice, and most steps change one caption or none.
bool isCaption(const QString &caption, const QString &prefix, QLatin1StringView numbers)
{
    return caption.size() == prefix.size() + numbers.size() && caption.startsWith(prefix) &&
           QStringView(caption).sliced(prefix.size()) == numbers;
}

// Caption made prefix and numbers in its own memory, as a bar step needs:
// a new string a step cost more than the step's drawing.
void setCaption(QString &caption, const QString &prefix, QLatin1StringView numbers)
{
    if (!caption.startsWith(prefix))
        caption = prefix;
    caption.truncate(prefix.size());
    caption.append(numbers);
}

qint32 centred(double canvas, double picture) { return roundToInt32((canvas - picture) / 2.0); }

} // namespace

Workspace::Workspace(const ProgramFolders &folders, QObject *parent)
    : QObject(parent), m_imageSize(layoutPixels("ImageSize")), m_shadowSize(layoutPixels("ShadowSize")),
      m_boxSize(layoutPixels("BoxSize")), m_jsdSize(layoutPixels("JSDSize")), m_imageSource(layoutPixels("ImageSource")),
      m_shadowSource(layoutPixels("ShadowSource")), m_boxSource(layoutPixels("BoxSource")),
      m_jsdSource(layoutPixels("JSDSource")), m_workImage(layoutPixels("WorkImage")), m_folders(folders),
      m_imageCaption(layoutCaption("STIRow")), m_shadowCaption(layoutCaption("STICol")),
      //: The image's caption before its offsets; the blanks line it up with the shadow's
      m_imagePrefix(tr("Obraz X,Y = ")),
      //: The shadow's caption before its offsets; the blanks line it up with the image's
      m_shadowPrefix(tr("Cien   X,Y = "))
{
    m_workImage.setBorder(PictureArea::Border::Sunken);
    m_workImage.setBackColor(layout::ColorButtonFace);
    for (PictureArea *source : {&m_imageSource, &m_shadowSource, &m_jsdSource})
        source->setBackColor(layout::ColorActiveBorder);
    m_boxSource.setBackColor(layout::ColorWindow);

    connect(&m_workImage, &PictureArea::changed, this, [this](const QRect &pixels) {
        if (!m_redrawing)
            m_drawnOver += pixels;
        m_canvasKey = m_workImage.surfaceContext().surface().cacheKey();
    });
    connect(&m_hScroll, &ScrollBar::valueChanged, this, &Workspace::HScroll_Change);
    connect(&m_vScroll, &ScrollBar::valueChanged, this, &Workspace::VScroll_Change);
    connect(&m_hsScroll, &ScrollBar::valueChanged, this, &Workspace::HSScroll_Change);
    connect(&m_vsScroll, &ScrollBar::valueChanged, this, &Workspace::VSScroll_Change);
}

Done Workspace::Form_Load()
{
    for (PictureArea *area : {&m_workImage, &m_imageSource, &m_shadowSource, &m_boxSource, &m_jsdSource})
        area->setScaleMode(PictureArea::ScaleMode::Pixels);

    const QString cellPath = m_folders.find(QStringLiteral("IMAGES/CELL.BMP"));
    const LoadedPicture cell = loadPicture(cellPath);
    m_boxSize.setPicture(cell ? cell.value() : QImage());

    m_boxSource.setHeightTwips(m_boxSize.height());
    m_boxSource.setWidthTwips(m_boxSize.width());
    m_boxSource.setPicture(m_boxSize.picture());

    m_state.JSDType = 1;

    m_hScroll.setMaximum(roundToInt16(m_workImage.scaleWidth()));
    m_vScroll.setMaximum(roundToInt16(m_workImage.scaleHeight()));

    for (size_t row = 0; row < BoxOffsets.size(); ++row)
        m_offsets[row] = BoxOffsets[row];

    if (cell)
        return {};
    return Refusal{cellRefusal(QDir::toNativeSeparators(cellPath), cell.message()), cell.message()};
}

Done Workspace::takePicture(QImage picture, PictureHolder &holder, PictureArea &area, std::optional<ColorRef> key)
{
    // Whatever depth, palette or alpha the picture comes in, the area shows
    // it over its own background. Flattening it once here, in place, gives
    // the holder exactly those pixels, and the area then shares that one
    // copy instead of compositing another.
    const QSize size = picture.size();
    if (!flattenPicture(picture, area.backColor().rgb()))
        return Refusal{clipboardTooBig(outOfMemoryDetail(size)), outOfMemoryDetail(size)};

    holder.setPicture(picture);
    area.setKeyColor(key);
    area.setHeightTwips(holder.height());
    area.setWidthTwips(holder.width());
    area.setPicture(holder.picture());
    return {};
}

Done Workspace::pasteImage(QImage picture, std::optional<ColorRef> key)
{
    if (Done taken = takePicture(std::move(picture), m_imageSize, m_imageSource, key); !taken)
        return taken;
    centreImage();

    DisplayObraz();

    // A bar whose position falls outside its new range is clamped at once,
    // and its change handler redraws from the clamped position; the cell is
    // put on the image's corner after that, so the paste has the last word.
    setCellRanges();

    m_state.BoxX = m_state.ImageX;
    m_state.BoxY = m_state.ImageY;
    // Before the first shadow, the shadow to come stands where its paste
    // will put it, its bars in the ranges that paste gives them; with no
    // shadow to draw, a bar those ranges clamp draws nothing.
    if (!m_shadowSize.hasPicture()) {
        const QScopedValueRollback placing(m_placing, true);
        setShadowRanges();
        centreShadow();
    }

    GetBox();
    settleBars();
    return {};
}

Done Workspace::pasteShadow(QImage picture, std::optional<ColorRef> key)
{
    if (Done taken = takePicture(std::move(picture), m_shadowSize, m_shadowSource, key); !taken)
        return taken;
    centreShadow();

    DisplayCien();

    // A clamped bar's change handler moves the shadow, and that place stands.
    setShadowRanges();

    GetBox();
    settleBars();
    return {};
}

void Workspace::settleBars()
{
    // The paste put the layers where they are drawn; from now on each bar
    // stands for the offset its caption reads, so the first move is one
    // step. The handlers find every layer where it already is and draw
    // nothing. A shadow beyond its bar's reach stays where it is drawn, its
    // bar at the end that lies nearest.
    const WorkspaceState placed = m_state;
    {
        const QScopedValueRollback placing(m_placing, true);
        m_hScroll.setValue(placed.BoxX - placed.ImageX);
        m_vScroll.setValue(placed.BoxY - placed.ImageY);
        m_hsScroll.setValue(placed.ShadowX - placed.ImageX);
        m_vsScroll.setValue(placed.ShadowY - placed.ImageY);
    }
    m_state = placed;
}

void Workspace::centreImage()
{
    m_state.ImageX = centred(m_workImage.scaleWidth(), m_imageSource.scaleWidth());
    m_state.ImageY = centred(m_workImage.scaleHeight(), m_imageSource.scaleHeight());
}

void Workspace::centreShadow()
{
    // Centred by the image's size, so a shadow pasted after its image starts
    // on the image's corner, where a shadow-bar position of 0 puts it.
    m_state.ShadowX = centred(m_workImage.scaleWidth(), m_imageSource.scaleWidth());
    m_state.ShadowY = centred(m_workImage.scaleHeight(), m_imageSource.scaleHeight());
}

void Workspace::setCellRanges()
{
    m_vScroll.setMaximum(roundToInt16(m_boxSource.scaleHeight() + m_imageSource.scaleHeight()));
    m_vScroll.setMinimum(roundToInt16(-m_boxSource.scaleHeight()));
    m_hScroll.setMaximum(roundToInt16(m_boxSource.scaleWidth() + m_imageSource.scaleWidth()));
    m_hScroll.setMinimum(roundToInt16(-m_boxSource.scaleWidth()));
}

void Workspace::setShadowRanges()
{
    m_vsScroll.setMaximum(roundToInt16(m_workImage.scaleHeight()));
    m_hsScroll.setMaximum(roundToInt16(m_workImage.scaleWidth()));
    m_vsScroll.setMinimum(roundToInt16(-m_boxSource.scaleHeight()));
    m_hsScroll.setMinimum(roundToInt16(-m_boxSource.scaleWidth()));
}

namespace {

// The range widened just enough to hold value.
void holdValue(ScrollBar &bar, int value) { bar.setRange(qMin(bar.minimum(), value), qMax(bar.maximum(), value)); }

} // namespace

Workspace::Placed Workspace::placeLayers(QImage image, QImage shadow, const std::optional<Offsets> &at, Keys keys)
{
    const OffsetBars bars = at ? barsFor(*at) : OffsetBars{barsOf(BarLayer::Cell), barsOf(BarLayer::Shadow)};
    const std::array<int, 4> stood{bars.cell.x(), bars.cell.y(), bars.shadow.x(), bars.shadow.y()};
    Placed placed;
    {
        // The pastes' steps without their drawing: whatever they would draw
        // the redraw at the end draws over.
        const QScopedValueRollback placing(m_placing, true);
        placed.image = takePicture(std::move(image), m_imageSize, m_imageSource, keys.image);
        if (!placed.image)
            return placed;
        centreImage();
        setCellRanges();
        if (!shadow.isNull()) {
            placed.shadow = takePicture(std::move(shadow), m_shadowSize, m_shadowSource, keys.shadow);
            if (placed.shadow) {
                centreShadow();
                setShadowRanges();
            }
        }
        // A frame's own offsets are shown as they are, however far beyond
        // the ranges a paste would set: its bars reach them. Without them a
        // position the new range no longer holds is clamped, as the bar
        // would. Each handler places its layer from the new image, whether
        // its bar moved or not.
        if (at)
            for (const auto &[bar, value] : {std::pair{&m_hScroll, stood[0]}, {&m_vScroll, stood[1]},
                                             {&m_hsScroll, stood[2]}, {&m_vsScroll, stood[3]}})
                holdValue(*bar, value);
        m_hScroll.setValue(stood[0]);
        m_vScroll.setValue(stood[1]);
        m_hsScroll.setValue(stood[2]);
        m_vsScroll.setValue(stood[3]);
        HScroll_Change();
        VScroll_Change();
        HSScroll_Change();
        VSScroll_Change();
        // The frame's own type, its box placed against the cell where it
        // now stands. A frame with none chosen (no row yet, or type 0)
        // shows none: the type of the frame before is not this one's.
        const qint16 type = at ? at->type : 0;
        const BoxChoice choice = type > 0 ? boxChoice(qint16(type - 1)) : BoxChoice{};
        if (choice.refused || choice.selection.type == 0) {
            if (m_state.JSDType != 0)
                takeBox({});
        } else if (type != m_state.JSDType) {
            takeBox(choice.selection);
            placed.box = choice.picture;
        }
    }
    fullRedraw();
    emit layersPlaced();
    return placed;
}

void Workspace::moveLayer(BarLayer layer, QPoint to)
{
    if (layer == BarLayer::Cell)
        moveCell(to.x(), to.y());
    else
        moveShadow(to.x(), to.y());
}

void Workspace::moveToOffsets(const Offsets &offsets)
{
    const OffsetBars bars = barsFor(offsets);
    reachLayer(BarLayer::Cell, bars.cell);
    reachLayer(BarLayer::Shadow, bars.shadow);
}

void Workspace::reachLayer(BarLayer layer, QPoint to)
{
    ScrollBar &horizontal = layer == BarLayer::Cell ? m_hScroll : m_hsScroll;
    ScrollBar &vertical = layer == BarLayer::Cell ? m_vScroll : m_vsScroll;
    holdValue(horizontal, to.x());
    holdValue(vertical, to.y());
    moveBars(horizontal, vertical, to.x(), to.y());
}

void Workspace::moveBars(ScrollBar &horizontal, ScrollBar &vertical, int x, int y)
{
    horizontal.setValue(x);
    vertical.setValue(y);
}

QPoint Workspace::barsOf(BarLayer layer) const
{
    return layer == BarLayer::Cell ? QPoint(m_hScroll.value(), m_vScroll.value())
                                : QPoint(m_hsScroll.value(), m_vsScroll.value());
}

QPoint Workspace::reachable(BarLayer layer, QPoint to) const
{
    const ScrollBar &horizontal = layer == BarLayer::Cell ? m_hScroll : m_hsScroll;
    const ScrollBar &vertical = layer == BarLayer::Cell ? m_vScroll : m_vsScroll;
    return {horizontal.bounded(to.x()), vertical.bounded(to.y())};
}

void Workspace::HScroll_Change()
{
    m_state.BoxX = m_state.ImageX + m_hScroll.value();
    redraw();
}

void Workspace::VScroll_Change()
{
    m_state.BoxY = m_state.ImageY + m_vScroll.value();
    redraw();
}

void Workspace::HSScroll_Change()
{
    m_state.ShadowX = m_state.ImageX + m_hsScroll.value();
    redraw();
}

void Workspace::VSScroll_Change()
{
    m_state.ShadowY = m_state.ImageY + m_vsScroll.value();
    redraw();
}

void Workspace::redraw()
{
    if (!m_placing)
        fullRedraw();
}

Workspace::BoxChoice Workspace::boxChoice(qint16 index) const
{
    if (index < 0 || index >= qint16(layout::Palette.size()))
        return {};
    if (layout::Palette[size_t(index)].refused)
        return {true, {}, {}};

    BoxChoice choice;
    const qint16 type = qint16(index + 1);
    // The type stays selected even without its picture: the picture is only
    // a preview, and "Dod" builds from the type's template record.
    const QString path = m_folders.find(QStringLiteral("IMAGES/BOX_%1.GIF").arg(zeroPadded(type, 3)));
    LoadedPicture box = loadPicture(path);
    if (!box)
        choice.picture = Refusal{jsdBoxPictureRefusal(QDir::toNativeSeparators(path), box.message(), type), box.message()};
    // An empty picture draws nothing, so the previous type's box is not left
    // on the canvas as if it were this one.
    const std::array<qint16, 2> &offset = m_offsets[size_t(type - 1)];
    choice.selection = {type, m_state.BoxX + offset[0], m_state.BoxY + offset[1],
                        box ? std::move(box.value()) : QImage()};
    return choice;
}

Workspace::BoxSelection Workspace::boxSelection() const
{
    return {m_state.JSDType, m_state.JSDX, m_state.JSDY, m_jsdSize.picture()};
}

void Workspace::takeBox(const BoxSelection &selection)
{
    m_state.JSDType = selection.type;
    m_state.JSDX = selection.x;
    m_state.JSDY = selection.y;
    m_jsdSize.setPicture(selection.picture);
    m_jsdSource.setHeightTwips(m_jsdSize.height());
    m_jsdSource.setWidthTwips(m_jsdSize.width());
    m_jsdSource.setPicture(m_jsdSize.picture());
}

void Workspace::restoreBox(const BoxSelection &selection)
{
    ++m_boxChoices;
    const PictureArea::ChangeGroup click(m_workImage);
    takeBox(selection);
    fullRedraw();
    DisplayJSD();
}

void Workspace::DisplayObraz()
{
    loadLayer(m_imageSize, m_imageSource);
    drawLayer(m_imageSource, m_state.ImageX, m_state.ImageY);
}

void Workspace::DisplayCien()
{
    loadLayer(m_shadowSize, m_shadowSource);
    prepareShadow();
    drawLayer(m_shadowSource, m_state.ShadowX, m_state.ShadowY);
}

void Workspace::prepareShadow()
{
    const DrawingContext &shadow = m_shadowSource.surfaceContext();
    const ColorRef key = m_shadowSource.keyColor();
    const qint64 surface = shadow.surface().cacheKey();
    if (surface == m_preparedShadow && key == m_preparedShadowKey)
        return;
    m_preparedShadow = surface;
    m_preparedShadowKey = key;
    // The bar's range as a paste sets it: from a cell's height above the
    // image's top to the canvas's height below it, and wherever the shadow
    // is now.
    const qint32 canvas = m_workImage.innerPixels().height();
    const qint32 highest = qMin(m_state.ShadowY, m_state.ImageY - roundToInt32(m_boxSource.scaleHeight()));
    const qint32 lowest = qMax(m_state.ShadowY, m_state.ImageY + canvas);
    PrepareTransparent(shadow, -lowest, canvas - highest, key);
}

void Workspace::DisplayJSD()
{
    loadLayer(m_jsdSize, m_jsdSource);
    drawLayer(m_jsdSource, m_state.JSDX, m_state.JSDY);
}

void Workspace::GetBox()
{
    // The cell stays in m_boxSource from start-up on; nothing is copied in.
    drawLayer(m_boxSource, m_state.BoxX, m_state.BoxY);
    const PairCaption image("", m_state.ImageX - m_state.BoxX, m_state.ImageY - m_state.BoxY);
    const PairCaption shadow("", m_state.ShadowX - m_state.BoxX, m_state.ShadowY - m_state.BoxY);
    if (!isCaption(m_imageCaption, m_imagePrefix, image.text()) ||
        !isCaption(m_shadowCaption, m_shadowPrefix, shadow.text())) {
        setCaption(m_imageCaption, m_imagePrefix, image.text());
        setCaption(m_shadowCaption, m_shadowPrefix, shadow.text());
        emit captionsChanged();
    }
}

void Workspace::fullRedraw()
{
    const PictureArea::ChangeGroup step(m_workImage);
    loadLayer(m_imageSize, m_imageSource);
    loadLayer(m_shadowSize, m_shadowSource);
    prepareShadow();
    const UnderCellStamp stamp{m_workImage.innerPixels(), m_workImage.backColor().rgba(), m_workImage.picture().cacheKey(),
                               layerStamp(m_imageSource, m_state.ImageX, m_state.ImageY),
                               layerStamp(m_shadowSource, m_state.ShadowX, m_state.ShadowY)};
    const QImage &under = std::as_const(m_underCell).surface();
    const QImage &shown = m_workImage.surfaceContext().surface();
    const bool kept = !under.isNull() && under.size() == shown.size() && under.format() == shown.format() &&
                      under.depth() == 32 &&
                      stamp.canvas == m_underCellStamp.canvas && stamp.canvasBack == m_underCellStamp.canvasBack &&
                      stamp.canvasPicture == m_underCellStamp.canvasPicture && stamp.image == m_underCellStamp.image;
    if (kept) {
        redrawChanged(stamp);
    } else {
        // Drawn from scratch; the canvas under the shadow and under the
        // cell are kept for the redraws that follow.
        m_redrawing = true;
        m_workImage.Cls();
        DisplayObraz();
        m_underShadow = m_workImage.surfaceContext().surface().copy();
        DisplayCien();
        m_underCell.setSurface(m_workImage.surfaceContext().surface().copy());
        m_redrawing = false;
        m_underCellStamp = stamp;
        m_underCellShadow = shadowShown(stamp.shadow);
        m_drawnOver = QRegion();
    }
    GetBox();
}

void Workspace::redrawChanged(const UnderCellStamp &stamp)
{
    const QRect canvas(QPoint(0, 0), m_workImage.innerPixels());
    if (m_workImage.surfaceContext().surface().cacheKey() != m_canvasKey)
        m_drawnOver = canvas;
    QRegion redraw = m_drawnOver;
    if (stamp.shadow != m_underCellStamp.shadow) {
        // Where the shadow was and where it is now, drawn again over the
        // canvas as the image left it.
        const QRect shown = shadowShown(stamp.shadow);
        const QRegion moved = QRegion(m_underCellShadow) + shown;
        for (const QRect &rect : moved) {
            copyRect(m_underCell.surface(), m_underShadow, rect);
            BlitTransparent(m_underCell, rect.x(), rect.y(), rect.width(), rect.height(), m_shadowSource.hDC(),
                            rect.x() - stamp.shadow.x, rect.y() - stamp.shadow.y, stamp.shadow.key);
        }
        redraw += moved;
        m_underCellStamp = stamp;
        m_underCellShadow = shown;
    }
    // The sources keep the background colours their blits would have left;
    // the cell's blit sets the canvas's.
    m_imageSource.hDC().setBkColor(stamp.image.key);
    m_shadowSource.hDC().setBkColor(stamp.shadow.key);
    m_redrawing = true;
    for (const QRect &rect : redraw)
        copyFromUnderCell(rect & canvas);
    m_redrawing = false;
    m_drawnOver = QRegion();
}

QRect Workspace::shadowShown(const LayerStamp &shadow) const
{
    // Only where its pixels are: a large shadow that is mostly key colour
    // costs what shows of it.
    const QRect placed = onCanvas(m_workImage.innerPixels(), shadow.x, shadow.y, shadow.width, shadow.height);
    return OpaqueBounds(m_shadowSource.surfaceContext(), placed.translated(-shadow.x, -shadow.y), shadow.key)
        .translated(shadow.x, shadow.y);
}

void Workspace::copyFromUnderCell(const QRect &rect)
{
    if (rect.isEmpty())
        return;
    copyRect(m_workImage.hDC().surface(), std::as_const(m_underCell).surface(), rect);
    m_workImage.markChanged(rect);
}

void Workspace::loadLayer(const PictureHolder &holder, PictureArea &source)
{
    // Handing over the same size and picture again is free: the source area
    // rebuilds its surface only when one of them really changed.
    source.setHeightTwips(holder.height());
    source.setWidthTwips(holder.width());
    source.setPicture(holder.picture());
}

Workspace::LayerStamp Workspace::layerStamp(const PictureArea &source, qint32 x, qint32 y) const
{
    return {source.surfaceContext().surface().cacheKey(), x, y, roundToInt32(source.scaleWidth()),
            roundToInt32(source.scaleHeight()), source.keyColor()};
}

void Workspace::drawLayer(PictureArea &source, qint32 x, qint32 y)
{
    const LayerStamp s = layerStamp(source, x, y);
    BlitTransparent(m_workImage.hDC(), s.x, s.y, s.width, s.height, source.hDC(), 0, 0, s.key);
    m_workImage.markChanged(onCanvas(m_workImage.innerPixels(), s.x, s.y, s.width, s.height));
}

} // namespace tarvelin
