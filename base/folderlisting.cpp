#include "base/folderlisting.h"

#include <algorithm>

namespace tarvelin {

QString FolderListing::filePath(const QString &name) const
{
    return m_path.endsWith(QLatin1Char('/')) ? m_path + name : m_path + QLatin1Char('/') + name;
}

QString FolderListing::named(const QHash<QString, QStringList> &byKey, const QString &name) const
{
    const auto found = byKey.constFind(name.toCaseFolded());
    if (found == byKey.cend())
        return {};
    const QStringList &names = *found;
    // Two names that differ only in case: the exact one, else the same one
    // whatever order the system lists them in.
    const QString chosen = names.contains(name) ? name : *std::min_element(names.cbegin(), names.cend());
    return filePath(chosen);
}

} // namespace tarvelin
