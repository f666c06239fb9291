// The offsets line Ctrl+Shift+V reads: whatever text reads as offsets, the
// line the copy writes of them reads as the same offsets.
#include "core/offsetsline.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const tarvelin::Result<tarvelin::Offsets> read =
        tarvelin::readOffsetsLine(QString::fromUtf8(fuzz::bytesOf(data, size)));
    if (!read)
        return 0;
    const tarvelin::Offsets &o = read.value();
    fuzz::check(o.type >= 0 && o.type <= 24, "a type read is none or a palette member's");
    for (const qint32 number : {o.imageX, o.imageY, o.shadowX, o.shadowY})
        fuzz::check(qAbs(qint64(number)) <= 1000000000, "a number read stays within 10^9");
    if (o.type == 0)
        return 0;
    const tarvelin::Result<tarvelin::Offsets> again = tarvelin::readOffsetsLine(tarvelin::offsetsLine(o));
    fuzz::check(again.ok(), "a line written reads");
    fuzz::check(again.value() == o, "a line written reads as itself");
    return 0;
}
