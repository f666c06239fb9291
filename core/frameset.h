#pragma once

#include "base/progress.h"
#include "sti/stifile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarvelin {

// Name order as people number frames: digit runs compare by their value
// (walk_2 before walk_10), letters without regard to case.
bool naturalLess(const QString &a, const QString &b);

// The file name endings of the pictures the program reads, lower case,
// without the dot.
QStringList pictureSuffixes();

// Whether a file is taken for an STI file: by its name's ending, any case.
bool isStiName(const QString &name);

struct Frame
{
    QString image;
    QString shadow; // empty when the frame has none
    // In a frame of an STI file, the subimage of image (and of the shadow
    // STI) it shows, from 0; -1 for a picture file.
    qsizetype subimage = -1;
};

// The frames of a sprite set, in name order, each paired with its shadow:
// for DIR/NAME.EXT that is DIR/NAME_shadow.EXT, or else DIR/shadow/NAME.EXT
// (names compared without regard to case). A picture whose name ends in
// _shadow is a shadow, never a frame. An indexed STI file is a frame a
// subimage, in their order where its name sorts, and its shadow STI is
// DIR/NAME_SH.STI before those two, subimage i shadowing subimage i; an STI
// that is such a shadow is no frame. Each STI is read once, when the set is
// made, and kept for its frames.
class FrameSet
{
public:
    FrameSet() = default;

    // Files and folders as chosen: a folder gives the pictures directly in
    // it; any file is taken as a picture. Each folder is listed once.
    // progress hears of each folder listed and each image taken (an STI
    // read), with the frames found so far; stopped, the set is empty and
    // says so (stopped()).
    static FrameSet fromPaths(const QStringList &paths, const Progress &progress = {});

    // The frames of one STI file, whatever its name, with the shadow STI
    // the rule pairs with it; progress hears of each file read.
    static FrameSet fromSti(const QString &path, const Progress &progress = {});

    // The shadow file the rule pairs with an image, or nothing.
    static QString shadowFor(const QString &imagePath);

    bool isEmpty() const { return m_frames.isEmpty(); }
    // Whether making the set was stopped by its progress: nothing of it is kept.
    bool stopped() const { return m_stopped; }
    int count() const { return int(m_frames.size()); }
    const Frame &frame(int index) const { return m_frames[index]; }
    // The frame of that image file, or -1.
    int indexOf(const QString &imagePath) const;

    // Pictures of a chosen folder whose names are not UTF-8 cannot be
    // opened by name, so they are no frames; this names them, or is empty.
    QString leftOutReason() const;
    // What was said of the STI files: those refused (no frames of them) and
    // shadows with another number of subimages than their image.
    const QStringList &stiNotes() const { return m_stiNotes; }
    // How many STI files that would have given frames were refused.
    int stiRefused() const { return m_stiRefused; }

    // The STI file read for a frame's image or shadow path, or null.
    StiFile *sti(const QString &path) const;
    // The STI files read from the file at path, by its name or through a
    // link: the same file, whatever name the set knows it by.
    QList<StiFile *> stiFilesAt(const QString &path) const;
    // The indexed STI whose subimage frame index is, or null: a picture
    // file's frame and an RGB STI's one picture have no stored offsets.
    StiFile *indexedSti(int index) const;
    // Ctrl+Shift+O over an STI set: shadow, read from shadowPath, becomes
    // the shadow of every frame of the STI file at imagePath. Gives the
    // note on the subimage counts, or nothing when they agree.
    QString setStiShadow(const QString &imagePath, const QString &shadowPath, std::shared_ptr<StiFile> shadow);
    // Ctrl+R: file, read again from path, in place of the STI read from
    // there before. An image STI's frames follow its subimages now, in its
    // place in the set (those past a shorter file go, new ones come after
    // the rest); a shadow STI shadows as many of its image's frames as it
    // has subimages. Gives the note on the pair's counts, as a set that
    // opens so would, or nothing when they agree.
    QString replaceSti(const QString &path, std::shared_ptr<StiFile> file);
    // Every STI file the set reads, by the path it reads it from.
    QStringList stiPaths() const { return m_sti.keys(); }

private:
    // The frames of an STI, paired with shadowPath (which may be empty);
    // false when progress stopped it between the two files.
    bool addStiFrames(const QString &imagePath, const QString &shadowPath, const Progress &progress = {},
                      const ProgressStep &at = {});
    static FrameSet stoppedSet();

    QList<Frame> m_frames;
    QStringList m_leftOut;
    QStringList m_stiNotes;
    int m_stiRefused = 0;
    bool m_stopped = false;
    // Shared by the copies of a set, so that a write through one is what
    // the others hold too.
    QHash<QString, std::shared_ptr<StiFile>> m_sti;
};

} // namespace tarvelin
