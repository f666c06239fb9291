#include "base/folderlisting.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace tarvelin {

namespace {

enum class Kind { File, Folder, Other };

// What an entry is, from the listing where the file system says so, else
// from the entry itself; a link is what it points at, as for QDir::Files.
Kind kindOf(int folder, const dirent &entry)
{
    if (entry.d_type == DT_REG)
        return Kind::File;
    if (entry.d_type == DT_DIR)
        return Kind::Folder;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return Kind::Other;
    struct stat status{};
    if (fstatat(folder, entry.d_name, &status, 0) != 0)
        return Kind::Other;
    return S_ISREG(status.st_mode) ? Kind::File : S_ISDIR(status.st_mode) ? Kind::Folder : Kind::Other;
}

} // namespace

FolderListing::FolderListing(const QString &path) : m_path(QDir::cleanPath(path))
{
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(opendir(QFile::encodeName(m_path).constData()), closedir);
    if (!folder)
        return;
    // Qt's own listing drops names it cannot decode without a word; this
    // one keeps them, to say which files were left out. A name that starts
    // with the bytes of a byte-order mark keeps them: they are its first
    // letter, and without it the name is another file's.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    while (const dirent *entry = readdir(folder.get())) {
        const QByteArrayView bytes(entry->d_name);
        if (bytes == "." || bytes == "..")
            continue;
        const Kind kind = kindOf(dirfd(folder.get()), *entry);
        if (kind == Kind::Other)
            continue;
        const QString name = utf8.decode(bytes);
        if (utf8.hasError()) {
            utf8.resetState();
            if (kind == Kind::File)
                m_undecodable << bytes.toByteArray();
            continue;
        }
        if (kind == Kind::File) {
            m_files << name;
            m_filesByKey[name.toCaseFolded()] << name;
        } else {
            m_foldersByKey[name.toCaseFolded()] << name;
        }
    }
}

QString FolderListing::spelledOnDisk(const QString &path) { return path; }

} // namespace tarvelin
