/*
 * Picks one folder or a user and shipped pair from what exists on disk, then looks files up in
 * that order.
 */
#include "base/programfolders.h"

#include <QDir>
#include <QFileInfo>

namespace tarvelin {

QString ProgramFolders::find(const QString &relative) const
{
    const QString own = QDir(m_user).filePath(relative);
    // With one folder there is no second place to look, so the disk is not asked.
    if (m_shipped == m_user || QFileInfo::exists(own))
        return own;
    const QString shipped = QDir(m_shipped).filePath(relative);
    return QFileInfo::exists(shipped) ? shipped : own;
}

ProgramFolders ProgramFolders::of(const QString &programDir, const QString &userDir)
{
    const QDir beside(programDir);
    if (QFileInfo(beside.filePath(QStringLiteral("IMAGES"))).isDir() ||
        QFileInfo(beside.filePath(QStringLiteral("JSD"))).isDir())
        return ProgramFolders(programDir);
    // cleanPath folds the "..": /opt/bin gives /opt/share/tarvelin.
    const QString shipped = QDir::cleanPath(beside.filePath(QStringLiteral("../share/tarvelin")));
    if (QFileInfo(shipped).isDir())
        return ProgramFolders(userDir, shipped);
    return ProgramFolders(programDir);
}

} // namespace tarvelin
