#pragma once

#include <QString>

namespace tarvelin {

// The message for the first argument after the program's name whose bytes
// no name the program gives a file can have, empty when there is none. On
// Linux an argument becomes a name through UTF-8, so one that is not UTF-8
// would name another file; it is named as a file manager shows it, the
// bytes that are not UTF-8 as \xNN.
QString unusableArgument(int argc, char **argv);

} // namespace tarvelin
