#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvelin {

// The entries directly in one folder, read from the system once, so that a
// frame set of thousands of files looks its shadows up without listing the
// folder again for each frame. Names are found without regard to case.
class FolderListing
{
public:
    // Lists the folder at path; an unreadable folder lists as empty.
    explicit FolderListing(const QString &path);

    const QString &path() const { return m_path; }
    // The regular files (a link counts as what it points at), hidden ones
    // included, in no particular order.
    const QStringList &files() const { return m_files; }
    // Files whose names are not UTF-8: they cannot be named in a path the
    // program can open again, so they are only reported, as their bytes.
    const QList<QByteArray> &undecodableFiles() const { return m_undecodable; }

    // The file (or the folder) of that name without regard to case,
    // preferring the exact name; empty when there is none.
    QString file(const QString &name) const { return named(m_filesByKey, name); }
    QString folder(const QString &name) const { return named(m_foldersByKey, name); }

    QString filePath(const QString &name) const;

    // The path of an existing file or folder as the file system spells it.
    // Where names are found without regard to case (Windows) a path given
    // as "SET/WALK_1.PNG" is "Set/walk_1.png" on the disk; elsewhere a path
    // names only itself and comes back as it was given.
    static QString spelledOnDisk(const QString &path);

private:
    QString named(const QHash<QString, QStringList> &byKey, const QString &name) const;

    QString m_path;
    QStringList m_files;
    QList<QByteArray> m_undecodable;
    QHash<QString, QStringList> m_filesByKey;
    QHash<QString, QStringList> m_foldersByKey;
};

} // namespace tarvelin
