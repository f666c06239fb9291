#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvelin {

// The build list as a text file: one box type a line in build order. A '#'
// starts a comment that runs to the end of its line; blanks around a type
// and empty lines are ignored.
inline constexpr int ListFirstType = 1;
inline constexpr int ListLastType = 24;
// A list is at most 255 entries (what a JSD file holds), a few bytes each;
// a file past this size is no list, and is refused before it is read.
inline constexpr qint64 ListFileMaxBytes = 1024 * 1024;

// The file's text for a list, with a comment line on top saying what it is.
QByteArray listFileText(const QStringList &entries);

struct ListRead
{
    QStringList entries; // valid when error is empty
    QString error;       // the first bad line, by number, and why
};

// Reads the text of a list file shown as `shownName` in messages. Every
// line must hold a box type from 1 to 24 or nothing; the first that does not,
// or the 256th entry, refuses the whole file, as does a text over
// ListFileMaxBytes. A leading UTF-8 byte-order mark is skipped.
ListRead parseListFile(const QByteArray &text, const QString &shownName);

// The list from the file at path, or why not.
ListRead loadListFile(const QString &path);

// Replaces the file at path with the list in one step. Returns the reason it
// could not, or nothing; then the old file is as it was.
QString saveListFile(const QString &path, const QStringList &entries);

} // namespace tarvelin
