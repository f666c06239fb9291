#pragma once

#include <QString>

namespace tarvelin {

// The directory that holds the running program, without a trailing separator.
QString programDirectory();

} // namespace tarvelin
