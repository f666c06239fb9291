#pragma once

#include "base/basemessages.h"
#include "base/refusal.h"

class QFile;

namespace tarvelin {

// Opens file (by its file name) for reading, but only a regular file: a
// folder, a FIFO or a device is refused by what it is, unopened, so a FIFO
// without a writer never holds the program up. A refusal holds the reason
// alone; the caller names the file.
Done openForReading(QFile &file);

} // namespace tarvelin
