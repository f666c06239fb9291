// An STI file read and each of its subimages decoded. Whatever the bytes,
// nothing is read outside them, a frame decodes whole or is refused, and a
// decoded frame holds only opaque pixels and transparent ones (0); a frame
// made again by the writer reads back to the same pixels where it lands.
#include "fuzzinput.h"
#include "sti/stifile.h"
#include "sti/stiwriter.h"

#include <QHash>

namespace {

// Decoding a huge frame proves nothing a small one does not; it only slows
// the run down.
constexpr qint64 LargestDecoded = 1 << 20;

QHash<quint64, QRgb> drawn(const QImage &picture, QPoint offset)
{
    QHash<quint64, QRgb> pixels;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (const QRgb p = picture.pixel(x, y); qAlpha(p))
                pixels.insert(quint64(quint32(offset.x() + x)) << 32 | quint32(offset.y() + y), p);
    return pixels;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const tarvelin::Result<tarvelin::StiFile> sti =
        tarvelin::StiFile::fromBytes(fuzz::bytesOf(data, size), QStringLiteral("plik%1%L2.STI"));
    if (!sti)
        return 0;
    fuzz::check(sti->subimageCount() > 0, "an STI read has a subimage");
    for (qsizetype i = 0; i < sti->subimageCount() && i < 64; ++i) {
        const tarvelin::StiSubimage &sub = sti->subimage(i);
        if (qint64(sub.size.width()) * sub.size.height() > LargestDecoded)
            continue;
        const tarvelin::Result<QImage> frame = sti->frame(i);
        if (!frame)
            continue;
        fuzz::check(frame->size() == sub.size, "a frame is its subimage's size");
        bool anyOpaque = false;
        for (int y = 0; y < frame->height(); ++y)
            for (int x = 0; x < frame->width(); ++x) {
                const QRgb p = frame->pixel(x, y);
                fuzz::check(p == 0 || qAlpha(p) == 0xff, "a pixel is opaque or transparent 0");
                anyOpaque = anyOpaque || p;
            }
        if (!anyOpaque)
            continue;
        const tarvelin::Result<QByteArray> made = tarvelin::makeSti({{frame.value(), sub.offset, {}}});
        if (!made)
            continue;
        const tarvelin::Result<tarvelin::StiFile> again = tarvelin::StiFile::fromBytes(made.value(), QString());
        fuzz::check(again.ok(), "the writer's STI reads");
        const tarvelin::Result<QImage> back = again->frame(0);
        fuzz::check(back.ok(), "the writer's frame decodes");
        fuzz::check(drawn(back.value(), again->subimage(0).offset) == drawn(frame.value(), sub.offset),
                    "a frame made again draws the same pixels");
    }
    return 0;
}
