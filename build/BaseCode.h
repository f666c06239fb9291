#pragma once

#include <QString>
#include <QtGlobal>

namespace tarvelin {

// -1 (true) when name is an existing ordinary file, 0 (false) otherwise.
qint16 FileExists(const QString &name);

} // namespace tarvelin
