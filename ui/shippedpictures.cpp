#include "ui/shippedpictures.h"

#include <QList>

namespace tarvelin {

QImage shippedPicture(QLatin1StringView path)
{
    for (qsizetype i = 0; i < ShippedPictureCount; ++i) {
        const ShippedPictureData &p = ShippedPictures[i];
        if (path != QLatin1StringView(p.path))
            continue;
        // Read-only memory: anything that draws on the picture draws on a
        // copy of its own.
        QImage picture(p.pixels, p.width, p.height, p.bytesPerLine, p.format);
        if (p.colourCount > 0)
            picture.setColorTable(QList<QRgb>(p.colours, p.colours + p.colourCount));
        return picture;
    }
    return {};
}

} // namespace tarvelin
