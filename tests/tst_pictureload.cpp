/*
 * Checks what decodePicture() makes of whole, cut, oversized, malformed and unusual BMP, GIF, PCX,
 * TGA and PNG data, and how flattenPicture() lays see-through pixels over a background. The data
 * functions build byte arrays, either from shipped files or from fixture writers, often with
 * single header fields overwritten through patched(). The decoding tests pass each array through
 * decode() and then look at both sides of the result: the picture, and the fault with its Polish
 * message. Messages are compared as literal text, so rewording one in the decoder means changing
 * it here too. The flattening tests build their images in memory and skip decoding.
 */
#include "pictures/pictureload.h"

#include "pcxwriter.h"
#include "picturebytes.h"
#include "tgawriter.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QTest>

using namespace tarvelin;

namespace {

// A file that cannot be opened gives an empty array rather than a failure, so a wrong assets
// folder shows up only in what the caller does with the bytes.
QByteArray shipped(const char *name)
{
    QFile file(QStringLiteral(TARVELIN_ASSETS_DIR "/IMAGES/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The array is taken by value because QBuffer works on the array it is given without copying it;
// the parameter keeps the bytes alive until decodePicture() returns.
LoadedPicture decode(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodePicture(buffer);
}

// Every index its own colour, index 0 unlike any other.
QList<QRgb> distinctPalette(int count)
{
    // Red equals the index, so colours stay distinct up to 256 entries. Index 0 comes out as pure
    // green (0, 255, 0), which cannot be mistaken for the black of zeroed memory.
    QList<QRgb> palette;
    for (int i = 0; i < count; ++i)
        palette << qRgb(i, 255 - i, (i * 37) & 255);
    return palette;
}

} // namespace

// Qt Test pairs each test slot with the slot of the same name plus _data, and runs the test once
// per row. Renaming one of a pair without the other leaves QFETCH with no columns to read.
class TestPictureLoad : public QObject
{
    Q_OBJECT

private slots:
    // Data that ends before its picture does is refused; data that holds
    // all of it, whatever follows, reads as the whole file does.
    void completeness_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fault");
        const QByteArray cell = shipped("CELL.BMP");
        const QByteArray box = shipped("BOX_007.GIF");
        // The cut rows below rely on these two facts: the BMP is longer than the 1200 bytes kept
        // of it, and the GIF ends with a zero-length block (00) and the trailer (3b). If either
        // changes, this stops the data function before misleading rows are added.
        QVERIFY(cell.size() == 2334 && box.endsWith(QByteArray("\x00\x3b", 2)));
        const int ok = int(PictureFault::None), cut = int(PictureFault::Truncated);
        QTest::newRow("BMP whole") << cell << ok;
        QTest::newRow("BMP with bytes after it") << cell + QByteArray(7, 'x') << ok;
        QTest::newRow("BMP one byte short") << cell.chopped(1) << cut;
        QTest::newRow("BMP cut to 1200 bytes") << cell.left(1200) << cut;
        // 54 bytes are the 14-byte file header plus the 40-byte info header. The 30 bytes of the
        // next row end 16 bytes into the info header.
        QTest::newRow("BMP without pixels") << cell.left(54) << cut;
        QTest::newRow("BMP cut in the info header") << cell.left(30) << cut;
        QImage indexed(13, 5, QImage::Format_Indexed8);
        indexed.setColorTable({qRgb(1, 2, 3), qRgb(200, 100, 0)});
        indexed.fill(1);
        QByteArray bmp8;
        QBuffer out(&bmp8);
        out.open(QIODevice::WriteOnly);
        QVERIFY(indexed.save(&out, "BMP"));
        QTest::newRow("8-bit BMP whole") << bmp8 << ok;
        // Palette entries take 4 bytes in this kind of BMP, so 6 bytes past the headers end in the
        // middle of the second entry.
        QTest::newRow("8-bit BMP cut in its palette") << bmp8.left(54 + 6) << cut;
        QTest::newRow("RLE8 BMP whole") << rle8(9) << ok;
        // Only the end-of-bitmap marker may be missing: with two bytes gone every row is still
        // there, while five bytes reach back into a row.
        QTest::newRow("RLE8 BMP ending after its last row") << rle8(9).chopped(2) << ok;
        QTest::newRow("RLE8 BMP cut in a row") << rle8(9).chopped(5) << cut;
        QImage rgb(7, 5, QImage::Format_RGB32);
        rgb.fill(qRgb(20, 40, 60));
        // A negative height means the top row comes first. Seven 24-bit pixels take 21 bytes,
        // padded to 24, so chopping 3 bytes below removes only the last row's padding, and that
        // already counts as cut. Keeping 54 + 24 bytes leaves the headers and one row of five.
        const QByteArray topDown = bmpFile(40, 7, -5, 24, 0, {}, bmpRows(rgb, false));
        QTest::newRow("top-down BMP whole") << topDown << ok;
        QTest::newRow("top-down BMP cut in its last row") << topDown.chopped(3) << cut;
        QTest::newRow("top-down BMP cut to its first row") << topDown.left(54 + 24) << cut;
        QTest::newRow("GIF whole") << box << ok;
        // The trailer may be missing because the picture's data is already closed by the
        // zero-length block before it; once that block is gone too, the data counts as cut.
        QTest::newRow("GIF without its trailer") << box.chopped(1) << ok;
        QTest::newRow("GIF without the blocks' terminator") << box.chopped(2) << cut;
        QTest::newRow("GIF cut in half") << box.left(box.size() / 2) << cut;
        // The GIF header and screen description take 13 bytes, so 20 bytes end 7 bytes into the
        // colour table.
        QTest::newRow("GIF cut in its colour table") << box.left(20) << cut;
        // The block structure whole, the codes inside it not.
        QTest::newRow("GIF of 9-bit codes whole") << gifOfCodes(12, 10, gifPixelCodes(120)) << ok;
        QList<int> early = gifPixelCodes(120);
        // The blocks themselves stay well formed here, so only decoding the codes and counting
        // pixels against 12 x 10 = 120 can show that the picture is incomplete.
        early.insert(60, GifEnd);
        QTest::newRow("GIF whose end code comes early") << gifOfCodes(12, 10, early) << cut;
        QTest::newRow("GIF whose codes stop early") << gifOfCodes(12, 10, gifPixelCodes(120).mid(0, 100)) << cut;
        QList<int> late = gifPixelCodes(200 * 120);
        // 2000 codes of 9 bits are 2250 bytes, so the early end code lies within the last 4 KB of
        // the file, with most of the 24000 pixels already decoded before it.
        late.insert(late.size() - 2000, GifEnd);
        QTest::newRow("GIF whose end code comes in its last 4 KB") << gifOfCodes(200, 120, late) << cut;
        // One bit in 4 planes is a layout the decoder accepts, and the picture is only 1 pixel
        // wide, so no size rule stops it. At 12304 bytes per plane, a row needs 4 x 12304 = 49216
        // decoded bytes. The 500 bytes that follow are below 0xC0 and so stand for themselves in
        // PCX, which gives about a hundredth of the first of 10800 rows.
        QByteArray longLines = patched(patched(pcxHeaderOnly(1, 10800), 3, 1, 1), 65, 4, 1);
        longLines = patched(longLines, 66, 12304, 2) + QByteArray(500, '\x01');
        QTest::newRow("PCX of long lines, most of them missing") << longLines << cut;
        const QImage picture = fiveColours();
        QTest::newRow("TGA whole") << tga(picture) << ok;
        // This TGA is written without a footer, so its last byte belongs to the picture; with a
        // footer, chopping one byte would test something else.
        QTest::newRow("TGA cut in its last row") << tga(picture).chopped(1) << cut;
        QTest::newRow("TGA run-length whole") << tga(picture, {.runLength = true}) << ok;
        QTest::newRow("TGA run-length cut") << tga(picture, {.runLength = true}).chopped(2) << cut;
    }
    void completeness()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fault);
        const LoadedPicture read = decode(bytes);
        QCOMPARE(int(faultOf(read)), fault);
        // Any fault other than the row's own has failed above, so the else branch deals only with
        // pictures that were read.
        if (faultOf(read) == PictureFault::Truncated) {
            QVERIFY(!read);
            QCOMPARE(read.message(), QStringLiteral("plik jest uszkodzony (dane koncza sie przedwczesnie)"));
        } else {
            QVERIFY2(read.message().isEmpty(), qPrintable(read.message()));
            QVERIFY(read && !read->isNull());
        }
    }

