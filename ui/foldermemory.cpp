#include "ui/foldermemory.h"

#include "base/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

namespace tarvelin {

namespace {

// A handful of folder names; anything bigger is not the program's file.
constexpr qint64 MostBytes = 64 * 1024;

} // namespace

FolderMemory::FolderMemory(QString path, std::function<void(const QString &)> message)
    : m_path(std::move(path)), m_message(std::move(message))
{
    // Only a regular file is read: a FIFO or a device in its place could
    // block the start or never end.
    const QFileInfo info(m_path);
    QFile file(m_path);
    if (info.isFile() && info.size() <= MostBytes && file.open(QIODevice::ReadOnly))
        m_folders = QJsonDocument::fromJson(file.read(MostBytes)).object();
}

QString FolderMemory::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvelin/folders.json");
}

QString FolderMemory::folder(const QString &purpose) const { return m_folders.value(purpose).toString(); }

void FolderMemory::remember(const QString &purpose, const QString &folder)
{
    if (m_folders.value(purpose).toString() == folder)
        return;
    m_folders.insert(purpose, folder);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const Done written = replaceFile(m_path, QJsonDocument(m_folders).toJson());
    if (written || m_told)
        return;
    m_told = true;
    m_message(written.message() + QStringLiteral(" Foldery okien wyboru plikow nie beda zapamietane."));
}

} // namespace tarvelin
