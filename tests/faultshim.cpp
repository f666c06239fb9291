// Preloaded into a test process (LD_PRELOAD), this makes the system calls
// of the atomic writer fail as a failing disk or file system would, for
// files in one folder only: the writer under test runs unchanged and meets
// the failure where the system would give it. The test arms it through the
// environment, which is read at every call:
//
//   TARVELIN_FAULT_DIR     the folder whose files are affected
//   TARVELIN_FAULT_CALL    write, fsync, fchmod, fchown, close, linkat, rename,
//                          flock, read, open or unlink; any: each of them
//   TARVELIN_FAULT_ERRNO   the error that call fails with
//   TARVELIN_FAULT_SKIP    that many such calls go through first (default: none)
//   TARVELIN_FAULT_TIMES   it fails that many times, then works (default: always)
//   TARVELIN_FAULT_ZERO    set: a write that is to fail moves nothing and
//                          returns 0 with errno 0, as no system call should
//   TARVELIN_FAULT_KILL    set: the process is killed as the call begins
//   TARVELIN_FAULT_STOP    set: the process stops (SIGSTOP) as the call begins,
//                          and the call goes on when it is continued
//   TARVELIN_STOP_WHEN_BUSY set: the process stops (SIGSTOP) as a lock it
//                          asks for without waiting is held by another, and
//                          the call returns that when it is continued
//   TARVELIN_NO_TMPFILE    set: O_TMPFILE is refused as where a file system lacks it
//   TARVELIN_NO_LINKS      set: a second name for a file is refused (EPERM), as
//                          where a file system has no hard links
//   TARVELIN_SHORT_WRITES  a write moves at most that many bytes
//   TARVELIN_FAULT_LOG     a file that gets a line "fchmod MODE" with the
//                          file's mode as each fchmod begins
//   TARVELIN_SYNC_LOG      a file that gets a line "place" as a file gets its
//                          name in the folder (linkat, rename) and a line
//                          "fsync folder" as the folder itself is synced

// The wrappers below are the real functions, not the headers' inline forms.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

template<typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

const char *folder()
{
    const char *dir = std::getenv("TARVELIN_FAULT_DIR");
    return dir && *dir ? dir : nullptr;
}

bool inFolder(const char *path)
{
    const char *dir = folder();
    const size_t length = dir ? std::strlen(dir) : 0;
    return dir && path && std::strncmp(path, dir, length) == 0 && path[length] == '/';
}

// The path fd was opened by, into path; false when it has none.
bool pathOf(int fd, char (&path)[4096])
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    return true;
}

bool fdInFolder(int fd)
{
    char path[4096];
    return folder() && pathOf(fd, path) && inFolder(path);
}

bool isFolder(int fd)
{
    char path[4096];
    return folder() && pathOf(fd, path) && std::strcmp(path, folder()) == 0;
}

int failuresSoFar = 0;
int callsSoFar = 0;

// True when this call is to fail now; errno is then set. A call armed to
// kill does not return.
bool fails(const char *call)
{
    const char *armed = std::getenv("TARVELIN_FAULT_CALL");
    if (!armed || (std::strcmp(armed, call) != 0 && std::strcmp(armed, "any") != 0))
        return false;
    const char *skip = std::getenv("TARVELIN_FAULT_SKIP");
    if (skip && callsSoFar++ < std::atoi(skip))
        return false;
    if (std::getenv("TARVELIN_FAULT_KILL"))
        raise(SIGKILL);
    if (std::getenv("TARVELIN_FAULT_STOP")) {
        raise(SIGSTOP);
        return false;
    }
    const char *times = std::getenv("TARVELIN_FAULT_TIMES");
    if (times && failuresSoFar >= std::atoi(times))
        return false;
    ++failuresSoFar;
    const char *code = std::getenv("TARVELIN_FAULT_ERRNO");
    errno = code ? std::atoi(code) : EIO;
    return true;
}

bool refusesTmpfile(const char *path, int flags)
{
    return (flags & O_TMPFILE) == O_TMPFILE && std::getenv("TARVELIN_NO_TMPFILE") &&
           (inFolder(path) || (folder() && std::strcmp(path, folder()) == 0));
}

void logMode(int fd)
{
    const char *log = std::getenv("TARVELIN_FAULT_LOG");
    struct stat info{};
    if (!log || fstat(fd, &info) != 0)
        return;
    if (FILE *file = std::fopen(log, "a")) {
        std::fprintf(file, "fchmod %o\n", unsigned(info.st_mode & 07777));
        std::fclose(file);
    }
}

