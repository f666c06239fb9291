/*
 * Turns chosen files and folders into a sorted list of frames, pairing images with their shadows
 * and opening STI files on the way. fromPaths collects candidates through the cached folder
 * listings, drops shadows and repeats, sorts, and then appends one frame for a picture or one a
 * subimage for an STI. Frames name their STI by path and m_sti maps that path to the opened file,
 * so the two have to change together, as setStiShadow and replaceSti do. A refused file leaves a
 * note; a stop asked for by progress gives an empty set marked stopped.
 */
#include "core/frameset.h"

#include "base/textformat.h"
#include "core/coremessages.h"
#include "base/folderlisting.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <map>

namespace tarvelin {

namespace {

// A file name's parts as QFileInfo splits them, without asking the system.
QString suffixOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // With several dots the last one counts, here and in baseOf: "walk.v2.png" gives "png" there
    // and "walk.v2" as its base.
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString baseOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool isShadowName(const QString &name)
{
    return baseOf(name).endsWith(QLatin1String("_shadow"), Qt::CaseInsensitive);
}

const QLatin1String StiShadowEnding("_SH");

// Each folder a set touches is listed once, however many frames ask.
class Folders
{
public:
    const FolderListing &at(const QString &path)
    {
        // try_emplace builds the listing from path only when the map has no entry for it, so
        // asking again costs a lookup and no new listing.
        return m_listings.try_emplace(path, path).first->second;
    }

    QString shadowFor(const QString &folder, const QString &name)
    {
        const FolderListing &here = at(folder);
        const QString suffix = suffixOf(name);
        // The first hit wins: for A.STI first A_SH.STI, then A_shadow.STI, then shadow/A.STI;
        // other pictures start at the second.
        if (isStiName(name))
            if (QString beside = here.file(baseOf(name) + StiShadowEnding + QLatin1Char('.') + suffix);
                !beside.isEmpty())
                return beside;
        const QString besideName = suffix.isEmpty() ? baseOf(name) + QLatin1String("_shadow")
                                                    : baseOf(name) + QLatin1String("_shadow.") + suffix;
        if (QString beside = here.file(besideName); !beside.isEmpty())
            return beside;
        if (const QString sub = here.folder(QStringLiteral("shadow")); !sub.isEmpty())
            return at(sub).file(name);
        return {};
    }

    // NAME_SH.STI beside NAME.STI: the shadow the rule pairs with it.
    bool isStiShadow(const QString &folder, const QString &name)
    {
        const QString base = baseOf(name);
        // A_SH.STI counts as a shadow only while A.STI lies in the same folder; alone, it is left
        // to be a frame of its own.
        return isStiName(name) && base.endsWith(StiShadowEnding, Qt::CaseInsensitive) &&
               !at(folder).file(base.chopped(StiShadowEnding.size()) + QLatin1Char('.') + suffixOf(name)).isEmpty();
    }

private:
    // A map: a listing stays where it is while others are added.
    std::map<QString, FolderListing> m_listings;
};

} // namespace

namespace {

// The name order on names already case-folded, as -1, 0 or 1; equal names
// are those that differ at most in case and leading zeros.
//
// Only ASCII digits make numbers. Qt calls many letters of other scripts
// digits too; taking some of them by value and others as letters made the
// order go round in circles ("15" < "\u0100" < "\u0661" < "15"), and then
// the frames came out in the order the folder listed them.
int compareFolded(QStringView a, QStringView b)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            QStringView da = a.mid(i, ei - i), db = b.mid(j, ej - j);
            while (da.size() > 1 && da.front() == QLatin1Char('0'))
                da = da.mid(1);
            while (db.size() > 1 && db.front() == QLatin1Char('0'))
                db = db.mid(1);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare as text: 007 against 10 is "7" against "10", so it comes first. No run is
            // turned into an integer, so a long one cannot overflow.
            if (da.size() != db.size())
                return da.size() < db.size() ? -1 : 1;
            if (const int c = da.compare(db); c != 0)
                return c < 0 ? -1 : 1;
            // The runs are equal in value but may differ in length, as 07 and 7 do, so each side
            // moves past its own.
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // At least one side is used up here, so whatever is left on the other puts it later: "walk"
    // comes before "walk_2".
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j ? -1 : 1;
    return 0;
}

// A name with its folded form made once, for sorting thousands.
struct SortName
{
    explicit SortName(const QString &name) : name(name), folded(name.toCaseFolded()) {}
    QString name, folded;
};

// Equal but for case or leading zeros: still one fixed order.
bool lessThan(const SortName &a, const SortName &b)
{
    if (const int c = compareFolded(a.folded, b.folded); c != 0)
        return c < 0;
    // The raw spelling settles what compareFolded calls equal, such as "A1", "a1" and "a01", so
    // only identical names tie.
    return a.name < b.name;
}

} // namespace

