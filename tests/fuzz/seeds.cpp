// Writes every fuzz target's seed inputs below the folder given, one folder
// a target: pictures of every kind the program reads, JSD files and lists
// the builder makes, STI files, names and logs, command lines. All of it is made here,
// so the seeds change with the writers.
#include "assets/bmpwriter.h"
#include "assets/gifwriter.h"
#include "assets/indexed.h"
#include "core/offsetlog.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdreader.h"
#include "jsd/listfile.h"
#include "pcxwriter.h"
#include "picturebytes.h"
#include "sti/stiwriter.h"
#include "stibytes.h"
#include "tgawriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Set once in main() before the first seed; seed() puts each target's folder below it.
QString outDir;
// Starts true and can only turn false: one failed file makes the exit code 1, however many later
// ones succeed.
bool written = true;

// Puts the bytes in a file of that name in the target's folder. A name used twice for one target
// overwrites the first, and a seed from an earlier run whose name is no longer made stays there.
void seed(const char *target, const QString &name, const QByteArray &bytes)
{
    const QString dir = outDir + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + name);
    // The old value of written comes last in the chain, so a seed is still tried after an earlier
    // one failed, yet its success cannot hide that failure. The flush brings out an error that
    // buffering would hold back.
    written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
              file.flush() && written;
}

// The format has to be named, since a buffer has no file suffix for Qt to choose it by.
QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    picture.save(&out, format);
    return bytes;
}

// A NUL stands between the parts but not after the last: "a" and "b" become three bytes.
// Input::chunk() splits at the same byte and takes the end of the input as the last part's end.
QByteArray joined(const QStringList &parts) { return parts.join(QChar(0)).toUtf8(); }

void pictures()
{
    const QImage indexed = fiveColours();
    const QImage rgb = indexed.convertToFormat(QImage::Format_RGB32);
    const QImage argb = fiveColoursSeeThrough();
    const QImage grey = fiveColoursGrey();

    seed("picture", QStringLiteral("bmp24.bmp"), tarvelin::assets::bmp24(rgb));
    seed("picture", QStringLiteral("bmp8.bmp"), tarvelin::assets::bmp8(indexed));
    seed("picture", QStringLiteral("os2.bmp"), bmpFile(12, 9, 6, 24, 0, {}, bmpRows(rgb)));
    seed("picture", QStringLiteral("topdown.bmp"), bmpFile(40, 9, -6, 24, 0, {}, bmpRows(rgb, false)));
    seed("picture", QStringLiteral("rle8.bmp"), rle8(9));
    QList<QRgb> palette = indexed.colorTable();
    // A 4-bit pixel can name 16 colours, so the table is brought to exactly that many.
    palette.resize(16);
    // Runs, a delta, an odd absolute run and early ends of line and bitmap.
    const QByteArray rle4("\x05\x12\x00\x00\x00\x03\x34\x50\x00\x02\x01\x01\x02\x77\x00\x00\x00\x01", 18);
    seed("picture", QStringLiteral("rle4.bmp"), bmpFile(40, 6, 4, 4, 2, palette, rle4));
    // Grown again for 8-bit pixels; the entries from 16 on are 0, whatever the picture's own table
    // held there.
    palette.resize(256);
    // The length is given because the data holds NUL bytes, and a QByteArray made from the bare
    // literal would end at the first one.
    const QByteArray rle8Delta("\x02\x01\x00\x02\x02\x01\x02\x02\x00\x00\x00\x03\x04\x05\x06\x00\x00\x01", 18);
    seed("picture", QStringLiteral("rle8delta.bmp"), bmpFile(40, 6, 4, 8, 1, palette, rle8Delta));
    seed("picture", QStringLiteral("assets.gif"), tarvelin::assets::gif(indexed));
    // 120 is 12 * 10, one for each pixel, so the size and the count have to change together.
    seed("picture", QStringLiteral("codes.gif"), gifOfCodes(12, 10, gifPixelCodes(120)));
    seed("picture", QStringLiteral("rgb.png"), encoded(rgb, "PNG"));
    seed("picture", QStringLiteral("alpha.png"), encoded(argb, "PNG"));
    seed("picture", QStringLiteral("indexed.png"), encoded(indexed, "PNG"));
    seed("picture", QStringLiteral("small.jpg"), encoded(rgb, "JPEG"));
    seed("picture", QStringLiteral("8bit.pcx"), pcx(indexed));
    seed("picture", QStringLiteral("24bit.pcx"), pcx(rgb));
    seed("picture", QStringLiteral("24.tga"), tga(rgb));
    seed("picture", QStringLiteral("24footer.tga"), tga(rgb, {.topDown = true, .footer = true}));
    seed("picture", QStringLiteral("32rle.tga"), tga(argb, {.runLength = true}));
    seed("picture", QStringLiteral("16.tga"), tga(rgb, {.depth = 16}));
    seed("picture", QStringLiteral("mapped.tga"), tga(indexed));
    seed("picture", QStringLiteral("mappedrle.tga"), tga(indexed, {.runLength = true}));
    seed("picture", QStringLiteral("grey.tga"), tga(grey));
    seed("picture", QStringLiteral("greyrle.tga"), tga(grey, {.runLength = true, .footer = true}));
}

