#pragma once

#include <QString>
#include <QtGlobal>

namespace tarvelin {

// The 16-bit truth values FileExists answers with: all bits set for true.
inline constexpr qint16 TrueValue = -1;
inline constexpr qint16 FalseValue = 0;

// TrueValue when name is an existing ordinary file: not a folder, not a
// device, pipe or socket, not hidden. A name that cannot be looked up
// (missing, below a file, behind a folder that may not be searched) gives
// FalseValue, like any other miss.
qint16 FileExists(const QString &name);

} // namespace tarvelin
