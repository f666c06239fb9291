/*
 * Builds the Polish texts that refused file operations carry. Reasons are bare phrases without a
 * closing full stop, because fileMessage sets them after a colon and ends the sentence itself. A
 * helper step hands back a reasonRefusal, and replaceFile passes its detail to writeRefusal, which
 * adds the action and the file name.
 */
#include "base/basemessages.h"

#include <cerrno>

namespace tarvelin {

QString systemReason(int code)
{
    switch (code) {
    case ENOENT:
        return QStringLiteral("brak pliku");
    case EACCES:
    // EPERM reads the same as EACCES here, so takeOver chooses ownerNotKeptReason itself when
    // fchown fails with EPERM.
    case EPERM:
        return QStringLiteral("brak uprawnien");
    case ENOTDIR:
        return QStringLiteral("czesc sciezki nie jest folderem");
    case EISDIR:
        return QStringLiteral("to jest folder");
    case ENOSPC:
#ifdef EDQUOT // Windows has no disk quota code
    case EDQUOT:
#endif
        return QStringLiteral("brak miejsca na dysku");
    case EROFS:
        return QStringLiteral("dysk tylko do odczytu");
    case EFBIG:
        return QStringLiteral("przekroczony limit rozmiaru pliku");
    case EOVERFLOW:
        return QStringLiteral("plik jest za duzy");
    default:
        return qt_error_string(code);
    }
}

QString folderReason() { return systemReason(EISDIR); }

QString fifoReason() { return QStringLiteral("to jest potok (FIFO), nie plik"); }

QString deviceReason() { return QStringLiteral("to jest urzadzenie, nie plik"); }

QString notRegularFileReason() { return QStringLiteral("to nie jest zwykly plik"); }

QString fileMessage(const QString &what, const QString &file, const QString &reason)
{
    return what + QLatin1Char(' ') + file + QStringLiteral(": ") + reason + QLatin1Char('.');
}

Refusal fileRefusal(const QString &what, const QString &file, const QString &reason)
{
    return {fileMessage(what, file, reason), reason};
}

// The reason fills both the message and the detail, so a caller can take detail() and wrap it
// without repeating a file name.
Refusal reasonRefusal(const QString &reason) { return {reason, reason}; }

Refusal writeRefusal(const QString &file, const QString &reason)
{
    return fileRefusal(QStringLiteral("Nie mozna zapisac"), file, reason);
}

// The folder goes last: linked false and "/a/b" give "brak folderu /a/b", and fileMessage then
// adds the full stop.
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

} // namespace tarvelin
