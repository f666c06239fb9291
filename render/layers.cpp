#include "app/tarvelin.h"

#include "app/textformat.h"
#include "render/BitMapBas.h"

#include <QLabel>

namespace tarvelin {

void Tarvelin::DisplayObraz() { displayLayer(ImageSize, ImageSource, state.ImageX, state.ImageY); }

void Tarvelin::DisplayCien() { displayLayer(ShadowSize, ShadowSource, state.ShadowX, state.ShadowY); }

void Tarvelin::DisplayJSD() { displayLayer(JSDSize, JSDSource, state.JSDX, state.JSDY); }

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
    WorkImage->Cls();
    DisplayObraz();
    DisplayCien();
    GetBox();
}

void Tarvelin::displayLayer(const PictureHolder &holder, PictureArea *source, qint32 x, qint32 y)
{
    // Handing over the same size and picture again is free: the source area
    // rebuilds its surface only when one of them really changed.
    source->setHeightTwips(holder.height());
    source->setWidthTwips(holder.width());
    source->setPicture(holder.picture());
    drawLayer(source, x, y);
}

void Tarvelin::drawLayer(PictureArea *source, qint32 x, qint32 y)
{
    // The key is the top-left pixel as the area shows it, so a holder
    // without a picture keys out the area's whole background.
    const ColorRef key = source->surfaceContext().pixel(0, 0);
    DrawingContext &canvas = WorkImage->hDC();
    const qint32 width = roundToInt32(source->scaleWidth());
    const qint32 height = roundToInt32(source->scaleHeight());
    BlitTransparent(canvas, x, y, width, height, source->hDC(), 0, 0, key);
}

} // namespace tarvelin
