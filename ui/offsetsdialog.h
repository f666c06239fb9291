#pragma once

#include "core/offsetlog.h"

#include <QDialog>

class QSpinBox;

namespace tarvelin {

class Workspace;

// Ctrl+G: the image's and the shadow's offsets as the captions read them,
// typed. Each box takes what an STI can hold; the bars then reach it.
// Opened with open(), never exec(): OK hands the numbers on as chosen().
class OffsetsDialog : public QDialog
{
    Q_OBJECT

public:
    OffsetsDialog(const Workspace &workspace, QWidget *parent);

    // The workspace's offsets into the boxes, the image's X box focused,
    // then open().
    void openAt();

signals:
    void chosen(const Offsets &offsets);

private:
    const Workspace &m_workspace;
    QSpinBox *m_imageX, *m_imageY, *m_shadowX, *m_shadowY;
};

} // namespace tarvelin