void stiFiles()
{
    const QImage argb = fiveColoursSeeThrough();
    const QImage rgb = fiveColours().convertToFormat(QImage::Format_RGB32);
    const QByteArray animation = stibytes::record(1, 2, 0x02);
    seed("sti", QStringLiteral("frames.sti"),
         tarvelin::makeSti({{argb, {-4, -30}, {}}, {rgb, {2, 3}, {}}, {argb.mirrored(true, false), {0, -1}, {}}})
             .value());
    seed("sti", QStringLiteral("animated.sti"),
         tarvelin::makeSti({{argb, {0, 0}, animation}, {rgb, {-1, 0}, {}}}).value());
    // Twelve values for the 4 by 3 pixels. The largest is 11 * 5475 = 60225, still within 16 bits,
    // so none wraps and all differ.
    QList<quint16> pixels;
    for (int i = 0; i < 12; ++i)
        pixels << quint16(i * 0x1563);
    seed("sti", QStringLiteral("rgb565.sti"), stibytes::rgb565(4, 3, pixels));
    // Literal runs of index 0 and runs cut short, which the writer never makes.
    const stibytes::Subimage literalZero{QByteArray("\x03\x07\x00\x09\x00\x01\x05\x01\x00\x81\x00", 11), 1, -1, 3, 2};
    seed("sti", QStringLiteral("literalzero.sti"), stibytes::indexed({literalZero}));
    // A subimage with no pixels, records, bytes after them; a pixel block
    // out of subimage order, with bytes no subimage uses.
    const stibytes::Subimage blank{QByteArray("\x83\x00\x83\x00", 4), 4, 4, 3, 2};
    // One record for each of the three subimages, in their order. fuzz_sti compares the file made
    // again with its whole input, so the trailing bytes have to come back as well.
    seed("sti", QStringLiteral("nopixels.sti"),
         stibytes::indexed({literalZero, {{}, 2, 2, 0, 0}, blank},
                           stibytes::record(0, 3) + stibytes::record(1, 3, 0x3f) + stibytes::record(2, 3)) +
             "after");
    seed("sti", QStringLiteral("outoforder.sti"), stibytes::outOfOrder(literalZero, blank));

    // For the write-back: moves, the byte flipped on disk (none past the
    // end), the file.
    const QByteArray frames =
        tarvelin::makeSti({{argb, {-4, -30}, {}}, {rgb, {2, 3}, {}}, {argb, {-32768, 32767}, animation}}).value();
    // Read as 4294967295, far past the end of the file, so the target flips nothing.
    const QByteArray noFlip("\xff\xff\xff\xff", 4);
    // Two moves, each a frame and two signed bytes: frame 1 by (2, -1), then frame 2 by (-2, 0).
    // Frame 0 is not moved and has to keep its stored offset.
    seed("stiwrite", QStringLiteral("moved.bin"), QByteArray("\x02\x01\x02\xff\x02\xfe\x00", 7) + noFlip + frames);
    // A move count of zero: the frames are only stepped through, so writing the log back must
    // leave every offset as it was.
    seed("stiwrite", QStringLiteral("viewed.bin"), QByteArray(1, '\0') + noFlip + frames);
    // One move, frame 0 by (1, 1), then the number 100, lowest byte first. Byte 100 is changed on
    // disk after the file was opened, so the target expects the write to leave the file alone
    // despite the move.
    seed("stiwrite", QStringLiteral("changed.bin"), QByteArray("\x01\x00\x01\x01", 4) + QByteArray("\x64\0\0\0", 4) + frames);
}

