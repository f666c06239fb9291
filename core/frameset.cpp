#include "core/frameset.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace tarvelin {

namespace {

bool isShadowName(const QFileInfo &file)
{
    return file.completeBaseName().endsWith(QLatin1String("_shadow"), Qt::CaseInsensitive);
}

// The entry of dir whose name matches without regard to case, preferring an
// exact match.
QString entryNamed(const QDir &dir, const QString &name, QDir::Filters filters)
{
    const QFileInfo exact(dir.filePath(name));
    if (filters == QDir::Dirs ? exact.isDir() : exact.isFile())
        return exact.filePath();
    for (const QString &entry : dir.entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

} // namespace

bool naturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
            while (da.size() > 1 && da.front() == QLatin1Char('0'))
                da = da.mid(1);
            while (db.size() > 1 && db.front() == QLatin1Char('0'))
                db = db.mid(1);
            if (da.size() != db.size())
                return da.size() < db.size();
            if (const int c = da.compare(db); c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    // Equal but for case or leading zeros: still one fixed order.
    return a < b;
}

QStringList pictureSuffixes()
{
    QStringList suffixes;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        suffixes << QString::fromLatin1(format).toLower();
    suffixes << QStringLiteral("pcx");
    suffixes.removeDuplicates();
    suffixes.sort();
    return suffixes;
}

QString FrameSet::shadowFor(const QString &imagePath)
{
    const QFileInfo image(imagePath);
    const QDir dir = image.absoluteDir();
    const QString besideName = image.suffix().isEmpty()
                                   ? image.completeBaseName() + QLatin1String("_shadow")
                                   : image.completeBaseName() + QLatin1String("_shadow.") + image.suffix();
    if (QString beside = entryNamed(dir, besideName, QDir::Files); !beside.isEmpty())
        return beside;
    if (const QString folder = entryNamed(dir, QStringLiteral("shadow"), QDir::Dirs); !folder.isEmpty())
        return entryNamed(QDir(folder), image.fileName(), QDir::Files);
    return {};
}

FrameSet FrameSet::fromPaths(const QStringList &paths)
{
    const QStringList suffixes = pictureSuffixes();
    QStringList images;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            const QDir dir(info.absoluteFilePath());
            for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden))
                if (suffixes.contains(file.suffix().toLower()) && !isShadowName(file))
                    images << file.absoluteFilePath();
        } else if (!isShadowName(info)) {
            images << info.absoluteFilePath();
        }
    }
    images.removeDuplicates();
    std::stable_sort(images.begin(), images.end(), [](const QString &a, const QString &b) {
        const QString na = QFileInfo(a).fileName(), nb = QFileInfo(b).fileName();
        if (na != nb)
            return naturalLess(na, nb);
        return naturalLess(a, b);
    });
    FrameSet set;
    for (const QString &image : images)
        set.m_frames << Frame{image, shadowFor(image)};
    return set;
}

int FrameSet::indexOf(const QString &imagePath) const
{
    const QString wanted = QFileInfo(imagePath).absoluteFilePath();
    for (int i = 0; i < count(); ++i)
        if (m_frames[i].image == wanted)
            return i;
    return -1;
}

} // namespace tarvelin
