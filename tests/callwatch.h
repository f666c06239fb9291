#pragma once

// Calls the program makes to the system, seen while a test watches. The
// test binary's own opendir and fsync stand in front of the C library's:
// the program's folder listing and Qt's both open folders with opendir, the
// atomic writer waits for the disk with fsync. Include it in one file of a
// test binary only.

#include <dirent.h>
#include <dlfcn.h>

#include <functional>

namespace callwatch {

inline std::function<void(const char *folder)> onOpenDir;
inline std::function<void()> onFsync;

} // namespace callwatch

extern "C" DIR *opendir(const char *name)
{
    using Real = DIR *(*)(const char *);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "opendir"));
    if (callwatch::onOpenDir)
        callwatch::onOpenDir(name);
    return real(name);
}

extern "C" int fsync(int fd)
{
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    if (callwatch::onFsync)
        callwatch::onFsync();
    return real(fd);
}
