#pragma once

#include "base/refusal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tarvelin {

// The build list as a text file: one box type a line in build order. A '#'
// starts a comment that runs to the end of its line; blanks around a type
// and empty lines are ignored.
inline constexpr int ListFirstType = 1;
inline constexpr int ListLastType = 24;
// A list is at most 255 entries (what a JSD file holds), a few bytes each;
// a file past this size is no list, and is refused before it is read.
inline constexpr qint64 ListFileMaxBytes = 1024 * 1024;

// The box type a text names when it is written as the list writes it: the
// digits of a number from 1 to 24 and nothing else, no sign, no leading
// zero, no blank. The list file and the command line take types so, so what
// they read is built and written back as it was given.
std::optional<int> parseJsdBoxType(QStringView text);

// The file's text for a list, with a comment line on top saying what it is.
QByteArray listFileText(const QList<int> &types);

// Reads the text of a list file shown as `shownName` in messages. Every
// line must hold a box type from 1 to 24 or nothing; the first that does not,
// or the 256th entry, refuses the whole file, as does a text over
// ListFileMaxBytes. A leading UTF-8 byte-order mark is skipped.
Result<QList<int>> parseListFile(const QByteArray &text, const QString &shownName);

// The list from the file at path, or why not.
Result<QList<int>> loadListFile(const QString &path);

// Replaces the file at path with the list in one step; when refused, the
// old file is as it was.
Done saveListFile(const QString &path, const QList<int> &types);

} // namespace tarvelin
