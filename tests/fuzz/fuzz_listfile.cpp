// The list file: whatever text reads as a list, that list written and read
// again is the same list.
#include "fuzzinput.h"
#include "jsd/listfile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QStringLiteral("lista%1%L2%99.txt");
    const tarvelin::Result<QList<int>> read = tarvelin::parseListFile(fuzz::bytesOf(data, size), name);
    if (!read)
        return 0;
    const tarvelin::Result<QList<int>> again = tarvelin::parseListFile(tarvelin::listFileText(read.value()), name);
    fuzz::check(again.ok(), "a list written reads");
    fuzz::check(again.value() == read.value(), "a list written reads as itself");
    return 0;
}
