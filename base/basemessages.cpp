#include "base/basemessages.h"

#include <cerrno>

namespace tarvelin {

namespace {

// Causes Windows names without an errno of its own, and words several
// codes share.
constexpr char QuotaWords[] = "przekroczony przydzial miejsca na dysku";
constexpr char DamagedWords[] = "system plikow jest uszkodzony";
constexpr char NoRightWords[] = "brak uprawnien";
constexpr char NotRegularWords[] = "to nie jest zwykly plik";
constexpr char TryAgainWords[] = "plik chwilowo niedostepny, sprobuj ponownie";
constexpr char NoDeviceWords[] = "brak urzadzenia";
constexpr char UnsupportedWords[] = "system plikow nie obsluguje tej operacji";
constexpr char LostWords[] = "zerwane polaczenie z dyskiem sieciowym";
constexpr char UnreachableWords[] = "brak polaczenia z dyskiem sieciowym";

struct Reason
{
    int code;
    const char *words;
};

// Every cause a read or a write of a file can meet, in the user's words.
// Codes some systems lack are left out there; where two names share a
// value (EAGAIN and EWOULDBLOCK) the first entry answers.
constexpr Reason Reasons[] = {
    {ENOENT, "brak pliku"},
    {EACCES, NoRightWords},
    {EPERM, NoRightWords},
    {ENOTDIR, "czesc sciezki nie jest folderem"},
    {EISDIR, "to jest folder"},
    {ENOSPC, "brak miejsca na dysku"},
#ifdef EDQUOT
    {EDQUOT, QuotaWords},
#endif
    {EROFS, "dysk tylko do odczytu"},
    {EFBIG, "przekroczony limit rozmiaru pliku"},
    {EOVERFLOW, "plik jest za duzy"},
    {ELOOP, "za dlugi lancuch linkow symbolicznych"},
    {ENAMETOOLONG, "za dluga nazwa pliku lub sciezki"},
    {EIO, "blad odczytu lub zapisu dysku"},
    {EBUSY, "plik lub dysk jest zajety"},
    {ETXTBSY, "plik jest uzywany przez dzialajacy program"},
    {EXDEV, "nie mozna przeniesc pliku na inny dysk"},
    {EMFILE, "za duzo otwartych plikow w programie"},
    {ENFILE, "za duzo otwartych plikow w systemie"},
    {ENOMEM, "brak pamieci"},
    {EINVAL, "system plikow nie przyjmuje tej nazwy lub operacji"},
    {EAGAIN, TryAgainWords},
    {EWOULDBLOCK, TryAgainWords},
    {EINTR, "operacja przerwana"},
    {EMLINK, "za duzo linkow do pliku"},
    {EEXIST, "plik juz istnieje"},
    {ENOTEMPTY, "folder nie jest pusty"},
    {ENXIO, NoDeviceWords},
    {ENODEV, NoDeviceWords},
    {EBADF, "plik zamkniety przed koncem operacji"},
    {ENOLCK, "brak wolnych blokad plikow"},
    {EDEADLK, "blokady plikow czekaja na siebie nawzajem"},
    {ENOSYS, "system nie obsluguje tej operacji"},
    {EOPNOTSUPP, UnsupportedWords},
    {ENOTSUP, UnsupportedWords},
    {EILSEQ, "nazwa zawiera znak, ktorego system plikow nie przyjmuje"},
    {ESPIPE, NotRegularWords},
    {EPIPE, "potok zamkniety"},
    {EFAULT, "blad pamieci programu"},
    {ETIMEDOUT, "przekroczony czas oczekiwania na dysk"},
    {ECANCELED, "operacja anulowana"},
    {ENOBUFS, "brak pamieci systemu"},
    {ENOTCONN, "brak polaczenia z dyskiem"},
    {ECONNRESET, LostWords},
    {ECONNABORTED, LostWords},
    {ECONNREFUSED, UnreachableWords},
    {EHOSTUNREACH, UnreachableWords},
    {ENETDOWN, UnreachableWords},
    {ENETUNREACH, UnreachableWords},
#ifdef ESTALE
    {ESTALE, "plik na dysku sieciowym zmienil sie lub zniknal"},
#endif
#ifdef EHOSTDOWN
    {EHOSTDOWN, UnreachableWords},
#endif
#ifdef EREMOTEIO
    {EREMOTEIO, "blad odczytu lub zapisu dysku sieciowego"},
#endif
#ifdef ENOMEDIUM
    {ENOMEDIUM, "brak nosnika w napedzie"},
#endif
#ifdef EUCLEAN
    {EUCLEAN, DamagedWords},
#endif
#ifdef ENODATA
    {ENODATA, "brak danych pliku"},
#endif
};

} // namespace

QString systemReason(int code)
{
    for (const Reason &reason : Reasons)
        if (reason.code == code)
            return QLatin1String(reason.words);
    return QStringLiteral("blad systemu nr ") + QString::number(code);
}

QString quotaReason() { return QLatin1String(QuotaWords); }

QString damagedFileSystemReason() { return QLatin1String(DamagedWords); }

QString fileInUseReason() { return QStringLiteral("plik jest otwarty w innym programie"); }

QString badNameReason() { return QStringLiteral("nieprawidlowa nazwa pliku"); }

QString deviceNotReadyReason() { return QStringLiteral("urzadzenie nie jest gotowe"); }

QString deletePendingReason() { return QStringLiteral("plik jest wlasnie usuwany"); }

QString windowsErrorReason(unsigned long code)
{
    return QStringLiteral("blad systemu Windows nr ") + QString::number(code);
}

QString folderReason() { return systemReason(EISDIR); }

QString fifoReason() { return QStringLiteral("to jest potok (FIFO), nie plik"); }

QString deviceReason() { return QStringLiteral("to jest urzadzenie, nie plik"); }

QString notRegularFileReason() { return QLatin1String(NotRegularWords); }

QString fileMessage(const QString &what, const QString &file, const QString &reason)
{
    return what + QLatin1Char(' ') + file + QStringLiteral(": ") + reason + QLatin1Char('.');
}

Refusal fileRefusal(const QString &what, const QString &file, const QString &reason)
{
    return {fileMessage(what, file, reason), reason};
}

Refusal reasonRefusal(const QString &reason) { return {reason, reason}; }

Refusal writeRefusal(const QString &file, const QString &reason)
{
    return fileRefusal(QStringLiteral("Nie mozna zapisac"), file, reason);
}

QString missingFolderReason(bool linked, const QString &folder)
{
    return (linked ? QStringLiteral("link prowadzi do brakujacego folderu ") : QStringLiteral("brak folderu ")) +
           folder;
}

QString missingLinkTargetReason(const QString &file)
{
    return QStringLiteral("link prowadzi do brakujacego pliku ") + file;
}

QString folderInPlaceReason() { return QStringLiteral("w tym miejscu jest folder"); }

QString readOnlyReason() { return QStringLiteral("plik jest tylko do odczytu"); }

QString ownerNotKeptReason() { return QStringLiteral("nie mozna zachowac wlasciciela i grupy pliku"); }

QString sameFileReason(const QString &file) { return QStringLiteral("to ten sam plik co ") + file; }

QString writerBusyReason() { return QStringLiteral("ten plik zapisuje teraz inny Tarvelin"); }

Refusal filesRefusal(const Refusal &failed, const QStringList &notRestored)
{
    QString message = failed.message + QLatin1Char(' ');
    if (notRestored.isEmpty())
        message += QStringLiteral("Zaden z plikow nie zostal zmieniony.");
    else
        for (qsizetype i = 0; i < notRestored.size(); i += 2)
            message += (i ? QStringLiteral(" Plik ") : QStringLiteral("Plik ")) + notRestored[i] +
                       QStringLiteral(" ma juz nowa zawartosc: nie mozna przywrocic starej (") + notRestored[i + 1] +
                       QStringLiteral(").");
    return {message, failed.detail};
}

QString stoppedNote() { return QStringLiteral("Przerwano: nic wiecej nie zapisano."); }

} // namespace tarvelin
