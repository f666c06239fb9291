#include "cli/programinfo.h"

#include <QCoreApplication>

namespace tarvelin {

QString programDirectory() { return QCoreApplication::applicationDirPath(); }

} // namespace tarvelin
