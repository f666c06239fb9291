/*
 * Builds the Polish source texts for reading and making STI files, looking each one up in the
 * "StiMessages" context at the time of the call. No state is kept, so the functions can be called
 * in any order. They nest: a part's name goes into stiOutsideReason, and a reason like that goes
 * into a whole sentence such as stiReadRefusal's. Reasons therefore have no full stop of their
 * own; the sentence around them brings it.
 */
#include "sti/stimessages.h"

#include <QCoreApplication>

#include <iterator>

namespace tarvelin {

namespace {

// Taking qint64 lets int, quint32 and qsizetype values through without loss of range or sign. The
// result is a QString because the arg() that fills several places in one pass takes strings.
QString number(qint64 value) { return QString::number(value); }

} // namespace

// The bare reason is kept beside the full sentence, so it can be had without cutting the sentence
// apart.
Refusal stiReadRefusal(const QString &file, const QString &reason)
{
    //: %1 the file, %2 why it could not be read
    return {QCoreApplication::translate("StiMessages", "Nie mozna wczytac pliku STI %1: %2.").arg(file, reason), reason};
}

QString stiSignatureReason() { return QCoreApplication::translate("StiMessages", "brak podpisu STCI na poczatku"); }

QString stiZlibReason() { return QCoreApplication::translate("StiMessages", "dane spakowane zlib nie sa obslugiwane"); }

// The text itself holds the "0x", so the flags are given as bare hexadecimal digits: 40 is shown
// as 0x28.
QString stiKindReason(quint32 flags, int bitsPerPixel)
{
    //: %1 the header's flags in hexadecimal, %2 bits per pixel
    return QCoreApplication::translate("StiMessages", "nieobslugiwany rodzaj STI (flagi 0x%1, %2 bitow na punkt)")
        .arg(QString::number(flags, 16), number(bitsPerPixel));
}

QString stiPaletteSizeReason(quint32 colours)
{
    //: %1 the number of colours the header gives
    return QCoreApplication::translate("StiMessages", "paleta ma %1 kolorow zamiast 256").arg(number(colours));
}

QString stiNoSubimagesReason() { return QCoreApplication::translate("StiMessages", "brak podobrazow"); }

// The part comes first in the sentence and must be translated already: with stiSubimagePart(3) the
// reason is "podobraz 3 wychodzi poza plik".
QString stiOutsideReason(const QString &part)
{
    //: %1 a part of the file: the header, the palette, subimage 3, ...
    return QCoreApplication::translate("StiMessages", "%1 wychodzi poza plik").arg(part);
}

QString stiHeaderPart() { return QCoreApplication::translate("StiMessages", "naglowek"); }

QString stiPalettePart() { return QCoreApplication::translate("StiMessages", "paleta"); }

QString stiSubimageHeadersPart() { return QCoreApplication::translate("StiMessages", "spis podobrazow"); }

QString stiPixelBlockPart() { return QCoreApplication::translate("StiMessages", "blok punktow"); }

QString stiApplicationDataPart() { return QCoreApplication::translate("StiMessages", "blok danych aplikacji"); }

QString stiSubimagePart(int subimage)
{
    //: %1 the subimage's number
    return QCoreApplication::translate("StiMessages", "podobraz %1").arg(number(subimage));
}

// The count is widened before it is multiplied, so the product cannot overflow an int. For 3
// subimages the text asks for 0 or 48 bytes.
QString stiApplicationDataSizeReason(quint32 bytes, int subimages)
{
    //: %1 the bytes of application data, %2 the bytes it must have (16 per subimage)
    return QCoreApplication::translate("StiMessages", "dane aplikacji maja %1 bajtow zamiast 0 lub %2")
        .arg(number(bytes), number(qint64(subimages) * 16));
}

QString stiMasksReason() { return QCoreApplication::translate("StiMessages", "maski kolorow inne niz 565"); }

// The limit must come in whole megabytes; the writer shifts its byte limit right by 20 to get
// them.
QString stiFileTooBigReason(qint64 megabytes)
{
    //: %1 the limit in megabytes
    return QCoreApplication::translate("StiMessages", "plik ma ponad %1 MB").arg(number(megabytes));
}

// The second number is the limit, not the size the subimage has.
QString stiFrameTooBigReason(int subimage, qint64 pixels)
{
    //: %1 the subimage's number, %2 the most pixels a subimage may have
    return QCoreApplication::translate("StiMessages", "podobraz %1 ma ponad %2 punktow")
        .arg(number(subimage), number(pixels));
}

QString stiEmptySubimageReason(int subimage)
{
    //: %1 the subimage's number
    return QCoreApplication::translate("StiMessages", "podobraz %1 nie ma punktow").arg(number(subimage));
}

QString stiRowWidthReason(int subimage, int row, int width)
{
    //: %1 the subimage's number, %2 its row, %3 its width
    return QCoreApplication::translate("StiMessages", "podobraz %1, wiersz %2: przebiegi nie daja szerokosci %3")
        .arg(number(subimage), number(row), number(width));
}

QString stiRowEndReason(int subimage, int row)
{
    //: %1 the subimage's number, %2 its row
    return QCoreApplication::translate("StiMessages", "podobraz %1, wiersz %2: brak konca wiersza")
        .arg(number(subimage), number(row));
}

// The number is shown as it was asked for, so it may be negative or past the last subimage.
QString stiNoSubimageReason(int subimage)
{
    //: %1 the subimage's number
    return QCoreApplication::translate("StiMessages", "brak podobrazu %1").arg(number(subimage));
}

QString stiOutOfMemoryReason(int subimage)
{
    //: %1 the subimage's number
    return QCoreApplication::translate("StiMessages", "podobraz %1: brak pamieci").arg(number(subimage));
}

// Names no frame, because the writer gives it when an allocation fails anywhere in the making and
// the frame is not known there.
QString stiFileOutOfMemoryReason() { return QCoreApplication::translate("StiMessages", "brak pamieci na caly plik"); }

// Goes through the low eight bits from the lowest up and leaves higher ones out. Flags 0x41 give
// "pelny" for bit 0 and "0x40" for bit 6, which has no name.
QStringList stiTileFlagNames(int flags)
{
    // The place in the array is the bit's number, so a name moved or put in between renames the
    // flags after it. The macro only marks the texts for translation; they are translated below,
    // in the language in use at the call.
    static constexpr const char *names[] = {
        QT_TRANSLATE_NOOP("StiMessages", "pelny"),         QT_TRANSLATE_NOOP("StiMessages", "animowany"),
        QT_TRANSLATE_NOOP("StiMessages", "dynamiczny"),    QT_TRANSLATE_NOOP("StiMessages", "interaktywny"),
        QT_TRANSLATE_NOOP("StiMessages", "bez wysokosci"), QT_TRANSLATE_NOOP("StiMessages", "teren Z")};
    QStringList named;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(flags & (1 << bit)))
            continue;
        // The length of the array decides which bits have names, so adding a name at the end needs
        // no change here.
        named << (bit < int(std::size(names)) ? QCoreApplication::translate("StiMessages", names[bit])
                                               : QStringLiteral("0x") + QString::number(1 << bit, 16));
    }
    return named;
}

