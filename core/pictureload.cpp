#include "core/pictureload.h"

#include <QFileInfo>
#include <QImageReader>

namespace tarvelin {

LoadedPicture loadPicture(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {{}, QStringLiteral("brak pliku")};
    if (!info.isFile())
        return {{}, QStringLiteral("to nie jest plik")};

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (!picture.isNull())
        return {picture, {}};
    switch (reader.error()) {
    case QImageReader::DeviceError:
        return {{}, QStringLiteral("nie mozna odczytac pliku")};
    case QImageReader::UnsupportedFormatError:
        return {{}, QStringLiteral("nieznany format obrazka")};
    default:
        return {{}, QStringLiteral("plik jest uszkodzony")};
    }
}

} // namespace tarvelin
