#pragma once

#include <QImage>
#include <QSize>

namespace tarvelin {

// A hidden holder that takes a picture at its natural size. Its width and
// height read in twips, like the rest of the layout; while it holds no
// picture it keeps its layout size.
class PictureHolder
{
public:
    explicit PictureHolder(QSize layoutPixels = {}) : m_layoutPixels(layoutPixels) {}

    void setPicture(const QImage &picture) { m_picture = picture; }
    const QImage &picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

    QSize pixelSize() const { return hasPicture() ? m_picture.size() : m_layoutPixels; }
    int width() const;  // twips
    int height() const; // twips

private:
    QImage m_picture;
    QSize m_layoutPixels;
};

} // namespace tarvelin