// 255 and not 256, because entry 0 is kept for transparent pixels.
QString stiTooManyColoursReason(qsizetype colours)
{
    //: %1 the number of colours in the frames
    return QCoreApplication::translate("StiMessages", "klatki maja %1 kolorow, STI miesci 255").arg(number(colours));
}

QString stiNoFramesReason() { return QCoreApplication::translate("StiMessages", "brak klatek"); }

// The limit is the largest value of the header's 16-bit count of subimages.
QString stiTooManyFramesReason(qsizetype frames)
{
    //: %1 the number of frames
    return QCoreApplication::translate("StiMessages", "%1 klatek, STI miesci 65535").arg(number(frames));
}

// The writer gives this for a null picture and for one that could not be converted.
QString stiFrameOutOfMemoryReason(int frame)
{
    //: %1 the frame's number
    return QCoreApplication::translate("StiMessages", "klatka %1: brak pamieci").arg(number(frame));
}

// The literal is unsigned, so it widens to 4294967295 and not to -1.
QString stiOriginalSizeReason()
{
    //: %1 the most pixels all subimages may have together
    return QCoreApplication::translate("StiMessages", "podobrazy maja razem ponad %1 punktow").arg(number(0xffffffff));
}

QString stiFramesPerDirectionReason(qsizetype frames, int perDirection)
{
    //: %1 the number of frames, %2 frames per direction
    return QCoreApplication::translate("StiMessages", "%1 klatek to nie wielokrotnosc %2 klatek na kierunek")
        .arg(number(frames), number(perDirection));
}

// The writer takes 0 as no numbering, so only numbers below 0 or above 255 end here.
QString stiFramesPerDirectionRangeReason(int perDirection)
{
    //: %1 frames per direction asked for
    return QCoreApplication::translate("StiMessages", "%1 klatek na kierunek poza zakresem 1..255").arg(number(perDirection));
}

// The side is measured after the crop to opaque pixels, so wide transparent margins alone do not
// lead here.
QString stiFrameSideReason(int frame)
{
    //: %1 the frame's number
    return QCoreApplication::translate("StiMessages", "klatka %1 ma bok ponad 65535").arg(number(frame));
}

// A picture can be refused with an offset that was in range, since the crop is added first: offset
// 32760 with 10 empty columns on the left makes 32770.
QString stiOffsetRangeReason(int frame)
{
    //: %1 the frame's number
    return QCoreApplication::translate("StiMessages", "klatka %1: przesuniecie poza zakresem -32768..32767")
        .arg(number(frame));
}

QString stiApplicationDataLengthReason(int frame)
{
    //: %1 the frame's number
    return QCoreApplication::translate("StiMessages", "klatka %1: dane aplikacji musza miec 16 bajtow").arg(number(frame));
}

QString stiChangedOnDiskReason()
{
    return QCoreApplication::translate("StiMessages", "plik zmienil sie na dysku od wczytania");
}

QString stiRgbOffsetsReason() { return QCoreApplication::translate("StiMessages", "STI RGB nie ma przesuniec podobrazow"); }

} // namespace tarvelin
