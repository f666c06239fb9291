#pragma once

#include <QtGlobal>

namespace tarvelin {

// The machine's memory in bytes, or 0 when the system does not say.
qint64 physicalMemoryBytes();

} // namespace tarvelin
