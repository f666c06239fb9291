// A JSD file read back into its box types. Whatever the reader recovers,
// building those types from the same templates gives the file's bytes.
// The first byte picks the templates: the shipped ones (even) or a few made
// from the input (odd), which may be equal or each other's beginnings.
#include "fuzzinput.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdreader.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const tarvelin::JsdTemplates shipped = tarvelin::loadJsdTemplates(QStringLiteral(TARVELIN_ASSETS_DIR)).value();
    fuzz::check(!shipped.isEmpty(), "the shipped templates read");
    fuzz::Input input(fuzz::bytesOf(data, size));
    tarvelin::JsdTemplates templates = shipped;
    if (input.byte() % 2) {
        templates.clear();
        for (int type = 1, count = 1 + input.byte() % 4; type <= count; ++type) {
            QByteArray record;
            for (int length = tarvelin::JsdMinTemplate + input.byte() % 8; record.size() < length;)
                record += char(input.byte());
            templates.insert(type, record);
        }
    }
    const QByteArray file = input.rest();
    const tarvelin::Result<tarvelin::JsdRecovered> read =
        tarvelin::readJsd(file, templates, QStringLiteral("plik%1%L2%99.jsd"));
    if (!read)
        return 0;
    const tarvelin::Result<QByteArray> built = tarvelin::assembleJsd(read->types, templates);
    fuzz::check(built.ok(), "the recovered list builds");
    fuzz::check(built.value() == file, "the recovered list builds the same file");
    return 0;
}
