/*
 * Turns a picture into palette indices in a single pass, with a hash from colour to index beside
 * the growing colour table.
 */
#include "assets/indexed.h"

#include <QHash>

namespace tarvelin::assets {

QImage toIndexed8(const QImage &picture)
{
    QImage indexed(picture.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    QHash<QRgb, int> numbers;
    for (int y = 0; y < picture.height(); ++y) {
        uchar *row = indexed.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            // Forcing alpha to opaque makes colours that differ only in alpha share one entry.
            const QRgb colour = picture.pixel(x, y) | 0xff000000u;
            auto found = numbers.constFind(colour);
            if (found == numbers.constEnd()) {
                // An index must fit one byte, so the 257th colour gives up.
                if (table.size() == 256)
                    return QImage();
                found = numbers.insert(colour, int(table.size()));
                table.append(colour);
            }
            row[x] = uchar(found.value());
        }
    }
    indexed.setColorTable(table);
    return indexed;
}

} // namespace tarvelin::assets
