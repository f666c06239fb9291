// The offset log's CSV read back by the program's reader, both ways: any
// CSV that reads gives a log whose CSV reads as the same log, any that does
// not is refused naming the file and a line the text has; and a log made
// from the input (names of any characters, '%' among them, and any numbers)
// reads back from its CSV as itself.
#include "core/offsetlog.h"
#include "core/offsetlogreader.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString name = QStringLiteral("log%1.csv");
    if (const auto read = tarvelin::parseOffsetLog(bytes, name)) {
        const auto again = tarvelin::parseOffsetLog(read->csv(), name);
        fuzz::check(again.ok(), "a log's CSV reads");
        fuzz::check(again.value() == read.value(), "a log's CSV reads as the log");
    } else {
        const QString prefix = QStringLiteral("Nie mozna wczytac dziennika przesuniec log%1.csv: wiersz ");
        const QString message = read.message();
        fuzz::check(message.startsWith(prefix), "a refusal names the file and a line");
        const qsizetype colon = message.indexOf(QLatin1Char(':'), prefix.size());
        bool number = false;
        const qsizetype line = message.sliced(prefix.size(), colon - prefix.size()).toLongLong(&number);
        fuzz::check(number && line >= 1 && line <= bytes.count('\n') + bytes.count('\r') + 1,
                    "the line a refusal names is in the text");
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
    const auto read = tarvelin::parseOffsetLog(log.csv(), name);
    fuzz::check(read.ok(), "a made log's CSV reads");
    fuzz::check(read.value() == log, "a made log's CSV reads as the log");
    return 0;
}
