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
    const tarvelin::ListRead read = tarvelin::parseListFile(fuzz::bytesOf(data, size), name);
    if (!read.error.isEmpty())
        return 0;
    const tarvelin::ListRead again = tarvelin::parseListFile(tarvelin::listFileText(read.entries), name);
    fuzz::check(again.error.isEmpty(), "a list written reads");
    fuzz::check(again.entries == read.entries, "a list written reads as itself");
    return 0;
}
