#include "core/workspace.h"

#include "core/layout.h"
#include "core/pictureload.h"
#include "core/textformat.h"
#include "render/bitmapbas.h"

#include <QDir>

#include <cstring>
#include <utility>

namespace tarvelin {

namespace {

QString layoutText(std::string_view name)
{
    const std::string_view text = layout::control(name).text;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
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

qint32 centred(double canvas, double picture) { return roundToInt32((canvas - picture) / 2.0); }

} // namespace

Workspace::Workspace(const QString &programDir, QObject *parent)
    : QObject(parent), ImageSize(layoutPixels("ImageSize")), ShadowSize(layoutPixels("ShadowSize")),
      BoxSize(layoutPixels("BoxSize")), JSDSize(layoutPixels("JSDSize")), ImageSource(layoutPixels("ImageSource")),
      ShadowSource(layoutPixels("ShadowSource")), BoxSource(layoutPixels("BoxSource")),
      JSDSource(layoutPixels("JSDSource")), WorkImage(layoutPixels("WorkImage")), m_programDir(programDir),
      m_imageCaption(layoutText("STIRow")), m_shadowCaption(layoutText("STICol"))
{
    WorkImage.setBorder(PictureArea::Border::Sunken);
    WorkImage.setBackColor(layout::ColorButtonFace);
    for (PictureArea *source : {&ImageSource, &ShadowSource, &JSDSource})
        source->setBackColor(layout::ColorActiveBorder);
    BoxSource.setBackColor(layout::ColorWindow);

    connect(&WorkImage, &PictureArea::changed, this, [this](const QRect &pixels) {
        if (!m_redrawing)
            m_drawnOver += pixels;
        m_canvasKey = WorkImage.surfaceContext().surface().cacheKey();
    });
    connect(&HScroll, &ScrollBar::valueChanged, this, &Workspace::HScroll_Change);
    connect(&VScroll, &ScrollBar::valueChanged, this, &Workspace::VScroll_Change);
    connect(&HSScroll, &ScrollBar::valueChanged, this, &Workspace::HSScroll_Change);
    connect(&VSScroll, &ScrollBar::valueChanged, this, &Workspace::VSScroll_Change);
}

QString Workspace::Form_Load()
{
    for (PictureArea *area : {&WorkImage, &ImageSource, &ShadowSource, &BoxSource, &JSDSource})
        area->setScaleMode(PictureArea::ScaleMode::Pixels);

    const QString cellPath = QDir(m_programDir).filePath(QStringLiteral("IMAGES/CELL.BMP"));
    const LoadedPicture cell = loadPicture(cellPath);
    BoxSize.setPicture(cell.picture);

    BoxSource.setHeightTwips(BoxSize.height());
    BoxSource.setWidthTwips(BoxSize.width());
    BoxSource.setPicture(BoxSize.picture());

    m_state.JSDType = 1;

    HScroll.setMaximum(roundToInt16(WorkImage.scaleWidth()));
    VScroll.setMaximum(roundToInt16(WorkImage.scaleHeight()));

    for (size_t row = 0; row < BoxOffsets.size(); ++row)
        m_offsets[row] = BoxOffsets[row];

    if (cell.error.isEmpty())
        return {};
    return QStringLiteral("Nie mozna wczytac kratki %1: %2. Program dziala bez kratki.")
        .arg(QDir::toNativeSeparators(cellPath), cell.error);
}

QString Workspace::takePicture(QImage picture, PictureHolder &holder, PictureArea &area)
{
    // Whatever depth, palette or alpha the picture comes in, the area shows
    // it over its own background. Flattening it once here, in place, gives
    // the holder exactly those pixels, and the area then shares that one
    // copy instead of compositing another.
    const QSize size = picture.size();
    if (!flattenPicture(picture, area.backColor().rgb()))
        return QStringLiteral("Obrazek ze schowka jest za duzy (%1 x %2, brak pamieci).")
            .arg(size.width())
            .arg(size.height());

    holder.setPicture(picture);
    area.setHeightTwips(holder.height());
    area.setWidthTwips(holder.width());
    area.setPicture(holder.picture());
    return {};
}

QString Workspace::pasteImage(QImage picture)
{
    if (QString error = takePicture(std::move(picture), ImageSize, ImageSource); !error.isEmpty())
        return error;

    m_state.ImageX = centred(WorkImage.scaleWidth(), ImageSource.scaleWidth());
    m_state.ImageY = centred(WorkImage.scaleHeight(), ImageSource.scaleHeight());

    DisplayObraz();

    // A bar whose position falls outside its new range is clamped at once,
    // and its change handler redraws from the clamped position; the cell is
    // put on the image's corner after that, so the paste has the last word.
    VScroll.setMaximum(roundToInt16(BoxSource.scaleHeight() + ImageSource.scaleHeight()));
    VScroll.setMinimum(roundToInt16(-BoxSource.scaleHeight()));
    HScroll.setMaximum(roundToInt16(BoxSource.scaleWidth() + ImageSource.scaleWidth()));
    HScroll.setMinimum(roundToInt16(-BoxSource.scaleWidth()));

    m_state.BoxX = m_state.ImageX;
    m_state.BoxY = m_state.ImageY;

    GetBox();
    return {};
}

QString Workspace::pasteShadow(QImage picture)
{
    if (QString error = takePicture(std::move(picture), ShadowSize, ShadowSource); !error.isEmpty())
        return error;

    // Centred by the image's size, so a shadow pasted after its image starts
    // on the image's corner, where a shadow-bar position of 0 puts it.
    m_state.ShadowX = centred(WorkImage.scaleWidth(), ImageSource.scaleWidth());
    m_state.ShadowY = centred(WorkImage.scaleHeight(), ImageSource.scaleHeight());

    DisplayCien();

    // A clamped bar's change handler moves the shadow, and that place stands.
    VSScroll.setMaximum(roundToInt16(WorkImage.scaleHeight()));
    HSScroll.setMaximum(roundToInt16(WorkImage.scaleWidth()));
    VSScroll.setMinimum(roundToInt16(-BoxSource.scaleHeight()));
    HSScroll.setMinimum(roundToInt16(-BoxSource.scaleWidth()));

    GetBox();
    return {};
}

void Workspace::HScroll_Change()
{
    m_state.BoxX = m_state.ImageX + HScroll.value();
    fullRedraw();
}

void Workspace::VScroll_Change()
{
    m_state.BoxY = m_state.ImageY + VScroll.value();
    fullRedraw();
}

void Workspace::HSScroll_Change()
{
    m_state.ShadowX = m_state.ImageX + HSScroll.value();
    fullRedraw();
}

void Workspace::VSScroll_Change()
{
    m_state.ShadowY = m_state.ImageY + VSScroll.value();
    fullRedraw();
}

Workspace::BoxChoice Workspace::JSDImage_Click(qint16 index)
{
    if (index < 0 || index >= qint16(layout::Palette.size()))
        return {};
    if (layout::Palette[size_t(index)].refused)
        return {true, {}};

    const PictureArea::ChangeGroup click(WorkImage);
    m_state.JSDType = qint16(index + 1);

    // The type stays selected even without its picture: the picture is only
    // a preview, and "Dod" builds from the type's template record.
    const QString path =
        QDir(m_programDir).filePath(QStringLiteral("IMAGES/BOX_%1.GIF").arg(zeroPadded(m_state.JSDType, 3)));
    const LoadedPicture box = loadPicture(path);
    BoxChoice choice;
    if (!box.error.isEmpty())
        choice.error = QStringLiteral("Nie mozna wczytac obrazka %1: %2. Typ %3 wybrany bez obrazka.")
                           .arg(QDir::toNativeSeparators(path), box.error, QString::number(m_state.JSDType));
    // An empty holder draws nothing, so the previous type's box is not left
    // on the canvas as if it were this one.
    JSDSize.setPicture(box.picture);

    JSDSource.setHeightTwips(JSDSize.height());
    JSDSource.setWidthTwips(JSDSize.width());
    JSDSource.setPicture(JSDSize.picture());

    const std::array<qint16, 2> &offset = m_offsets[size_t(m_state.JSDType - 1)];
    m_state.JSDX = m_state.BoxX + offset[0];
    m_state.JSDY = m_state.BoxY + offset[1];

    fullRedraw();
    DisplayJSD();
    emit boxSelected();
    return choice;
}

Workspace::BoxSelection Workspace::boxSelection() const
{
    return {m_state.JSDType, m_state.JSDX, m_state.JSDY, JSDSize.picture()};
}

void Workspace::restoreBox(const BoxSelection &selection)
{
    const PictureArea::ChangeGroup restore(WorkImage);
    m_state.JSDType = selection.type;
    m_state.JSDX = selection.x;
    m_state.JSDY = selection.y;
    JSDSize.setPicture(selection.picture);
    JSDSource.setHeightTwips(JSDSize.height());
    JSDSource.setWidthTwips(JSDSize.width());
    JSDSource.setPicture(JSDSize.picture());
    fullRedraw();
    DisplayJSD();
}

void Workspace::DisplayObraz()
{
    loadLayer(ImageSize, ImageSource);
    drawLayer(ImageSource, m_state.ImageX, m_state.ImageY);
}

void Workspace::DisplayCien()
{
    loadLayer(ShadowSize, ShadowSource);
    prepareShadow();
    drawLayer(ShadowSource, m_state.ShadowX, m_state.ShadowY);
}

void Workspace::prepareShadow()
{
    const DrawingContext &shadow = ShadowSource.surfaceContext();
    const ColorRef key = ShadowSource.keyColor();
    const qint64 surface = shadow.surface().cacheKey();
    if (surface == m_preparedShadow && key == m_preparedShadowKey)
        return;
    m_preparedShadow = surface;
    m_preparedShadowKey = key;
    // The bar's range as a paste sets it: from a cell's height above the
    // image's top to the canvas's height below it, and wherever the shadow
    // is now.
    const qint32 canvas = WorkImage.innerPixels().height();
    const qint32 highest = qMin(m_state.ShadowY, m_state.ImageY - roundToInt32(BoxSource.scaleHeight()));
    const qint32 lowest = qMax(m_state.ShadowY, m_state.ImageY + canvas);
    PrepareTransparent(shadow, -lowest, canvas - highest, key);
}

void Workspace::DisplayJSD()
{
    loadLayer(JSDSize, JSDSource);
    drawLayer(JSDSource, m_state.JSDX, m_state.JSDY);
}

void Workspace::GetBox()
{
    // The cell stays in BoxSource from start-up on; nothing is copied in.
    drawLayer(BoxSource, m_state.BoxX, m_state.BoxY);
    const PairCaption image("Obraz X,Y = ", m_state.ImageX - m_state.BoxX, m_state.ImageY - m_state.BoxY);
    const PairCaption shadow("Cien   X,Y = ", m_state.ShadowX - m_state.BoxX, m_state.ShadowY - m_state.BoxY);
    if (image.text() != m_imageCaption || shadow.text() != m_shadowCaption) {
        m_imageCaption = image.text();
        m_shadowCaption = shadow.text();
        emit captionsChanged();
    }
}

void Workspace::fullRedraw()
{
    const PictureArea::ChangeGroup step(WorkImage);
    loadLayer(ImageSize, ImageSource);
    loadLayer(ShadowSize, ShadowSource);
    prepareShadow();
    const UnderCellStamp stamp{WorkImage.innerPixels(), WorkImage.backColor().rgba(), WorkImage.picture().cacheKey(),
                               layerStamp(ImageSource, m_state.ImageX, m_state.ImageY),
                               layerStamp(ShadowSource, m_state.ShadowX, m_state.ShadowY)};
    const QImage &under = std::as_const(m_underCell).surface();
    const QImage &shown = WorkImage.surfaceContext().surface();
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
        WorkImage.Cls();
        DisplayObraz();
        m_underShadow = WorkImage.surfaceContext().surface().copy();
        DisplayCien();
        m_underCell.setSurface(WorkImage.surfaceContext().surface().copy());
        m_redrawing = false;
        m_underCellStamp = stamp;
        m_underCellShadow = shadowShown(stamp.shadow);
        m_drawnOver = QRegion();
    }
    GetBox();
}

void Workspace::redrawChanged(const UnderCellStamp &stamp)
{
    const QRect canvas(QPoint(0, 0), WorkImage.innerPixels());
    if (WorkImage.surfaceContext().surface().cacheKey() != m_canvasKey)
        m_drawnOver = canvas;
    QRegion redraw = m_drawnOver;
    if (stamp.shadow != m_underCellStamp.shadow) {
        // Where the shadow was and where it is now, drawn again over the
        // canvas as the image left it.
        const QRect shown = shadowShown(stamp.shadow);
        const QRegion moved = QRegion(m_underCellShadow) + shown;
        for (const QRect &rect : moved) {
            copyRect(m_underCell.surface(), m_underShadow, rect);
            BlitTransparent(m_underCell, rect.x(), rect.y(), rect.width(), rect.height(), ShadowSource.hDC(),
                            rect.x() - stamp.shadow.x, rect.y() - stamp.shadow.y, stamp.shadow.key);
        }
        redraw += moved;
        m_underCellStamp = stamp;
        m_underCellShadow = shown;
    }
    // The sources keep the background colours their blits would have left;
    // the cell's blit sets the canvas's.
    ImageSource.hDC().setBkColor(stamp.image.key);
    ShadowSource.hDC().setBkColor(stamp.shadow.key);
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
    const QRect placed = onCanvas(WorkImage.innerPixels(), shadow.x, shadow.y, shadow.width, shadow.height);
    return OpaqueBounds(ShadowSource.surfaceContext(), placed.translated(-shadow.x, -shadow.y), shadow.key)
        .translated(shadow.x, shadow.y);
}

void Workspace::copyFromUnderCell(const QRect &rect)
{
    if (rect.isEmpty())
        return;
    copyRect(WorkImage.hDC().surface(), std::as_const(m_underCell).surface(), rect);
    WorkImage.markChanged(rect);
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
    BlitTransparent(WorkImage.hDC(), s.x, s.y, s.width, s.height, source.hDC(), 0, 0, s.key);
    WorkImage.markChanged(onCanvas(WorkImage.innerPixels(), s.x, s.y, s.width, s.height));
}

} // namespace tarvelin
