#pragma once

#include "cli/language.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvelin {

// What was opened from files, as "Ostatnie" offers it again: a picture or
// an STI opened as the image, one opened as the shadow, or a frame set (the
// files or folders chosen, and the frame shown first).
struct RecentOpening
{
    enum class Kind { Image, Shadow, Frames };
    Kind kind = Kind::Image;
    QStringList paths;
    QString first;
    bool operator==(const RecentOpening &) const = default;
};

// Where each file dialog was last left, and what was opened last, kept in a
// small file for the next start. The file is replaced through the atomic
// writer, so only a regular file (or none) is ever written over: a device
// node, a folder or a link to either is left as it is. When the file cannot
// be written the user hears so once, and the folders are still remembered
// until the window closes.
class FolderMemory
{
public:
    // How many openings are kept.
    static constexpr int RecentMost = 10;

    // message hears, once, that the folders cannot be kept.
    FolderMemory(QString path, std::function<void(const QString &)> message);

    // folders.json in Tarvelin's folder of the user's configuration:
    // $XDG_CONFIG_HOME where it is set, on Windows too, or else ~/.config
    // (on Windows the local application data).
    static QString defaultPath();

    QString folder(const QString &purpose) const;
    void remember(const QString &purpose, const QString &folder);

    // The openings kept, the latest first.
    QList<RecentOpening> recent() const;
    // opened at the top, once: the same opening further down goes, and the
    // oldest past RecentMost.
    void rememberOpened(const RecentOpening &opened);
    void forget(const RecentOpening &opened);

    // The language chosen in the window, for the next start; none until one
    // is chosen.
    std::optional<Language> language() const;
    void rememberLanguage(Language language);

private:
    void setRecent(const QList<RecentOpening> &recent);
    void write();

    QString m_path;
    std::function<void(const QString &)> m_message;
    QJsonObject m_folders;
    bool m_told = false;
};

} // namespace tarvelin
