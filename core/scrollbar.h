#pragma once

#include <QObject>

namespace tarvelin {

// The position and range of one scroll bar of the workspace, with the
// clamping rules of a toolkit scroll bar: a new range never leaves the
// position outside it, and a position that moves reports the move at once,
// so its change handler runs in the middle of whatever set the range.
// Every move of a layer, from a click, a key, a drag or a frame step, passes
// here; only the workspace moves its bars.
class ScrollBar : public QObject
{
    Q_OBJECT

public:
    // One arrow click and one click in the trough.
    static constexpr int SingleStep = 1;
    static constexpr int PageStep = 5;

    explicit ScrollBar(QObject *parent = nullptr) : QObject(parent) {}

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }
    // Where setValue(value) puts the bar.
    int bounded(int value) const { return qBound(m_minimum, value, m_maximum); }

    void setMinimum(int minimum) { setRange(minimum, qMax(m_maximum, minimum)); }
    void setMaximum(int maximum) { setRange(qMin(m_minimum, maximum), maximum); }
    void setRange(int minimum, int maximum)
    {
        maximum = qMax(minimum, maximum);
        if (minimum != m_minimum || maximum != m_maximum) {
            m_minimum = minimum;
            m_maximum = maximum;
            emit rangeChanged(minimum, maximum);
        }
        setValue(m_value);
    }
    void setValue(int value)
    {
        value = bounded(value);
        if (value == m_value)
            return;
        m_value = value;
        emit valueChanged(value);
    }

signals:
    void rangeChanged(int minimum, int maximum);
    void valueChanged(int value);

private:
    int m_minimum = 0;
    int m_maximum = 32767;
    int m_value = 0;
};

} // namespace tarvelin
