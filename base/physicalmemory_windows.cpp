/*
 * Asks GlobalMemoryStatusEx, which fails unless dwLength is set first; failure gives 0.
 */
#include "base/physicalmemory.h"

#include <windows.h>

namespace tarvelin {

qint64 physicalMemoryBytes()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? qint64(status.ullTotalPhys) : 0;
}

} // namespace tarvelin