    // The size comes from the header, so nothing of that size is made.
    void tooBig_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QString limit = QString::number(pictureMemoryLimitMB());
        // Only the headers are kept; width lies at offset 18 and height at 22, each as 4
        // little-endian bytes. put32 changes this one array in place, but rows already added keep
        // their own bytes, because QByteArray detaches on writing.
        QByteArray bmp = shipped("CELL.BMP").left(54);
        const auto put32 = [&bmp](int at, quint32 value) {
            for (int i = 0; i < 4; ++i)
                bmp[at + i] = char(value >> (8 * i));
        };
        // 40000 x 40000 also breaks the limits on side length and on BMP points, yet the memory
        // limit is the reason expected. These rows therefore fix the order of the checks as well
        // as their limits.
        put32(18, 40000);
        put32(22, 40000);
        QTest::newRow("BMP 40000 x 40000") << bmp << "obrazek jest za duzy (40000 x 40000, ponad " + limit + " MB)";
        // 400000000 points pass 268435456, while both sides stay under 32767, so the BMP point
        // limit is the one reported.
        put32(18, 20000);
        put32(22, 20000);
        QTest::newRow("BMP 20000 x 20000") << bmp
                                           << "obrazek jest za duzy (20000 x 20000, ponad 268435456 punktow w BMP)";
        // The largest signed 32-bit sides: at 4 bytes a pixel the product no longer fits a signed
        // 64-bit number, and it must still be reported as over the limit instead of wrapping to
        // something small.
        put32(18, 2147483647);
        put32(22, 2147483647);
        QTest::newRow("BMP 2147483647 x 2147483647")
            << bmp << "obrazek jest za duzy (2147483647 x 2147483647, ponad " + limit + " MB)";
        // At 4 bytes a pixel this is about 4154 MB, just above the 4096 MB that memoryLimit()
        // allows the limit to reach, so the row holds whatever limit the machine gives.
        QTest::newRow("PNG 33000 x 33000, header only")
            << pngDeclaring(33000, 33000) << "obrazek jest za duzy (33000 x 33000, ponad " + limit + " MB)";
        const QString side = QStringLiteral("obrazek jest za duzy (40000 x 8, bok ponad 32767)");
        // This PNG is complete and needs little over 1 MB, which leaves the side length as the
        // only ground for refusing it.
        QImage wide(40000, 8, QImage::Format_RGB32);
        wide.fill(qRgb(1, 2, 3));
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        QVERIFY(wide.save(&out, "PNG"));
        QTest::newRow("PNG 40000 x 8") << png << side;
        QTest::newRow("PNG 8 x 40000") << pngDeclaring(8, 40000)
                                       << QStringLiteral("obrazek jest za duzy (8 x 40000, bok ponad 32767)");
        QTest::newRow("PCX 40000 x 8, header only") << pcxHeaderOnly(40000, 8) << side;
        // The picture is tiny, but the bytes-per-line field at offset 66 is separate from the
        // width and has a limit of its own.
        QTest::newRow("PCX 9 x 8 of lines longer than 32767 bytes")
            << patched(pcxHeaderOnly(9, 8), 66, 43910, 2)
            << QStringLiteral("obrazek jest za duzy (9 x 8, ponad 32767 bajtow w wierszu PCX)");
        // A TGA header is 18 bytes, with the width in two bytes at offset 12.
        QTest::newRow("TGA 40000 x 8, header only") << patched(tga(fiveColours(QSize(9, 8))).left(18), 12, 40000, 2) << side;
        // A GIF's screen is the picture, whatever the size of its image.
        const auto gifScreen = [](int width, int height) {
            // Offsets 6 and 8 hold the screen's width and height; the image inside stays 4 x 4, so
            // only the screen can make the picture too big.
            return patched(patched(gifOfCodes(4, 4, gifPixelCodes(16)), 6, quint32(width), 2), 8, quint32(height), 2);
        };
        QTest::newRow("GIF screen 40000 x 8") << gifScreen(40000, 8) << side;
        // With no screen, the image's place and size make it.
        const QByteArray noScreen = patched(patched(gifScreen(0, 0), 13 + 768 + 1, 39996, 2), 13 + 768 + 3, 4, 2);
        QTest::newRow("GIF of no screen, its image placed past the bars")
            << noScreen << QStringLiteral("obrazek jest za duzy (40000 x 8, bok ponad 32767)");
        // Qt's GIF reader refuses a screen of 16384 x 16384 pixels or more.
        QTest::newRow("GIF screen 16384 x 16384")
            << gifScreen(16384, 16384) << "obrazek jest za duzy (16384 x 16384, ponad 268435455 punktow w GIF)";
        // One column narrower gives 268419072 points, under the limit. The empty reason means this
        // row is decoded in full, which takes about 1 GB at 4 bytes a pixel.
        QTest::newRow("GIF screen 16383 x 16384, one pixel fewer") << gifScreen(16383, 16384) << QString();
    }
    void tooBig()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const LoadedPicture read = decode(bytes);
        QCOMPARE(read.message(), reason);
        // An empty reason marks a row that must be read; any other text calls for TooBig and no
        // picture.
        QCOMPARE(faultOf(read), reason.isEmpty() ? PictureFault::None : PictureFault::TooBig);
        QCOMPARE(!read, !reason.isEmpty());
    }

    // Data the decoders would read in part, or read as something else, is
    // refused for what it is.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");
        const int damaged = int(PictureFault::Damaged), unknown = int(PictureFault::UnknownFormat);
        const QString broken = QStringLiteral("plik jest uszkodzony");
        const QByteArray cell = shipped("CELL.BMP");
        // The header's own length is stored at offset 14. Other tests here read BMPs with lengths
        // 12 and 40; 41 shows that a near miss is not rounded to a known kind.
        for (const int size : {16, 20, 64, 100, 41, 0})
            QTest::addRow("BMP with a %d-byte header", size) << patched(cell, 14, quint32(size), 4) << damaged << broken;
        // Read as the oldest kind, this would be a 550 x 2828 picture of no pixels.
        const QByteArray oddHeader = bmpFile(12, 550, 2828, 24, 0, {}, QByteArray(4, '\0'));
        QTest::newRow("BMP of 30 bytes with a 16-byte header")
            << patched(patched(oddHeader, 14, 16, 4), 10, 30, 4) << damaged << broken;
        // The height at offset 22 becomes -2, that is, top row first, which run-length BMPs may
        // not use.
        QTest::newRow("RLE8 BMP top-down") << patched(rle8(9), 22, quint32(-2), 4) << damaged << broken;
        // Each code adds at most one entry to a table that starts with 256 colours, clear and end,
        // so at position 50 it reaches only a little past 300 and 400 names nothing.
        QList<int> wrong = gifPixelCodes(120);
        wrong[50] = 400; // beyond the table as it stands
        // Offset +5 in the image block is its width, set to 0 here, and the codes accordingly hold
        // no pixel.
        QTest::newRow("GIF whose image has no pixels") << patched(gifOfCodes(12, 10, {GifClear, GifEnd}), 13 + 768 + 5, 0, 2)
                                                       << damaged << broken;
        QTest::newRow("GIF with a code past its table") << gifOfCodes(12, 10, wrong) << damaged << broken;
        QList<int> first = gifPixelCodes(120);
        first[1] = 300; // a first code that no string has yet
        QTest::newRow("GIF starting with a code past its roots") << gifOfCodes(12, 10, first) << damaged << broken;

        QImage indexed(8, 2, QImage::Format_Indexed8);
        indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
        indexed.fill(1);
        const QByteArray pcx8 = pcx(indexed);
        // Eight pixels of 8 bits need 8 bytes a line, but offset 66 now promises 4.
        QTest::newRow("PCX lines shorter than its width") << patched(pcx8, 66, 4, 2) << damaged << broken;
        QTest::newRow("PCX window ending before it starts") << patched(pcx8, 4, 10, 2) << damaged << broken;
        // Offset 3 holds the bits per pixel and 65 the number of planes. Such files are sound but
        // of a layout not handled, hence UnknownFormat and not Damaged. The three rows also cover
        // the Polish word forms: "bity" after 2 and 4 but "bitow" after 8, and singular or plural
        // planes.
        QTest::newRow("PCX 4 bits in one plane")
            << patched(pcx8, 3, 4, 1) << unknown << QStringLiteral("nieobslugiwany rodzaj PCX (4 bity w 1 plaszczyznie)");
        QTest::newRow("PCX 8 bits in four planes")
            << patched(pcx8, 65, 4, 1) << unknown << QStringLiteral("nieobslugiwany rodzaj PCX (8 bitow w 4 plaszczyznach)");
        QTest::newRow("PCX 2 bits in one plane")
            << patched(pcx8, 3, 2, 1) << unknown << QStringLiteral("nieobslugiwany rodzaj PCX (2 bity w 1 plaszczyznie)");
    }
    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fault);
        QFETCH(QString, reason);
        const LoadedPicture read = decode(bytes);
        QCOMPARE(read.message(), reason);
        QCOMPARE(int(faultOf(read)), fault);
        QVERIFY(!read);
    }

    // Run-length BMPs as the program decodes them: every pixel the data
    // skips (deltas, early ends of line and of the bitmap) is index 0, runs
    // stop at the line's end. The test runs with MALLOC_PERTURB_ set, so a
    // pixel left unwritten would read as something else.
    void rleBmp_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("fourBit");
        QTest::addColumn<QStringList>("rows"); // top row first, an index a hex digit
        const auto bytes = [](std::initializer_list<int> values) {
            QByteArray out;
            for (const int v : values)
                out += char(v);
            return out;
        };
        const QString blank = QStringLiteral("000000");
        // Rows are filled from the bottom up. Two 1s start the bottom row, the delta moves 2 right
        // and 1 up to column 4, two 2s finish that row, the line end goes up again and six 3s fill
        // the third.
        QTest::newRow("RLE8 delta and early line end")
            << bytes({2, 1, 0, 2, 2, 1, 2, 2, 0, 0, 6, 3, 0, 1}) << false
            << QStringList{blank, "333333", "000022", "110000"};
        // Absolute runs are padded to an even number of bytes: the 0 after 4, 5, 6 and the one
        // after 1 to 5 are skipped, not drawn.
        QTest::newRow("RLE8 odd-length absolute runs")
            << bytes({0, 3, 4, 5, 6, 0, 3, 7, 0, 0, 0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 0, 1}) << false
            << QStringList{blank, blank, "123450", "456777"};
        QTest::newRow("RLE8 end of bitmap in a line") << bytes({3, 9, 0, 1}) << false
                                                       << QStringList{blank, blank, blank, "999000"};
        // Eight pixels are asked for in a row of 6. The extra two are dropped rather than carried
        // over, and the line end still moves up by just one row.
        QTest::newRow("RLE8 run past the line's end") << bytes({8, 5, 0, 0, 1, 6, 0, 1}) << false
                                                       << QStringList{blank, blank, "600000", "555555"};
        // The move of 9 rows leaves the 4-row picture and no end marker follows; the picture still
        // counts as complete.
        QTest::newRow("RLE8 delta past the last line") << bytes({1, 1, 0, 2, 0, 9}) << false
                                                        << QStringList{blank, blank, blank, "100000"};
        QTest::newRow("RLE8 delta along a line") << bytes({1, 1, 0, 2, 3, 0, 2, 8, 0, 1}) << false
                                                  << QStringList{blank, blank, blank, "100088"};
        // In 4-bit runs the two halves of the byte alternate, so 5 pixels of 0x12 give 12121. The
        // absolute run of 3 takes its pixels from 0x34 and 0x50 and ignores the last half byte.
        QTest::newRow("RLE4 runs and an odd-length absolute run")
            << bytes({5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 2, 0xff, 0, 1}) << true
            << QStringList{blank, blank, "345ff0", "121210"};
        QTest::newRow("RLE4 delta") << bytes({2, 0x77, 0, 2, 1, 2, 1, 0xa0, 0, 1}) << true
                                    << QStringList{blank, "000a00", blank, "770000"};
    }
    void rleBmp()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, fourBit);
        QFETCH(QStringList, rows);
        const QList<QRgb> palette = distinctPalette(fourBit ? 16 : 256);
        // Compression 1 is 8-bit run-length and 2 is 4-bit, so each has to go with its own depth.
        const LoadedPicture read = decode(bmpFile(40, 6, 4, fourBit ? 4 : 8, fourBit ? 2 : 1, palette, data));
        QVERIFY2(read.message().isEmpty(), qPrintable(read.message()));
        QCOMPARE(read->size(), QSize(6, 4));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                QVERIFY2(read->pixel(x, y) == palette[rows[y].mid(x, 1).toInt(nullptr, 16)],
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
    }

    // Every kind of TGA: true colour, colour-mapped and grey, plain and
    // run-length, either row order, with and without the TGA 2.0 footer.
    void tgaKinds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("expected");
        const QImage mapped = fiveColours();
        const QImage rgb = mapped.convertToFormat(QImage::Format_RGB32);
        const QImage argb = fiveColoursSeeThrough();
        const QImage grey = fiveColoursGrey();
        const QImage greyRgb = grey.convertToFormat(QImage::Format_RGB32);
        QTest::newRow("24-bit, bottom row first, no footer") << tga(rgb) << rgb;
        QTest::newRow("24-bit, top row first, footer") << tga(rgb, {.topDown = true, .footer = true}) << rgb;
        QTest::newRow("32-bit with alpha") << tga(argb) << argb;
        // The comparison is exact although 16-bit TGA keeps only 5 bits a channel, so the
        // fixture's colours must be ones that survive this.
        QTest::newRow("16-bit") << tga(rgb, {.depth = 16}) << rgb;
        QTest::newRow("24-bit run-length") << tga(rgb, {.runLength = true}) << rgb;
        QTest::newRow("32-bit run-length, footer") << tga(argb, {.runLength = true, .footer = true}) << argb;
        QTest::newRow("colour-mapped") << tga(mapped) << rgb;
        QTest::newRow("colour-mapped run-length") << tga(mapped, {.runLength = true}) << rgb;
        QTest::newRow("grey") << tga(grey) << greyRgb;
        QTest::newRow("grey run-length, top row first") << tga(grey, {.runLength = true, .topDown = true}) << greyRgb;
    }
    void tgaKinds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, expected);
        const LoadedPicture read = decode(bytes);
        QVERIFY2(read.message().isEmpty(), qPrintable(read.message()));
        // Both sides are compared as ARGB32, so alpha counts as well: a picture expected to be
        // opaque must come out with alpha 255 throughout.
        QCOMPARE(read->convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    }

    // The oldest BMP kind, with its 12-byte header and 3-byte palette.
    void os2Bmp_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("expected");
        const QImage indexed = fiveColours(QSize(7, 3));
        QList<QRgb> palette = indexed.colorTable();
        // The 12-byte header has no field for the number of colours, so an 8-bit file must carry
        // all 256 entries; the filler colour is used by no pixel.
        palette.resize(256, qRgb(9, 9, 9));
        const QImage rgb = indexed.convertToFormat(QImage::Format_RGB32);
        QTest::newRow("24-bit") << bmpFile(12, 7, 3, 24, 0, {}, bmpRows(rgb)) << rgb;
        QTest::newRow("8-bit") << bmpFile(12, 7, 3, 8, 0, palette, bmpRows(indexed)) << rgb;
    }
    void os2Bmp()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, expected);
        const LoadedPicture read = decode(bytes);
        QVERIFY2(read.message().isEmpty(), qPrintable(read.message()));
        QCOMPARE(read->convertToFormat(QImage::Format_RGB32), expected);
        // Rows of 7 pixels end in padding at both depths (21 to 24 bytes, 7 to 8), so a single
        // missing padding byte is enough for Truncated.
        QCOMPARE(int(faultOf(decode(bytes.chopped(1)))), int(PictureFault::Truncated));
    }

    void memoryLimit()
    {
        // Zero has to be excluded because QImageReader takes an allocation limit of 0 as no limit
        // at all.
        QVERIFY(pictureMemoryLimitMB() > 0 && pictureMemoryLimitMB() <= 4096);
        applyPictureMemoryLimit();
        QCOMPARE(QImageReader::allocationLimit(), pictureMemoryLimitMB());
    }

    // A 32-bit picture is flattened where it lies: no second full-size copy.
    void flattensInPlace_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("ARGB32") << int(QImage::Format_ARGB32);
        QTest::newRow("ARGB32 premultiplied") << int(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("RGB32") << int(QImage::Format_RGB32);
    }
    void flattensInPlace()
    {
        QFETCH(int, format);
        QImage picture(64, 32, QImage::Format(format));
        picture.fill(qRgba(0, 0, 0, 0));
        picture.setPixel(3, 2, qRgb(10, 20, 30));
        // Taken after the last write, since writing may move the pixels, and without copying the
        // image: a second QImage sharing the data would force flattenPicture() to detach and the
        // address check below would fail.
        const uchar *bits = picture.constBits();
        QVERIFY(flattenPicture(picture, qRgb(212, 208, 200)));
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        QCOMPARE(picture.constBits(), bits);
        QCOMPARE(picture.pixel(3, 2), qRgb(10, 20, 30));
        // RGB32 ignores the alpha byte, so its zero pixels are black and stay black; in the other
        // two formats the same pixels are clear and take the background.
        QCOMPARE(picture.pixel(0, 0), format == QImage::Format_RGB32 ? qRgb(0, 0, 0) : qRgb(212, 208, 200));
    }

    // A half see-through pixel over the background, each channel rounded
    // to the nearest, the same for a palette's colours as for pixels.
    void flattenRounding_data()
    {
        QTest::addColumn<bool>("palette");
        QTest::addColumn<uint>("pixel");
        QTest::addColumn<uint>("background");
        QTest::addColumn<uint>("expected");
        for (const bool palette : {false, true}) {
            const char *kind = palette ? "palette" : "ARGB32";
            // Red is (255 x 128 + 212 x 127) / 255 = 233.6, so 234; green is 103.6, so 104; blue
            // is 149.8, so 150. Cutting off the fraction would give one less in each channel.
            QTest::addRow("%s, half", kind) << palette << uint(qRgba(255, 0, 100, 128)) << uint(qRgb(212, 208, 200))
                                            << uint(qRgb(234, 104, 150));
            // Only 1/255 of the background remains: 128 / 255 = 0.502, just enough to round up to
            // 1.
            QTest::addRow("%s, nearly opaque", kind)
                << palette << uint(qRgba(0, 0, 0, 254)) << uint(qRgb(128, 128, 128)) << uint(qRgb(1, 1, 1));
            QTest::addRow("%s, clear", kind) << palette << uint(qRgba(90, 90, 90, 0)) << uint(qRgb(212, 208, 200))
                                             << uint(qRgb(212, 208, 200));
            QTest::addRow("%s, opaque", kind) << palette << uint(qRgba(7, 8, 9, 255)) << uint(qRgb(212, 208, 200))
                                              << uint(qRgb(7, 8, 9));
        }
    }
    void flattenRounding()
    {
        QFETCH(bool, palette);
        QFETCH(uint, pixel);
        QFETCH(uint, background);
        QFETCH(uint, expected);
        QImage picture(3, 2, palette ? QImage::Format_Indexed8 : QImage::Format_ARGB32);
        if (palette) {
            // The table's single entry is the colour under test and every pixel points to it, so
            // both kinds of picture start out looking the same.
            picture.setColorTable({pixel});
            picture.fill(0);
        } else {
            picture.fill(pixel);
        }
        QVERIFY(flattenPicture(picture, background));
        // The last pixel of the last row is read, which also shows that the work reached the end
        // of the picture.
        QCOMPARE(picture.convertToFormat(QImage::Format_RGB32).pixel(2, 1), QRgb(expected));
    }
};

QTEST_MAIN(TestPictureLoad)
#include "tst_pictureload.moc"
