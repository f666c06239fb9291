/*
 * Words errno codes as short Polish reasons and joins a reason to an action and a file name as one
 * sentence.
 */
#include "base/fileaccess.h"

#include <cerrno>

namespace tarvelin {

QString systemReason(int code)
{
    switch (code) {
    case ENOENT:
        return QStringLiteral("brak pliku");
    case EACCES:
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
    // Any other code still yields text, the system's own, so its language may differ from the
    // phrases above.
    default:
        return qt_error_string(code);
    }
}

// "Nie mozna zapisac", "a.txt" and "brak pliku" give "Nie mozna zapisac a.txt: brak pliku."
QString fileMessage(const QString &what, const QString &file, const QString &reason)
{
    return what + QLatin1Char(' ') + file + QStringLiteral(": ") + reason + QLatin1Char('.');
}

} // namespace tarvelin
