#pragma once

// Whether a control shows its text whole in the place it has: a button's
// text with the style's margins and frame, a label's as it lays it out (its
// alignment, wrapped where it wraps).

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

// What does not fit and by how much, or nothing when it fits.
inline QString unfitted(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QStyle *style = button->style();
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) +
                           style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        return needed <= button->width() ? QString()
                                         : button->text() + QLatin1String(" needs ") + QString::number(needed) +
                                               QLatin1String(" of ") + QString::number(button->width());
    }
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        const QRect box = label->contentsRect();
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect needed = label->fontMetrics().boundingRect(box, flags, label->text());
        return label->text().isEmpty() || box.contains(needed)
                   ? QString()
                   : label->text() + QLatin1String(" needs ") + QString::number(needed.width()) + QLatin1Char('x') +
                         QString::number(needed.height()) + QLatin1String(" of ") + QString::number(box.width()) +
                         QLatin1Char('x') + QString::number(box.height());
    }
    return {};
}
