#include "pictures/picturemessages.h"

namespace tarvelin {

namespace {

QString number(qint64 value) { return QString::number(value); }

QString bitsText(int bits)
{
    return number(bits) + (bits == 1 ? QStringLiteral(" bit") : bits < 5 ? QStringLiteral(" bity")
                                                                         : QStringLiteral(" bitow"));
}

} // namespace

QString pictureSizeDetail(QSize size, const QString &why)
{
    return number(size.width()) + QStringLiteral(" x ") + number(size.height()) + QStringLiteral(", ") + why;
}

QString outOfMemoryDetail(QSize size) { return pictureSizeDetail(size, QStringLiteral("brak pamieci")); }

QString overMemoryLimitWhy(int megabytes) { return QStringLiteral("ponad ") + number(megabytes) + QStringLiteral(" MB"); }

QString longSideWhy(qint64 side) { return QStringLiteral("bok ponad ") + number(side); }

QString longPcxLineWhy(int bytes) { return QStringLiteral("ponad ") + number(bytes) + QStringLiteral(" bajtow w wierszu PCX"); }

QString tooManyPixelsWhy(qint64 pixels, const char *formatName)
{
    return QStringLiteral("ponad ") + number(pixels) + QStringLiteral(" punktow w ") + QLatin1String(formatName);
}

QString pictureTooBigReason(const QString &detail)
{
    return QStringLiteral("obrazek jest za duzy (") + detail + QLatin1Char(')');
}

QString truncatedDetail() { return QStringLiteral("dane koncza sie przedwczesnie"); }

QString truncatedReason() { return damagedReason() + QStringLiteral(" (") + truncatedDetail() + QLatin1Char(')'); }

QString damagedReason() { return QStringLiteral("plik jest uszkodzony"); }

QString unreadablePictureReason(const QString &why) { return QStringLiteral("nie mozna odczytac pliku: ") + why; }

QString unknownFormatReason() { return QStringLiteral("nieznany format obrazka"); }

QString unsupportedPcxReason(int bitsPerPlane, int planes)
{
    return QStringLiteral("nieobslugiwany rodzaj PCX (") + bitsText(bitsPerPlane) +
           (planes == 1 ? QStringLiteral(" w 1 plaszczyznie)")
                        : QStringLiteral(" w ") + number(planes) + QStringLiteral(" plaszczyznach)"));
}

QString noSdlReason(bool pcx)
{
    return pcx ? QStringLiteral("brak biblioteki SDL2_image do plikow PCX")
               : QStringLiteral("brak biblioteki SDL2_image do plikow TGA");
}

QString notAFilePictureReason() { return QStringLiteral("to nie jest plik"); }

QString noPictureReason() { return QStringLiteral("brak obrazka"); }

} // namespace tarvelin
