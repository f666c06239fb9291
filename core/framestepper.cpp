#include "core/framestepper.h"

#include "core/picturepaste.h"
#include "core/workspace.h"

#include <QFileInfo>

#include <optional>


namespace tarvelin {

QStringList FrameStepper::open(FrameSet set, int first)
{
    if (set.isEmpty())
        return {};
    m_set = std::move(set);
    m_log.clear();
    m_index = -1;
    m_shown = false;
    return show(qBound(0, first, m_set.count() - 1));
}

bool FrameStepper::step(int delta, QStringList *messages)
{
    const int next = m_index + delta;
    if (!isOpen() || next < 0 || next >= m_set.count())
        return false;
    recordShown(m_log, currentOffsets(m_workspace));
    *messages = show(next);
    return true;
}

void FrameStepper::close(const Offsets &leftWith)
{
    recordShown(m_log, leftWith);
    m_index = -1;
    m_shown = false;
}

QStringList FrameStepper::show(int index)
{
    m_index = index;
    const Frame &frame = m_set.frame(index);
    LoadedPicture image = loadPicture(frame.image);
    if (const Done ready = readyFilePicture(m_workspace, Layer::Image, image, frame.image); !ready) {
        m_shown = false;
        return {ready.message()};
    }
    QStringList messages;
    QImage shadow;
    if (!frame.shadow.isEmpty()) {
        LoadedPicture read = loadPicture(frame.shadow);
        if (const Done ready = readyFilePicture(m_workspace, Layer::Shadow, read, frame.shadow); !ready)
            messages << ready.message();
        else
            shadow = std::move(read.value());
    }
    std::optional<Offsets> at;
    if (const Offsets *row = rowOf(index))
        at = *row;
    const Workspace::Placed placed = m_workspace.placeLayers(std::move(image.value()), std::move(shadow), at);
    if (!placed.image) {
        m_shown = false;
        return {placed.image.message()};
    }
    m_shown = true;
    if (!placed.shadow)
        messages << placed.shadow.message();
    return messages;
}

QString FrameStepper::caption() const
{
    if (!isOpen())
        return {};
    return QStringLiteral("%1/%2 %3")
        .arg(QString::number(m_index + 1), QString::number(m_set.count()),
             fileName(m_index));
}

QString FrameStepper::fileName(int index) const { return QFileInfo(m_set.frame(index).image).fileName(); }

const Offsets *FrameStepper::rowOf(int index) const
{
    const QString file = fileName(index);
    for (const OffsetLog::Row &row : m_log.rows())
        if (row.file == file)
            return &row.offsets;
    return nullptr;
}

void FrameStepper::setLog(const OffsetLog &log)
{
    m_log = log;
    if (!isOpen() || !m_shown)
        return;
    if (const Offsets *row = rowOf(m_index))
        m_workspace.moveToOffsets(*row);
}

void FrameStepper::recordShown(OffsetLog &log, const Offsets &offsets) const
{
    if (isOpen() && m_shown)
        log.record(fileName(m_index), offsets);
}

OffsetLog FrameStepper::log() const
{
    OffsetLog log = m_log;
    recordShown(log, currentOffsets(m_workspace));
    return log;
}

} // namespace tarvelin
