#include "core/folderlisting.h"

#include <QDir>

namespace tarvelin {

// Windows names are UTF-16, so every name decodes and none is left out.
FolderListing::FolderListing(const QString &path) : m_path(QDir::cleanPath(path))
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
