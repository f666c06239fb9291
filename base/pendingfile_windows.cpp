#include "base/pendingfile.h"

#include "base/basemessages.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <utility>
#include <windows.h>

namespace tarvelin {

namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
constexpr DWORD DiskQuotaExceeded = 1295;

// The system's error in the words systemReason gives the same cause on
// Linux, or in words of its own; a code without words as its number.
QString windowsReason(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return systemReason(ENOENT);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
        return systemReason(ENOTDIR);
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_NETWORK_ACCESS_DENIED:
        return systemReason(EACCES);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return fileInUseReason();
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return systemReason(ENOSPC);
    case DiskQuotaExceeded:
        return quotaReason();
    case ERROR_WRITE_PROTECT:
        return systemReason(EROFS);
    case ERROR_FILE_TOO_LARGE:
        return systemReason(EFBIG);
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return systemReason(ENAMETOOLONG);
    case ERROR_CANT_RESOLVE_FILENAME:
        return systemReason(ELOOP);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return badNameReason();
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
        return systemReason(EIO);
    case ERROR_NOT_READY:
        return deviceNotReadyReason();
    case ERROR_BUSY:
    case ERROR_BUSY_DRIVE:
        return systemReason(EBUSY);
    case ERROR_NOT_SAME_DEVICE:
        return systemReason(EXDEV);
    case ERROR_TOO_MANY_OPEN_FILES:
        return systemReason(EMFILE);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
        return systemReason(ENOMEM);
    case ERROR_INVALID_PARAMETER:
        return systemReason(EINVAL);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return systemReason(EEXIST);
    case ERROR_DIR_NOT_EMPTY:
        return systemReason(ENOTEMPTY);
    case ERROR_TOO_MANY_LINKS:
        return systemReason(EMLINK);
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return systemReason(ENOTSUP);
    case ERROR_FILE_CORRUPT:
    case ERROR_DISK_CORRUPT:
        return damagedFileSystemReason();
    case ERROR_DELETE_PENDING:
        return deletePendingReason();
    case ERROR_SEM_TIMEOUT:
        return systemReason(ETIMEDOUT);
    case ERROR_OPERATION_ABORTED:
        return systemReason(ECANCELED);
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_REM_NOT_LIST:
        return systemReason(ENETUNREACH);
    default:
        return windowsErrorReason(code);
    }
}

std::wstring native(const QString &path) { return QDir::toNativeSeparators(path).toStdWString(); }

// What makes a file the same file whatever names lead to it.
struct Identity
{
    DWORD volume = 0, high = 0, low = 0;
    bool operator==(const Identity &) const = default;
};

bool identityOf(HANDLE file, Identity &identity)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info))
        return false;
    identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

// Asked without reading or writing, so another program's sharing never
// stands in the way.
bool identityOf(const std::wstring &path, Identity &identity)
{
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = identityOf(file, identity);
    CloseHandle(file);
    return known;
}

// Every Tarvelin of the session locks a file by a mutex named after the
// file itself, which leaves nothing on the disk and goes with a writer that
// dies.
std::wstring lockName(const Identity &identity)
{
    return QStringLiteral("Local\\tarvelin-write-%1-%2-%3")
        .arg(identity.volume, 8, 16, QLatin1Char('0'))
        .arg(identity.high, 8, 16, QLatin1Char('0'))
        .arg(identity.low, 8, 16, QLatin1Char('0'))
        .toStdWString();
}

void release(HANDLE &lock)
{
    if (!lock)
        return;
    ReleaseMutex(lock);
    CloseHandle(lock);
    lock = nullptr;
}

// The lock of identity taken: ERROR_SUCCESS, ERROR_LOCK_VIOLATION while
// another writer holds it, or the error.
DWORD lockIdentity(const Identity &identity, HANDLE &lock)
{
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, lockName(identity).c_str());
    if (!mutex)
        return GetLastError();
    const DWORD waited = WaitForSingleObject(mutex, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        lock = mutex;
        return ERROR_SUCCESS;
    }
    const DWORD code = waited == WAIT_TIMEOUT ? ERROR_LOCK_VIOLATION : GetLastError();
    CloseHandle(mutex);
    return code;
}

// Locks the file at path against every other Tarvelin writing it. The lock
// is the file's, so the file locked must still be the one at the path once
// it is held: a writer that held it may have put a new file there meanwhile.
DWORD lockFile(const std::wstring &path, HANDLE &lock)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        Identity before, after;
        if (!identityOf(path, before))
            return GetLastError();
        if (const DWORD code = lockIdentity(before, lock); code != ERROR_SUCCESS)
            return code;
        if (identityOf(path, after) && after == before)
            return ERROR_SUCCESS;
        release(lock);
    }
    return ERROR_LOCK_VIOLATION;
}