bool naturalLess(const QString &a, const QString &b) { return lessThan(SortName(a), SortName(b)); }

QStringList pictureSuffixes()
{
    QStringList suffixes;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        suffixes << QString::fromLatin1(format).toLower();
    suffixes << QStringLiteral("pcx") << QStringLiteral("sti");
    suffixes.removeDuplicates();
    suffixes.sort();
    return suffixes;
}

bool isStiName(const QString &name) { return suffixOf(name).compare(QLatin1String("sti"), Qt::CaseInsensitive) == 0; }

QString FrameSet::shadowFor(const QString &imagePath)
{
    const QFileInfo image(imagePath);
    return Folders().shadowFor(image.absolutePath(), image.fileName());
}

FrameSet FrameSet::stoppedSet()
{
    FrameSet set;
    set.m_stopped = true;
    return set;
}

FrameSet FrameSet::fromSti(const QString &path, const Progress &progress)
{
    FrameSet set;
    // The path is brought to its spelling on disk because it becomes the key in m_sti and the
    // frames' image, which indexOf compares exactly with a path spelled the same way.
    const QFileInfo spelled(FolderListing::spelledOnDisk(QFileInfo(path).absoluteFilePath()));
    // False means stopped, not refused: a file that cannot be read gives a set with a note and no
    // frames, not marked stopped.
    if (!set.addStiFrames(spelled.absoluteFilePath(), Folders().shadowFor(spelled.absolutePath(), spelled.fileName()),
                          progress, {0, 1, 0}))
        return stoppedSet();
    return set;
}

