#pragma once

#include "core/offsetlog.h"

#include <QDialog>

class QSpinBox;

namespace tarvelin {

class Workspace;

// Ctrl+G: the image's and the shadow's offsets as the captions read them,
// typed. Each box reaches as far as its bar does; the shadow's follow the
// image's, since the shadow's bars measure from the image. Opened with
// open(), never exec(): OK hands the numbers on as chosen().
class OffsetsDialog : public QDialog
{
    Q_OBJECT

public:
    OffsetsDialog(const Workspace &workspace, QWidget *parent);

    // The workspace's offsets and reach into the boxes, the image's X box
    // focused, then open().
    void openAt();

signals:
    void chosen(const Offsets &offsets);

private:
    void setShadowReach();

    const Workspace &m_workspace;
    QSpinBox *m_imageX, *m_imageY, *m_shadowX, *m_shadowY;
};

} // namespace tarvelin
