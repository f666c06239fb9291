#pragma once

#include <QtGlobal>

#include <optional>

class QFile;

namespace tarvelin {

// What the system says of a file without reading it: which file it is (its
// device and its index there, whatever name leads to it), its size, and
// when its bytes and its entry last changed. Two equal stamps are taken for
// the same bytes; two that differ say nothing either way, so a caller that
// must know compares the bytes.
struct FileStamp
{
    quint64 device = 0;
    quint64 index = 0;
    qint64 size = 0;
    qint64 modified = 0; // in the system's own units
    qint64 changed = 0;

    bool operator==(const FileStamp &) const = default;
};

// The stamp of a file open in file, or nothing when the system does not say.
std::optional<FileStamp> fileStamp(const QFile &file);

} // namespace tarvelin
