#include "ui/foldermemory.h"

#include "base/atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <optional>

namespace tarvelin {

namespace {

// Folder names and ten openings, a set of some hundred files among them;
// anything bigger is not the program's file.
constexpr qint64 MostBytes = 1024 * 1024;

const QLatin1String RecentKey("recent");
const QLatin1String LanguageKey("language");

QString kindName(RecentOpening::Kind kind)
{
    switch (kind) {
    case RecentOpening::Kind::Image:
        return QStringLiteral("image");
    case RecentOpening::Kind::Shadow:
        return QStringLiteral("shadow");
    case RecentOpening::Kind::Frames:
        break;
    }
    return QStringLiteral("frames");
}

QJsonObject toJson(const RecentOpening &opened)
{
    QJsonObject object{{QStringLiteral("kind"), kindName(opened.kind)},
                       {QStringLiteral("paths"), QJsonArray::fromStringList(opened.paths)}};
    if (!opened.first.isEmpty())
        object.insert(QStringLiteral("first"), opened.first);
    return object;
}

// An entry another program or an older file wrote wrong is left out.
std::optional<RecentOpening> fromJson(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    RecentOpening opened;
    const QString kind = object.value(QStringLiteral("kind")).toString();
    for (const RecentOpening::Kind known :
         {RecentOpening::Kind::Image, RecentOpening::Kind::Shadow, RecentOpening::Kind::Frames})
        if (kind == kindName(known))
            opened.kind = known;
    for (const QJsonValue path : object.value(QStringLiteral("paths")).toArray())
        if (path.isString() && !path.toString().isEmpty())
            opened.paths << path.toString();
    opened.first = object.value(QStringLiteral("first")).toString();
    const bool one = opened.kind != RecentOpening::Kind::Frames;
    if (kind != kindName(opened.kind) || opened.paths.isEmpty() || (one && opened.paths.size() != 1))
        return std::nullopt;
    return opened;
}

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
    // Where it is set on any system, so that each run of the tests, which
    // sets it, keeps a file of its own also on Windows.
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString folder = QDir::isAbsolutePath(configured)
                               ? configured
                               : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QStringLiteral("/Tarvelin/folders.json");
}

QString FolderMemory::folder(const QString &purpose) const { return m_folders.value(purpose).toString(); }

void FolderMemory::remember(const QString &purpose, const QString &folder)
{
    if (m_folders.value(purpose).toString() == folder)
        return;
    m_folders.insert(purpose, folder);
    write();
}

QList<RecentOpening> FolderMemory::recent() const
{
    QList<RecentOpening> recent;
    for (const QJsonValue value : m_folders.value(RecentKey).toArray())
        if (const std::optional<RecentOpening> opened = fromJson(value))
            recent << *opened;
    return recent;
}

void FolderMemory::rememberOpened(const RecentOpening &opened)
{
    // A tenth of the file each, so that ten of them are always read again:
    // a set of so many files chosen one by one is not kept.
    if (QJsonDocument(toJson(opened)).toJson(QJsonDocument::Compact).size() > MostBytes / RecentMost)
        return;
    QList<RecentOpening> recent = this->recent();
    if (!recent.isEmpty() && recent.first() == opened)
        return;
    recent.removeAll(opened);
    recent.prepend(opened);
    setRecent(recent.first(qMin<qsizetype>(recent.size(), RecentMost)));
}

void FolderMemory::forget(const RecentOpening &opened)
{
    QList<RecentOpening> recent = this->recent();
    if (recent.removeAll(opened) > 0)
        setRecent(recent);
}

std::optional<Language> FolderMemory::language() const
{
    return languageNamed(m_folders.value(LanguageKey).toString());
}

void FolderMemory::rememberLanguage(Language language) { remember(LanguageKey, languageCode(language)); }

void FolderMemory::setRecent(const QList<RecentOpening> &recent)
{
    QJsonArray array;
    for (const RecentOpening &opened : recent)
        array.append(toJson(opened));
    m_folders.insert(RecentKey, array);
    // The file stays small enough to be read at the next start, however
    // long the folders' names: the oldest openings give way.
    while (!array.isEmpty() && QJsonDocument(m_folders).toJson().size() > MostBytes) {
        array.removeLast();
        m_folders.insert(RecentKey, array);
    }
    write();
}

void FolderMemory::write()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const Done written = replaceFile(m_path, QJsonDocument(m_folders).toJson());
    if (written || m_told)
        return;
    m_told = true;
    //: %1 why the file was not written
    m_message(QCoreApplication::translate("FolderMemory",
                                          "%1 Foldery okien wyboru plikow i ostatnie pliki nie beda zapamietane.")
                  .arg(written.message()));
}

} // namespace tarvelin
