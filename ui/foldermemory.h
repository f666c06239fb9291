#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

namespace tarvelin {

// Where each file dialog was last left, kept in a small file for the next
// start. The file is replaced through the atomic writer, so only a regular
// file (or none) is ever written over: a device node, a folder or a link to
// either is left as it is. When the file cannot be written the user hears so
// once, and the folders are still remembered until the window closes.
class FolderMemory
{
public:
    // message hears, once, that the folders cannot be kept.
    FolderMemory(QString path, std::function<void(const QString &)> message);

    // folders.json in Tarvelin's folder of the user's configuration
    // ($XDG_CONFIG_HOME, or ~/.config).
    static QString defaultPath();

    QString folder(const QString &purpose) const;
    void remember(const QString &purpose, const QString &folder);

private:
    QString m_path;
    std::function<void(const QString &)> m_message;
    QJsonObject m_folders;
    bool m_told = false;
};

} // namespace tarvelin
