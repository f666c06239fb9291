#include "sti/stimessages.h"

#include "base/basemessages.h"

#include <iterator>

namespace tarvelin {

namespace {

QString number(qint64 value) { return QString::number(value); }

QString subimageText(int subimage) { return QStringLiteral("podobraz ") + number(subimage); }

QString rowText(int subimage, int row)
{
    return subimageText(subimage) + QStringLiteral(", wiersz ") + number(row) + QStringLiteral(": ");
}

QString frameText(int frame) { return QStringLiteral("klatka ") + number(frame); }

} // namespace

Refusal stiReadRefusal(const QString &file, const QString &reason)
{
    return fileRefusal(QStringLiteral("Nie mozna wczytac pliku STI"), file, reason);
}

QString stiSignatureReason() { return QStringLiteral("brak podpisu STCI na poczatku"); }

QString stiZlibReason() { return QStringLiteral("dane spakowane zlib nie sa obslugiwane"); }

QString stiKindReason(quint32 flags, int bitsPerPixel)
{
    return QStringLiteral("nieobslugiwany rodzaj STI (flagi 0x") + QString::number(flags, 16) +
           QStringLiteral(", ") + number(bitsPerPixel) + QStringLiteral(" bitow na punkt)");
}

QString stiPaletteSizeReason(quint32 colours)
{
    return QStringLiteral("paleta ma ") + number(colours) + QStringLiteral(" kolorow zamiast 256");
}

QString stiNoSubimagesReason() { return QStringLiteral("brak podobrazow"); }

QString stiOutsideReason(const QString &part) { return part + QStringLiteral(" wychodzi poza plik"); }

QString stiHeaderPart() { return QStringLiteral("naglowek"); }

QString stiPalettePart() { return QStringLiteral("paleta"); }

QString stiSubimageHeadersPart() { return QStringLiteral("spis podobrazow"); }

QString stiPixelBlockPart() { return QStringLiteral("blok punktow"); }

QString stiApplicationDataPart() { return QStringLiteral("blok danych aplikacji"); }

QString stiSubimagePart(int subimage) { return subimageText(subimage); }

QString stiApplicationDataSizeReason(quint32 bytes, int subimages)
{
    return QStringLiteral("dane aplikacji maja ") + number(bytes) + QStringLiteral(" bajtow zamiast 0 lub ") +
           number(qint64(subimages) * 16);
}

QString stiMasksReason() { return QStringLiteral("maski kolorow inne niz 565"); }

QString stiFileTooBigReason(qint64 megabytes)
{
    return QStringLiteral("plik ma ponad ") + number(megabytes) + QStringLiteral(" MB");
}

QString stiFrameTooBigReason(int subimage, qint64 pixels)
{
    return subimageText(subimage) + QStringLiteral(" ma ponad ") + number(pixels) + QStringLiteral(" punktow");
}

QString stiEmptySubimageReason(int subimage) { return subimageText(subimage) + QStringLiteral(" nie ma punktow"); }

QString stiRowWidthReason(int subimage, int row, int width)
{
    return rowText(subimage, row) + QStringLiteral("przebiegi nie daja szerokosci ") + number(width);
}

QString stiRowEndReason(int subimage, int row) { return rowText(subimage, row) + QStringLiteral("brak konca wiersza"); }

QString stiNoSubimageReason(int subimage) { return QStringLiteral("brak podobrazu ") + number(subimage); }

QString stiOutOfMemoryReason(int subimage) { return subimageText(subimage) + QStringLiteral(": brak pamieci"); }

QString stiFileOutOfMemoryReason() { return QStringLiteral("brak pamieci na caly plik"); }

QStringList stiTileFlagNames(int flags)
{
    static const char *const names[] = {"pelny", "animowany", "dynamiczny", "interaktywny", "bez wysokosci", "teren Z"};
    QStringList named;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(flags & (1 << bit)))
            continue;
        named << (bit < int(std::size(names)) ? QString::fromLatin1(names[bit])
                                               : QStringLiteral("0x") + QString::number(1 << bit, 16));
    }
    return named;
}

QString stiTooManyColoursReason(qsizetype colours)
{
    return QStringLiteral("klatki maja ") + number(colours) + QStringLiteral(" kolorow, STI miesci 255");
}

QString stiNoFramesReason() { return QStringLiteral("brak klatek"); }

QString stiTooManyFramesReason(qsizetype frames)
{
    return number(frames) + QStringLiteral(" klatek, STI miesci 65535");
}

QString stiFrameOutOfMemoryReason(int frame) { return frameText(frame) + QStringLiteral(": brak pamieci"); }

QString stiOriginalSizeReason()
{
    return QStringLiteral("podobrazy maja razem ponad ") + number(0xffffffff) + QStringLiteral(" punktow");
}

QString stiFramesPerDirectionReason(qsizetype frames, int perDirection)
{
    return number(frames) + QStringLiteral(" klatek to nie wielokrotnosc ") + number(perDirection) +
           QStringLiteral(" klatek na kierunek");
}

QString stiFramesPerDirectionRangeReason(int perDirection)
{
    return number(perDirection) + QStringLiteral(" klatek na kierunek poza zakresem 1..255");
}

QString stiFrameSideReason(int frame) { return frameText(frame) + QStringLiteral(" ma bok ponad 65535"); }

QString stiOffsetRangeReason(int frame)
{
    return frameText(frame) + QStringLiteral(": przesuniecie poza zakresem -32768..32767");
}

QString stiApplicationDataLengthReason(int frame)
{
    return frameText(frame) + QStringLiteral(": dane aplikacji musza miec 16 bajtow");
}

QString stiChangedOnDiskReason() { return QStringLiteral("plik zmienil sie na dysku od wczytania"); }

QString stiRgbOffsetsReason() { return QStringLiteral("STI RGB nie ma przesuniec podobrazow"); }

} // namespace tarvelin