FrameSet FrameSet::fromPaths(const QStringList &paths, const Progress &progress)
{
    const QStringList suffixList = pictureSuffixes();
    const QSet<QString> suffixes(suffixList.cbegin(), suffixList.cend());
    const auto isFrameName = [&suffixes](const QString &name) {
        return suffixes.contains(suffixOf(name).toLower()) && !isShadowName(name);
    };
    struct Image
    {
        SortName name;
        QString folder, path;
    };
    QList<Image> images;
    QSet<QString> seen;
    FrameSet set;
    Folders folders;
    // Keyed by full path, so a file chosen both by itself and through its folder becomes one
    // image.
    const auto take = [&](const QString &folder, const QString &name, const QString &path) {
        if (!seen.contains(path)) {
            seen.insert(path);
            images.append({SortName(name), folder, path});
        }
    };
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            const FolderListing &listing = folders.at(QDir::cleanPath(info.absoluteFilePath()));
            for (const QString &name : listing.files())
                if (isFrameName(name) && !folders.isStiShadow(listing.path(), name))
                    take(listing.path(), name, listing.filePath(name));
            // The decoded name serves just to judge the ending; the file goes into the list of
            // those left out, not into images.
            for (const QByteArray &name : listing.undecodableFiles())
                if (isFrameName(QString::fromUtf8(name)))
                    set.m_leftOut << listing.filePath(shownBytes(name));
            if (!goOn(progress, {0, 0, images.size()}))
                return stoppedSet();
        } else if (!isShadowName(info.fileName())) {
            // A file chosen by itself is not held to the suffix list, only to the two shadow
            // rules.
            const QFileInfo spelled(FolderListing::spelledOnDisk(info.absoluteFilePath()));
            if (!folders.isStiShadow(spelled.absolutePath(), spelled.fileName()))
                take(spelled.absolutePath(), spelled.fileName(), spelled.absoluteFilePath());
        }
    }
    // Pictures of the same name from different folders are ordered by path. As take lets no path
    // in twice, no two entries tie, and the result does not hang on the order they were chosen in.
    std::sort(images.begin(), images.end(), [](const Image &a, const Image &b) {
        if (a.name.name != b.name.name)
            return lessThan(a.name, b.name);
        return naturalLess(a.path, b.path);
    });
    set.m_frames.reserve(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const Image &image = images[i];
        const QString shadow = folders.shadowFor(image.folder, image.name.name);
        if (isStiName(image.name.name)) {
            if (!set.addStiFrames(image.path, shadow, progress, {i, images.size(), set.m_frames.size()}))
                return stoppedSet();
        } else {
            set.m_frames << Frame{image.path, shadow};
        }
        if (!goOn(progress, {i + 1, images.size(), set.m_frames.size()}))
            return stoppedSet();
    }
    std::sort(set.m_leftOut.begin(), set.m_leftOut.end(), naturalLess);
    return set;
}

QString FrameSet::leftOutReason() const
{
    if (m_leftOut.isEmpty())
        return {};
    constexpr qsizetype shownAtMost = 5;
    QStringList shown;
    for (const QString &path : m_leftOut.first(qMin(shownAtMost, m_leftOut.size())))
        shown << QDir::toNativeSeparators(path);
    // With 7 left out, 5 are named and 2 go into the count of the rest; with 3, all are named and
    // the rest is 0.
    return framesLeftOut(shown, m_leftOut.size() - qMin(shownAtMost, m_leftOut.size()));
}

bool FrameSet::addStiFrames(const QString &imagePath, const QString &shadowPath, const Progress &progress,
                            const ProgressStep &at)
{
    Result<StiFile> read = StiFile::open(imagePath);
    // A refused image still returns true: false is kept for a stop, and the other files have yet
    // to be read.
    if (!read) {
        m_stiNotes << read.message();
        ++m_stiRefused;
        return true;
    }
    // Counted before the file is moved into the map. Its entry has to be there before setStiShadow
    // runs, which looks the image up by path.
    const qsizetype count = read->subimageCount();
    m_sti.insert(imagePath, std::make_shared<StiFile>(std::move(read.value())));
    for (qsizetype i = 0; i < count; ++i)
        m_frames << Frame{imagePath, {}, i};
    if (shadowPath.isEmpty())
        return true;
    // Between the image and its shadow, where a large pair takes longest.
    if (!goOn(progress, {at.done, at.total, m_frames.size()}))
        return false;
    // A shadow that cannot be opened leaves the frames without one. It does not count in
    // m_stiRefused, as the image still gives its frames.
    if (Result<StiFile> shadow = StiFile::open(shadowPath); !shadow)
        m_stiNotes << shadow.message();
    else if (const QString note = setStiShadow(imagePath, shadowPath, std::make_shared<StiFile>(std::move(shadow.value())));
             !note.isEmpty())
        m_stiNotes << note;
    return true;
}

