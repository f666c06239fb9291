#include "core/stipicture.h"

#include <vector>

namespace tarvelin {

namespace {

// The opaque pixels of a decoded frame: alpha 0xff; the rest is 0.
bool anyOpaqueIs(const QImage &frame, QRgb colour)
{
    const QRgb wanted = 0xff000000u | colour;
    const int width = frame.width(), height = frame.height();
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (line[x] == wanted)
                return true;
    }
    return false;
}

QRgb freeColour(const QImage &frame, QRgb preferred)
{
    if (!anyOpaqueIs(frame, preferred))
        return preferred;
    // The palette's 256 colours at most in an indexed frame; a 16-bit RGB
    // frame has 65536 at most, so a colour is always free.
    std::vector<bool> used(size_t(1) << 24);
    const int width = frame.width(), height = frame.height();
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (qAlpha(line[x]) != 0)
                used[line[x] & 0xffffffu] = true;
    }
    for (size_t c = 0; c < used.size(); ++c)
        if (!used[c])
            return QRgb(c);
    return preferred;
}

} // namespace

Result<KeyedPicture> keyedStiFrame(const StiFile &sti, qsizetype subimage, QRgb preferred)
{
    Result<QImage> frame = sti.frame(subimage);
    if (!frame)
        return frame.refusal();
    // A subimage with no pixels: one pixel of the key, which shows nothing.
    if (frame->isNull()) {
        QImage nothing(1, 1, QImage::Format_RGB32);
        nothing.fill(0xff000000u | preferred);
        return KeyedPicture{std::move(nothing), colorRefFromRgb(preferred & 0xffffffu)};
    }
    const QRgb key = freeColour(frame.value(), preferred & 0xffffffu);
    QImage picture = std::move(frame.value());
    // What flattenPicture gives, without its blend: a frame's pixels have
    // alpha 0 or 0xff only, so each is either the key or itself.
    const QRgb keyPixel = 0xff000000u | key;
    const int width = picture.width(), height = picture.height();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = line[x] == 0 ? keyPixel : line[x];
    }
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    return KeyedPicture{std::move(picture), colorRefFromRgb(key)};
}

} // namespace tarvelin
