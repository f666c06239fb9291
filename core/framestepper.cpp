#include "core/framestepper.h"

#include "core/picturepaste.h"
#include "core/workspace.h"

#include <QFileInfo>

#include <array>

namespace tarvelin {

namespace {

// A bar's change handler runs only when its position moves, and a paste
// leaves the bars where they stood while it puts the cell and the shadow on
// the new image's corner. So a bar already at its old position is moved off
// it and back, and its handler places the layer from the new image.
// A position the new range no longer holds is clamped, as the bar would.
void setAgain(ScrollBar &bar, int value)
{
    const int target = qBound(bar.minimum(), value, bar.maximum());
    if (bar.value() == target)
        bar.setValue(target > bar.minimum() ? target - 1 : target + 1);
    bar.setValue(target);
}

} // namespace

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
    Workspace &w = m_workspace;
    const std::array<int, 4> bars{w.HScroll.value(), w.VScroll.value(), w.HSScroll.value(), w.VSScroll.value()};

    QStringList messages;
    if (const QString error = pasteFile(w, Layer::Image, frame.image); !error.isEmpty()) {
        m_shown = false;
        return {error};
    }
    m_shown = true;
    if (!frame.shadow.isEmpty())
        if (const QString error = pasteFile(w, Layer::Shadow, frame.shadow); !error.isEmpty())
            messages << error;

    setAgain(w.HScroll, bars[0]);
    setAgain(w.VScroll, bars[1]);
    setAgain(w.HSScroll, bars[2]);
    setAgain(w.VSScroll, bars[3]);
    return messages;
}

QString FrameStepper::caption() const
{
    if (!isOpen())
        return {};
    return QStringLiteral("%1/%2 %3")
        .arg(QString::number(m_index + 1), QString::number(m_set.count()),
             QFileInfo(m_set.frame(m_index).image).fileName());
}

void FrameStepper::recordShown(OffsetLog &log, const Offsets &offsets) const
{
    if (isOpen() && m_shown)
        log.record(QFileInfo(m_set.frame(m_index).image).fileName(), offsets);
}

OffsetLog FrameStepper::log() const
{
    OffsetLog log = m_log;
    recordShown(log, currentOffsets(m_workspace));
    return log;
}

} // namespace tarvelin
