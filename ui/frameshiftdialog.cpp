#include "ui/frameshiftdialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace tarvelin {

namespace {

QSpinBox *offsetBox(QWidget *parent, const char *name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // As far as an offset can reach: the bars hold 16-bit positions.
    box->setRange(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    return box;
}

} // namespace

FrameShiftDialog::FrameShiftDialog(QWidget *parent, std::function<void(PictureLayer, QPoint)> apply)
    : QDialog(parent), m_apply(std::move(apply)),
      m_image(new QRadioButton(QCoreApplication::translate("FrameShiftDialog", "Obraz"), this)),
      m_shadow(new QRadioButton(QCoreApplication::translate("FrameShiftDialog", "Cien"), this)),
      m_dx(offsetBox(this, "dx")), m_dy(offsetBox(this, "dy"))
{
    setObjectName(QStringLiteral("FrameShiftDialog"));
    setWindowTitle(QCoreApplication::translate("FrameShiftDialog", "Przesun wszystkie klatki"));
    // Wide enough for the title bar to show the title whole: a short one
    // still leaves the bar its icon and buttons.
    const int title = fontMetrics().horizontalAdvance(windowTitle());
    setMinimumWidth(qMax(title * 2, title + fontMetrics().height() * 10));
    m_image->setObjectName(QStringLiteral("image"));
    m_shadow->setObjectName(QStringLiteral("shadow"));
    auto *form = new QFormLayout;
    form->addRow(m_image, m_shadow);
    //: by how much every frame moves across
    form->addRow(QCoreApplication::translate("FrameShiftDialog", "X o:"), m_dx);
    //: by how much every frame moves down
    form->addRow(QCoreApplication::translate("FrameShiftDialog", "Y o:"), m_dy);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(this, &QDialog::accepted, this, [this] {
        m_apply(m_shadow->isChecked() ? PictureLayer::Shadow : PictureLayer::Image, QPoint(m_dx->value(), m_dy->value()));
    });
}

void FrameShiftDialog::ask()
{
    m_image->setChecked(true);
    m_dx->setValue(0);
    m_dy->setValue(0);
    open();
    m_dx->setFocus();
    // With the 0 selected, the first number typed replaces it instead of being added to it.
    m_dx->selectAll();
}

} // namespace tarvelin