void jsdFiles()
{
    const tarvelin::JsdTemplates shipped = tarvelin::loadJsdTemplates(QStringLiteral(TARVELIN_ASSETS_DIR)).value();
    // The length of a list names its seed, here shipped1, shipped3, shipped4 and shipped0, so a
    // further list needs a length of its own or it replaces one of these.
    const QList<QList<int>> lists{{1}, {1, 2, 3}, {24, 7, 7, 12}, {}};
    for (const QList<int> &types : lists)
        seed("jsdreader", QStringLiteral("shipped%1").arg(types.size()),
             QByteArray(1, '\0') + tarvelin::assembleJsd(types, shipped).value());
    // Templates from the input: two equal and one the others' beginning.
    const QByteArray record("ABCDEFGH\x00IJ", 11);
    // Types 1 and 2 cannot be told apart by their template bytes, and the 9 bytes of type 3 match
    // the start of either.
    tarvelin::JsdTemplates own{{1, record}, {2, record}, {3, record.left(9)}};
    QByteArray head("\x01\x02", 2);
    // Before each template goes one byte with its length beyond JsdMinTemplate, so a template here
    // may be at most 255 bytes longer than that.
    for (int type = 1; type <= 3; ++type)
        head += char(own[type].size() - tarvelin::JsdMinTemplate) + own[type];
    // The short template stands both first and last, around the two equal ones.
    seed("jsdreader", QStringLiteral("own"), head + tarvelin::assembleJsd({3, 1, 2, 3}, own).value());
}

void lists()
{
    seed("listfile", QStringLiteral("three"), tarvelin::listFileText({1, 7, 24}));
    seed("listfile", QStringLiteral("empty"), tarvelin::listFileText({}));
    // The byte-order mark comes before the last line, not at the start of the file. Its literal is
    // kept apart from the "5", which would otherwise be read as one more hex digit of the escape.
    seed("listfile", QStringLiteral("comments"), QByteArray("# lista\n 3 \n\n12 # wieza\r\n\xef\xbb\xbf" "5\n"));
}

void names()
{
    // Text order puts walk_10 before walk_2 and number order the reverse; Walk_1 and walk_01 have
    // the same number and differ in case and a leading zero.
    seed("frameorder", QStringLiteral("frames"),
         joined({QStringLiteral("walk_2.png"), QStringLiteral("walk_10.png"), QStringLiteral("Walk_1.png"),
                 QStringLiteral("walk_01.png")}));
    seed("frameorder", QStringLiteral("digits"),
         joined({QStringLiteral("a1b2"), QStringLiteral("a1b10"), QStringLiteral("a01b2"), QStringLiteral("a001")}));
    // Digits of other scripts and letters past ASCII.
    seed("frameorder", QStringLiteral("scripts"),
         joined({QStringLiteral("15"), QString(QChar(0x100)), QString(QChar(0x661)), QStringLiteral("x\u06f15")}));
}

