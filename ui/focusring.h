#pragma once

#include <QWidget>

namespace tarvelin {

// Marks where the keyboard focus is with a band of the highlight colour.
// The caller places the band where it covers no pixel the user is reading
// (a canvas's own edge, the gap around a palette member); what lies inside
// the band shows through untouched, and the ring takes no mouse input.
class FocusRing : public QWidget
{
    Q_OBJECT

public:
    explicit FocusRing(QWidget *parent);

    // outer: the band's outer edge in the parent's coordinates.
    void showAround(const QRect &outer, int thickness);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_thickness = 2;
};

} // namespace tarvelin
