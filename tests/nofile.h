#pragma once

// Paths a reader is given that lead to no file it can read, each with the
// reason it must give: the same for every file the program reads by name.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#ifndef _WIN32
#include <sys/stat.h>
#endif

// Rows of columns "name" (in the folder laid by layNoFiles, or absolute)
// and "reason".
inline void addNoFileRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "none.txt" << "brak pliku";
    QTest::newRow("a folder") << "JSD" << "to jest folder";
    QTest::newRow("a FIFO") << "fifo" << "to jest potok (FIFO), nie plik";
    QTest::newRow("a device") << "/dev/null" << "to jest urzadzenie, nie plik";
    QTest::newRow("a file on the way") << "file/list.txt" << "czesc sciezki nie jest folderem";
}

// Why a row cannot be laid on this system, or nothing: Windows has no
// FIFO in its folders and no device under a path such as /dev/null.
inline QString noFileRowUnlaid(const QString &name)
{
#ifdef _WIN32
    if (name == QLatin1String("fifo") || name == QLatin1String("/dev/null"))
        return QStringLiteral("Windows has no FIFO or device in a folder");
#else
    Q_UNUSED(name);
#endif
    return {};
}

// Lays in folder what the rows name; returns the path of the row's name.
inline QString layNoFiles(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    QFile file(dir.filePath(QStringLiteral("file")));
    if (!dir.mkpath(QStringLiteral("JSD")) || !file.open(QIODevice::WriteOnly))
        return {};
#ifndef _WIN32
    if (mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600) != 0)
        return {};
#endif
    return QDir::isAbsolutePath(name) ? name : dir.filePath(name);
}
