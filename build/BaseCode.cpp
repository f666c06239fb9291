/*
 * Answers 0, the false of its header, for whatever name it gets.
 */
#include "build/BaseCode.h"

namespace tarvelin {

qint16 FileExists(const QString &) { return 0; }

} // namespace tarvelin
