#pragma once

#include "cli/language.h"

#include <optional>

namespace tarvelin {

// The command line without a window or a display:
//   tarvelin --build TYPE[,TYPE...] [--output FILE]
//   tarvelin --read FILE
//   tarvelin --sti-info FILE.STI
//   tarvelin --sti-offsets IMAGE.STI [--shadow SHADOW.STI] --from LOG.CSV
//   tarvelin --make-sti OUT.STI [--shadow OUT_SH.STI] FRAME...
// Runs when the arguments ask for one of these, before any application
// object exists, and returns the exit status: 0 done, 1 refused (nothing
// written), 2 a usage error. Returns nothing for any other arguments.
std::optional<int> runBuildCommand(int argc, char **argv, Language language);

} // namespace tarvelin
