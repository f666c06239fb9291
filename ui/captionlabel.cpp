#include "ui/captionlabel.h"

#include <QPainter>
#include <QTextOption>

namespace tarvelin {

namespace {

// Enough for the captions a run of steps to and fro goes through; past it
// the kept layouts are dropped and kept again from then on.
constexpr qsizetype KeptLayouts = 64;

} // namespace

CaptionLabel::CaptionLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

const QStaticText &CaptionLabel::layoutOf(const QString &text, int width)
{
    if (width != m_layoutWidth || font() != m_layoutFont) {
        m_layouts.clear();
        m_layoutWidth = width;
        m_layoutFont = font();
    }
    auto kept = m_layouts.find(text);
    if (kept == m_layouts.end()) {
        // A caption already kept is drawn from its layout even when the
        // store is full; only a new one makes room.
        if (m_layouts.size() >= KeptLayouts)
            m_layouts.clear();
        // What QLabel hands the painter: the text wrapped at words to the
        // contents' width, left to right.
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WordWrap);
        option.setTextDirection(Qt::LeftToRight);
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setTextOption(option);
        laidOut.setTextWidth(width);
        kept = m_layouts.insert(text, laidOut);
    }
    return *kept;
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    // As QLabel paints plain text with no margin, indent or frame: in the
    // palette's text colour from the contents' corner.
    const QRect box = contentsRect();
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    painter.drawStaticText(box.topLeft(), layoutOf(text(), box.width()));
}

} // namespace tarvelin
