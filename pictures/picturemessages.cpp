#include "pictures/picturemessages.h"

#include <QCoreApplication>

namespace tarvelin {

namespace {

QString number(qint64 value) { return QString::number(value); }

QString bitsText(int bits)
{
    if (bits == 1)
        return QCoreApplication::translate("PictureMessages", "1 bit");
    //: %1 bits per plane, 2 to 4
    return bits < 5 ? QCoreApplication::translate("PictureMessages", "%1 bity").arg(number(bits))
                    //: %1 bits per plane, 5 or more
                    : QCoreApplication::translate("PictureMessages", "%1 bitow").arg(number(bits));
}

} // namespace

QString pictureSizeDetail(QSize size, const QString &why)
{
    //: %1 width, %2 height, %3 why that is too big
    return QCoreApplication::translate("PictureMessages", "%1 x %2, %3")
        .arg(number(size.width()), number(size.height()), why);
}

QString outOfMemoryDetail(QSize size)
{
    return pictureSizeDetail(size, QCoreApplication::translate("PictureMessages", "brak pamieci"));
}

QString overMemoryLimitWhy(int megabytes)
{
    //: %1 the memory limit in megabytes
    return QCoreApplication::translate("PictureMessages", "ponad %1 MB").arg(number(megabytes));
}

QString longSideWhy(qint64 side)
{
    //: %1 the longest side a picture may have, in pixels
    return QCoreApplication::translate("PictureMessages", "bok ponad %1").arg(number(side));
}

QString longPcxLineWhy(int bytes)
{
    //: %1 the most bytes a PCX row may have
    return QCoreApplication::translate("PictureMessages", "ponad %1 bajtow w wierszu PCX").arg(number(bytes));
}

QString tooManyPixelsWhy(qint64 pixels, const char *formatName)
{
    //: %1 the most pixels, %2 the file format (BMP, GIF, ...)
    return QCoreApplication::translate("PictureMessages", "ponad %1 punktow w %2")
        .arg(number(pixels), QLatin1String(formatName));
}

QString pictureTooBigReason(const QString &detail)
{
    //: %1 the size and why it is too big
    return QCoreApplication::translate("PictureMessages", "obrazek jest za duzy (%1)").arg(detail);
}

QString truncatedDetail() { return QCoreApplication::translate("PictureMessages", "dane koncza sie przedwczesnie"); }

QString truncatedReason()
{
    return QCoreApplication::translate("PictureMessages", "plik jest uszkodzony (dane koncza sie przedwczesnie)");
}

QString damagedReason() { return QCoreApplication::translate("PictureMessages", "plik jest uszkodzony"); }

QString unreadablePictureReason(const QString &why)
{
    //: %1 why the file could not be read
    return QCoreApplication::translate("PictureMessages", "nie mozna odczytac pliku: %1").arg(why);
}

QString unknownFormatReason() { return QCoreApplication::translate("PictureMessages", "nieznany format obrazka"); }

QString unsupportedPcxReason(int bitsPerPlane, int planes)
{
    //: %1 the bits per plane ("8 bits")
    return planes == 1 ? QCoreApplication::translate("PictureMessages", "nieobslugiwany rodzaj PCX (%1 w 1 plaszczyznie)")
                             .arg(bitsText(bitsPerPlane))
                       //: %1 the bits per plane ("8 bits"), %2 the number of planes
                       : QCoreApplication::translate("PictureMessages", "nieobslugiwany rodzaj PCX (%1 w %2 plaszczyznach)")
                             .arg(bitsText(bitsPerPlane), number(planes));
}

QString noSdlReason(bool pcx)
{
    return pcx ? QCoreApplication::translate("PictureMessages", "brak biblioteki SDL2_image do plikow PCX")
               : QCoreApplication::translate("PictureMessages", "brak biblioteki SDL2_image do plikow TGA");
}

QString notAFilePictureReason() { return QCoreApplication::translate("PictureMessages", "to nie jest plik"); }

QString noPictureReason() { return QCoreApplication::translate("PictureMessages", "brak obrazka"); }

} // namespace tarvelin
