#include "base/atomicfile.h"

#include "base/basemessages.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <windows.h>

namespace tarvelin {

namespace {

// The system's error in the words systemReason gives the same cause on
// Linux; a cause it has no words for, in the system's own text.
QString windowsReason(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return systemReason(ENOENT);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
        return systemReason(ENOTDIR);
    case ERROR_ACCESS_DENIED:
        return systemReason(EACCES);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("plik jest otwarty w innym programie");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return systemReason(ENOSPC);
    case ERROR_WRITE_PROTECT:
        return systemReason(EROFS);
    case ERROR_FILE_TOO_LARGE:
        return systemReason(EFBIG);
    default:
        return qt_error_string(int(code));
    }
}

std::wstring native(const QString &path) { return QDir::toNativeSeparators(path).toStdWString(); }

// Every name a new file has before it takes the target's place starts so;
// nothing else of the program's, or of anyone's, is named like this.
constexpr wchar_t TemporaryPrefix[] = L".tarvelin-";

// A writer keeps its new file open, shared with nobody, while it writes it,
// so one that can be deleted is what a killed writer left behind (or one
// between its close and its move, whose writer then reports the failure and
// keeps the old file). A folder of that name is left alone.
void removeLeftovers(const QString &folder)
{
    const std::wstring pattern = native(folder + QLatin1Char('/')) + TemporaryPrefix + L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE listing = FindFirstFileW(pattern.c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            DeleteFileW((native(folder + QLatin1Char('/')) + found.cFileName).c_str());
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
}

// A new file of a free name in folder, open for writing and shared with
// nobody; INVALID_HANDLE_VALUE with the error kept when none could be made.
HANDLE createTemporary(const QString &folder, std::wstring &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = native(folder + QLatin1Char('/')) + TemporaryPrefix +
               QString::number(QRandomGenerator::global()->generate64(), 36).toStdWString();
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    name.clear();
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// ERROR_SUCCESS once every byte is written, otherwise the error.
DWORD writeAll(HANDLE file, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const DWORD chunk = DWORD(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.constData() + done, chunk, &written, nullptr))
            return GetLastError();
        if (written == 0)
            return ERROR_WRITE_FAULT;
        done += written;
    }
    return ERROR_SUCCESS;
}

// Puts the finished new file in target's place; ERROR_SUCCESS, or the error.
// A move, not ReplaceFileW: that one can leave a backup of its own beside
// the target when it fails.
DWORD place(const std::wstring &temporary, const std::wstring &target)
{
    return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? ERROR_SUCCESS
               : GetLastError();
}

} // namespace

Done replaceFile(const QString &path, const QByteArray &bytes)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto failed = [&shown](const QString &why) { return writeRefusal(shown, why); };
    const QString folder = QFileInfo(path).path();
    const std::wstring target = native(path);

    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (!replacing) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND)
            return failed(windowsReason(GetLastError()));
        if (GetFileAttributesW(native(folder).c_str()) == INVALID_FILE_ATTRIBUTES)
            return failed(missingFolderReason(false, QDir::toNativeSeparators(QDir::cleanPath(folder))));
    }
    if (replacing && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failed(folderInPlaceReason());
    if (replacing && (attributes & FILE_ATTRIBUTE_DEVICE))
        return failed(notRegularFileReason());
    // Read-only is the user's word that nobody writes the file, not even
    // this program, which could lift the attribute.
    if (replacing && (attributes & FILE_ATTRIBUTE_READONLY))
        return failed(readOnlyReason());

    removeLeftovers(folder);
    std::wstring temporary;
    const HANDLE file = createTemporary(folder, temporary);
    if (file == INVALID_HANDLE_VALUE)
        return failed(windowsReason(GetLastError()));
    DWORD code = writeAll(file, bytes);
    if (code == ERROR_SUCCESS && !FlushFileBuffers(file))
        code = GetLastError();
    if (!CloseHandle(file) && code == ERROR_SUCCESS)
        code = GetLastError();
    // The attributes a user can give a file stay with it; the permissions
    // are the folder's, as for any file made in it.
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (code == ERROR_SUCCESS && replacing && (attributes & kept) &&
        !SetFileAttributesW(temporary.c_str(), attributes & kept))
        code = GetLastError();
    if (code == ERROR_SUCCESS)
        code = place(temporary, target);
    if (code == ERROR_SUCCESS)
        return {};
    DeleteFileW(temporary.c_str());
    return failed(windowsReason(code));
}

} // namespace tarvelin
