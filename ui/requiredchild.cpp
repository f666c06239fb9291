/*
 * Logs the missing name as fatal, then ends the program.
 */
#include "ui/requiredchild.h"

#include <QtGlobal>

#include <cstdlib>
#include <string>

namespace tarvelin {

void missingName(const char *what, std::string_view name)
{
    // %s needs a terminating zero, which a view may lack.
    qFatal("Tarvelin: no %s named %s", what, std::string(name).c_str());
    std::abort();
}

} // namespace tarvelin
