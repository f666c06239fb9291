// An STI file read and each of its subimages decoded. Whatever the bytes,
// nothing is read outside them, a frame decodes whole or is refused, and a
// decoded frame holds only opaque pixels and transparent ones (0); a frame
// made again by the writer reads back to the same pixels where it lands.
// Made again from its subimages as stored, a file is its own bytes; its
// subimages in another order beside a picture keep their rows, sizes,
// records and colours; a subimage of a file with another palette is mapped
// onto it and draws the same.
#include "fuzzinput.h"
#include "sti/stifile.h"
#include "sti/stiwriter.h"

#include <QHash>

namespace {

using tarvelin::Result;
using tarvelin::StiFile;
using tarvelin::StiFrame;

// Decoding a huge frame proves nothing a small one does not; it only slows
// the run down.
constexpr qint64 LargestDecoded = 1 << 20;
// The subimages taken into the files made of them.
constexpr qsizetype MostTaken = 64;

QHash<quint64, QRgb> drawn(const QImage &picture, QPoint offset)
{
    QHash<quint64, QRgb> pixels;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (const QRgb p = picture.pixel(x, y); qAlpha(p))
                pixels.insert(quint64(quint32(offset.x() + x)) << 32 | quint32(offset.y() + y), p);
    return pixels;
}

bool small(const StiFile &sti, qsizetype i)
{
    const QSize size = sti.subimage(i).size;
    return qint64(size.width()) * size.height() <= LargestDecoded;
}

StiFrame stored(const StiFile &sti, qsizetype i, QPoint offset) { return {{}, offset, {}, &sti, i}; }

void decodedFrames(const StiFile &sti)
{
    for (qsizetype i = 0; i < sti.subimageCount() && i < MostTaken; ++i) {
        const tarvelin::StiSubimage &sub = sti.subimage(i);
        if (!small(sti, i))
            continue;
        const Result<QImage> frame = sti.frame(i);
        if (!frame)
            continue;
        if (sub.size.isEmpty()) {
            fuzz::check(frame->isNull(), "a subimage with no pixels is a null frame");
            continue;
        }
        fuzz::check(frame->size() == sub.size, "a frame is its subimage's size");
        bool anyOpaque = false;
        for (int y = 0; y < frame->height(); ++y)
            for (int x = 0; x < frame->width(); ++x) {
                const QRgb p = frame->pixel(x, y);
                fuzz::check(p == 0 || qAlpha(p) == 0xff, "a pixel is opaque or transparent 0");
                anyOpaque = anyOpaque || p;
            }
        const Result<QByteArray> made = tarvelin::makeSti({{frame.value(), sub.offset, {}}});
        if (!made)
            continue;
        const Result<StiFile> again = StiFile::fromBytes(made.value(), QString());
        fuzz::check(again.ok(), "the writer's STI reads");
        const Result<QImage> back = again->frame(0);
        fuzz::check(back.ok(), "the writer's frame decodes");
        fuzz::check(anyOpaque != again->subimage(0).size.isEmpty(), "a frame without opaque pixels has no size");
        fuzz::check(drawn(back.value(), again->subimage(0).offset) == drawn(frame.value(), sub.offset),
                    "a frame made again draws the same pixels");
    }
}

// The subimages in reverse order, then a picture of a colour the palette
// has, with one frame a direction: the palette needs no new entry.
void reversedWithAPicture(const StiFile &sti)
{
    const qsizetype taken = qMin(sti.subimageCount(), MostTaken);
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.fill(sti.palette()[1]);
    const Result<QByteArray> made = tarvelin::makeSti(
        taken + 1,
        [&](qsizetype i) {
            return Result<StiFrame>(i < taken ? stored(sti, taken - 1 - i, QPoint(int(i), -int(i)))
                                              : StiFrame{picture, {0, 0}, {}});
        },
        {QString(), 1});
    // The sum of the subimages' pixels may pass what the header holds.
    if (!made)
        return;
    const Result<StiFile> again = StiFile::fromBytes(made.value(), QString());
    fuzz::check(again.ok(), "the writer's STI of stored frames reads");
    fuzz::check(again->palette() == sti.palette(), "stored frames and a colour the palette has keep the palette");
    for (qsizetype i = 0; i < taken; ++i) {
        const qsizetype from = taken - 1 - i;
        fuzz::check(again->storedRows(i).value() == sti.storedRows(from).value(), "a stored frame keeps its rows");
        fuzz::check(again->subimage(i).size == sti.subimage(from).size, "a stored frame keeps its size");
        fuzz::check(again->subimage(i).offset == QPoint(int(i), -int(i)), "a stored frame goes at its offset");
        fuzz::check(again->applicationData(i) ==
                        (sti.applicationData(0).isEmpty() ? QByteArray(16, '\0') : sti.applicationData(from)),
                    "a stored frame keeps its record");
    }
    fuzz::check(again->applicationData(taken)[7] == 0 && again->applicationData(taken)[8] == 1,
                "a picture's record numbers its frame");
    fuzz::check(again->storedRows(taken).value() == QByteArray("\x01\x01\x00", 3), "a colour at entry 1 is entry 1");
}

// Subimage 0 of the file with its palette turned, beside subimage 0 as it
// is: mapped onto the palette, it draws the same.
void anotherPalette(const QByteArray &bytes, const StiFile &sti)
{
    if (!small(sti, 0))
        return;
    QByteArray turned = bytes;
    for (int c = 0; c < 256; ++c)
        turned.replace(64 + 3 * c, 3, bytes.mid(64 + 3 * ((c + 1) % 256), 3));
    const Result<StiFile> other = StiFile::fromBytes(turned, QString());
    fuzz::check(other.ok(), "a file with another palette reads as its own did");
    const Result<QImage> frame = other->frame(0);
    if (!frame)
        return;
    const Result<QByteArray> made = tarvelin::makeSti({stored(sti, 0, {}), stored(other.value(), 0, {3, 4})});
    if (!made) {
        fuzz::check(made.detail().contains(QLatin1String("STI miesci 255")), "a mapped frame is refused for its colours alone");
        return;
    }
    const Result<StiFile> again = StiFile::fromBytes(made.value(), QString());
    fuzz::check(again.ok(), "the writer's STI of mapped frames reads");
    fuzz::check(again->storedRows(0).value() == sti.storedRows(0).value(), "the palette's own frame keeps its rows");
    const Result<QImage> back = again->frame(1);
    fuzz::check(back.ok(), "a mapped frame decodes");
    fuzz::check(drawn(back.value(), again->subimage(1).offset) == drawn(frame.value(), {3, 4}),
                "a mapped frame draws the same pixels");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const Result<StiFile> sti = StiFile::fromBytes(bytes, QStringLiteral("plik%1%L2.STI"));
    if (!sti)
        return 0;
    fuzz::check(sti->subimageCount() > 0, "an STI read has a subimage");
    decodedFrames(sti.value());
    if (!sti->indexed())
        return 0;
    const Result<QByteArray> again = tarvelin::makeSti(
        sti->subimageCount(), [&](qsizetype i) { return Result<StiFrame>(stored(sti.value(), i, sti->subimage(i).offset)); },
        {});
    fuzz::check(again.ok() && again.value() == bytes, "an STI made again from its subimages as stored is its bytes");
    reversedWithAPicture(sti.value());
    anotherPalette(bytes, sti.value());
    return 0;
}
