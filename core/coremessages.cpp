#include "core/coremessages.h"

#include "base/textformat.h"

#include <QCoreApplication>

namespace tarvelin {

namespace {

// Plain digits without group separators, whatever the locale: 1000000 stays "1000000".
QString number(qint64 value) { return QString::number(value); }

// "a, b, c i jeszcze 4": the names shown, and how many more there are.
QString namesAndMore(const QStringList &shown, qsizetype more)
{
    const QString names = shown.join(QStringLiteral(", "));
    //: %1 a list of file names, %2 how many more files are not named
    return more > 0 ? QCoreApplication::translate("CoreMessages", "%1 i jeszcze %2").arg(names, number(more)) : names;
}

} // namespace

QString clipboardTooBig(const QString &detail)
{
    //: %1 the picture's size and the limit
    return QCoreApplication::translate("CoreMessages", "Obrazek ze schowka jest za duzy (%1).").arg(detail);
}

QString clipboardTruncated(const QString &detail)
{
    //: %1 what is wrong with the picture
    return QCoreApplication::translate("CoreMessages", "Obrazek ze schowka jest uszkodzony (%1).").arg(detail);
}

QString clipboardDamaged()
{
    return QCoreApplication::translate("CoreMessages", "Obrazek ze schowka jest uszkodzony.");
}

QString clipboardEmpty() { return QCoreApplication::translate("CoreMessages", "Schowek nie zawiera obrazka."); }

QString pictureFileRefusal(bool shadow, const QString &file, const QString &reason)
{
    if (shadow)
        //: %1 file name, %2 the reason
        return QCoreApplication::translate("CoreMessages", "Nie mozna wczytac cienia %1: %2.").arg(file, reason);
    //: %1 file name, %2 the reason
    return QCoreApplication::translate("CoreMessages", "Nie mozna wczytac obrazu %1: %2.").arg(file, reason);
}

QString cellRefusal(const QString &file, const QString &reason)
{
    //: %1 file name, %2 the reason
    return QCoreApplication::translate("CoreMessages", "Nie mozna wczytac kratki %1: %2. Program dziala bez kratki.")
        .arg(file, reason);
}

QString jsdBoxPictureRefusal(const QString &file, const QString &reason, int type)
{
    //: %1 file name, %2 the reason, %3 the box type
    return QCoreApplication::translate("CoreMessages",
                                       "Nie mozna wczytac obrazka %1: %2. Typ %3 wybrany bez obrazka.")
        .arg(file, reason, number(type));
}

QString framesLeftOut(const QStringList &shown, qsizetype more)
{
    //: %1 the files' names as a file manager shows them
    return QCoreApplication::translate("CoreMessages",
                                       "Pominieto pliki o nazwach spoza UTF-8, ktorych nie mozna otworzyc: %1.")
        .arg(namesAndMore(shown, more));
}

QString stiShadowCountNote(const QString &image, qsizetype imageCount, const QString &shadow, qsizetype shadowCount)
{
    if (shadowCount < imageCount)
        //: %1 the image STI, %2 its subimage count, %3 the shadow STI, %4 its subimage count
        return QCoreApplication::translate(
                   "CoreMessages", "Rozna liczba podobrazow: %1 ma %2, cien %3 ma %4; podobrazy od %4 sa bez cienia.")
            .arg(image, number(imageCount), shadow, number(shadowCount));
    //: %1 the image STI, %2 its subimage count, %3 the shadow STI, %4 its subimage count
    return QCoreApplication::translate("CoreMessages", "Rozna liczba podobrazow: %1 ma %2, cien %3 ma %4.")
        .arg(image, number(imageCount), shadow, number(shadowCount));
}

QString offsetsLineRefusal()
{
    //: The example is the clipboard's format: its words stay as they are
    return QCoreApplication::translate("CoreMessages",
                                       "Schowek nie zawiera przesuniec (np. image -2,0 shadow 4,3 type 7).");
}

QString offsetTypeRefusal()
{
    return QCoreApplication::translate("CoreMessages", "Typ w przesunieciach musi byc od 1 do 24.");
}

QString offsetReachRefusal(const QString &what, int from, int to)
{
    //: %1 which offset ("obrazu X": the image's X), %2 and %3 the lowest and highest
    return QCoreApplication::translate("CoreMessages", "Przesuniecie %1 musi byc od %2 do %3.")
        .arg(what, number(from), number(to));
}

QString offsetTypeCrossedOut(int type)
{
    //: %1 the box type
    return QCoreApplication::translate("CoreMessages", "Typ %1 w przesunieciach jest niedostepny.").arg(number(type));
}

QString noPreviousFrame()
{
    return QCoreApplication::translate("CoreMessages", "Brak poprzedniej klatki do dopasowania.");
}

QString matchTooBig(const QString &file, QSize box, int limit)
{
    //: %1 the frame's file, %2 x %3 its opaque box, %4 the limit
    return QCoreApplication::translate("CoreMessages",
                                       "Nie mozna dopasowac klatki %1: jej obrys ma %2 x %3 px, najwyzej %4 px na bok.")
        .arg(file, number(box.width()), number(box.height()), number(limit));
}

QString noFramesForList()
{
    return QCoreApplication::translate("CoreMessages", "Brak klatek do listy: najpierw otworz klatki (Ctrl+F).");
}

QString emptyLogRefusal()
{
    return QCoreApplication::translate("CoreMessages",
                                       "Dziennik przesuniec jest pusty: najpierw otworz klatki (Ctrl+F).");
}

QString framesWithoutType(const QStringList &shown, qsizetype more)
{
    //: %1 the frames' names
    return QCoreApplication::translate("CoreMessages", "Lista bez zmian, klatki bez wybranego typu: %1.")
        .arg(namesAndMore(shown, more));
}

QString stiOffsetsWritten(const QString &file, int count)
{
    QString text;
    switch (polishPlural(count)) {
    case PolishPlural::One:
        //: %1 is 1, %2 the STI file
        text = QCoreApplication::translate("CoreMessages", "Zapisano %1 przesuniecie w %2.");
        break;
    case PolishPlural::Few:
        //: %1 the count (2-4, 22-24, ...), %2 the STI file
        text = QCoreApplication::translate("CoreMessages", "Zapisano %1 przesuniecia w %2.");
        break;
    case PolishPlural::Many:
        //: %1 the count (0, 5-21, 25-31, ...), %2 the STI file
        text = QCoreApplication::translate("CoreMessages", "Zapisano %1 przesuniec w %2.");
        break;
    }
    return text.arg(number(count), file);
}

QString stiNothingToWrite() { return QCoreApplication::translate("CoreMessages", "Nic do zapisania."); }

QString stiLogSubimageRefusal(const QString &row, qsizetype subimages)
{
    //: %1 the log's row (FILE:SUBIMAGE), %2 how many subimages the file has
    return QCoreApplication::translate("CoreMessages", "Nie mozna zapisac przesuniec %1: plik ma podobrazow: %2.")
        .arg(row, number(subimages));
}

QString stiLogRowsOfOneSubimage(const QString &row, const QString &other)
{
    //: %1 and %2 two rows of the log
    return QCoreApplication::translate("CoreMessages",
                                       "Nie mozna zapisac przesuniec: wiersze %1 i %2 sa jednego podobrazu.")
        .arg(row, other);
}

QString stiLogOffsetRangeRefusal(const QString &row)
{
    //: %1 the log's row (FILE:SUBIMAGE)
    return QCoreApplication::translate("CoreMessages",
                                       "Nie mozna zapisac przesuniec %1: przesuniecie poza zakresem -32768..32767.")
        .arg(row);
}

QString stiLogWithoutFrames(const QString &file)
{
    //: %1 the STI file
    return QCoreApplication::translate("CoreMessages", "W dzienniku nie ma klatek pliku %1.").arg(file);
}

QString stiFramesWritten(const QString &file, int frames)
{
    QString text;
    switch (polishPlural(frames)) {
    case PolishPlural::One:
        //: %1 the STI file, %2 is 1
        text = QCoreApplication::translate("CoreMessages", "Zapisano %1: %2 klatka.");
        break;
    case PolishPlural::Few:
        //: %1 the STI file, %2 the count (2-4, 22-24, ...)
        text = QCoreApplication::translate("CoreMessages", "Zapisano %1: %2 klatki.");
        break;
    case PolishPlural::Many:
        //: %1 the STI file, %2 the count (0, 5-21, 25-31, ...)
        text = QCoreApplication::translate("CoreMessages", "Zapisano %1: %2 klatek.");
        break;
    }
    return text.arg(file, number(frames));
}

QString stiFrameWithoutShadowReason(const QString &frame)
{
    //: %1 the frame's file
    return QCoreApplication::translate("CoreMessages", "klatka %1 nie ma cienia").arg(frame);
}

Refusal offsetLogRefusal(const QString &file, const QString &reason)
{
    //: %1 the CSV file, %2 the reason
    return {QCoreApplication::translate("CoreMessages", "Nie mozna wczytac dziennika przesuniec %1: %2.")
                .arg(file, reason),
            reason};
}

Refusal offsetLogUnreadable(const QString &file, const QString &reason)
{
    //: %1 the CSV file, %2 the reason
    return {QCoreApplication::translate("CoreMessages", "Nie mozna odczytac dziennika przesuniec %1: %2.")
                .arg(file, reason),
            reason};
}

QString offsetLogLineReason(int line, const QString &reason)
{
    //: %1 the line's number, %2 what is wrong in it
    return QCoreApplication::translate("CoreMessages", "wiersz %1: %2").arg(number(line), reason);
}

QString offsetLogHeaderReason(const QString &header)
{
    //: %1 the CSV header, which stays as it is
    return QCoreApplication::translate("CoreMessages", "brak naglowka %1").arg(header);
}

QString offsetLogFieldCountReason(qsizetype fields)
{
    //: %1 how many fields the line has
    return QCoreApplication::translate("CoreMessages", "%1 pol zamiast 6").arg(number(fields));
}

QString offsetLogEmptyNameReason() { return QCoreApplication::translate("CoreMessages", "pusta nazwa pliku"); }

QString offsetLogNameTwiceReason(int firstLine)
{
    //: %1 the number of the line with the name first
    return QCoreApplication::translate("CoreMessages", "ta sama nazwa pliku co w wierszu %1").arg(number(firstLine));
}

QString offsetLogNotANumberReason(const char *column, const QString &text)
{
    // Shown in quotes, cut short: the field may be anything.
    //: %1 the CSV column's name, which stays as it is, %2 the field
    return QCoreApplication::translate("CoreMessages", "%1 \"%2\" nie jest liczba")
        .arg(QLatin1String(column), text.left(20));
}

QString offsetLogRangeReason(const char *column, qint64 low, qint64 high)
{
    //: %1 the CSV column's name, which stays as it is, %2..%3 the range
    return QCoreApplication::translate("CoreMessages", "%1 poza zakresem %2..%3")
        .arg(QLatin1String(column), number(low), number(high));
}

QString offsetLogOpenQuoteReason() { return QCoreApplication::translate("CoreMessages", "niezamkniety cudzyslow"); }

QString offsetLogAfterQuoteReason()
{
    return QCoreApplication::translate("CoreMessages", "tekst po zamykajacym cudzyslowie");
}

QString offsetLogNotUtf8Reason() { return QCoreApplication::translate("CoreMessages", "tekst nie jest w UTF-8"); }

QString offsetLogTooBigReason(qint64 megabytes)
{
    //: %1 the limit in megabytes
    return QCoreApplication::translate("CoreMessages", "plik ma ponad %1 MB").arg(number(megabytes));
}

QString stiSubimagesChanged(const QString &file, qsizetype before, qsizetype now)
{
    QString text;
    switch (polishPlural(now)) {
    case PolishPlural::One:
        //: %1 the STI file, %2 is 1, %3 the count it had
        text = QCoreApplication::translate("CoreMessages", "%1 ma teraz %2 podobraz, przedtem %3.");
        break;
    case PolishPlural::Few:
        //: %1 the STI file, %2 the count now (2-4, 22-24, ...), %3 the count it had
        text = QCoreApplication::translate("CoreMessages", "%1 ma teraz %2 podobrazy, przedtem %3.");
        break;
    case PolishPlural::Many:
        //: %1 the STI file, %2 the count now (0, 5-21, 25-31, ...), %3 the count it had
        text = QCoreApplication::translate("CoreMessages", "%1 ma teraz %2 podobrazow, przedtem %3.");
        break;
    }
    return text.arg(file, number(now), number(before));
}

QString framesResized(const QStringList &shown, qsizetype more)
{
    //: %1 the frames' names
    return QCoreApplication::translate("CoreMessages", "Klatki o zmienionym rozmiarze: %1.")
        .arg(namesAndMore(shown, more));
}

QString rereadConflictQuestion(const QStringList &shown, qsizetype more)
{
    //: %1 the frames' names
    return QCoreApplication::translate("CoreMessages",
                                       "Przesuniecia tych klatek zmienily sie i w pliku, i tutaj (nie zapisane): %1. "
                                       "Zachowac przesuniecia z okna, czy wziac te z pliku?")
        .arg(namesAndMore(shown, more));
}

QString nothingReread()
{
    return QCoreApplication::translate("CoreMessages", "Zaden plik STI zestawu nie zmienil sie na dysku.");
}

QString rereadNote(const QStringList &files)
{
    //: %1 the files' names
    return QCoreApplication::translate("CoreMessages", "Wczytano ponownie: %1.").arg(files.join(QStringLiteral(", ")));
}

QString rereadOffer()
{
    return QCoreApplication::translate("CoreMessages",
                                       "Ctrl+R (Wczytaj ponownie) wczytuje pliki zestawu od nowa i zachowuje "
                                       "niezapisane przesuniecia.");
}

} // namespace tarvelin
