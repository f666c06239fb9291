#include "base/folderlisting.h"

#include <QDir>

#include <windows.h>

namespace tarvelin {

// Each name after the drive or the share as the folder above lists it; a
// name that is not there is kept as given, and so is all that follows it.
QString FolderListing::spelledOnDisk(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(QLatin1Char('/'));
    const bool share = clean.startsWith(QLatin1String("//"));
    // "C:", or "", "", "server", "share" for //server/share.
    const qsizetype rootParts = share ? 4 : 1;
    if (parts.size() <= rootParts)
        return clean;
    QString spelled = parts.first(rootParts).join(QLatin1Char('/'));
    bool found = true;
    for (qsizetype i = rootParts; i < parts.size(); ++i) {
        const QString &name = parts[i];
        QString onDisk = name;
        // A wildcard would find some other name.
        if (found && !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) {
            WIN32_FIND_DATAW entry;
            const QString asked = QDir::toNativeSeparators(spelled + QLatin1Char('/') + name);
            const HANDLE search = FindFirstFileExW(reinterpret_cast<const wchar_t *>(asked.utf16()), FindExInfoBasic,
                                                   &entry, FindExSearchNameMatch, nullptr, 0);
            found = search != INVALID_HANDLE_VALUE;
            if (found) {
                FindClose(search);
                onDisk = QString::fromWCharArray(entry.cFileName);
            }
        }
        spelled += QLatin1Char('/') + onDisk;
    }
    return spelled;
}

// Windows names are UTF-16, so every name decodes and none is left out.
FolderListing::FolderListing(const QString &path) : m_path(spelledOnDisk(path))
{
    const QDir folder(m_path);
    const QDir::Filters kinds = QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QString &name : folder.entryList(QDir::Files | kinds, QDir::Unsorted)) {
        m_files << name;
        m_filesByKey[name.toCaseFolded()] << name;
    }
    for (const QString &name : folder.entryList(QDir::Dirs | kinds, QDir::Unsorted))
        m_foldersByKey[name.toCaseFolded()] << name;
}

} // namespace tarvelin
