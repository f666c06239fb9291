#pragma once

#include "core/framesetdocument.h"
#include "core/workspace.h"
#include "history/edithistory.h"
#include "jsd/buildlist.h"
#include "programdir.h"
#include "workspaceprobe.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QTest>
#include <QSize>

#include <memory>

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

// A bar of the workspace by its layout name.
inline const tarvelin::ScrollBar &barOf(const tarvelin::Workspace &w, const QString &name)
{
    if (name == QLatin1String("HScroll"))
        return w.HScroll();
    if (name == QLatin1String("VScroll"))
        return w.VScroll();
    if (name == QLatin1String("HSScroll"))
        return w.HSScroll();
    Q_ASSERT(name == QLatin1String("VSScroll"));
    return w.VSScroll();
}

// One bar moved by its layout name, as the window forwards a click on it:
// the layer's move with the other bar where it stands.
inline void moveBar(tarvelin::Workspace &w, const QString &name, int value)
{
    const bool cell = name == QLatin1String("HScroll") || name == QLatin1String("VScroll");
    const tarvelin::BarLayer layer = cell ? tarvelin::BarLayer::Cell : tarvelin::BarLayer::Shadow;
    QPoint to = w.barsOf(layer);
    if (name.startsWith(QLatin1Char('H')))
        to.setX(value);
    else
        to.setY(value);
    w.moveLayer(layer, to);
}

// The box pictures for the palette tests: a stand-in of its own size and
// ink for each type, stored as PNG under the GIF name (the program reads
// pictures by their content).
inline QString boxFile(int type) { return QStringLiteral("IMAGES/BOX_%1.GIF").arg(type, 3, 10, QLatin1Char('0')); }

inline QImage standInBox(int type)
{
    return layerPicture(QSize(14 + 2 * type, 9 + type), qRgb(0, 255, 255), qRgb(8 * type, 0, 60), qRgb(250, 120, 0));
}

inline void layStandInBoxes(const ProgramDir &dir)
{
    for (int type = 1; type <= 24; ++type)
        if (type != 9 && type != 10 && type != 14 && type != 15)
            QVERIFY(dir.writePicture(boxFile(type), standInBox(type), "PNG"));
}

// What a test reads off a workspace, wherever the workspace lives.
struct Readout
{
    const tarvelin::Workspace *readModel = nullptr;

    const tarvelin::WorkspaceState &state() const { return readModel->state(); }
    QPoint imageAt() const { return {state().ImageX, state().ImageY}; }
    QPoint shadowAt() const { return {state().ShadowX, state().ShadowY}; }
    QPoint cellAt() const { return {state().BoxX, state().BoxY}; }
    QPoint boxAt() const { return {state().JSDX, state().JSDY}; }

    QSize canvasSize() const { return readModel->WorkImage().innerPixels(); }
    CanvasModel emptyCanvas() const { return CanvasModel(canvasSize()); }
    QImage canvas() const
    {
        return readModel->WorkImage().surfaceContext().surface().convertToFormat(QImage::Format_RGB32);
    }

    QString imageLabel() const { return readModel->imageCaption(); }
    QString shadowLabel() const { return readModel->shadowCaption(); }
};

// A workspace model on its own program directory with the test cell, and
// the model of its canvas that a test keeps step by step beside it. The
// paste and the palette click report to the log as the window would.
// What every desk has: its own program directory with the test cell, and
// the log of what the user would have been told.
struct DeskBase : Readout
{
    ProgramDir dir;
    FeedbackLog log;
    QImage cell = testCell();

    DeskBase() { dir.writePicture(QStringLiteral("IMAGES/CELL.BMP"), cell); }
};

// The steps of the three documents, undone ones too.
inline int stepsOf(const tarvelin::EditHistory &history)
{
    int count = 0;
    for (const QUndoStack *stack : history.group().stacks())
        count += stack->count();
    return count;
}

// The three documents and the history over them, as the window has them.
struct Desk : DeskBase
{
    std::unique_ptr<tarvelin::Workspace> model;
    tarvelin::BuildList list;
    std::unique_ptr<tarvelin::FrameSetDocument> frames;
    std::unique_ptr<tarvelin::EditHistory> history;

    Desk()
    {
        model = std::make_unique<tarvelin::Workspace>(dir.path());
        frames = std::make_unique<tarvelin::FrameSetDocument>(*model);
        history = std::make_unique<tarvelin::EditHistory>(*model, list, *frames);
        readModel = model.get();
        log.report(model->Form_Load().message());
    }

    void pasteImage(const QImage &picture) { log.report(model->pasteImage(picture).message()); }
    void pasteShadow(const QImage &picture) { log.report(model->pasteShadow(picture).message()); }
    // A click on a palette member, the way the window takes it.
    void click(int index)
    {
        const tarvelin::Workspace::BoxChoice choice = history->JSDImage_Click(qint16(index));
        log.beeps += choice.refused;
        log.report(choice.picture.message());
    }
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

    explicit Snapshot(const Desk &w) : Snapshot(*w.model) {}
    explicit Snapshot(const tarvelin::Workspace &t)
        : state(t.state()), canvas(t.WorkImage().surfaceContext().surface().convertToFormat(QImage::Format_RGB32))
    {
        for (const tarvelin::PictureHolder *holder : {&t.ImageSize(), &t.ShadowSize(), &t.JSDSize()}) {
            held << holder->picture().cacheKey();
            holderSizes << QSize(holder->width(), holder->height());
        }
        for (const tarvelin::PictureArea *area : {&t.ImageSource(), &t.ShadowSource(), &t.JSDSource()})
            shown << area->surfaceContext().surface();
        labels << t.imageCaption() << t.shadowCaption();
        for (const tarvelin::ScrollBar *bar : {&t.HScroll(), &t.VScroll(), &t.HSScroll(), &t.VSScroll()})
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
