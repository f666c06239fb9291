#include "cli/programinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace tarvelin {

ProgramFolders programFolders()
{
#ifdef Q_OS_WIN
    // Roaming, where a user's own documents follow them from machine to
    // machine; Qt's generic data folder on Windows is the local one.
    const QString data = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#else
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    return ProgramFolders::of(QCoreApplication::applicationDirPath(), data + QStringLiteral("/Tarvelin"));
}

} // namespace tarvelin
