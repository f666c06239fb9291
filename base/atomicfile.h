#pragma once

#include "base/refusal.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace tarvelin {

// One file of a write: where it goes and its whole new contents.
struct FileReplacement
{
    QString path;
    QByteArray bytes;
};

// Replaces several files as one: either every file gets its new bytes or
// none changes. Through symbolic links the file replaced is the last one
// they lead to; it keeps its owner, group and permissions. Everything that
// can be checked is checked for every file before any is put in place: the
// place (no folder, no device, the same file named twice), the right to
// write it, the file-size limit, and the room, as each new file is written
// whole and flushed to the disk beside its target. Then check runs, and a
// refusal of it writes nothing: the callers' "the file still holds the
// bytes I read". From the check to the last file in its place the old files
// are locked against every other Tarvelin writing them, so what check saw
// is what gets replaced. Should the system refuse a later file once an
// earlier one is in place, the earlier ones get their old files back.
//
// A refusal names the file and why ("Nie mozna zapisac FILE: REASON."),
// for several files followed by "none of them changed", or, should even
// putting an old file back fail, by which file now holds its new bytes.
// Nothing of the writer's is left beside any of them.
Done replaceFiles(const QList<FileReplacement> &files, const std::function<Done()> &check = {});

// The same for one file.
Done replaceFile(const QString &path, const QByteArray &bytes);

} // namespace tarvelin