void logs()
{
    tarvelin::OffsetLog log;
    log.record(QStringLiteral("walk_1.png"), {-2, 0, 4, 3, 7});
    // The lowest int is written as a subtraction because 2147483648 alone does not fit an int.
    log.record(QStringLiteral("walk_10.png"), {2147483647, -2147483647 - 1, 0, 1, 24});
    // The comma, quotes and line break all need quoting in a CSV field, and %1 is a place
    // QString::arg() would fill in.
    log.record(QStringLiteral("a,\"b\"\r\nc%1.png"), {1, 2, 3, 4, -5});
    seed("offsetlog", QStringLiteral("log.csv"), log.csv());
    // What another program may leave: CR LF, a byte-order mark, empty
    // lines, quoted numbers; and one line of each refusal.
    seed("offsetlog", QStringLiteral("crlf.csv"), "\xef\xbb\xbf" + QByteArray(log.csv()).replace("\n", "\r\n\r\n"));
    seed("offsetlog", QStringLiteral("sti.csv"),
         QByteArray("file,image_dx,image_dy,shadow_dx,shadow_dy,type\nCRATES.STI:0,\"-3\",4,5,6,7\nCRATES.STI:1,1,2,3,4,5"));
    // The rows in turn: text after a closing quote, a number one above the signed 16-bit range,
    // too few fields, and a quote never closed.
    seed("offsetlog", QStringLiteral("refused.csv"),
         QByteArray("file,image_dx,image_dy,shadow_dx,shadow_dy,type\n\"a\"b,1,2,3,4,5\na,1,2,3,4,32768\na,1\n\"open"));
    // The lengths 12 and 6 count the NUL that ends each name; 18 bytes of numbers follow it.
    seed("offsetlog", QStringLiteral("rows"), QByteArray("walk%2b.png\0", 12) + QByteArray(18, '\x07') +
                                                  QByteArray("x.png\0", 6) + QByteArray(18, '\xff'));
}

void offsetsLines()
{
    seed("offsetsline", QStringLiteral("copied"), tarvelin::offsetsLine({-2, 0, 4, 3, 7}).toUtf8());
    seed("offsetsline", QStringLiteral("far"), tarvelin::offsetsLine({32767, -32768, -1, 1, 24}).toUtf8());
    seed("offsetsline", QStringLiteral("untyped"), QByteArray(" IMAGE +1 , -1\tshadow 0,9\r\n"));
    // The 20-digit number is past the signed 64-bit range but within the unsigned one, so a parser
    // cannot rely on a wider signed type to hold it.
    seed("offsetsline", QStringLiteral("long"), QByteArray("image 12345678901234567890,0 shadow 0,-0 type 1"));
}

void commandLines()
{
    const QList<QStringList> lines{{QStringLiteral("--help")},
                                   {QStringLiteral("--version")},
                                   {QStringLiteral("image.png"), QStringLiteral("shadow.png")},
                                   {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                   {QStringLiteral("--bogus")},
                                   {QStringLiteral("--"), QStringLiteral("-h")}};
    // Seeds are named by position, line0 to line5, so a line put in the middle renames those after
    // it.
    for (int i = 0; i < lines.size(); ++i)
        seed("commandline", QStringLiteral("line%1").arg(i), joined(lines[i]));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds FOLDER\n");
        return 2;
    }
    // The argument comes in the system's own encoding, and outDir must be set before the first
    // call below.
    outDir = QString::fromLocal8Bit(argv[1]);
    pictures();
    stiFiles();
    jsdFiles();
    lists();
    names();
    logs();
    offsetsLines();
    commandLines();
    // Told once at the end, however many seeds failed; the exit code is then 1, while 2 means
    // wrong arguments.
    if (!written)
        std::fprintf(stderr, "fuzz-seeds: cannot write below %s\n", argv[1]);
    return written ? 0 : 1;
}
