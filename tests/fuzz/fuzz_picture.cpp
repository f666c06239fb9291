// Pictures from bytes, by every decoder the program uses: Qt's, its own RLE
// BMP, and SDL2_image's PCX and TGA. A picture comes with no reason, a
// reason with no picture, and the same bytes always give the same pixels,
// so none of them is memory the decoder never wrote.
#include "pictures/pictureload.h"
#include "fuzzinput.h"

#include <QBuffer>
#include <QCoreApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    fuzz::silenceQt();
    return 0;
}

namespace {

// Each decode gets memory filled with a byte of its own where glibc's malloc
// serves it (the g++ replay); under ASan new memory holds what was there
// before, which differs as much between two decodes.
tarvelin::LoadedPicture decode(QByteArray bytes, int fill)
{
#ifdef __GLIBC__
    mallopt(M_PERTURB, fill);
#else
    Q_UNUSED(fill);
#endif
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return tarvelin::decodePicture(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    tarvelin::LoadedPicture first = decode(bytes, 0x11);
    fuzz::check(first ? !first->isNull() : !first.message().isEmpty(), "a picture or a reason");
    fuzz::check(first || tarvelin::faultOf(first) != tarvelin::PictureFault::None, "a fault with its reason");
    if (!first)
        return 0;
    fuzz::check(first->width() <= 32767 && first->height() <= 32767, "a side within the bars");
    // Decoded again while the first is still held, into other memory, and
    // both compared as shown: opaque (Qt's comparison of palette pictures
    // reads past a palette that does not cover every index).
    tarvelin::LoadedPicture second = decode(bytes, 0x77);
    fuzz::check(tarvelin::flattenPicture(first.value(), qRgb(212, 208, 200)), "flattened");
    fuzz::check(second && tarvelin::flattenPicture(second.value(), qRgb(212, 208, 200)), "flattened again");
    fuzz::check(second.value() == first.value(), "the same pixels from the same bytes");
    return 0;
}