void logSync(const char *line)
{
    if (const char *log = std::getenv("TARVELIN_SYNC_LOG"))
        if (FILE *file = std::fopen(log, "a")) {
            std::fprintf(file, "%s\n", line);
            std::fclose(file);
        }
}

using OpenAt = int (*)(int, const char *, int, ...);
using Open = int (*)(const char *, int, ...);

int openWith(const char *name, const char *path, int flags, mode_t mode)
{
    if ((inFolder(path) || (folder() && std::strcmp(path, folder()) == 0)) && fails("open"))
        return -1;
    if (refusesTmpfile(path, flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<Open>(name)(path, flags, mode);
}

int openAtWith(const char *name, int dirfd, const char *path, int flags, mode_t mode)
{
    if ((inFolder(path) || (folder() && std::strcmp(path, folder()) == 0)) && fails("open"))
        return -1;
    if (refusesTmpfile(path, flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<OpenAt>(name)(dirfd, path, flags, mode);
}

mode_t modeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *buffer, size_t count)
{
    if (fdInFolder(fd)) {
        if (fails("write")) {
            if (!std::getenv("TARVELIN_FAULT_ZERO"))
                return -1;
            errno = 0;
            return 0;
        }
        if (const char *most = std::getenv("TARVELIN_SHORT_WRITES"))
            count = count < size_t(std::atoi(most)) ? count : size_t(std::atoi(most));
    }
    return next<ssize_t (*)(int, const void *, size_t)>("write")(fd, buffer, count);
}

int fsync(int fd)
{
    if (isFolder(fd))
        logSync("fsync folder");
    if (fdInFolder(fd) && fails("fsync"))
        return -1;
    return next<int (*)(int)>("fsync")(fd);
}

int fchmod(int fd, mode_t mode)
{
    if (fdInFolder(fd)) {
        logMode(fd);
        if (fails("fchmod"))
            return -1;
    }
    return next<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group)
{
    if (fdInFolder(fd) && fails("fchown"))
        return -1;
    return next<int (*)(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}

// Closed all the same, as a file system that reports a late write error
// on close does.
int close(int fd)
{
    const bool failing = fdInFolder(fd) && fails("close");
    const int code = errno;
    const int result = next<int (*)(int)>("close")(fd);
    if (!failing)
        return result;
    errno = code;
    return -1;
}

int unlink(const char *path)
{
    if (inFolder(path) && fails("unlink"))
        return -1;
    return next<int (*)(const char *)>("unlink")(path);
}

ssize_t read(int fd, void *buffer, size_t count)
{
    if (fdInFolder(fd) && fails("read"))
        return -1;
    return next<ssize_t (*)(int, void *, size_t)>("read")(fd, buffer, count);
}

int flock(int fd, int operation)
{
    if (fdInFolder(fd) && fails("flock"))
        return -1;
    const int result = next<int (*)(int, int)>("flock")(fd, operation);
    if (result != 0 && errno == EWOULDBLOCK && std::getenv("TARVELIN_STOP_WHEN_BUSY") && fdInFolder(fd)) {
        const int code = errno;
        raise(SIGSTOP);
        errno = code;
    }
    return result;
}

int linkat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, int flags)
{
    if (inFolder(newpath) && fails("linkat"))
        return -1;
    if (inFolder(newpath) && std::getenv("TARVELIN_NO_LINKS")) {
        errno = EPERM;
        return -1;
    }
    const int result = next<int (*)(int, const char *, int, const char *, int)>("linkat")(olddirfd, oldpath, newdirfd, newpath,
                                                                                flags);
    if (result == 0 && inFolder(newpath))
        logSync("place");
    return result;
}

int rename(const char *oldpath, const char *newpath)
{
    if (inFolder(newpath) && fails("rename"))
        return -1;
    const int result = next<int (*)(const char *, const char *)>("rename")(oldpath, newpath);
    if (result == 0 && inFolder(newpath))
        logSync("place");
    return result;
}

int renameat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath)
{
    if (inFolder(newpath) && fails("rename"))
        return -1;
    const int result = next<int (*)(int, const char *, int, const char *)>("renameat")(olddirfd, oldpath, newdirfd, newpath);
    if (result == 0 && inFolder(newpath))
        logSync("place");
    return result;
}

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openWith("open", path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openWith("open64", path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openAtWith("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openAtWith("openat64", dirfd, path, flags, mode);
}

} // extern "C"