// True while a running writer holds the file at path.
bool heldByAWriter(const std::wstring &path)
{
    Identity identity;
    if (!identityOf(path, identity))
        return false;
    const HANDLE mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, lockName(identity).c_str());
    if (!mutex)
        return false;
    const DWORD waited = WaitForSingleObject(mutex, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
        ReleaseMutex(mutex);
    CloseHandle(mutex);
    return waited == WAIT_TIMEOUT;
}

// Every name a new file has before it takes the target's place starts so;
// nothing else of the program's, or of anyone's, is named like this.
constexpr wchar_t TemporaryPrefix[] = L".tarvelin-";

std::wstring temporaryName(const QString &folder)
{
    return native(folder + QLatin1Char('/')) + TemporaryPrefix +
           QString::number(QRandomGenerator::global()->generate64(), 36).toStdWString();
}

// A writer keeps its new file open, shared with nobody, while it writes it,
// and holds the file's lock from then until the file is in its place or
// gone, as it holds an old file's while that has a second name. So a file of
// that name that can be deleted and that nobody holds is what a killed
// writer left behind. A folder of that name is left alone.
void removeLeftoversIn(const QString &folder)
{
    const std::wstring pattern = native(folder + QLatin1Char('/')) + TemporaryPrefix + L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE listing = FindFirstFileW(pattern.c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = native(folder + QLatin1Char('/')) + found.cFileName;
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
            !heldByAWriter(name))
            DeleteFileW(name.c_str());
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
}

// A new file of a free name in folder, open for writing and shared with
// nobody; INVALID_HANDLE_VALUE with the error kept when none could be made.
HANDLE createTemporary(const QString &folder, std::wstring &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder);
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

// The attributes a user can give a file stay with it; the permissions
// are the folder's, as for any file made in it.
constexpr DWORD KeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A finished new file beside its target, locked until it is in its place or
// gone.
struct NewFile
{
    std::wstring name; // while it has a name of the program's own
    Identity identity;
    HANDLE lock = nullptr;
};

void discard(NewFile &file)
{
    if (!file.name.empty())
        DeleteFileW(file.name.c_str());
    file.name.clear();
    release(file.lock);
}

// bytes in a new file in folder, written whole and flushed to the disk,
// which is the proof that they fit, with the attributes given. The refusal
// holds the reason.
Result<NewFile> writeNewFile(const QString &folder, const QByteArray &bytes, DWORD attributes)
{
    NewFile made;
    const HANDLE file = createTemporary(folder, made.name);
    if (file == INVALID_HANDLE_VALUE)
        return reasonRefusal(windowsReason(GetLastError()));
    DWORD code = identityOf(file, made.identity) ? lockIdentity(made.identity, made.lock) : GetLastError();
    if (code == ERROR_SUCCESS)
        code = writeAll(file, bytes);
    if (code == ERROR_SUCCESS && !FlushFileBuffers(file))
        code = GetLastError();
    if (!CloseHandle(file) && code == ERROR_SUCCESS)
        code = GetLastError();
    if (code == ERROR_SUCCESS && attributes && !SetFileAttributesW(made.name.c_str(), attributes))
        code = GetLastError();
    if (code == ERROR_SUCCESS)
        return made;
    discard(made);
    return reasonRefusal(windowsReason(code));
}

// The whole of a file; the refusal holds the reason.
Result<QByteArray> readWhole(const std::wstring &path)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return reasonRefusal(windowsReason(GetLastError()));
    QByteArray bytes;
    char chunk[65536];
    DWORD got = 0, code = ERROR_SUCCESS;
    for (;;) {
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            code = GetLastError();
            break;
        }
        if (got == 0)
            break;
        bytes.append(chunk, qsizetype(got));
    }
    CloseHandle(file);
    if (code != ERROR_SUCCESS)
        return reasonRefusal(windowsReason(code));
    return bytes;
}

