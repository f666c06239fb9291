#include "ui/tarvelin.h"

#include "core/textformat.h"
#include "render/bitmapbas.h"

#include <QLabel>

namespace tarvelin {

void Tarvelin::DisplayObraz()
{
    loadLayer(ImageSize, ImageSource);
    drawLayer(ImageSource, state.ImageX, state.ImageY);
}

void Tarvelin::DisplayCien()
{
    loadLayer(ShadowSize, ShadowSource);
    drawLayer(ShadowSource, state.ShadowX, state.ShadowY);
}

void Tarvelin::DisplayJSD()
{
    loadLayer(JSDSize, JSDSource);
    drawLayer(JSDSource, state.JSDX, state.JSDY);
}

void Tarvelin::GetBox()
{
    // The cell stays in BoxSource from start-up on; nothing is copied in.
    drawLayer(BoxSource, state.BoxX, state.BoxY);
    STIRow->setText(QStringLiteral("Obraz X,Y = ") + numberText(state.ImageX - state.BoxX) + QStringLiteral(", ") +
                    numberText(state.ImageY - state.BoxY));
    STICol->setText(QStringLiteral("Cien   X,Y = ") + numberText(state.ShadowX - state.BoxX) + QStringLiteral(", ") +
                    numberText(state.ShadowY - state.BoxY));
}

void Tarvelin::fullRedraw()
{
    loadLayer(ImageSize, ImageSource);
    loadLayer(ShadowSize, ShadowSource);
    const UnderCellStamp stamp{WorkImage->innerPixels(), WorkImage->backColor().rgba(), WorkImage->picture().cacheKey(),
                               layerStamp(ImageSource, state.ImageX, state.ImageY),
                               layerStamp(ShadowSource, state.ShadowX, state.ShadowY)};
    if (!m_underCell.isNull() && stamp == m_underCellStamp) {
        // Moving the cell changes nothing under it: the same canvas, pictures,
        // places and keys give the pixels of last time. The sources keep the
        // background colours the two blits would have left; the cell's blit
        // sets the canvas's.
        ImageSource->hDC().setBkColor(stamp.image.key);
        ShadowSource->hDC().setBkColor(stamp.shadow.key);
        WorkImage->hDC().setSurface(m_underCell);
    } else {
        WorkImage->Cls();
        DisplayObraz();
        DisplayCien();
        m_underCell = WorkImage->surfaceContext().surface();
        m_underCellStamp = stamp;
    }
    GetBox();
}

void Tarvelin::loadLayer(const PictureHolder &holder, PictureArea *source)
{
    // Handing over the same size and picture again is free: the source area
    // rebuilds its surface only when one of them really changed.
    source->setHeightTwips(holder.height());
    source->setWidthTwips(holder.width());
    source->setPicture(holder.picture());
}

Tarvelin::LayerStamp Tarvelin::layerStamp(PictureArea *source, qint32 x, qint32 y) const
{
    // The key is the top-left pixel as the area shows it, so a holder
    // without a picture keys out the area's whole background.
    const DrawingContext &shown = source->surfaceContext();
    return {shown.surface().cacheKey(), x, y, roundToInt32(source->scaleWidth()), roundToInt32(source->scaleHeight()),
            shown.pixel(0, 0)};
}

void Tarvelin::drawLayer(PictureArea *source, qint32 x, qint32 y)
{
    const LayerStamp s = layerStamp(source, x, y);
    BlitTransparent(WorkImage->hDC(), s.x, s.y, s.width, s.height, source->hDC(), 0, 0, s.key);
}

} // namespace tarvelin
