#include "app/tarvelin.h"

#include "app/pictureload.h"
#include "app/textformat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>

namespace tarvelin {

namespace {

qint32 centred(double canvas, double picture) { return roundToInt32((canvas - picture) / 2.0); }

// The wait cursor for as long as it lives, whichever way the paste ends.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

bool Tarvelin::takeClipboardPicture(PictureHolder &holder, PictureArea &area)
{
    LoadedPicture offered;
    {
        // A picture of some thousand pixels a side takes a while to arrive
        // from another program and to decode.
        const BusyCursor busy;
        offered = pictureFromMimeData(QGuiApplication::clipboard()->mimeData());
        // Whatever depth, palette or alpha the clipboard offers, the area
        // shows the picture over its own background. Flattening it once here,
        // in place, gives the holder exactly those pixels, and the area then
        // shares that one copy instead of compositing another.
        if (offered.fault == PictureFault::None && !flattenPicture(offered.picture, area.backColor().rgb())) {
            offered.fault = PictureFault::TooBig;
            offered.detail = QStringLiteral("%1 x %2, brak pamieci").arg(offered.size.width()).arg(offered.size.height());
        }
    }
    switch (offered.fault) {
    case PictureFault::None:
        break;
    case PictureFault::TooBig:
        message(QStringLiteral("Obrazek ze schowka jest za duzy (%1).").arg(offered.detail));
        return false;
    case PictureFault::Truncated:
        message(QStringLiteral("Obrazek ze schowka jest uszkodzony (%1).").arg(offered.detail));
        return false;
    case PictureFault::Damaged:
        message(QStringLiteral("Obrazek ze schowka jest uszkodzony."));
        return false;
    default:
        message(QStringLiteral("Schowek nie zawiera obrazka."));
        return false;
    }

    holder.setPicture(offered.picture);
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
