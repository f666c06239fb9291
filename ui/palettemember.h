#pragma once

#include <QImage>
#include <QWidget>

namespace tarvelin {

// One clickable picture of the box-type palette; exactly its picture's size.
class PaletteMember : public QWidget
{
    Q_OBJECT

public:
    PaletteMember(qint16 index, const QImage &picture, QWidget *parent = nullptr);

    qint16 index() const { return m_index; }
    const QImage &picture() const { return m_picture; }

    // What a click does, for the keyboard.
    void activate() { emit clicked(m_index); }

signals:
    void clicked(qint16 index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    qint16 m_index;
    QImage m_picture;
};

} // namespace tarvelin
