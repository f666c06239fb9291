#pragma once

#include "base/refusal.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QtGlobal>


namespace tarvelin {

class Workspace;

// What the two captions read, image and shadow each from the cell, and the
// selected box type.
struct Offsets
{
    qint32 imageX = 0, imageY = 0;
    qint32 shadowX = 0, shadowY = 0;
    qint16 type = 0;
    bool operator==(const Offsets &) const = default;
};

Offsets currentOffsets(const Workspace &workspace);

// The first line of the offset log's CSV, the names of its columns.
inline const QLatin1String OffsetLogCsvHeader("file,image_dx,image_dy,shadow_dx,shadow_dy,type");

// "image -2,0 shadow 4,3 type 7": one line, no padding, for pasting into
// another program; without " type" when none is chosen (type 0).
QString offsetsLine(const Offsets &offsets);

// The offsets found for each frame of a set, one row a frame, kept in name
// order. A frame set names a row by its file's absolute path (with ":i" for
// a subimage of an STI, FrameSetDocument::rowName); a log read from a CSV by the
// names the CSV gives.
class OffsetLog
{
public:
    struct Row
    {
        QString file;
        Offsets offsets;
        bool operator==(const Row &) const = default;
    };

    // Replaces the row of that file name, or adds one in its place.
    void record(const QString &file, const Offsets &offsets);
    // Adds rows of file names the log has none of, each in its place: a
    // set's thousands of rows at once, where one record a row would look
    // through the log for each.
    void recordNew(const QList<Row> &rows);
    void clear() { m_rows.clear(); }

    const QList<Row> &rows() const { return m_rows; }
    // The offsets of that file name's row, or null.
    const Offsets *find(const QString &file) const;
    // The same, trying the row at next first and leaving next after the
    // row found: a set's frames looked up in their order, as they mostly
    // lie in the log, cost one comparison of names each.
    const Offsets *find(const QString &file, qsizetype &next) const;
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool operator==(const OffsetLog &) const = default;

    // A header line and one line a row: file,image_dx,image_dy,shadow_dx,
    // shadow_dy,type. A name with a comma, a quote or a line break is quoted.
    // A row named by an absolute path is written relative to folder, with
    // '/' between folders: a file in folder by its name alone
    // ("CRATES.STI:2"), one elsewhere with the way there
    // ("../other/CRATES.STI:2"), so every row names its own file from where
    // the CSV lies.
    QByteArray csv(const QString &folder = {}) const;

    // Written in one step through replaceFile, its rows relative to the
    // CSV's own folder.
    Done save(const QString &path) const;

private:
    QList<Row> m_rows;
};

} // namespace tarvelin
