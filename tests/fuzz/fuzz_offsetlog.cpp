// The offset log's CSV round trip, both ways: any CSV that reads gives a
// log whose CSV reads as the same log, and a log made from the input (names
// of any characters, '%' among them, and any numbers) reads back from its
// CSV as itself.
#include "core/offsetlog.h"
#include "fuzzinput.h"
#include "offsetlogreader.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    if (const auto read = offsetlogreader::readOffsetLog(bytes)) {
        const auto again = offsetlogreader::readOffsetLog(read->csv());
        fuzz::check(again.has_value(), "a log's CSV reads");
        fuzz::check(*again == *read, "a log's CSV reads as the log");
    }

    fuzz::Input input(bytes);
    tarvelin::OffsetLog log;
    while (!input.atEnd()) {
        const QString file = input.text();
        tarvelin::Offsets offsets;
        offsets.imageX = qint32(input.number(4));
        offsets.imageY = qint32(input.number(4));
        offsets.shadowX = qint32(input.number(4));
        offsets.shadowY = qint32(input.number(4));
        offsets.type = qint16(input.number(2));
        // A row needs a name to be read back by.
        if (!file.isEmpty())
            log.record(file, offsets);
    }
    const auto read = offsetlogreader::readOffsetLog(log.csv());
    fuzz::check(read.has_value(), "a made log's CSV reads");
    fuzz::check(*read == log, "a made log's CSV reads as the log");
    return 0;
}
