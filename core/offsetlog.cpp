#include "core/offsetlog.h"

#include "base/atomicfile.h"
#include "core/frameset.h"
#include "core/stioffsets.h"
#include "core/workspace.h"

#include <QDir>
#include <QFileInfo>

#include <QStringList>

#include <algorithm>

namespace tarvelin {

namespace {

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

Offsets currentOffsets(const Workspace &workspace)
{
    // The captions' own differences: each layer's corner less the cell's.
    const WorkspaceState &s = workspace.state();
    return {s.ImageX - s.BoxX, s.ImageY - s.BoxY, s.ShadowX - s.BoxX, s.ShadowY - s.BoxY, s.JSDType};
}

QString offsetsLine(const Offsets &o)
{
    const QString line =
        QStringLiteral("image %1,%2 shadow %3,%4").arg(o.imageX).arg(o.imageY).arg(o.shadowX).arg(o.shadowY);
    // No type chosen is no type: "type 0" would not paste back.
    return o.type == 0 ? line : line + QStringLiteral(" type %1").arg(o.type);
}

namespace {

// The rows are kept in name order, which orders any two different names,
// so a name's row is where the name would go: a set of 20,000 frames is
// looked up and logged without comparing every name with every other.
template <typename Rows>
auto placeOf(Rows &rows, const QString &file)
{
    return std::lower_bound(rows.begin(), rows.end(), file,
                            [](const OffsetLog::Row &row, const QString &name) { return naturalLess(row.file, name); });
}

} // namespace

void OffsetLog::record(const QString &file, const Offsets &offsets)
{
    // Frames are mostly logged in their order: the end is tried first.
    if (m_rows.isEmpty() || naturalLess(m_rows.constLast().file, file)) {
        m_rows.append(Row{file, offsets});
        return;
    }
    const auto place = placeOf(m_rows, file);
    if (place != m_rows.end() && place->file == file)
        place->offsets = offsets;
    else
        m_rows.insert(place, Row{file, offsets});
}

const Offsets *OffsetLog::find(const QString &file) const
{
    const auto place = placeOf(m_rows, file);
    return place != m_rows.cend() && place->file == file ? &place->offsets : nullptr;
}

const Offsets *OffsetLog::find(const QString &file, qsizetype &next) const
{
    if (next >= 0 && next < m_rows.size() && m_rows[next].file == file)
        return &m_rows[next++].offsets;
    const auto place = placeOf(m_rows, file);
    if (place == m_rows.cend() || place->file != file)
        return nullptr;
    next = place - m_rows.cbegin() + 1;
    return &place->offsets;
}

void OffsetLog::recordNew(const QList<Row> &rows)
{
    m_rows += rows;
    // A set's rows come in name order already and are only checked; rows
    // in another order are sorted.
    const auto less = [](const Row &a, const Row &b) { return naturalLess(a.file, b.file); };
    if (!std::is_sorted(m_rows.cbegin(), m_rows.cend(), less))
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
}

namespace {

// The row's name as a CSV in folder gives it.
QString nameFrom(const QDir &folder, const QString &name)
{
    const std::optional<StiFrameRef> frame = parseStiFrameName(name);
    const QString file = frame ? frame->file : name;
    if (!QDir::isAbsolutePath(file))
        return name;
    const QString relative = folder.relativeFilePath(file);
    return frame ? stiFrameName(relative, frame->subimage) : relative;
}

} // namespace

QByteArray OffsetLog::csv(const QString &folder) const
{
    const QDir from(folder.isEmpty() ? QDir::rootPath() : folder);
    QString text = OffsetLogCsvHeader + QLatin1Char('\n');
    for (const Row &row : m_rows) {
        const Offsets &o = row.offsets;
        // The name is no part of the format: a "%1" in it stays as it is.
        text += csvField(folder.isEmpty() ? row.file : nameFrom(from, row.file)) +
                QStringLiteral(",%1,%2,%3,%4,%5\n").arg(o.imageX).arg(o.imageY).arg(o.shadowX).arg(o.shadowY).arg(o.type);
    }
    return text.toUtf8();
}

Done OffsetLog::save(const QString &path) const { return replaceFile(path, csv(QFileInfo(path).absolutePath())); }

} // namespace tarvelin
