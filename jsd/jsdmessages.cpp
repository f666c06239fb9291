#include "jsd/jsdmessages.h"

#include "jsd/buildsummary.h"
#include "jsd/jsdfile.h"
#include "jsd/listfile.h"

#include <QCoreApplication>

namespace tarvelin {

namespace {

QString number(qint64 value) { return QString::number(value); }

} // namespace

Refusal tooManyEntries(qsizetype count)
{
    //: %1 the list's entries, %2 the most a JSD file holds
    return {QCoreApplication::translate("JsdMessages", "Lista ma %1 wpisow, a plik JSD miesci najwyzej %2.")
                .arg(number(count), number(JsdMaxEntries)),
            {}};
}

Refusal templateMissing(const QString &shownName)
{
    //: %1 the template file
    return {QCoreApplication::translate("JsdMessages", "Brak wzorca %1.").arg(shownName), {}};
}

Refusal templateTooShort(const QString &shownName, qsizetype size)
{
    //: %1 the template file, %2 its bytes, %3 the fewest bytes it may have
    return {QCoreApplication::translate("JsdMessages", "Wzorzec %1 ma %2 bajtow, a musi miec co najmniej %3.")
                .arg(shownName, number(size), number(JsdMinTemplate)),
            {}};
}

Refusal templateUnreadable(const QString &shownName, const QString &reason)
{
    //: %1 the template file, %2 why it could not be read
    return {QCoreApplication::translate("JsdMessages", "Nie mozna odczytac wzorca %1: %2.").arg(shownName, reason), reason};
}

Refusal templateUnopened(const QString &shownName, const QString &reason)
{
    //: %1 the template file, %2 why it could not be opened
    return {QCoreApplication::translate("JsdMessages", "Nie mozna otworzyc wzorca %1: %2.").arg(shownName, reason), reason};
}

Refusal recordsTooLong(qint64 body)
{
    //: %1 the records' bytes, %2 the most a JSD file holds
    return {QCoreApplication::translate("JsdMessages", "Rekordy maja razem %1 bajtow, a plik JSD miesci najwyzej %2.")
                .arg(number(body), number(JsdMaxBody)),
            {}};
}

QString notAJsdBoxType(const QString &text)
{
    //: %1 the text given as a type, %2 and %3 the first and the last type
    return QCoreApplication::translate("JsdMessages", "\"%1\" nie jest typem od %2 do %3.")
        .arg(text, number(ListFirstType), number(ListLastType));
}

Refusal listLineNotAJsdBoxType(const QString &shownName, qsizetype line, const QString &text)
{
    //: %1 the list file, %2 its line, %3 the line's text, %4 and %5 the first and the last type
    return {QCoreApplication::translate("JsdMessages", "Plik %1, wiersz %2: \"%3\" nie jest typem od %4 do %5.")
                .arg(shownName, number(line), text, number(ListFirstType), number(ListLastType)),
            {}};
}

Refusal listLineTooManyEntries(const QString &shownName, qsizetype line)
{
    //: %1 the list file, %2 its line, %3 the entry on it, %4 the most entries a JSD file holds
    return {QCoreApplication::translate("JsdMessages", "Plik %1, wiersz %2: wpis %3, a plik JSD miesci najwyzej %4 wpisow.")
                .arg(shownName, number(line), number(JsdMaxEntries + 1), number(JsdMaxEntries)),
            {}};
}

Refusal listTooBig(const QString &shownName, qint64 size)
{
    //: %1 the list file's bytes, %2 the most a list file may have
    const QString reason = QCoreApplication::translate("JsdMessages", "plik jest za duzy (%1 bajtow, a lista najwyzej %2)")
                               .arg(number(size), number(ListFileMaxBytes));
    //: %1 the list file, %2 why it could not be loaded
    return {QCoreApplication::translate("JsdMessages", "Nie mozna wczytac listy %1: %2.").arg(shownName, reason), reason};
}

Refusal listUnreadable(const QString &shownName, const QString &reason)
{
    //: %1 the list file, %2 why it could not be read
    return {QCoreApplication::translate("JsdMessages", "Nie mozna odczytac listy %1: %2.").arg(shownName, reason), reason};
}

Refusal jsdRefused(const QString &shownName, const QString &reason)
{
    //: %1 the JSD file, %2 why it is refused
    return {QCoreApplication::translate("JsdMessages", "Plik %1: %2.").arg(shownName, reason), reason};
}

Refusal jsdTooBig(const QString &shownName, qint64 size)
{
    //: %1 the file's bytes, %2 the most a JSD file may have
    return jsdRefused(shownName, QCoreApplication::translate("JsdMessages", "ma %1 bajtow, a plik JSD najwyzej %2")
                                     .arg(number(size), number(JsdHeaderSize + JsdMaxBody)));
}

Refusal jsdUnreadable(const QString &shownName, const QString &reason)
{
    //: %1 the JSD file, %2 why it could not be read
    return {QCoreApplication::translate("JsdMessages", "Nie mozna odczytac %1: %2.").arg(shownName, reason), reason};
}

QString jsdTooShortReason(qsizetype size)
{
    //: %1 the file's bytes, %2 the bytes of a JSD header
    return QCoreApplication::translate("JsdMessages", "ma %1 bajtow, a sam naglowek JSD ma %2")
        .arg(number(size), number(JsdHeaderSize));
}

QString jsdNoSignatureReason()
{
    return QCoreApplication::translate("JsdMessages", "brak podpisu J2SD, to nie jest plik JSD");
}

QString jsdCountsDifferReason(int count, int repeated)
{
    //: %1 and %2 the two counts of entries the header gives
    return QCoreApplication::translate("JsdMessages", "liczby wpisow w naglowku nie zgadzaja sie (%1 i %2)")
        .arg(number(count), number(repeated));
}

QString jsdCountTooBigReason(int count)
{
    //: %1 the entries the header gives, %2 the most a JSD file holds
    return QCoreApplication::translate("JsdMessages", "naglowek podaje %1 wpisow, a plik JSD miesci najwyzej %2")
        .arg(number(count), number(JsdMaxEntries));
}

QString jsdBodyLengthReason(int body, qsizetype after)
{
    //: %1 the records' bytes the header gives, %2 the bytes after the header
    return QCoreApplication::translate("JsdMessages", "naglowek podaje %1 bajtow rekordow, a po naglowku jest %2")
        .arg(number(body), number(after));
}

QString jsdHeaderTailReason() { return QCoreApplication::translate("JsdMessages", "nieznane bajty 10-15 naglowka"); }

QString jsdNoTemplatesReason()
{
    return QCoreApplication::translate("JsdMessages", "brak wzorcow w JSD/, z ktorymi mozna porownac rekordy");
}

QString jsdBytesLeftReason(int count, qsizetype left)
{
    //: %1 the records read, %2 the bytes after them
    return QCoreApplication::translate("JsdMessages", "po %1 rekordach zostaje %2 bajtow, ktore nie naleza do zadnego")
        .arg(number(count), number(left));
}

QString jsdRecordUnmatchedReason(int record, int offset)
{
    //: %1 the record's number, %2 its offset in the file
    return QCoreApplication::translate("JsdMessages", "rekord %1 (offset %2) nie pasuje do zadnego wzorca")
        .arg(number(record), number(offset));
}

QString equalTemplatesNote(int type, const QString &others, int records, qsizetype first, int offset)
{
    if (records == 1)
        //: %1 the type taken, %2 the types equal to it, %3 the record's number, %4 its offset in the file
        return QCoreApplication::translate(
                   "JsdMessages",
                   "Wzorce typow %1 i %2 sa rowne, wzieto typ %1 w 1 rekordzie (pierwszy: rekord %3, offset %4).")
            .arg(number(type), others, number(first), number(offset));
    //: %1 the type taken, %2 the types equal to it, %3 the records it was taken in, %4 the first of them, %5 its
    //: offset in the file
    return QCoreApplication::translate(
               "JsdMessages",
               "Wzorce typow %1 i %2 sa rowne, wzieto typ %1 w %3 rekordach (pierwszy: rekord %4, offset %5).")
        .arg(number(type), others, number(records), number(first), number(offset));
}

QString listSavedNote(const QString &fileName, qsizetype entries)
{
    //: %1 the list file, %2 its entries ("3 entries")
    return QCoreApplication::translate("JsdMessages", "Zapisano liste %1: %2").arg(fileName, entriesText(entries));
}

QString listLoadedNote(const QString &fileName, qsizetype entries)
{
    //: %1 the list file, %2 its entries ("3 entries")
    return QCoreApplication::translate("JsdMessages", "Wczytano liste %1: %2").arg(fileName, entriesText(entries));
}

QString jsdReadNote(const QString &fileName, qsizetype entries)
{
    //: %1 the JSD file, %2 its entries ("3 entries")
    return QCoreApplication::translate("JsdMessages", "Wczytano %1: %2").arg(fileName, entriesText(entries));
}

QString emptyBuildQuestion(const QString &shownOutput)
{
    //: %1 the JSD file a build writes
    return QCoreApplication::translate("JsdMessages", "Lista jest pusta, a %1 zawiera rekordy. Zapisac pusty plik?")
        .arg(shownOutput);
}

QString noTypeToAdd()
{
    return QCoreApplication::translate("JsdMessages", "Nie wybrano typu pudla: najpierw kliknij typ na palecie.");
}

} // namespace tarvelin
