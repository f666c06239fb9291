#pragma once

#include "programdir.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QRgb>
#include <QScrollBar>
#include <QTest>
#include <QSize>

// What the canvas ought to show, worked out pixel by pixel: every layer is
// copied over what is there already, leaving out each pixel of the colour of
// the layer's top-left pixel, and clipped to the canvas.
class CanvasModel
{
public:
    explicit CanvasModel(QSize size, QRgb background = qRgb(212, 208, 200))
        : m_image(size, QImage::Format_RGB32), m_background(background)
    {
        clear();
    }

    void clear() { m_image.fill(m_background); }

    void draw(const QImage &layer, QPoint at)
    {
        if (layer.isNull())
            return;
        const QRgb key = layer.pixel(0, 0) & 0xffffff;
        for (int y = 0; y < layer.height(); ++y) {
            const int cy = at.y() + y;
            if (cy < 0 || cy >= m_image.height())
                continue;
            for (int x = 0; x < layer.width(); ++x) {
                const int cx = at.x() + x;
                const QRgb colour = layer.pixel(x, y) & 0xffffff;
                if (cx >= 0 && cx < m_image.width() && colour != key)
                    m_image.setPixel(cx, cy, 0xff000000 | colour);
            }
        }
    }

    const QImage &image() const { return m_image; }

private:
    QImage m_image;
    QRgb m_background;
};

// A layer picture: a key-coloured background (the top-left pixel) with two
// inks scattered over it, so keyed and drawn pixels interleave everywhere.
inline QImage layerPicture(QSize size, QRgb key, QRgb ink, QRgb ink2)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            QRgb colour = key;
            if ((x * 7 + y * 3) % 5 == 0)
                colour = ink;
            else if ((x + y) % 3 == 0)
                colour = ink2;
            picture.setPixel(x, y, colour);
        }
    picture.setPixel(0, 0, key);
    return picture;
}

inline QImage imagePicture(QSize size) { return layerPicture(size, qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(0, 128, 128)); }
inline QImage shadowPicture(QSize size) { return layerPicture(size, qRgb(0, 255, 0), qRgb(64, 64, 64), qRgb(128, 0, 128)); }

// The start of a PNG of any size, with a valid header and a first data
// chunk: enough for a reader to tell the size, far too little to decode.
inline QByteArray pngHeaderOnly(QSize size)
{
    const auto crc32 = [](const QByteArray &bytes) {
        quint32 crc = 0xffffffffu;
        for (const char c : bytes) {
            crc ^= uchar(c);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(value >> (24 - 8 * i));
        return bytes;
    };
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray typed = QByteArray(type) + data;
        return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
    };
    QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()));
    header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray("\x78\x9c", 2));
}

// A picture in a file format, in memory.
inline QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A window on its own program directory with the test cell, and the model of
// its canvas that a test keeps step by step beside it.
struct Workspace
{
    ProgramDir dir;
    FeedbackLog log;
    std::unique_ptr<tarvelin::Tarvelin> window;
    QImage cell = testCell();

    Workspace()
    {
        dir.writePicture(QStringLiteral("IMAGES/CELL.BMP"), cell);
        window = std::make_unique<tarvelin::Tarvelin>(dir.path(), log.feedback());
    }

    const tarvelin::WorkspaceState &state() const { return window->state; }
    QPoint imageAt() const { return {state().ImageX, state().ImageY}; }
    QPoint shadowAt() const { return {state().ShadowX, state().ShadowY}; }
    QPoint cellAt() const { return {state().BoxX, state().BoxY}; }
    QPoint boxAt() const { return {state().JSDX, state().JSDY}; }

    QSize canvasSize() const { return window->WorkImage->innerPixels(); }
    CanvasModel emptyCanvas() const { return CanvasModel(canvasSize()); }
    QImage canvas() const
    {
        return window->WorkImage->surfaceContext().surface().convertToFormat(QImage::Format_RGB32);
    }

    void pasteImage(const QImage &picture)
    {
        QGuiApplication::clipboard()->setImage(picture);
        window->btn_PasteImage->click();
    }
    void pasteShadow(const QImage &picture)
    {
        QGuiApplication::clipboard()->setImage(picture);
        window->Btn_PasteShadow->click();
    }

    QString imageLabel() const { return window->STIRow->text(); }
    QString shadowLabel() const { return window->STICol->text(); }
};

// Everything a handler could change, to show that a refused click or paste
// changed nothing at all.
struct Snapshot
{
    tarvelin::WorkspaceState state;
    QList<qint64> held;
    QList<QSize> holderSizes;
    QList<QImage> shown;
    QImage canvas;
    QStringList labels;
    QList<int> bars;

    explicit Snapshot(const Workspace &w) : state(w.state()), canvas(w.canvas())
    {
        const tarvelin::Tarvelin &t = *w.window;
        for (const tarvelin::PictureHolder *holder : {&t.ImageSize, &t.ShadowSize, &t.JSDSize}) {
            held << holder->picture().cacheKey();
            holderSizes << QSize(holder->width(), holder->height());
        }
        for (const tarvelin::PictureArea *area : {t.ImageSource, t.ShadowSource, t.JSDSource})
            shown << area->surfaceContext().surface();
        labels << w.imageLabel() << w.shadowLabel();
        for (const QScrollBar *bar : {t.HScroll, t.VScroll, t.HSScroll, t.VSScroll})
            bars << bar->minimum() << bar->maximum() << bar->value();
    }

    void compare(const Snapshot &before) const
    {
        QCOMPARE(state.BoxX, before.state.BoxX);
        QCOMPARE(state.BoxY, before.state.BoxY);
        QCOMPARE(state.ImageX, before.state.ImageX);
        QCOMPARE(state.ImageY, before.state.ImageY);
        QCOMPARE(state.ShadowX, before.state.ShadowX);
        QCOMPARE(state.ShadowY, before.state.ShadowY);
        QCOMPARE(state.JSDX, before.state.JSDX);
        QCOMPARE(state.JSDY, before.state.JSDY);
        QCOMPARE(state.JSDType, before.state.JSDType);
        QCOMPARE(held, before.held);
        QCOMPARE(holderSizes, before.holderSizes);
        QCOMPARE(shown, before.shown);
        QCOMPARE(labels, before.labels);
        QCOMPARE(bars, before.bars);
        QCOMPARE(canvas, before.canvas);
    }
};
