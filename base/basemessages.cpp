/*
 * Turns error codes and other causes of file trouble into translated Polish reasons, and builds
 * from them the sentences and refusals the user reads. A code goes through systemReason, which
 * looks it up in a constant table; causes without a code have small functions of their own.
 * Reasons are bare fragments with no capital or full stop, because fileMessage and writeRefusal
 * put them after a colon and add the stop. A refusal carries the whole sentence and, apart from
 * it, the bare reason, and filesRefusal lengthens the sentence but leaves the reason as it was.
 * Nothing here keeps state between calls.
 */
#include "base/basemessages.h"

#include <QCoreApplication>

#include <cerrno>

namespace tarvelin {

namespace {

// Causes Windows names without an errno of its own, and words several
// codes share.
constexpr char QuotaWords[] = QT_TRANSLATE_NOOP("BaseMessages", "przekroczony przydzial miejsca na dysku");
// Defined outside the table because damagedFileSystemReason needs these words even on a system
// without EUCLEAN, where the table's entry is left out.
constexpr char DamagedWords[] = QT_TRANSLATE_NOOP("BaseMessages", "system plikow jest uszkodzony");
constexpr char NoRightWords[] = QT_TRANSLATE_NOOP("BaseMessages", "brak uprawnien");
// Shared by the ESPIPE entry and notRegularFileReason, so both give the same text and need one
// translation.
constexpr char NotRegularWords[] = QT_TRANSLATE_NOOP("BaseMessages", "to nie jest zwykly plik");
constexpr char TryAgainWords[] = QT_TRANSLATE_NOOP("BaseMessages", "plik chwilowo niedostepny, sprobuj ponownie");
constexpr char NoDeviceWords[] = QT_TRANSLATE_NOOP("BaseMessages", "brak urzadzenia");
constexpr char UnsupportedWords[] = QT_TRANSLATE_NOOP("BaseMessages", "system plikow nie obsluguje tej operacji");
constexpr char LostWords[] = QT_TRANSLATE_NOOP("BaseMessages", "zerwane polaczenie z dyskiem sieciowym");
constexpr char UnreachableWords[] = QT_TRANSLATE_NOOP("BaseMessages", "brak polaczenia z dyskiem sieciowym");

struct Reason
{
    int code;
    // The untranslated source text, which is also the key translate looks up. It has to be a
    // literal marked with QT_TRANSLATE_NOOP, or the translation tools do not collect it.
    const char *words;
};

// Every cause a read or a write of a file can meet, in the user's words.
// Codes some systems lack are left out there; where two names share a
// value (EAGAIN and EWOULDBLOCK) the first entry answers.
constexpr Reason Reasons[] = {
    {ENOENT, QT_TRANSLATE_NOOP("BaseMessages", "brak pliku")},
    {EACCES, NoRightWords},
    {EPERM, NoRightWords},
    {ENOTDIR, QT_TRANSLATE_NOOP("BaseMessages", "czesc sciezki nie jest folderem")},
    {EISDIR, QT_TRANSLATE_NOOP("BaseMessages", "to jest folder")},
    {ENOSPC, QT_TRANSLATE_NOOP("BaseMessages", "brak miejsca na dysku")},
#ifdef EDQUOT
    {EDQUOT, QuotaWords},
#endif
    {EROFS, QT_TRANSLATE_NOOP("BaseMessages", "dysk tylko do odczytu")},
    {EFBIG, QT_TRANSLATE_NOOP("BaseMessages", "przekroczony limit rozmiaru pliku")},
    {EOVERFLOW, QT_TRANSLATE_NOOP("BaseMessages", "plik jest za duzy")},
    {ELOOP, QT_TRANSLATE_NOOP("BaseMessages", "za dlugi lancuch linkow symbolicznych")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("BaseMessages", "za dluga nazwa pliku lub sciezki")},
    {EIO, QT_TRANSLATE_NOOP("BaseMessages", "blad odczytu lub zapisu dysku")},
    {EBUSY, QT_TRANSLATE_NOOP("BaseMessages", "plik lub dysk jest zajety")},
    {ETXTBSY, QT_TRANSLATE_NOOP("BaseMessages", "plik jest uzywany przez dzialajacy program")},
    {EXDEV, QT_TRANSLATE_NOOP("BaseMessages", "nie mozna przeniesc pliku na inny dysk")},
    {EMFILE, QT_TRANSLATE_NOOP("BaseMessages", "za duzo otwartych plikow w programie")},
    {ENFILE, QT_TRANSLATE_NOOP("BaseMessages", "za duzo otwartych plikow w systemie")},
    {ENOMEM, QT_TRANSLATE_NOOP("BaseMessages", "brak pamieci")},
    {EINVAL, QT_TRANSLATE_NOOP("BaseMessages", "system plikow nie przyjmuje tej nazwy lub operacji")},
    {EAGAIN, TryAgainWords},
    {EWOULDBLOCK, TryAgainWords},
    {EINTR, QT_TRANSLATE_NOOP("BaseMessages", "operacja przerwana")},
    {EMLINK, QT_TRANSLATE_NOOP("BaseMessages", "za duzo linkow do pliku")},
    {EEXIST, QT_TRANSLATE_NOOP("BaseMessages", "plik juz istnieje")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("BaseMessages", "folder nie jest pusty")},
    {ENXIO, NoDeviceWords},
    {ENODEV, NoDeviceWords},
    {EBADF, QT_TRANSLATE_NOOP("BaseMessages", "plik zamkniety przed koncem operacji")},
    {ENOLCK, QT_TRANSLATE_NOOP("BaseMessages", "brak wolnych blokad plikow")},
    {EDEADLK, QT_TRANSLATE_NOOP("BaseMessages", "blokady plikow czekaja na siebie nawzajem")},
    {ENOSYS, QT_TRANSLATE_NOOP("BaseMessages", "system nie obsluguje tej operacji")},
    {EOPNOTSUPP, UnsupportedWords},
    {ENOTSUP, UnsupportedWords},
    {EILSEQ, QT_TRANSLATE_NOOP("BaseMessages", "nazwa zawiera znak, ktorego system plikow nie przyjmuje")},
    {ESPIPE, NotRegularWords},
    {EPIPE, QT_TRANSLATE_NOOP("BaseMessages", "potok zamkniety")},
    {EFAULT, QT_TRANSLATE_NOOP("BaseMessages", "blad pamieci programu")},
    {ETIMEDOUT, QT_TRANSLATE_NOOP("BaseMessages", "przekroczony czas oczekiwania na dysk")},
    {ECANCELED, QT_TRANSLATE_NOOP("BaseMessages", "operacja anulowana")},
    {ENOBUFS, QT_TRANSLATE_NOOP("BaseMessages", "brak pamieci systemu")},
    {ENOTCONN, QT_TRANSLATE_NOOP("BaseMessages", "brak polaczenia z dyskiem")},
    {ECONNRESET, LostWords},
    {ECONNABORTED, LostWords},
    {ECONNREFUSED, UnreachableWords},
    {EHOSTUNREACH, UnreachableWords},
    {ENETDOWN, UnreachableWords},
    {ENETUNREACH, UnreachableWords},
#ifdef ESTALE
    {ESTALE, QT_TRANSLATE_NOOP("BaseMessages", "plik na dysku sieciowym zmienil sie lub zniknal")},
#endif
#ifdef EHOSTDOWN
    {EHOSTDOWN, UnreachableWords},
#endif
#ifdef EREMOTEIO
    {EREMOTEIO, QT_TRANSLATE_NOOP("BaseMessages", "blad odczytu lub zapisu dysku sieciowego")},
#endif
#ifdef ENOMEDIUM
    {ENOMEDIUM, QT_TRANSLATE_NOOP("BaseMessages", "brak nosnika w napedzie")},
#endif
#ifdef EUCLEAN
    {EUCLEAN, DamagedWords},
#endif
#ifdef ENODATA
    {ENODATA, QT_TRANSLATE_NOOP("BaseMessages", "brak danych pliku")},
#endif
};

} // namespace

// Translates at each call, not when the table is built, since the table is constant and exists
// before a translator can be installed. The result has no full stop, so it can go straight into
// writeRefusal or reasonRefusal.
QString systemReason(int code)
{
    // A linear search in table order. ENOSPC stops at its entry and gives "brak miejsca na dysku";
    // 0 matches no entry, as errno values are positive, and ends as "blad systemu nr 0".
    for (const Reason &reason : Reasons)
        if (reason.code == code)
            return QCoreApplication::translate("BaseMessages", reason.words);
    //: %1 the system's number of the error
    return QCoreApplication::translate("BaseMessages", "blad systemu nr %1").arg(QString::number(code));
}

// The call passes a constant, not a literal, so the translation tools find the text through the
// mark at its definition.
QString quotaReason() { return QCoreApplication::translate("BaseMessages", QuotaWords); }

QString damagedFileSystemReason() { return QCoreApplication::translate("BaseMessages", DamagedWords); }

QString fileInUseReason() { return QCoreApplication::translate("BaseMessages", "plik jest otwarty w innym programie"); }

QString badNameReason() { return QCoreApplication::translate("BaseMessages", "nieprawidlowa nazwa pliku"); }

QString deviceNotReadyReason() { return QCoreApplication::translate("BaseMessages", "urzadzenie nie jest gotowe"); }

QString deletePendingReason() { return QCoreApplication::translate("BaseMessages", "plik jest wlasnie usuwany"); }

// Takes the code unsigned, so one with the top bit set is not shown as negative: 0x80070005 reads
// 2147942405.
QString windowsErrorReason(unsigned long code)
{
    //: %1 the Windows error code
    return QCoreApplication::translate("BaseMessages", "blad systemu Windows nr %1").arg(QString::number(code));
}

// Goes through the table, so a folder found by its type and a call that failed with EISDIR read
// the same.
QString folderReason() { return systemReason(EISDIR); }

QString fifoReason() { return QCoreApplication::translate("BaseMessages", "to jest potok (FIFO), nie plik"); }

QString deviceReason() { return QCoreApplication::translate("BaseMessages", "to jest urzadzenie, nie plik"); }

QString notRegularFileReason() { return QCoreApplication::translate("BaseMessages", NotRegularWords); }

QString fileMessage(const QString &what, const QString &file, const QString &reason)
{
    // what must arrive already translated, and reason without its full stop: "Nie mozna otworzyc",
    // "a%1.png" and "brak pliku" give "Nie mozna otworzyc a%1.png: brak pliku."
    return what + QLatin1Char(' ') + file + QStringLiteral(": ") + reason + QLatin1Char('.');
}

Refusal fileRefusal(const QString &what, const QString &file, const QString &reason)
{
    return {fileMessage(what, file, reason), reason};
}

// Message and detail are the same bare reason, so the message is not a full sentence until the
// caller adds the file's name.
Refusal reasonRefusal(const QString &reason) { return {reason, reason}; }

// Both places are filled by one arg call. With two chained calls a file named "a%2.png" would have
// the reason put into its name.
Refusal writeRefusal(const QString &file, const QString &reason)
{
    //: %1 the file, %2 why it could not be written
    return {QCoreApplication::translate("BaseMessages", "Nie mozna zapisac %1: %2.").arg(file, reason), reason};
}

QString missingFolderReason(bool linked, const QString &folder)
{
    //: %1 the folder
    return linked ? QCoreApplication::translate("BaseMessages", "link prowadzi do brakujacego folderu %1").arg(folder)
                  //: %1 the folder
                  : QCoreApplication::translate("BaseMessages", "brak folderu %1").arg(folder);
}

QString missingLinkTargetReason(const QString &file)
{
    //: %1 the file the link names
    return QCoreApplication::translate("BaseMessages", "link prowadzi do brakujacego pliku %1").arg(file);
}

QString folderInPlaceReason() { return QCoreApplication::translate("BaseMessages", "w tym miejscu jest folder"); }

// Answers the read-only attribute; a write the system denies gets the words of EACCES instead.
QString readOnlyReason() { return QCoreApplication::translate("BaseMessages", "plik jest tylko do odczytu"); }

QString ownerNotKeptReason()
{
    return QCoreApplication::translate("BaseMessages", "nie mozna zachowac wlasciciela i grupy pliku");
}

QString sameFileReason(const QString &file)
{
    //: %1 the other file of the same write
    return QCoreApplication::translate("BaseMessages", "to ten sam plik co %1").arg(file);
}

QString writerBusyReason() { return QCoreApplication::translate("BaseMessages", "ten plik zapisuje teraz inny Tarvelin"); }

// notRestored is a flat list of pairs, so its length must be even: the loop steps by two and reads
// i + 1. An empty list produces the claim that no file changed, so the caller must list every file
// left with its new bytes.
Refusal filesRefusal(const Refusal &failed, const QStringList &notRestored)
{
    // failed.message is expected to be a finished sentence, since the next one is added after a
    // single space.
    QString message = failed.message;
    if (notRestored.isEmpty())
        message += QLatin1Char(' ') + QCoreApplication::translate("BaseMessages", "Zaden z plikow nie zostal zmieniony.");
    else
        for (qsizetype i = 0; i < notRestored.size(); i += 2)
            message += QLatin1Char(' ') +
                       //: %1 the file, %2 why its old bytes could not be put back
                       QCoreApplication::translate("BaseMessages",
                                                   "Plik %1 ma juz nowa zawartosc: nie mozna przywrocic starej (%2).")
                           .arg(notRestored[i], notRestored[i + 1]);
    // The detail stays the first failure's reason; which files kept new bytes is told in the
    // message alone.
    return {message, failed.detail};
}

// A whole sentence with its own full stop, unlike the reasons above, so it does not fit as the
// reason of fileMessage or writeRefusal.
QString stoppedNote() { return QCoreApplication::translate("BaseMessages", "Przerwano: nic wiecej nie zapisano."); }

} // namespace tarvelin
