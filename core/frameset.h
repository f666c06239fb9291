#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvelin {

// Name order as people number frames: digit runs compare by their value
// (walk_2 before walk_10), letters without regard to case.
bool naturalLess(const QString &a, const QString &b);

// The file name endings of the pictures the program reads, lower case,
// without the dot.
QStringList pictureSuffixes();

struct Frame
{
    QString image;
    QString shadow; // empty when the frame has none
};

// The frames of a sprite set, in name order, each paired with its shadow:
// for DIR/NAME.EXT that is DIR/NAME_shadow.EXT, or else DIR/shadow/NAME.EXT
// (names compared without regard to case). A picture whose name ends in
// _shadow is a shadow, never a frame.
class FrameSet
{
public:
    FrameSet() = default;

    // Files and folders as chosen: a folder gives the pictures directly in
    // it; any file is taken as a picture. Each folder is listed once.
    static FrameSet fromPaths(const QStringList &paths);

    // The shadow file the rule pairs with an image, or nothing.
    static QString shadowFor(const QString &imagePath);

    bool isEmpty() const { return m_frames.isEmpty(); }
    int count() const { return int(m_frames.size()); }
    const Frame &frame(int index) const { return m_frames[index]; }
    // The frame of that image file, or -1.
    int indexOf(const QString &imagePath) const;

    // Pictures of a chosen folder whose names are not UTF-8 cannot be
    // opened by name, so they are no frames; this names them, or is empty.
    QString leftOutReason() const;

private:
    QList<Frame> m_frames;
    QStringList m_leftOut;
};

} // namespace tarvelin
