#pragma once

#include <QObject>

#include <span>
#include <vector>

class QWidget;

namespace tarvelin {

class FocusRing;
class PaletteMember;

// The palette as one stop of the keyboard's Tab chain: only one member, the
// current one, takes the focus from Tab; the arrows move the focus between
// members along their rows and to the nearest member of the row above or
// below; Space or Enter does what a click does. Each member tells its type
// number in its tooltip and accessible name.
class PaletteFocus : public QObject
{
    Q_OBJECT

public:
    // after, next: the controls before and after the palette in the Tab
    // chain (next may be null).
    PaletteFocus(std::span<PaletteMember *const> members, QWidget *after, QWidget *next, QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeCurrent(int index);
    int neighbour(int index, int key) const;

    std::vector<PaletteMember *> m_members;
    std::vector<int> m_rowOf;
    FocusRing *m_ring;
    int m_current = 0;
};

} // namespace tarvelin