// True when another program holds the file at path open and lets nobody
// delete it meanwhile.
bool heldOpen(const std::wstring &path)
{
    const HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

struct PendingFile::Parts
{
    QString path;
    QString folder;
    std::wstring target;
    DWORD attributes = 0;
    bool replacing = false;
    Identity old;
    NewFile made;
    // The old file's lock, which every Tarvelin writing it takes before its
    // check and keeps until its new file is in place.
    HANDLE lock = nullptr;
    // A name of the program's own for the old file (or for a copy of it,
    // where the file system gives no file a second name) while later files
    // are put in their places, so that it can take its place again.
    std::wstring backup;
    NewFile copy;
    bool placed = false;
};

PendingFile::PendingFile(const QString &path) : d(std::make_unique<Parts>()) { d->path = path; }

PendingFile::~PendingFile()
{
    if (!d)
        return;
    dropBackup();
    discard(d->made);
    unlock();
}

PendingFile::PendingFile(PendingFile &&) noexcept = default;
PendingFile &PendingFile::operator=(PendingFile &&) noexcept = default;

// Windows has no file-size limit; the links it has are left to it.
QString PendingFile::examine(qsizetype)
{
    d->folder = QFileInfo(d->path).path();
    d->target = native(d->path);
    d->attributes = GetFileAttributesW(d->target.c_str());
    d->replacing = d->attributes != INVALID_FILE_ATTRIBUTES;
    if (!d->replacing) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND)
            return windowsReason(GetLastError());
        if (GetFileAttributesW(native(d->folder).c_str()) == INVALID_FILE_ATTRIBUTES)
            return missingFolderReason(false, QDir::toNativeSeparators(QDir::cleanPath(d->folder)));
        return {};
    }
    if (d->attributes & FILE_ATTRIBUTE_DIRECTORY)
        return folderInPlaceReason();
    if (d->attributes & FILE_ATTRIBUTE_DEVICE)
        return notRegularFileReason();
    // Read-only is the user's word that nobody writes the file, not even
    // this program, which could lift the attribute.
    if (d->attributes & FILE_ATTRIBUTE_READONLY)
        return readOnlyReason();
    if (!identityOf(d->target, d->old))
        return windowsReason(GetLastError());
    return {};
}

bool PendingFile::sameFile(const PendingFile &other) const
{
    if (d->replacing && other.d->replacing)
        return d->old == other.d->old;
    return QFileInfo(d->path).absoluteFilePath().compare(QFileInfo(other.d->path).absoluteFilePath(),
                                                         Qt::CaseInsensitive) == 0;
}

bool PendingFile::sameFolder(const PendingFile &other) const
{
    return d->folder.compare(other.d->folder, Qt::CaseInsensitive) == 0;
}

void PendingFile::removeLeftovers() const { removeLeftoversIn(d->folder); }

QString PendingFile::writeNew(const QByteArray &bytes)
{
    Result<NewFile> made = writeNewFile(d->folder, bytes, d->replacing ? d->attributes & KeptAttributes : 0);
    if (!made)
        return made.detail();
    d->made = made.value();
    return {};
}

QString PendingFile::lock(bool &busy)
{
    busy = false;
    if (!d->replacing)
        return {};
    const DWORD code = lockFile(d->target, d->lock);
    busy = code == ERROR_LOCK_VIOLATION;
    return code == ERROR_SUCCESS || busy ? QString() : windowsReason(code);
}

void PendingFile::unlock() { release(d->lock); }

// A second name for the old file in its folder, or where the file system
// has no second names, a copy of it there with its attributes: either can
// take the old file's place again.
QString PendingFile::keepOld()
{
    if (!d->replacing)
        return {};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = temporaryName(d->folder);
        if (CreateHardLinkW(name.c_str(), d->target.c_str(), nullptr)) {
            d->backup = name;
            return {};
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    const Result<QByteArray> bytes = readWhole(d->target);
    if (!bytes)
        return bytes.detail();
    Result<NewFile> copy = writeNewFile(d->folder, bytes.value(), d->attributes & KeptAttributes);
    if (!copy)
        return copy.detail();
    d->copy = copy.value();
    d->backup = std::exchange(d->copy.name, {});
    return {};
}

// A move, not ReplaceFileW: that one can leave a backup of its own beside
// the target when it fails.
QString PendingFile::place()
{
    if (!MoveFileExW(d->made.name.c_str(), d->target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        // Windows refuses to replace a file another program holds open as
        // if the user had no right to it.
        return windowsReason(code == ERROR_ACCESS_DENIED && heldOpen(d->target) ? ERROR_SHARING_VIOLATION : code);
    }
    d->made.name.clear();
    d->placed = true;
    return {};
}

// Where there was no old file, the new one goes again.
QString PendingFile::restore()
{
    if (!d->placed)
        return {};
    if (!d->backup.empty()) {
        if (!MoveFileExW(d->backup.c_str(), d->target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return windowsReason(GetLastError());
        d->backup.clear();
        return {};
    }
    // A file someone else has put there since is theirs.
    Identity now;
    if (!identityOf(d->target, now) || !(now == d->made.identity))
        return {};
    return DeleteFileW(d->target.c_str()) ? QString() : windowsReason(GetLastError());
}

bool PendingFile::placed() const { return d->placed; }

void PendingFile::dropBackup()
{
    if (!d->backup.empty())
        DeleteFileW(d->backup.c_str());
    d->backup.clear();
    discard(d->copy);
}

// Each move wrote through to the disk, its new name with it.
void PendingFile::syncFolder() const {}

} // namespace tarvelin
