#include "jsd/jsdmessages.h"

#include "base/basemessages.h"
#include "jsd/buildsummary.h"
#include "jsd/jsdfile.h"
#include "jsd/listfile.h"

namespace tarvelin {

namespace {

QString number(qint64 value) { return QString::number(value); }

QString jsdHoldsAtMost(int limit) { return QStringLiteral(", a plik JSD miesci najwyzej ") + number(limit); }

QString sentence(const QString &text) { return text + QLatin1Char('.'); }

} // namespace

Refusal tooManyEntries(qsizetype count)
{
    return {sentence(QStringLiteral("Lista ma ") + number(count) + QStringLiteral(" wpisow") +
                     jsdHoldsAtMost(JsdMaxEntries)),
            {}};
}

Refusal templateMissing(const QString &shownName)
{
    return {sentence(QStringLiteral("Brak wzorca ") + shownName), {}};
}

Refusal templateTooShort(const QString &shownName, qsizetype size)
{
    return {sentence(QStringLiteral("Wzorzec ") + shownName + QStringLiteral(" ma ") + number(size) +
                     QStringLiteral(" bajtow, a musi miec co najmniej ") + number(JsdMinTemplate)),
            {}};
}

Refusal templateUnreadable(const QString &shownName, const QString &reason)
{
    return fileRefusal(QStringLiteral("Nie mozna odczytac wzorca"), shownName, reason);
}

Refusal templateUnopened(const QString &shownName, const QString &reason)
{
    return fileRefusal(QStringLiteral("Nie mozna otworzyc wzorca"), shownName, reason);
}

Refusal recordsTooLong(qint64 body)
{
    return {sentence(QStringLiteral("Rekordy maja razem ") + number(body) + QStringLiteral(" bajtow") +
                     jsdHoldsAtMost(JsdMaxBody)),
            {}};
}

QString notAJsdBoxType(const QString &text)
{
    return QLatin1Char('"') + text + QStringLiteral("\" nie jest typem od ") + number(ListFirstType) +
           QStringLiteral(" do ") + number(ListLastType) + QLatin1Char('.');
}

Refusal listLineNotAJsdBoxType(const QString &shownName, qsizetype line, const QString &text)
{
    return {QStringLiteral("Plik ") + shownName + QStringLiteral(", wiersz ") + number(line) + QStringLiteral(": ") +
                notAJsdBoxType(text),
            {}};
}

Refusal listLineTooManyEntries(const QString &shownName, qsizetype line)
{
    return {QStringLiteral("Plik ") + shownName + QStringLiteral(", wiersz ") + number(line) +
                QStringLiteral(": wpis ") + number(JsdMaxEntries + 1) + jsdHoldsAtMost(JsdMaxEntries) +
                QStringLiteral(" wpisow."),
            {}};
}

Refusal listTooBig(const QString &shownName, qint64 size)
{
    return fileRefusal(QStringLiteral("Nie mozna wczytac listy"), shownName,
                       QStringLiteral("plik jest za duzy (") + number(size) + QStringLiteral(" bajtow, a lista najwyzej ") +
                           number(ListFileMaxBytes) + QLatin1Char(')'));
}

Refusal listUnreadable(const QString &shownName, const QString &reason)
{
    return fileRefusal(QStringLiteral("Nie mozna odczytac listy"), shownName, reason);
}

Refusal jsdRefused(const QString &shownName, const QString &reason)
{
    return {QStringLiteral("Plik ") + shownName + QStringLiteral(": ") + reason + QLatin1Char('.'), reason};
}

Refusal jsdTooBig(const QString &shownName, qint64 size)
{
    return jsdRefused(shownName, QStringLiteral("ma ") + number(size) + QStringLiteral(" bajtow, a plik JSD najwyzej ") +
                                     number(JsdHeaderSize + JsdMaxBody));
}

Refusal jsdUnreadable(const QString &shownName, const QString &reason)
{
    return fileRefusal(QStringLiteral("Nie mozna odczytac"), shownName, reason);
}

QString jsdTooShortReason(qsizetype size)
{
    return QStringLiteral("ma ") + number(size) + QStringLiteral(" bajtow, a sam naglowek JSD ma ") +
           number(JsdHeaderSize);
}

QString jsdNoSignatureReason() { return QStringLiteral("brak podpisu J2SD, to nie jest plik JSD"); }

QString jsdCountsDifferReason(int count, int repeated)
{
    return QStringLiteral("liczby wpisow w naglowku nie zgadzaja sie (") + number(count) + QStringLiteral(" i ") +
           number(repeated) + QLatin1Char(')');
}

QString jsdCountTooBigReason(int count)
{
    return QStringLiteral("naglowek podaje ") + number(count) + QStringLiteral(" wpisow") +
           jsdHoldsAtMost(JsdMaxEntries);
}

QString jsdBodyLengthReason(int body, qsizetype after)
{
    return QStringLiteral("naglowek podaje ") + number(body) + QStringLiteral(" bajtow rekordow, a po naglowku jest ") +
           number(after);
}

QString jsdHeaderTailReason() { return QStringLiteral("nieznane bajty 10-15 naglowka"); }

QString jsdNoTemplatesReason() { return QStringLiteral("brak wzorcow w JSD/, z ktorymi mozna porownac rekordy"); }

QString jsdBytesLeftReason(int count, qsizetype left)
{
    return QStringLiteral("po ") + number(count) + QStringLiteral(" rekordach zostaje ") + number(left) +
           QStringLiteral(" bajtow, ktore nie naleza do zadnego");
}

QString jsdRecordUnmatchedReason(int record, int offset)
{
    return QStringLiteral("rekord ") + number(record) + QStringLiteral(" (offset ") + number(offset) +
           QStringLiteral(") nie pasuje do zadnego wzorca");
}

QString equalTemplatesNote(int type, const QString &others, int records, qsizetype first, int offset)
{
    return QStringLiteral("Wzorce typow ") + number(type) + QStringLiteral(" i ") + others +
           QStringLiteral(" sa rowne, wzieto typ ") + number(type) + QStringLiteral(" w ") +
           (records == 1 ? QStringLiteral("1 rekordzie") : number(records) + QStringLiteral(" rekordach")) +
           QStringLiteral(" (pierwszy: rekord ") + number(first) + QStringLiteral(", offset ") + number(offset) +
           QStringLiteral(").");
}

QString listSavedNote(const QString &fileName, qsizetype entries)
{
    return QStringLiteral("Zapisano liste ") + fileName + QStringLiteral(": ") + entriesText(entries);
}

QString listLoadedNote(const QString &fileName, qsizetype entries)
{
    return QStringLiteral("Wczytano liste ") + fileName + QStringLiteral(": ") + entriesText(entries);
}

QString jsdReadNote(const QString &fileName, qsizetype entries)
{
    return QStringLiteral("Wczytano ") + fileName + QStringLiteral(": ") + entriesText(entries);
}

QString emptyBuildQuestion(const QString &shownOutput)
{
    return QStringLiteral("Lista jest pusta, a ") + shownOutput + QStringLiteral(" zawiera rekordy. Zapisac pusty plik?");
}

QString noTypeToAdd() { return QStringLiteral("Nie wybrano typu pudla: najpierw kliknij typ na palecie."); }

} // namespace tarvelin
