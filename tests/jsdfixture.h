#pragma once

#include "jsd/buildlist.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#ifndef _WIN32
#include <sys/fsuid.h>
#include <unistd.h>
#endif

// Template bytes of a given length that differ from type to type and from
// offset to offset, so a record copied from the wrong template or the wrong
// place shows.
inline QByteArray templateBytes(int length, int type)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + type * 31 + 0x80) & 0xFF);
    return bytes;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything below a folder, hidden entries included: a file maps to its
// size and a digest of its bytes, a folder to a marker. Two equal snapshots
// mean nothing was created, removed or changed.
inline QMap<QString, QByteArray> folderSnapshot(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray seen("<folder>");
        if (!info.isDir()) {
            const QByteArray bytes = readBytes(path);
            seen = QByteArray::number(bytes.size()) + ' ' +
                   QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        }
        entries.insert(base.relativeFilePath(path), seen);
    }
    return entries;
}

// While alive, this thread meets file permissions as an ordinary user would.
// Root passes every permission check, so a read-only folder needs this to be
// read-only for the code under test. Windows has no such user: a folder's
// read-only attribute never stops a file being made in it, so the suites
// skip their read-only folder rows there.
class UnprivilegedFiles
{
public:
    UnprivilegedFiles()
    {
#ifndef _WIN32
        if (geteuid() == 0) {
            // The group too: a root group would otherwise apply the group's
            // permissions to every file the tests make.
            setfsgid(65534);
            setfsuid(65534);
            m_switched = true;
        }
#endif
    }
    ~UnprivilegedFiles()
    {
#ifndef _WIN32
        if (m_switched) {
            setfsuid(0);
            setfsgid(0);
        }
#endif
    }
    UnprivilegedFiles(const UnprivilegedFiles &) = delete;
    UnprivilegedFiles &operator=(const UnprivilegedFiles &) = delete;

private:
    bool m_switched = false;
};

// Whether a file can be created in folder right now; leaves nothing behind.
inline bool canCreateIn(const QString &folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral("probe.tmp")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

// TARVELIN.JSD built into programDir from entries as "Buduj" builds it: the
// reason it could not be, or nothing.
// The box types of a list written as texts ("7" -> 7).
inline QList<int> jsdBoxTypes(const QStringList &texts)
{
    QList<int> types;
    for (const QString &text : texts)
        types << text.toInt();
    return types;
}

inline QString buildJsd(const QString &programDir, const QList<int> &entries)
{
    tarvelin::BuildList list;
    list.load(entries);
    return list.buildFile(programDir).message();
}
