#include "ui/tarvelin.h"

#include "core/textformat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>

namespace tarvelin {

namespace {

qint32 centred(double canvas, double picture) { return roundToInt32((canvas - picture) / 2.0); }

} // namespace

bool Tarvelin::takeClipboardPicture(PictureHolder &holder, PictureArea &area)
{
    const QImage offered = QGuiApplication::clipboard()->image();
    if (offered.isNull()) {
        message(QStringLiteral("Schowek nie zawiera obrazka."));
        return false;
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
    if (flat.isNull()) {
        message(QStringLiteral("Obrazek ze schowka jest za duzy (%1 x %2).").arg(offered.width()).arg(offered.height()));
        return false;
    }

    holder.setPicture(flat);
    area.setHeightTwips(holder.height());
    area.setWidthTwips(holder.width());
    area.setPicture(holder.picture());
    return true;
}

void Tarvelin::btn_PasteImage_Click()
{
    if (!takeClipboardPicture(ImageSize, *ImageSource))
        return;

    state.ImageX = centred(WorkImage->scaleWidth(), ImageSource->scaleWidth());
    state.ImageY = centred(WorkImage->scaleHeight(), ImageSource->scaleHeight());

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
    if (!takeClipboardPicture(ShadowSize, *ShadowSource))
        return;

    // Centred by the image's size, so a shadow pasted after its image starts
    // on the image's corner, where a shadow-bar position of 0 puts it.
    state.ShadowX = centred(WorkImage->scaleWidth(), ImageSource->scaleWidth());
    state.ShadowY = centred(WorkImage->scaleHeight(), ImageSource->scaleHeight());

    DisplayCien();

    // A clamped bar's change handler moves the shadow, and that place stands.
    VSScroll->setMaximum(roundToInt16(WorkImage->scaleHeight()));
    HSScroll->setMaximum(roundToInt16(WorkImage->scaleWidth()));
    VSScroll->setMinimum(roundToInt16(-BoxSource->scaleHeight()));
    HSScroll->setMinimum(roundToInt16(-BoxSource->scaleWidth()));

    GetBox();
}

} // namespace tarvelin
