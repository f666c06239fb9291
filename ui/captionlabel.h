#pragma once

#include <QHash>
#include <QLabel>
#include <QStaticText>
#include <QString>

namespace tarvelin {

// A label of plain, top-left aligned, word-wrapped text that a step of a
// bar changes: the offset captions. It is a QLabel in every way but its
// paint, which draws the text from a layout kept for it instead of laying
// the text out and shaping it again on every paint, with the same pixels.
// The layouts of the last captions shown are kept, so stepping to and fro
// lays nothing out again.
class CaptionLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CaptionLabel(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QStaticText &layoutOf(const QString &text, int width);

    QHash<QString, QStaticText> m_layouts;
    int m_layoutWidth = -1;
    QFont m_layoutFont;
};

} // namespace tarvelin
