#include "core/coremessages.h"

#include "base/basemessages.h"

namespace tarvelin {

namespace {

QString number(qint64 value) { return QString::number(value); }

// "a, b, c i jeszcze 4.": the names shown, and how many more there are.
QString namesAndMore(const QStringList &shown, qsizetype more)
{
    QString text = shown.join(QStringLiteral(", "));
    if (more > 0)
        text += QStringLiteral(" i jeszcze ") + number(more);
    return text + QLatin1Char('.');
}

} // namespace

QString clipboardTooBig(const QString &detail)
{
    return QStringLiteral("Obrazek ze schowka jest za duzy (") + detail + QStringLiteral(").");
}

QString clipboardTruncated(const QString &detail)
{
    return QStringLiteral("Obrazek ze schowka jest uszkodzony (") + detail + QStringLiteral(").");
}

QString clipboardDamaged() { return QStringLiteral("Obrazek ze schowka jest uszkodzony."); }

QString clipboardEmpty() { return QStringLiteral("Schowek nie zawiera obrazka."); }

QString pictureFileRefusal(bool shadow, const QString &file, const QString &reason)
{
    return QStringLiteral("Nie mozna wczytac ") + (shadow ? QStringLiteral("cienia ") : QStringLiteral("obrazu ")) +
           file + QStringLiteral(": ") + reason + QLatin1Char('.');
}

QString cellRefusal(const QString &file, const QString &reason)
{
    return QStringLiteral("Nie mozna wczytac kratki ") + file + QStringLiteral(": ") + reason +
           QStringLiteral(". Program dziala bez kratki.");
}

QString jsdBoxPictureRefusal(const QString &file, const QString &reason, int type)
{
    return QStringLiteral("Nie mozna wczytac obrazka ") + file + QStringLiteral(": ") + reason + QStringLiteral(". Typ ") +
           number(type) + QStringLiteral(" wybrany bez obrazka.");
}

QString framesLeftOut(const QStringList &shown, qsizetype more)
{
    return QStringLiteral("Pominieto pliki o nazwach spoza UTF-8, ktorych nie mozna otworzyc: ") +
           namesAndMore(shown, more);
}

QString stiShadowCountNote(const QString &image, qsizetype imageCount, const QString &shadow, qsizetype shadowCount)
{
    QString text = QStringLiteral("Rozna liczba podobrazow: ") + image + QStringLiteral(" ma ") + number(imageCount) +
                   QStringLiteral(", cien ") + shadow + QStringLiteral(" ma ") + number(shadowCount);
    if (shadowCount < imageCount)
        text += QStringLiteral("; podobrazy od ") + number(shadowCount) + QStringLiteral(" sa bez cienia");
    return text + QLatin1Char('.');
}

QString offsetsLineRefusal()
{
    return QStringLiteral("Schowek nie zawiera przesuniec (np. image -2,0 shadow 4,3 type 7).");
}

QString offsetTypeRefusal() { return QStringLiteral("Typ w przesunieciach musi byc od 1 do 24."); }

QString offsetReachRefusal(const char *what, int from, int to)
{
    return QStringLiteral("Przesuniecie ") + QLatin1String(what) + QStringLiteral(" musi byc od ") + number(from) +
           QStringLiteral(" do ") + number(to) + QLatin1Char('.');
}

QString offsetTypeCrossedOut(int type)
{
    return QStringLiteral("Typ ") + number(type) + QStringLiteral(" w przesunieciach jest niedostepny.");
}

QString noPreviousFrame() { return QStringLiteral("Brak poprzedniej klatki do dopasowania."); }

QString matchTooBig(const QString &file, QSize box, int limit)
{
    return QStringLiteral("Nie mozna dopasowac klatki ") + file + QStringLiteral(": jej obrys ma ") + number(box.width()) +
           QStringLiteral(" x ") + number(box.height()) + QStringLiteral(" px, najwyzej ") + number(limit) +
           QStringLiteral(" px na bok.");
}

QString noFramesForList() { return QStringLiteral("Brak klatek do listy: najpierw otworz klatki (Ctrl+F)."); }

QString emptyLogRefusal() { return QStringLiteral("Dziennik przesuniec jest pusty: najpierw otworz klatki (Ctrl+F)."); }

QString framesWithoutType(const QStringList &shown, qsizetype more)
{
    return QStringLiteral("Lista bez zmian, klatki bez wybranego typu: ") + namesAndMore(shown, more);
}

namespace {

// Polish counts: 1 przesuniecie, 2-4 (but 12-14) przesuniecia, else przesuniec.
QString counted(int count, const char *one, const char *few, const char *many)
{
    const int tens = count % 100, ones = count % 10;
    const char *noun = count == 1 ? one : ones >= 2 && ones <= 4 && (tens < 12 || tens > 14) ? few : many;
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(noun);
}

QString offsetsCounted(int count) { return counted(count, "przesuniecie", "przesuniecia", "przesuniec"); }

} // namespace

QString stiOffsetsWritten(const QString &file, int count)
{
    return QStringLiteral("Zapisano ") + offsetsCounted(count) + QStringLiteral(" w ") + file + QLatin1Char('.');
}

QString stiNothingToWrite() { return QStringLiteral("Nic do zapisania."); }

QString stiLogSubimageRefusal(const QString &row, qsizetype subimages)
{
    return QStringLiteral("Nie mozna zapisac przesuniec ") + row + QStringLiteral(": plik ma podobrazow: ") + QString::number(subimages) + QLatin1Char('.');
}

QString stiLogRowsOfOneSubimage(const QString &row, const QString &other)
{
    return QStringLiteral("Nie mozna zapisac przesuniec: wiersze ") + row + QStringLiteral(" i ") + other +
           QStringLiteral(" sa jednego podobrazu.");
}

QString stiLogOffsetRangeRefusal(const QString &row)
{
    return QStringLiteral("Nie mozna zapisac przesuniec ") + row +
           QStringLiteral(": przesuniecie poza zakresem -32768..32767.");
}

QString stiLogWithoutFrames(const QString &file)
{
    return QStringLiteral("W dzienniku nie ma klatek pliku ") + file + QLatin1Char('.');
}

QString stiFramesWritten(const QString &file, int frames)
{
    return QStringLiteral("Zapisano ") + file + QStringLiteral(": ") + counted(frames, "klatka", "klatki", "klatek") +
           QLatin1Char('.');
}

QString stiFrameWithoutShadowReason(const QString &frame)
{
    return QStringLiteral("klatka ") + frame + QStringLiteral(" nie ma cienia");
}

Refusal offsetLogRefusal(const QString &file, const QString &reason)
{
    return fileRefusal(QStringLiteral("Nie mozna wczytac dziennika przesuniec"), file, reason);
}

Refusal offsetLogUnreadable(const QString &file, const QString &reason)
{
    return fileRefusal(QStringLiteral("Nie mozna odczytac dziennika przesuniec"), file, reason);
}

QString offsetLogLineReason(int line, const QString &reason)
{
    return QStringLiteral("wiersz ") + QString::number(line) + QStringLiteral(": ") + reason;
}

QString offsetLogHeaderReason(const QString &header) { return QStringLiteral("brak naglowka ") + header; }

QString offsetLogFieldCountReason(qsizetype fields)
{
    return QString::number(fields) + QStringLiteral(" pol zamiast 6");
}

QString offsetLogEmptyNameReason() { return QStringLiteral("pusta nazwa pliku"); }

QString offsetLogNameTwiceReason(int firstLine)
{
    return QStringLiteral("ta sama nazwa pliku co w wierszu ") + QString::number(firstLine);
}

QString offsetLogNotANumberReason(const char *column, const QString &text)
{
    // Shown in quotes, cut short: the field may be anything.
    return QLatin1String(column) + QStringLiteral(" \"") + text.left(20) + QStringLiteral("\" nie jest liczba");
}

QString offsetLogRangeReason(const char *column, qint64 low, qint64 high)
{
    return QLatin1String(column) + QStringLiteral(" poza zakresem ") + QString::number(low) + QStringLiteral("..") +
           QString::number(high);
}

QString offsetLogOpenQuoteReason() { return QStringLiteral("niezamkniety cudzyslow"); }

QString offsetLogAfterQuoteReason() { return QStringLiteral("tekst po zamykajacym cudzyslowie"); }

QString offsetLogNotUtf8Reason() { return QStringLiteral("tekst nie jest w UTF-8"); }

QString offsetLogTooBigReason(qint64 megabytes)
{
    return QStringLiteral("plik ma ponad ") + QString::number(megabytes) + QStringLiteral(" MB");
}

QString stiSubimagesChanged(const QString &file, qsizetype before, qsizetype now)
{
    return file + QStringLiteral(" ma teraz ") + counted(int(now), "podobraz", "podobrazy", "podobrazow") +
           QStringLiteral(", przedtem ") + number(before) + QLatin1Char('.');
}

QString framesResized(const QStringList &shown, qsizetype more)
{
    return QStringLiteral("Klatki o zmienionym rozmiarze: ") + namesAndMore(shown, more);
}

QString rereadConflictQuestion(const QStringList &shown, qsizetype more)
{
    return QStringLiteral("Przesuniecia tych klatek zmienily sie i w pliku, i tutaj (nie zapisane): ") +
           namesAndMore(shown, more) + QStringLiteral(" Zachowac przesuniecia z okna, czy wziac te z pliku?");
}

QString nothingReread() { return QStringLiteral("Zaden plik STI zestawu nie zmienil sie na dysku."); }

QString rereadNote(const QStringList &files)
{
    return QStringLiteral("Wczytano ponownie: ") + files.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString rereadOffer()
{
    return QStringLiteral("Ctrl+R (Wczytaj ponownie) wczytuje pliki zestawu od nowa i zachowuje niezapisane "
                          "przesuniecia.");
}

} // namespace tarvelin
