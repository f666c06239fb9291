#include "app/tarvelin.h"

#include "app/textformat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>

namespace tarvelin {

QImage Tarvelin::clipboardPicture(const PictureArea &area)
{
    const QImage offered = QGuiApplication::clipboard()->image();
    if (offered.isNull()) {
        message(QStringLiteral("Schowek nie zawiera obrazka."));
        return {};
    }
    // Whatever depth, palette or alpha the clipboard offers, the area shows
    // the picture over its own background. Flattening it once here gives the
    // holder exactly those pixels, and the area then shares the picture
    // instead of compositing it again.
    QImage flat;
    if (!offered.hasAlphaChannel()) {
        flat = offered.convertToFormat(QImage::Format_RGB32);
    } else {
        flat = QImage(offered.size(), QImage::Format_RGB32);
        if (!flat.isNull()) {
            flat.fill(area.backColor());
            QPainter(&flat).drawImage(0, 0, offered);
        }
    }
    if (flat.isNull())
        message(QStringLiteral("Obrazek ze schowka jest za duzy (%1 x %2).").arg(offered.width()).arg(offered.height()));
    return flat;
}

void Tarvelin::btn_PasteImage_Click()
{
    const QImage picture = clipboardPicture(*ImageSource);
    if (picture.isNull())
        return;
    ImageSize.setPicture(picture);

    ImageSource->setHeightTwips(ImageSize.height());
    ImageSource->setWidthTwips(ImageSize.width());
    ImageSource->setPicture(ImageSize.picture());

    state.ImageX = roundToInt32((WorkImage->scaleWidth() - ImageSource->scaleWidth()) / 2.0);
    state.ImageY = roundToInt32((WorkImage->scaleHeight() - ImageSource->scaleHeight()) / 2.0);

    DisplayObraz();

    // A bar whose position falls outside its new range is clamped at once,
    // and its change handler redraws from the clamped position; the cell is
    // put on the image's corner after that, so the paste has the last word.
    VScroll->setMaximum(roundToInt16(BoxSource->scaleHeight() + ImageSource->scaleHeight()));
    VScroll->setMinimum(roundToInt16(-BoxSource->scaleHeight()));
    HScroll->setMaximum(roundToInt16(BoxSource->scaleWidth() + ImageSource->scaleWidth()));
    HScroll->setMinimum(roundToInt16(-BoxSource->scaleWidth()));

    state.BoxX = state.ImageX;
    state.BoxY = state.ImageY;

    GetBox();
}

void Tarvelin::Btn_PasteShadow_Click()
{
    const QImage picture = clipboardPicture(*ShadowSource);
    if (picture.isNull())
        return;
    ShadowSize.setPicture(picture);

    ShadowSource->setHeightTwips(ShadowSize.height());
    ShadowSource->setWidthTwips(ShadowSize.width());
    ShadowSource->setPicture(ShadowSize.picture());

    // Centred by the image's size, so a shadow pasted after its image starts
    // on the image's corner, where a shadow-bar position of 0 puts it.
    state.ShadowX = roundToInt32((WorkImage->scaleWidth() - ImageSource->scaleWidth()) / 2.0);
    state.ShadowY = roundToInt32((WorkImage->scaleHeight() - ImageSource->scaleHeight()) / 2.0);

    DisplayCien();

    // A clamped bar's change handler moves the shadow, and that place stands.
    VSScroll->setMaximum(roundToInt16(WorkImage->scaleHeight()));
    HSScroll->setMaximum(roundToInt16(WorkImage->scaleWidth()));
    VSScroll->setMinimum(roundToInt16(-BoxSource->scaleHeight()));
    HSScroll->setMinimum(roundToInt16(-BoxSource->scaleWidth()));

    GetBox();
}

} // namespace tarvelin