QString FrameSet::setStiShadow(const QString &imagePath, const QString &shadowPath, std::shared_ptr<StiFile> shadow)
{
    const StiFile *image = sti(imagePath);
    if (!image)
        return {};
    const qsizetype count = shadow->subimageCount();
    // With 8 image frames and a shadow of 5 subimages, frames 0 to 4 get shadowPath and 5 to 7
    // lose any shadow they had, so no frame points past the shadow's end.
    for (Frame &frame : m_frames)
        if (frame.image == imagePath && frame.subimage >= 0)
            frame.shadow = frame.subimage < count ? shadowPath : QString();
    // Read before the insert, which may let go of the STI kept under shadowPath until now; image
    // is not used after it.
    const qsizetype imageCount = image->subimageCount();
    m_sti.insert(shadowPath, std::move(shadow));
    if (count == imageCount)
        return {};
    return stiShadowCountNote(QDir::toNativeSeparators(imagePath), imageCount, QDir::toNativeSeparators(shadowPath),
                              count);
}

QString FrameSet::replaceSti(const QString &path, std::shared_ptr<StiFile> file)
{
    const auto isImage = [&path](const Frame &frame) { return frame.image == path && frame.subimage >= 0; };
    const auto first = std::find_if(m_frames.cbegin(), m_frames.cend(), isImage);
    if (first == m_frames.cend()) {
        // A shadow: taken for its image's frames as Ctrl+Shift+O takes one.
        for (const Frame &frame : std::as_const(m_frames))
            if (frame.shadow == path)
                return setStiShadow(frame.image, path, std::move(file));
        m_sti.insert(path, std::move(file));
        return {};
    }
    // Position and shadow path are copied out because erasing ends the iterator. Nothing before
    // the first match is erased, so the position still holds afterwards. The first frame is the
    // one to ask: a shadow with any subimages shadows at least that one.
    const qsizetype at = first - m_frames.cbegin();
    const QString shadowPath = first->shadow;
    const StiFile *shadow = shadowPath.isEmpty() ? nullptr : sti(shadowPath);
    const qsizetype shadowCount = shadow ? shadow->subimageCount() : 0;
    const qsizetype count = file->subimageCount();
    m_sti.insert(path, std::move(file));
    m_frames.erase(std::remove_if(m_frames.begin(), m_frames.end(), isImage), m_frames.end());
    QList<Frame> frames;
    for (qsizetype i = 0; i < count; ++i)
        frames << Frame{path, i < shadowCount ? shadowPath : QString(), i};
    m_frames.insert(at, frames.size(), Frame{});
    std::copy(frames.cbegin(), frames.cend(), m_frames.begin() + at);
    if (!shadow || shadowCount == count)
        return {};
    return stiShadowCountNote(QDir::toNativeSeparators(path), count, QDir::toNativeSeparators(shadowPath), shadowCount);
}

StiFile *FrameSet::sti(const QString &path) const
{
    const auto found = m_sti.constFind(path);
    return found == m_sti.cend() ? nullptr : found->get();
}

QList<StiFile *> FrameSet::stiFilesAt(const QString &path) const
{
    const QString file = QFileInfo(path).canonicalFilePath();
    QList<StiFile *> found;
    // canonicalFilePath is empty for a file that does not exist; going on would match it with any
    // set path that is gone too.
    if (file.isEmpty())
        return found;
    for (auto sti = m_sti.cbegin(); sti != m_sti.cend(); ++sti)
        if (QFileInfo(sti.key()).canonicalFilePath() == file)
            found << sti->get();
    return found;
}

StiFile *FrameSet::indexedSti(int index) const
{
    const Frame &frame = m_frames[index];
    StiFile *file = frame.subimage >= 0 ? sti(frame.image) : nullptr;
    return file && file->indexed() ? file : nullptr;
}

int FrameSet::indexOf(const QString &imagePath) const
{
    // For an STI this finds its first subimage, since its frames all carry the same image path.
    const QString wanted = FolderListing::spelledOnDisk(QFileInfo(imagePath).absoluteFilePath());
    for (int i = 0; i < count(); ++i)
        if (m_frames[i].image == wanted)
            return i;
    return -1;
}

} // namespace tarvelin
