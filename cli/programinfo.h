#pragma once

#include "base/programfolders.h"

namespace tarvelin {

// The running program's folders (ProgramFolders::of): the user's own is
// Tarvelin in the user's data folder, ~/.local/share/Tarvelin on Linux and
// %APPDATA%\Tarvelin on Windows.
ProgramFolders programFolders();

} // namespace tarvelin
