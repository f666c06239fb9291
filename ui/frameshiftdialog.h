#pragma once

#include "core/layer.h"

#include <QDialog>
#include <QPoint>

#include <functional>

class QRadioButton;
class QSpinBox;

namespace tarvelin {

// Ctrl+Shift+M: by how much to move the image's offsets, or the shadow's, of
// every frame. Opened with open(), never exec(): the window goes on while
// it is up, and OK hands the choice to apply.
class FrameShiftDialog : public QDialog
{
    Q_OBJECT

public:
    FrameShiftDialog(QWidget *parent, std::function<void(PictureLayer, QPoint)> apply);

    // Starts again at (0, 0) for the image.
    void ask();

private:
    std::function<void(PictureLayer, QPoint)> m_apply;
    QRadioButton *m_image;
    QRadioButton *m_shadow;
    QSpinBox *m_dx;
    QSpinBox *m_dy;
};

} // namespace tarvelin
