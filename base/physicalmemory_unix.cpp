/*
 * Multiplies the page count by the page size, widened first so a 32-bit long cannot overflow.
 */
#include "base/physicalmemory.h"

#include <unistd.h>

namespace tarvelin {

qint64 physicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
}

} // namespace tarvelin
