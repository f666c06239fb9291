/*
 * Lets the user type the X and Y offsets of the image and the shadow. openAt() loads the four
 * boxes from the workspace and opens the dialog; OK reads them back and emits chosen(), while
 * Cancel emits nothing. The workspace is only read here, so applying the numbers is left to
 * whoever receives chosen().
 */
#include "ui/offsetsdialog.h"

#include "core/offsetsline.h"
#include "core/workspace.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace tarvelin {

namespace {

QSpinBox *makeBox(const char *name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccelerated(true);
    // A QSpinBox starts with the range 0 to 99 and setValue() clamps to it, so without this line
    // openAt() would show an offset of 120 as 99.
    box->setRange(OffsetLowest, OffsetHighest);
    return box;
}

} // namespace

OffsetsDialog::OffsetsDialog(const Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace), m_imageX(makeBox("imageX", this)), m_imageY(makeBox("imageY", this)),
      m_shadowX(makeBox("shadowX", this)), m_shadowY(makeBox("shadowY", this))
{
    setWindowTitle(QCoreApplication::translate("OffsetsDialog", "Przesuniecia"));
    auto *grid = new QGridLayout(this);
    // The captions' own words, so the numbers read as they do there.
    const auto row = [this, grid](int at, const QString &text, QSpinBox *x, QSpinBox *y) {
        auto *label = new QLabel(text, this);
        // The caption's mnemonic needs a buddy to give the focus to, here the X box of its row.
        label->setBuddy(x);
        grid->addWidget(label, at, 0);
        grid->addWidget(x, at, 1);
        grid->addWidget(y, at, 2);
    };
    row(0, QCoreApplication::translate("OffsetsDialog", "&Obraz X,Y"), m_imageX, m_imageY);
    row(1, QCoreApplication::translate("OffsetsDialog", "&Cien X,Y"), m_shadowX, m_shadowY);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 2, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this, [this] {
        // Starts from the workspace's offsets at the moment of OK, so what has no box here, such
        // as the type, goes out with its current value.
        Offsets offsets = currentOffsets(m_workspace);
        offsets.imageX = m_imageX->value();
        offsets.imageY = m_imageY->value();
        offsets.shadowX = m_shadowX->value();
        offsets.shadowY = m_shadowY->value();
        emit chosen(offsets);
    });
}

void OffsetsDialog::openAt()
{
    // The dialog is reused, so this overwrites numbers left from an earlier, cancelled opening.
    const Offsets now = currentOffsets(m_workspace);
    m_imageX->setValue(now.imageX);
    m_imageY->setValue(now.imageY);
    m_shadowX->setValue(now.shadowX);
    m_shadowY->setValue(now.shadowY);
    m_imageX->setFocus();
    m_imageX->selectAll();
    open();
}

} // namespace tarvelin
