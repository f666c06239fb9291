// A program built for the Windows desktop starts with no console: what
// --build, --read, --sti-info, --sti-offsets, --make-sti, --help and
// --version print would go nowhere. Started from cmd.exe or PowerShell with arguments, it writes to
// that console; where its output was redirected, to the file or pipe
// given. Standard output is binary, so what it prints is the same bytes as
// on Linux, with no carriage return before each line end: UTF-8, which a
// console shows as such only while its output code page is UTF-8's. That
// page is the console's, shared with the shell it belongs to, so it is put
// back as it was once the program's last output is out.
//
// Done before main, so that nothing has printed yet.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

namespace {

bool hasStream(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE;
}

UINT consolePage = 0;

void restorePage()
{
    std::fflush(stdout);
    std::fflush(stderr);
    SetConsoleOutputCP(consolePage);
}

[[maybe_unused]] const bool attached = [] {
    if (__argc > 1 && AttachConsole(ATTACH_PARENT_PROCESS)) {
        // Only streams the parent did not hand over go to its console.
        if (_fileno(stdout) < 0 || !hasStream(STD_OUTPUT_HANDLE))
            std::freopen("CONOUT$", "w", stdout);
        if (_fileno(stderr) < 0 || !hasStream(STD_ERROR_HANDLE))
            std::freopen("CONOUT$", "w", stderr);
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) || GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode)) {
        consolePage = GetConsoleOutputCP();
        if (consolePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
            std::atexit(restorePage);
    }
    return true;
}();

} // namespace
