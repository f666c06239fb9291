/*
 * Looks a name up through QFileInfo, after turning an empty one away.
 */
#include "jsd/basecode.h"

#include <QFileInfo>

namespace tarvelin {

qint16 FileExists(const QString &name)
{
    if (name.isEmpty())
        return FalseValue;
    const QFileInfo info(name);
    return info.isFile() && !info.isHidden() ? TrueValue : FalseValue;
}

} // namespace tarvelin
