// STI files: hand-assembled files decoded against the pixels they stand
// for, the writer's files read back to the frames they were made from, the
// offsets written back in place, and every damaged file refused by its
// cause with nothing written.

#include "base/basemessages.h"
#include "base/sizedread.h"
#include "core/offsetlog.h"
#include "core/offsetlogreader.h"
#include "core/stipicture.h"
#include "sti/etrle.h"
#include "sti/stifile.h"
#include "sti/stimessages.h"
#include "sti/stiwriter.h"
#include "stibytes.h"
#include "storagelimits.h"
#include "testsupport.h"

#include <QDateTime>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

using namespace tarvelin;
using stibytes::Subimage;

using IndexRows = QList<QList<int>>; // palette indices, -1 transparent
using Edit = std::function<void(QByteArray &)>;
// QTest carries a row's values as QVariants, so these types must be known to the meta-type system.
// A column also takes only its exact type, which is why the rows wrap their lambdas in Edit(...)
// instead of passing them bare.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(StiFrame)
Q_DECLARE_METATYPE(stibytes::Subimage)

namespace {

// Codes are given as ints so that those from 0x80 up can be written in the braces without a
// narrowing error. In the row format a code from 1 to 0x7f is followed by that many palette
// indices, 0x80 | n stands for n transparent pixels, and 0 ends the row: {2, 1, 2, 0, 0x82, 0} is
// a row of indices 1 and 2, then a row of two transparent pixels.
QByteArray rowBytes(std::initializer_list<int> codes)
{
    QByteArray bytes;
    for (int c : codes)
        bytes += char(c);
    return bytes;
}

// The first row gives the width, so the other rows must be at least as long. Here -1 is
// transparent and 0 is the colour of palette entry 0, unlike the rows given to subimageOf, where 0
// is transparent; the two kinds of rows cannot be exchanged.
QImage fromIndices(const IndexRows &rows)
{
    QImage picture(int(rows.value(0).size()), int(rows.size()), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, rows[y][x] < 0 ? 0u : stibytes::paletteColour(rows[y][x]));
    return picture;
}

// A file that cannot be opened gives empty bytes, the same as an empty file. The comparisons
// against known contents fail on that.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Frames of distinct colours in a pattern that makes long and short runs of
// both kinds, with a transparent margin of `margin` pixels.
QImage sprite(QSize size, int margin, int colours, quint32 seed)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    Random random{seed};
    // About a quarter of the pixels stay transparent, which breaks the rows into short and long
    // runs. The colours differ in red alone, so a picture has at most as many distinct colours as
    // asked for, and the seed makes it the same on each run.
    for (int y = margin; y < size.height() - margin; ++y)
        for (int x = margin; x < size.width() - margin; ++x)
            if (random.below(4))
                picture.setPixel(x, y, qRgb(random.below(colours), 40, 7));
    // Two opposite corners inside the margin are made opaque whatever the random pixels were, so
    // that cropping takes off exactly the margin: 20 x 10 with a margin of 2 becomes 16 x 6.
    // Without them a gap at an edge could move the crop, and the tests that count on stored
    // offsets would fail by chance.
    picture.setPixel(margin, margin, qRgb(0, 40, 7));
    picture.setPixel(size.width() - margin - 1, size.height() - margin - 1, qRgb(1, 40, 7));
    return picture;
}

// The first sprite alone has a margin, so its stored offset differs from the one given: (-5, -60)
// with 2 transparent pixels on each side is stored as (-3, -58). None has application data, so the
// files made from these end with the last row of the third sprite.
QList<StiFrame> threeFrames()
{
    return {{sprite({20, 10}, 2, 30, 1), {-5, -60}, {}},
            {sprite({7, 31}, 0, 30, 2), {3, 4}, {}},
            {sprite({40, 2}, 0, 30, 3), {-32000, 32000}, {}}};
}

// The damaged-file rows edit this file at fixed places, so its layout matters: a header of 64
// bytes, a palette of 768, two subimage headers of 16 from byte 832, then a pixel block of 6 + 4
// bytes from byte 864, 874 bytes in all. A change here moves the limits those rows are built on.
QByteArray twoSubimages()
{
    return stibytes::indexed({{rowBytes({2, 1, 2, 0, 0x82, 0}), 0, 0, 2, 2}, {rowBytes({0x81, 1, 9, 0}), -3, 5, 2, 1}});
}

// Rows of runs of random kinds and lengths up to longest, in any order the
// format allows (runs split where the greedy form would not, empty
// transparent runs, index 0 in literal runs), with the picture they stand
// for and where each row's bytes start.
struct RandomRuns
{
    QByteArray bytes;
    QImage picture;
    // Ascending, one entry a row. decodesAnyRuns searches it to tell which row a cut falls in.
    QList<qsizetype> rowStarts;
};

RandomRuns randomRuns(int width, int height, int longest, quint32 seed)
{
    RandomRuns made;
    made.picture = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    Random random{seed};
    for (int y = 0; y < height; ++y) {
        made.rowStarts << made.bytes.size();
        for (int x = 0; x < width;) {
            // The bound is one more than what is left of the row, so a run can fill the row
            // exactly but not pass it, and can be empty. The callers keep longest at 127 or less,
            // as a longer run would spill into the bit that tells the two kinds apart.
            const int run = random.below(qMin(longest, width - x) + 1);
            // An empty run must be transparent: a literal code of 0 would be the end of the row.
            // It is written as 0x80, advances nothing, and the loop draws another run.
            const bool literal = run > 0 && random.below(2);
            made.bytes += char(literal ? run : 0x80 | run);
            for (int i = 0; i < run; ++i) {
                const int index = random.below(256);
                if (literal)
                    made.bytes += char(index);
                // A literal index 0 gets its palette colour here, while the pixels of a
                // transparent run get 0. A decoder that took index 0 for transparent would differ
                // from this picture.
                made.picture.setPixel(x + i, y, literal ? stibytes::paletteColour(index) : 0u);
            }
            x += run;
        }
        made.bytes += '\0';
    }
    return made;
}


// A subimage of rows of palette indices (0 transparent) in the greedy form.
Subimage subimageOf(const IndexRows &rows, int x, int y)
{
    // The bytes come from the project's own encoder, which encodesGreedily holds against bytes
    // written by hand. A test that uses this helper therefore leans on that one.
    QByteArray bytes;
    for (const QList<int> &row : rows) {
        QByteArray indices;
        for (const int index : row)
            indices += char(index);
        appendEtrleRow(bytes, reinterpret_cast<const uchar *>(indices.constData()), int(indices.size()));
    }
    return {bytes, x, y, int(rows.value(0).size()), int(rows.size())};
}

// The header bytes whose meaning the project does not know, and the flags'
// bits it does not know, set to values a writer that made them up would
// not give.
QByteArray withUnknownHeaderBytes(QByteArray bytes)
{
    // The ranges are half open: bytes 12 to 15, 33 to 43, 45 to 47 and 52 to 63. Each byte gets a
    // value of its own, 0xac at 12 up to 0xdf at 63, so bytes that were kept but shifted show as
    // well as bytes that were lost.
    for (const auto &[from, to] : {std::pair{12, 16}, {33, 44}, {45, 48}, {52, 64}})
        for (int at = from; at < to; ++at)
            bytes[at] = char(0xa0 + at);
    // 0x28 stays among the flags so that the file is still read as an indexed one with ETRLE rows;
    // the other three bits are the ones that must survive. Together they are 0x1069.
    stibytes::putLe(bytes, 16, 0x28 | 0x01 | 0x40 | 0x1000, 4);
    return bytes;
}

// The same file with palette entry c the colour colour(c).
QByteArray withPalette(QByteArray bytes, const std::function<QRgb(int)> &colour)
{
    // The palette follows the 64 header bytes with three bytes an entry in the order red, green,
    // blue, so entry 1 starts at byte 67. The rows are untouched: the same indices now stand for
    // other colours.
    for (int c = 0; c < 256; ++c) {
        bytes[64 + 3 * c] = char(qRed(colour(c)));
        bytes[65 + 3 * c] = char(qGreen(colour(c)));
        bytes[66 + 3 * c] = char(qBlue(colour(c)));
    }
    return bytes;
}

// Every subimage of sti, as stored, at the offsets given.
Result<QByteArray> madeAgain(const StiFile &sti, const QList<QPoint> &offsets, const StiMaking &making = {})
{
    // Each frame has a null picture and instead points at sti and names a subimage of it, which
    // tells the writer to take the stored rows. The frames hold a bare pointer, so sti must live
    // until makeSti returns, and offsets needs an entry for each subimage.
    return makeSti(
        sti.subimageCount(), [&](qsizetype i) { return Result<StiFrame>(StiFrame{{}, offsets[i], {}, &sti, i}); },
        making);
}

QList<QPoint> storedOffsetsOf(const StiFile &sti)
{
    QList<QPoint> offsets;
    for (qsizetype i = 0; i < sti.subimageCount(); ++i)
        offsets << sti.subimage(i).offset;
    return offsets;
}

// A picture of the colours given a pixel, 0 transparent.
QImage pictureOf(const QList<QList<QRgb>> &rows)
{
    // The format is ARGB32, not premultiplied, so setPixel keeps a colour as given, even at alpha
    // 1. halfTransparentPixelsOpaque needs that. The list must have a first row, as its length
    // gives the width.
    QImage picture(int(rows[0].size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, rows[y][x]);
    return picture;
}

} // namespace

// The bytes are approached from both sides: files put together by hand are decoded and compared
// with pixels written by hand, and pictures given to the writer are read back and compared with
// themselves. Where both directions use the project's code, other tests pin the bytes, so that a
// mistake made alike in reader and writer still shows. Refusals are compared by their whole
// message, so a file refused for the wrong cause fails too. Each test that needs a file makes it
// in a temporary folder of its own, so the tests do not depend on their order.
class TestSti : public QObject
{
    Q_OBJECT

private slots:
    void decodesHandAssembled_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("subimage");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<IndexRows>("pixels");
        // The first row reads 0x81 for one transparent pixel, 2 with the indices 5 and 6, 0x81 for
        // one more transparent pixel and 0 for the end: four pixels, the width given. The second
        // is a single literal run of four.
        QTest::newRow("greedy rows") << stibytes::indexed({{rowBytes({0x81, 2, 5, 6, 0x81, 0, 4, 1, 2, 3, 4, 0}), 2, 3, 4, 2}})
                                     << 0 << QPoint(2, 3) << IndexRows{{-1, 5, 6, -1}, {1, 2, 3, 4}};
        // Transparency comes from the kind of run, not from the index, so the 0 between 7 and 9
        // must come out as the opaque colour of entry 0.
        QTest::newRow("a single index 0 inside a literal run is drawn")
            << stibytes::indexed({{rowBytes({3, 7, 0, 9, 0}), 0, 0, 3, 1}}) << 0 << QPoint(0, 0) << IndexRows{{7, 0, 9}};
        QTest::newRow("literal row of index 0 alone")
            << stibytes::indexed({{rowBytes({1, 0, 0}), 0, 0, 1, 1}}) << 0 << QPoint() << IndexRows{{0}};
        // The runs are 1 + 1 + 0 + 1 + 1 = 4 pixels. A decoder may not expect neighbouring runs to
        // differ in kind, nor take 0x80, a transparent run of no pixels, for the end of the row.
        QTest::newRow("runs cut short and an empty transparent run")
            << stibytes::indexed({{rowBytes({1, 7, 1, 8, 0x80, 0x81, 0x81, 0}), 0, 0, 4, 1}}) << 0 << QPoint()
            << IndexRows{{7, 8, -1, -1}};
        QTest::newRow("negative offsets")
            << stibytes::indexed({{rowBytes({1, 3, 0}), -12, -300, 1, 1}}) << 0 << QPoint(-12, -300) << IndexRows{{3}};
        // The offsets are signed 16-bit values, and these are the two ends; read as unsigned,
        // -32768 would come out as 32768.
        QTest::newRow("offsets at the ends of the range")
            << stibytes::indexed({{rowBytes({1, 3, 0}), -32768, 32767, 1, 1}}) << 0 << QPoint(-32768, 32767)
            << IndexRows{{3}};
        // 127 transparent pixels and three drawn ones make a row of 130. The code 0xff is 0x80 |
        // 127, the longest transparent run a single byte can say.
        QList<int> wide(127, -1);
        wide << 1 << 2 << 3;
        QTest::newRow("a run of 127 then a literal run")
            << stibytes::indexed({{rowBytes({0xff, 3, 1, 2, 3, 0}), 0, 0, 130, 1}}) << 0 << QPoint() << IndexRows{wide};
        // 127 is the longest literal run: its code is below 0x80 as every
        // literal run's, and its bytes are pixels, not runs.
        QByteArray literal127 = rowBytes({0x7f});
        QList<int> indices127;
        for (int i = 1; i <= 127; ++i) {
            literal127 += char(i);
            indices127 << i;
        }
        QTest::newRow("a literal run of 127 then a transparent run")
            << stibytes::indexed({{literal127 + rowBytes({0x81, 0}), 0, 0, 128, 1}}) << 0 << QPoint()
            << IndexRows{indices127 + QList<int>{-1}};
        // The run ends where the subimage's data does but for its row end, so a decoder that
        // copies in blocks has no room to read ahead here.
        QTest::newRow("a literal run of 127 ending the last row")
            << stibytes::indexed({{rowBytes({0xff, 0}) + literal127 + rowBytes({0}), 0, 0, 127, 2}}) << 0 << QPoint()
            << IndexRows{QList<int>(127, -1), indices127};
        QTest::newRow("the second subimage of two") << twoSubimages() << 1 << QPoint(-3, 5) << IndexRows{{-1, 9}};
        QTest::newRow("transparent rows, the last too")
            << stibytes::indexed({{rowBytes({0x82, 0, 1, 4, 0x81, 0, 0x82, 0}), 0, 0, 2, 3}}) << 0 << QPoint()
            << IndexRows{{-1, -1}, {4, -1}, {-1, -1}};
        // The height says how many rows to read. What lies behind the last of them within the
        // subimage's data is neither decoded nor a reason to refuse.
        QTest::newRow("bytes after the last row end are left alone")
            << stibytes::indexed({{rowBytes({1, 6, 0, 0x55, 0x66}), 0, 0, 1, 1}}) << 0 << QPoint() << IndexRows{{6}};
    }
    void decodesHandAssembled()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, subimage);
        QFETCH(QPoint, offset);
        QFETCH(IndexRows, pixels);
        const Result<StiFile> sti = StiFile::fromBytes(file, QStringLiteral("A.STI"));
        // Checked before the result is used: an empty message is what success looks like, and a
        // failure prints the refusal's own text. The same order is kept throughout these tests.
        QCOMPARE(sti.message(), QString());
        QVERIFY(sti->indexed());
        QCOMPARE(sti->subimage(subimage).offset, offset);
        const Result<QImage> frame = sti->frame(subimage);
        QCOMPARE(frame.message(), QString());
        QCOMPARE(frame->format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(firstDifference(frame.value(), fromIndices(pixels)), QString());
    }

    // Runs of every kind and length, decoded from a buffer of exactly their
    // bytes (so a read one byte past them shows under AddressSanitizer),
    // give the pixels they stand for over a picture that held others; cut
    // short anywhere they are refused at the row the cut lies in. By every
    // decoder this CPU has, not only the one decodeEtrle picked.
    void decodesAnyRuns_data()
    {
        QTest::addColumn<int>("decoder");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("longest");
        QTest::addColumn<int>("seed");
        // The list depends on the CPU the test runs on, so the number of rows differs between
        // machines. The seeds do not depend on the decoder, so each one gets the same bytes and a
        // failure in one alone points at that decoder.
        const QList<NamedEtrleDecoder> decoders = etrleDecoders();
        for (int d = 0; d < decoders.size(); ++d) {
            // The return type is spelled out because a plain auto would try to return a copy of
            // the QTestData, which cannot be copied. The caller goes on adding the remaining
            // columns to the row begun here.
            const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", decoders[d].name, name) << d; };
            row("one pixel wide") << 1 << 60 << 1 << 1;
            row("narrower than a block") << 7 << 40 << 7 << 2;
            row("short runs") << 37 << 30 << 3 << 3;
            row("runs about a block long") << 64 << 30 << 17 << 4;
            row("runs up to 127") << 300 << 12 << 127 << 5;
            row("a row of 127") << 127 << 6 << 127 << 6;
            row("long runs, rows of 1000") << 1000 << 3 << 127 << 7;
        }
    }
    void decodesAnyRuns()
    {
        QFETCH(int, decoder);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, longest);
        QFETCH(int, seed);
        const EtrleDecoder decode = etrleDecoders().at(decoder).decode;
        const RandomRuns made = randomRuns(width, height, longest, quint32(seed));
        std::array<QRgb, 256> palette;
        for (int c = 0; c < 256; ++c)
            palette[size_t(c)] = stibytes::paletteColour(c);
        // The full length comes first and must decode; each shorter one, down to no bytes at all,
        // must be refused. The work grows with the square of the data's size, so larger pictures
        // in the table cost much more time.
        for (qsizetype length = made.bytes.size(); length >= 0; --length) {
            // A new buffer for each length puts the end of the allocation right after the last
            // byte the decoder may read. At length 0 there is still one byte allocated, but
            // nothing is copied into it.
            const auto exact = std::make_unique<uint8_t[]>(size_t(qMax<qsizetype>(length, 1)));
            std::memcpy(exact.get(), made.bytes.constData(), size_t(length));
            QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
            // The picture starts out neither transparent nor in a colour of the palette, so that a
            // decoder that skips transparent pixels, trusting the picture to be cleared, fails the
            // comparison.
            picture.fill(0x12345678u);
            const EtrleFault fault = decode(exact.get(), length, palette, picture);
            if (length == made.bytes.size()) {
                QCOMPARE(fault.kind, EtrleFault::Fine);
                QCOMPARE(picture, made.picture);
                continue;
            }
            // The search finds the first row that starts after the cut and steps back one. With
            // rows starting at 0, 4 and 9, a cut at 3 lacks the end of row 0 and gives row 0,
            // while a cut at 4 leaves row 0 whole and gives row 1, of which nothing is left.
            const auto row = std::upper_bound(made.rowStarts.cbegin(), made.rowStarts.cend(), length) - 1;
            QCOMPARE(fault.kind, EtrleFault::RowEnd);
            QCOMPARE(fault.row, int(row - made.rowStarts.cbegin()));
        }
    }

    void decodesRgb565_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<quint16>>("pixels");
        QTest::addColumn<QList<QRgb>>("colours");
        QTest::newRow("the primaries, black and white")
            << 5 << QList<quint16>{0xf800, 0x07e0, 0x001f, 0x0000, 0xffff}
            << QList<QRgb>{0xffff0000, 0xff00ff00, 0xff0000ff, 0xff000000, 0xffffffff};
        // 0x8410 holds 16 of 31 in red and blue and 32 of 63 in green, which become 0x84 and 0x82;
        // 0x0821 holds 1 in each and becomes 8, 4 and 8. Merely shifting the bits up would give
        // 0x80 for the first, and could not turn the full 31 into the 0xff of the row above.
        QTest::newRow("two rows of middle values, the top-left opaque")
            << 1 << QList<quint16>{0x8410, 0x0821} << QList<QRgb>{0xff848284, 0xff080408};
    }
    void decodesRgb565()
    {
        QFETCH(int, width);
        QFETCH(QList<quint16>, pixels);
        QFETCH(QList<QRgb>, colours);
        // The pixels are listed row after row, so the height follows from their number, which must
        // be a multiple of the width. Pixel i is at (i mod width, i / width).
        const int height = int(pixels.size()) / width;
        const Result<StiFile> sti = StiFile::fromBytes(stibytes::rgb565(width, height, pixels), QStringLiteral("R.STI"));
        QCOMPARE(sti.message(), QString());
        QVERIFY(!sti->indexed());
        QCOMPARE(sti->subimageCount(), 1);
        QCOMPARE(sti->subimage(0).offset, QPoint());
        const QImage frame = sti->frame(0).value();
        QCOMPARE(frame.size(), QSize(width, height));
        for (int i = 0; i < pixels.size(); ++i)
            QCOMPARE(frame.pixel(i % width, i / width), colours[i]);
    }

    // The records as the engine reads them: byte 7 the frame, byte 8 the
    // number of frames (0: none), byte 9 the tile's flags. The other bytes
    // hold other values, so reading the wrong ones shows.
    void applicationData()
    {
        // The second record has frame 3 but a count of 0. It is there to show that the count
        // decides whether there is an animation: animationFrame must give nothing for it, though
        // its frame byte is set.
        const QByteArray data = stibytes::record(2, 5, 0x22, char(0x44)) + stibytes::record(3, 0, 0x01, char(0x33));
        // Bytes after the records must not be taken for part of them. The second subimage's data,
        // compared below as the rest of data from byte 16, would be longer if they were.
        const QByteArray after("after the records");
        const Result<StiFile> sti = StiFile::fromBytes(
            stibytes::indexed({{rowBytes({1, 1, 0}), 0, 0, 1, 1}, {rowBytes({1, 2, 0}), 0, 0, 1, 1}}, data) + after,
            QStringLiteral("A.STI"));
        QCOMPARE(sti.message(), QString());
        QVERIFY(!sti->applicationData(0).isEmpty());
        QCOMPARE(sti->applicationData(0), data.left(16));
        QCOMPARE(sti->applicationData(1), data.mid(16));
        // An index past the last subimage or below 0 gives empty data rather than a refusal, and
        // likewise no animation frame, so a caller need not check the range first.
        QCOMPARE(sti->applicationData(2), QByteArray());
        QCOMPARE(sti->applicationData(-1), QByteArray());
        QVERIFY(sti->animationFrame(0).has_value());
        QCOMPARE(sti->animationFrame(0)->frame, 2);
        QCOMPARE(sti->animationFrame(0)->count, 5);
        QVERIFY(!sti->animationFrame(1).has_value());
        QVERIFY(!sti->animationFrame(2).has_value());
        const Result<StiFile> none = StiFile::fromBytes(twoSubimages(), QStringLiteral("B.STI"));
        QVERIFY(none->applicationData(0).isEmpty());
        QCOMPARE(none->applicationData(0), QByteArray());
        QVERIFY(!none->animationFrame(0).has_value());
    }

    void tileFlagNames_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("each named bit")
            << 0x3f << QStringList{"pelny", "animowany", "dynamiczny", "interaktywny", "bez wysokosci", "teren Z"};
        QTest::newRow("animated and uses land Z") << 0x22 << QStringList{"animowany", "teren Z"};
        // 0xc8 is 0x08 + 0x40 + 0x80. The named bit gives its name and the two others are shown as
        // hexadecimal values, lowest bit first, so that no set flag goes unseen.
        QTest::newRow("bits without a name by their value") << 0xc8 << QStringList{"interaktywny", "0x40", "0x80"};
    }
    void tileFlagNames()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, names);
        QCOMPARE(stiTileFlagNames(flags), names);
    }

    void encodesGreedily_data()
    {
        QTest::addColumn<IndexRows>("rows");
        QTest::addColumn<QByteArray>("bytes");
        // The two transparent pixels at the end of the row are written as 0x82 although the row
        // end follows at once, because the decoder refuses a row whose runs do not add up to the
        // width.
        QTest::newRow("both kinds, trailing transparency written")
            << IndexRows{{0, 5, 6, 0, 0}} << rowBytes({0x81, 2, 5, 6, 0x82, 0});
        QTest::newRow("a transparent row") << IndexRows{{0, 0, 0}} << rowBytes({0x83, 0});
        // 130 transparent pixels do not fit a code's seven bits and become 127 + 3, written 0xff
        // and 0x83; the 200 pixels of index 9 become 127 + 73, each part with its own code in
        // front of its indices.
        QList<int> longRuns(130, 0);
        longRuns << QList<int>(200, 9);
        QByteArray cut = rowBytes({0xff, 0x83, 127});
        cut += QByteArray(127, 9);
        cut += char(73);
        cut += QByteArray(73, 9);
        cut += '\0';
        QTest::newRow("runs cut at 127") << IndexRows{longRuns} << cut;
        QTest::newRow("every row ends, the last too")
            << IndexRows{{1, 2}, {0, 0}, {3, 0}} << rowBytes({2, 1, 2, 0, 0x82, 0, 1, 3, 0x81, 0});
    }
    void encodesGreedily()
    {
        QFETCH(IndexRows, rows);
        QFETCH(QByteArray, bytes);
        QCOMPARE(subimageOf(rows, 0, 0).rows, bytes);
    }

    // What the writer makes reads back to frames that draw exactly where
    // and as the pictures they were made from, cropped to their opaque
    // pixels.
    void madeFilesReadBack_data()
    {
        QTest::addColumn<QList<StiFrame>>("frames");
        QTest::newRow("three sprites with margins and far offsets") << threeFrames();
        // The two black pixels are opaque and the rest transparent black, so the colours differ in
        // alpha alone. A writer that told transparency by colour, or by palette entry 0, which a
        // made file leaves without a drawn pixel, would lose them.
        QImage corner(3, 3, QImage::Format_ARGB32);
        corner.fill(Qt::transparent);
        corner.setPixel(0, 0, qRgb(0, 0, 0));
        corner.setPixel(2, 2, qRgb(0, 0, 0));
        QTest::newRow("black opaque top-left and an index-0 colour") << QList<StiFrame>{{corner, {0, 0}, {}}};
        // Eight columns and four rows are cropped away, so the stored subimage is one pixel and
        // its offset moves from (-1, -1) to (7, 3).
        QImage edge(9, 5, QImage::Format_ARGB32);
        edge.fill(Qt::transparent);
        edge.setPixel(8, 4, qRgb(1, 2, 3));
        QTest::newRow("one pixel in the far corner") << QList<StiFrame>{{edge, {-1, -1}, {}}};
        // 255 colours are the most a made palette can take, since entry 0 is kept free. One more
        // is refused, as refusedWritesKeepTheOldFile shows.
        QTest::newRow("255 colours of noise") << QList<StiFrame>{{sprite({300, 40}, 0, 255, 4), {0, 0}, {}}};
        // Without an alpha channel the sprite's gaps turn opaque, so nothing can be cropped and
        // the 16 x 16 pixels are all drawn.
        QImage rgb = sprite({16, 16}, 0, 40, 5).convertToFormat(QImage::Format_RGB32);
        QTest::newRow("a picture without alpha, opaque throughout") << QList<StiFrame>{{rgb, {7, -7}, {}}};
        QList<StiFrame> animated = threeFrames();
        animated[1].applicationData = stibytes::record(1, 3, 0x02, 'x');
        QTest::newRow("application data on one frame") << animated;
    }
    void madeFilesReadBack()
    {
        QFETCH(QList<StiFrame>, frames);
        const Result<QByteArray> made = makeSti(frames);
        QCOMPARE(made.message(), QString());
        const Result<StiFile> sti = StiFile::fromBytes(made.value(), QStringLiteral("M.STI"));
        QCOMPARE(sti.message(), QString());
        QCOMPARE(sti->subimageCount(), frames.size());
        // Records are there for all subimages or for none. Once a single frame has application
        // data, the frames without any get 16 zero bytes, which is what the comparison at the end
        // of the loop expects.
        const bool anyData = std::any_of(frames.begin(), frames.end(),
                                         [](const StiFrame &f) { return !f.applicationData.isEmpty(); });
        for (int i = 0; i < frames.size(); ++i) {
            const Result<QImage> decoded = sti->frame(i);
            QCOMPARE(decoded.message(), QString());
            const QImage frame = decoded.value();
            // The pixels are compared at the places where they are drawn, offset included. The
            // crop changes both the picture's size and its offset, so comparing either alone would
            // fail for frames with a margin.
            QCOMPARE(drawn(frame, sti->subimage(i).offset), drawn(frames[i].picture, frames[i].offset));
            // Cropped: an opaque pixel on each edge.
            const QHash<QPoint, QRgb> own = drawn(frame, {});
            // Without this a writer that did not crop at all would pass, as the comparison of
            // drawn pixels does not see transparent edges.
            const auto touches = [&own](auto onEdge) {
                return std::any_of(own.keyBegin(), own.keyEnd(), onEdge);
            };
            QVERIFY(touches([](QPoint p) { return p.x() == 0; }));
            QVERIFY(touches([](QPoint p) { return p.y() == 0; }));
            QVERIFY(touches([&frame](QPoint p) { return p.x() == frame.width() - 1; }));
            QVERIFY(touches([&frame](QPoint p) { return p.y() == frame.height() - 1; }));
            QCOMPARE(sti->applicationData(i),
                     anyData ? (frames[i].applicationData.isEmpty() ? QByteArray(16, '\0') : frames[i].applicationData)
                             : QByteArray());
        }
    }

    // Subimage i's offsets are the four bytes at 840 + 16 i; a write-back
    // changes those of the changed subimages and no other byte.
    void writesOffsetsInPlace_data()
    {
        QTest::addColumn<int>("subimages");
        QTest::addColumn<bool>("applicationData");
        QTest::addColumn<QList<StiFile::OffsetChange>>("changes");
        QTest::addColumn<int>("changed");
        QTest::newRow("one of three") << 3 << false << QList<StiFile::OffsetChange>{{1, {10, -20}}} << 1;
        QTest::newRow("all of three, to the ends of the range")
            << 3 << false
            << QList<StiFile::OffsetChange>{{0, {-32768, 32767}}, {1, {32767, -32768}}, {2, {-1, -1}}} << 3;
        // The frames are made with offsets of (0, 0) and have no margin to crop, so this change
        // asks for what the file already holds. It must count as no change.
        QTest::newRow("an unchanged offset given, the file not written")
            << 3 << false << QList<StiFile::OffsetChange>{{0, {0, 0}}} << 0;
        // The count is of subimages, not of coordinates: one changed in X and one changed in Y
        // make two.
        QTest::newRow("only X of one, only Y of another")
            << 3 << true << QList<StiFile::OffsetChange>{{0, {1, 0}}, {2, {0, 2}}} << 2;
        // The last header's offsets lie at 840 + 16 * 6999 = 112824, more than 64 KB into the
        // file, so a place worked out in 16 bits would miss them.
        QTest::newRow("the first and the last of 7000")
            << 7000 << true << QList<StiFile::OffsetChange>{{0, {-5, -5}}, {6999, {300, -400}}} << 2;
    }
    void writesOffsetsInPlace()
    {
        QFETCH(int, subimages);
        QFETCH(bool, applicationData);
        QFETCH(QList<StiFile::OffsetChange>, changes);
        QFETCH(int, changed);
        QList<StiFrame> frames;
        for (int i = 0; i < subimages; ++i)
            frames.append({sprite({3 + i % 5, 2 + i % 3}, 0, 20, quint32(i)), {0, 0},
                           applicationData ? QByteArray(16, char(i)) : QByteArray()});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("C.STI"));
        QCOMPARE(writeSti(path, frames).message(), QString());
        const QByteArray before = fileBytes(path);
        // The expected bytes are worked out without the code under test: the file as it was, with
        // each given offset put in by hand.
        QByteArray expected = before;
        for (const StiFile::OffsetChange &c : changes) {
            const qsizetype at = 840 + 16 * c.subimage;
            // The value goes through qint16 and quint16 so that a negative offset becomes its
            // two's complement in 16 bits without setting higher ones: -20 is stored as 0xffec. X
            // takes the first two bytes and Y the next two.
            stibytes::putLe(expected, at, quint32(quint16(qint16(c.offset.x()))), 2);
            stibytes::putLe(expected, at + 2, quint32(quint16(qint16(c.offset.y()))), 2);
        }
        // Taken before the write-back. When nothing changes, the same time afterwards shows that
        // the file was not even written with equal bytes.
        const QDateTime written = QFileInfo(path).lastModified();
        Result<StiFile> sti = StiFile::open(path);
        QCOMPARE(sti.message(), QString());
        const Result<int> count = sti->writeOffsets(path, changes);
        QCOMPARE(count.message(), QString());
        QCOMPARE(count.value(), changed);
        QCOMPARE(fileBytes(path), expected);
        // The object must follow its own write. If it still stood for the old bytes, the next use
        // would take the file for one changed by another program.
        QCOMPARE(sti->storedBytes().value(), expected);
        if (changed == 0)
            QCOMPARE(QFileInfo(path).lastModified(), written);
        const Result<StiFile> reread = StiFile::open(path);
        for (const StiFile::OffsetChange &c : changes)
            QCOMPARE(reread->subimage(c.subimage).offset, c.offset);
        QCOMPARE(reread.message(), QString());
        QCOMPARE(reread->frame(subimages - 1).message(), QString());
        QCOMPARE(reread->frame(subimages - 1).value(), sti->frame(subimages - 1).value());
    }

    // The file's own bytes decide whether it changed since it was read, not
    // its time: a file written again with the same bytes takes the offsets.
    void changedOnDiskRefused_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("refused");
        // The last byte of the file ends a row and the one before it is the palette index of the
        // sprite's opaque corner. Flipping its lowest bit leaves the file readable and its size
        // the same, so nothing but a comparison of bytes can tell.
        QTest::newRow("a pixel byte changed") << Edit([](QByteArray &b) { b[b.size() - 2] = char(b[b.size() - 2] ^ 1); })
                                             << true;
        QTest::newRow("an offset changed by another program")
            << Edit([](QByteArray &b) { b[840 + 16 * 2] = char(b[840 + 16 * 2] + 1); }) << true;
        QTest::newRow("a byte appended") << Edit([](QByteArray &b) { b += 'x'; }) << true;
        QTest::newRow("the same bytes written again") << Edit([](QByteArray &) {}) << false;
    }
    void changedOnDiskRefused()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("C.STI"));
        QCOMPARE(writeSti(path, threeFrames()).message(), QString());
        Result<StiFile> sti = StiFile::open(path);
        const QByteArray read = sti->storedBytes().value();
        QByteArray other = read;
        edit(other);
        // Removing the file first makes the rewritten one a new file, so in the row with equal
        // bytes the contents are what it has in common with the file that was read.
        QFile::remove(path);
        QVERIFY(writeFile(path, other));
        const Result<int> count = sti->writeOffsets(path, {{0, {1, 1}}});
        if (refused) {
            QCOMPARE(count.message(), writeRefusal(QDir::toNativeSeparators(path), stiChangedOnDiskReason()).message);
            QCOMPARE(fileBytes(path), other);
        } else {
            QCOMPARE(count.message(), QString());
            QCOMPARE(fileBytes(path), sti->storedBytes().value());
            // Accepted, the write changes the offsets of subimage 0 and nothing else. The expected
            // bytes start from those read before the file was replaced.
            QCOMPARE(fileBytes(path), stibytes::withOffset(read, 0, 1, 1));
        }
    }

    // Each cause of a damaged file refuses it, on opening or, for its rows,
    // when the frame is asked for; the file stays as it was.
    void damagedFilesRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("frame"); // -1: refused on opening
        QTest::addColumn<QString>("reason");
        const QByteArray good = twoSubimages();
        // Each row gets its own copy of the good file with one thing edited, so the reason
        // expected is the only one that can apply unless the row says otherwise.
        const auto edited = [&good](const Edit &edit) {
            QByteArray b = good;
            edit(b);
            return b;
        };
        // The inner lambda captures by value because it is called after this one has returned,
        // when its parameters are gone. The width is in bytes.
        const auto at = [](qsizetype where, quint32 value, int width) {
            return [=](QByteArray &b) { stibytes::putLe(b, where, value, width); };
        };
        QTest::newRow("wrong signature") << edited([](QByteArray &b) { b[3] = 'X'; }) << -1 << stiSignatureReason();
        QTest::newRow("shorter than a header") << good.left(63) << -1 << stiOutsideReason(stiHeaderPart());
        // The flags ask for ETRLE and zlib at once. The zlib bit decides the reason, although the
        // rows themselves would be readable.
        QTest::newRow("zlib") << edited(at(16, 0x08 | 0x20 | 0x10, 4)) << -1 << stiZlibReason();
        QTest::newRow("indexed without ETRLE") << edited(at(16, 0x08, 4)) << -1 << stiKindReason(0x08, 8);
        QTest::newRow("indexed of 16 bits") << edited(at(44, 16, 1)) << -1 << stiKindReason(0x28, 16);
        QTest::newRow("palette of 255") << edited(at(24, 255, 4)) << -1 << stiPaletteSizeReason(255);
        QTest::newRow("palette of 2^32-1") << edited(at(24, 0xffffffff, 4)) << -1 << stiPaletteSizeReason(0xffffffff);
        QTest::newRow("no subimages") << edited(at(28, 0, 2)) << -1 << stiNoSubimagesReason();
        // The palette ends at byte 64 + 768 = 832, so 831 bytes lack its last one. The row below
        // does the same with the two subimage headers, which end at 864.
        QTest::newRow("palette cut") << good.left(831) << -1 << stiOutsideReason(stiPalettePart());
        QTest::newRow("subimage headers cut") << good.left(832 + 31) << -1 << stiOutsideReason(stiSubimageHeadersPart());
        QTest::newRow("more subimages than headers") << edited(at(28, 65535, 2)) << -1
                                                     << stiOutsideReason(stiSubimageHeadersPart());
        // The block starts at byte 864. In 32 bits 864 + 0xfffffff0 wraps round to 848, which lies
        // inside the file's 874 bytes, so the bound has to be worked out in a wider type.
        QTest::newRow("pixel block past the end, by 2^32") << edited(at(8, 0xfffffff0, 4)) << -1
                                                            << stiOutsideReason(stiPixelBlockPart());
        // Two subimages need 2 * 16 = 32 bytes of records or none. The next row gives the right
        // 32, but the file ends with its pixel block.
        QTest::newRow("application data of 15 bytes") << edited(at(48, 15, 4)) << -1
                                                       << stiApplicationDataSizeReason(15, 2);
        QTest::newRow("application data past the end") << edited(at(48, 32, 4)) << -1
                                                        << stiOutsideReason(stiApplicationDataPart());
        // The offset 0xffffffff and the length 4 add up to 3 in 32 bits and would seem to lie
        // inside the block. In the row below, a length of 11 is one more than the block's 10
        // bytes.
        QTest::newRow("data offset near 2^32") << edited(at(832 + 16, 0xffffffff, 4)) << -1
                                               << stiOutsideReason(stiSubimagePart(1));
        QTest::newRow("data length past the block") << edited(at(832 + 4, 11, 4)) << -1
                                                    << stiOutsideReason(stiSubimagePart(0));
        // The height is at byte 12 of a subimage's header and the width at byte 14. The size is
        // refused on opening, before a picture of more than four thousand million pixels could be
        // asked for.
        QTest::newRow("65535 x 65535") << edited([&at](QByteArray &b) {
            at(832 + 12, 65535, 2)(b);
            at(832 + 14, 65535, 2)(b);
        }) << -1 << stiFrameTooBigReason(0, StiMaxFramePixels);
        // From here on the files open and the refusal comes with the frame. The reason names the
        // subimage, the row and the width: row 1 of subimage 0 has one pixel where two are due.
        QTest::newRow("a row short of the width")
            << stibytes::indexed({{rowBytes({2, 1, 2, 0, 1, 5, 0}), 0, 0, 2, 2}}) << 0 << stiRowWidthReason(0, 1, 2);
        QTest::newRow("a literal run past the width")
            << stibytes::indexed({{rowBytes({3, 1, 2, 3, 0}), 0, 0, 2, 1}}) << 0 << stiRowWidthReason(0, 0, 2);
        QTest::newRow("a transparent run past the width")
            << stibytes::indexed({{rowBytes({1, 4, 0}), 0, 0, 1, 1}, {rowBytes({0x81, 0x82, 0}), 0, 0, 2, 1}}) << 1
            << stiRowWidthReason(1, 0, 2);
        QTest::newRow("the last row end missing")
            << stibytes::indexed({{rowBytes({2, 1, 2, 0, 0x82}), 0, 0, 2, 2}}) << 0 << stiRowEndReason(0, 1);
        // The first subimage's data lacks its row end, but the next one's begins with a 0. A
        // decoder that read on past its own subimage's length would take that 0 for the missing
        // end and accept the frame.
        QTest::newRow("a row end missing before the next subimage")
            << stibytes::indexed({{rowBytes({1, 3}), 0, 0, 1, 1}, {rowBytes({0, 1, 3, 0}), 0, 0, 1, 1}}) << 0
            << stiRowEndReason(0, 0);
        QTest::newRow("a literal run past the data")
            << stibytes::indexed({{rowBytes({3, 1, 2}), 0, 0, 3, 1}}) << 0 << stiRowEndReason(0, 0);
        // The height says three rows and the data holds one, so the fault is in row 1, the first
        // that is not there.
        QTest::newRow("more rows than the data holds")
            << stibytes::indexed({{rowBytes({1, 1, 0}), 0, 0, 1, 3}}) << 0 << stiRowEndReason(0, 1);
        const QByteArray rgb = stibytes::rgb565(2, 2, {1, 2, 3, 4});
        QByteArray masks = rgb;
        // The red mask is at byte 24 of an RGB file's header, where an indexed file has its
        // palette size; 0x7c00 is the red of five bits a colour, which is not read. The row below
        // sets an alpha mask at byte 36.
        stibytes::putLe(masks, 24, 0x7c00, 4);
        QTest::newRow("RGB masks 555") << masks << -1 << stiMasksReason();
        QByteArray alphaMask = rgb;
        stibytes::putLe(alphaMask, 36, 0x8000, 4);
        QTest::newRow("RGB with an alpha mask") << alphaMask << -1 << stiMasksReason();
        QTest::newRow("RGB pixels cut") << rgb.left(rgb.size() - 1) << -1 << stiOutsideReason(stiSubimagePart(0));
        QByteArray rgbEmpty = rgb;
        stibytes::putLe(rgbEmpty, 20, 0, 2);
        QTest::newRow("RGB of height 0") << rgbEmpty << -1 << stiEmptySubimageReason(0);
    }
    void damagedFilesRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, frame);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ZLE%1.STI"));
        QVERIFY(writeFile(path, file));
        const QString message = stiReadRefusal(QDir::toNativeSeparators(path), reason).message;
        const Result<StiFile> sti = StiFile::open(path);
        // For the rows with a frame number the file must open without complaint. Faults in the
        // rows are found when that frame is decoded, so one bad subimage does not keep the others
        // from being shown.
        if (frame < 0) {
            QCOMPARE(sti.message(), message);
        } else {
            QCOMPARE(sti.message(), QString());
            QCOMPARE(sti->frame(frame).message(), message);
        }
        QCOMPARE(fileBytes(path), file);
    }

    void fileTooBigRefusedUnread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BIG.STI"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file begins with a good STI, so its size is the only thing there is to refuse it
        // for.
        QVERIFY(file.write(twoSubimages()) > 0);
        QVERIFY(file.resize(StiMaxFileBytes + 1));
        file.close();
        QCOMPARE(StiFile::open(path).message(), stiReadRefusal(QDir::toNativeSeparators(path), stiFileTooBigReason(StiMaxFileBytes >> 20)).message);
        QCOMPARE(QFileInfo(path).size(), StiMaxFileBytes + 1);
    }

    // A write that cannot be made keeps the old file byte for byte.
    void refusedWritesKeepTheOldFile_data()
    {
        using Write = std::function<QString(const QString &)>;
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("reason"); // empty: the system's reason for the size limit
        QTest::addColumn<bool>("sizeLimit");
        QImage colours(256, 1, QImage::Format_ARGB32);
        for (int x = 0; x < 256; ++x)
            colours.setPixel(x, 0, qRgb(x, 1, 1));
        const QList<StiFrame> many{{colours, {}, {}}};
        QTest::newRow("256 colours") << Write([many](const QString &p) { return writeSti(p, many).message(); })
                                     << stiTooManyColoursReason(256) << false;
        // The first sprite has a margin of 2, so cropping moves an X of 32766 to 32768, one past
        // the range. The offset given is in range itself, so it has to be checked after the crop.
        QList<StiFrame> far = threeFrames();
        far[0].offset = {32766, 0};
        QTest::newRow("a crop moving an offset out of range")
            << Write([far](const QString &p) { return writeSti(p, far).message(); }) << stiOffsetRangeReason(0)
            << false;
        QList<StiFrame> null = threeFrames();
        null[1].picture = QImage();
        QTest::newRow("a null picture, which memory did not suffice for")
            << Write([null](const QString &p) { return writeSti(p, null).message(); }) << stiFrameOutOfMemoryReason(1)
            << false;
        // An empty list is refused rather than written as a file that the reader would turn down
        // for having no subimages.
        QTest::newRow("no frames") << Write([](const QString &p) { return writeSti(p, {}).message(); })
                                   << stiNoFramesReason() << false;
        QTest::newRow("an offset written back out of range")
            << Write([](const QString &p) { return StiFile::open(p)->writeOffsets(p, {{1, {0, 40000}}}).message(); })
            << stiOffsetRangeReason(1) << false;
        // The file has subimages 0, 1 and 2, so 3 is the first index past the end.
        QTest::newRow("a subimage the file does not have")
            << Write([](const QString &p) { return StiFile::open(p)->writeOffsets(p, {{3, {0, 0}}}).message(); })
            << stiNoSubimageReason(3) << false;
        QTest::newRow("offsets over the file-size limit")
            << Write([](const QString &p) {
                   Result<StiFile> sti = StiFile::open(p);
                   const FileSizeLimit limit(100);
                   return sti->writeOffsets(p, {{1, {9, 9}}}).message();
               })
            << QString() << true;
        QTest::newRow("a new file over the file-size limit")
            << Write([](const QString &p) {
                   const FileSizeLimit limit(100);
                   return writeSti(p, threeFrames()).message();
               })
            << QString() << true;
    }
    void refusedWritesKeepTheOldFile()
    {
        using Write = std::function<QString(const QString &)>;
        QFETCH(Write, write);
        QFETCH(QString, reason);
        QFETCH(bool, sizeLimit);
        if (sizeLimit)
            TARVELIN_SKIP_ON_WINDOWS("needs a file-size limit (setrlimit), which Windows has not");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("C.STI"));
        // The good file is made before the write under test sets its size limit, and each kind of
        // write then goes to that same path.
        QCOMPARE(writeSti(path, threeFrames()).message(), QString());
        const QByteArray before = fileBytes(path);
        const QString message = write(path);
        // An empty reason in the row stands for the system's own text for EFBIG, which is looked
        // up here because it differs between systems.
        QCOMPARE(message, writeRefusal(QDir::toNativeSeparators(path), reason.isEmpty() ? systemReason(EFBIG) : reason).message);
        QCOMPARE(fileBytes(path), before);
        // Hidden entries are listed too, so a temporary file left behind by a failed write would
        // be found here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("C.STI")});
    }

    // A subimage 0 wide or 0 high is a frame with no pixels: the file opens,
    // the frame is a null picture, and the workspace takes it as one pixel
    // of its key, which shows nothing.
    void subimagesWithoutPixelsOpen_data()
    {
        QTest::addColumn<Subimage>("empty");
        // Even a row of no pixels needs its end byte, so three rows are three zeros. The other two
        // subimages have no rows and so no data, although one of them says it is 6 wide.
        QTest::newRow("0 wide, its rows ended") << Subimage{rowBytes({0, 0, 0}), -2, 3, 0, 3};
        QTest::newRow("0 high") << Subimage{{}, 4, -5, 6, 0};
        QTest::newRow("0 by 0, no data") << Subimage{{}, 0, 0, 0, 0};
    }
    void subimagesWithoutPixelsOpen()
    {
        QFETCH(Subimage, empty);
        // The empty subimage stands between two ordinary ones, so that decoding the third shows
        // that the data is still found behind it.
        const QByteArray file = stibytes::indexed({{rowBytes({1, 4, 0}), 0, 0, 1, 1}, empty, {rowBytes({1, 5, 0}), 1, 1, 1, 1}});
        const Result<StiFile> sti = StiFile::fromBytes(file, QStringLiteral("E.STI"));
        QCOMPARE(sti.message(), QString());
        QCOMPARE(sti->subimageCount(), 3);
        QCOMPARE(sti->subimage(1).size, QSize(empty.width, empty.height));
        QCOMPARE(sti->subimage(1).offset, QPoint(empty.x, empty.y));
        const Result<QImage> frame = sti->frame(1);
        QCOMPARE(frame.message(), QString());
        // A null picture with an empty message is a frame without pixels; a failure has a message.
        // Callers must look at the message, not at isNull, to tell the two apart.
        QVERIFY(frame->isNull());
        QCOMPARE(firstDifference(sti->frame(2).value(), fromIndices({{5}})), QString());
        const Result<KeyedPicture> keyed = keyedStiFrame(sti.value(), 1, qRgb(1, 2, 3));
        QCOMPARE(keyed.message(), QString());
        QCOMPARE(keyed->picture.size(), QSize(1, 1));
        QCOMPARE(keyed->picture.pixel(0, 0), qRgb(1, 2, 3));
        QCOMPARE(keyed->key, colorRef(1, 2, 3));
    }

    // A subimage's bytes are read from the file when the frame is asked for,
    // while the file is the one read; a file the system says changed is
    // read whole, and only the same bytes give the frame.
    void framesReadFromTheFile_data()
    {
        using Change = std::function<void(const QString &path, const QByteArray &bytes)>;
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("reason"); // empty: the frame is given
        QTest::newRow("nothing") << Change([](const QString &, const QByteArray &) {}) << QString();
        QTest::newRow("the same bytes written again") << Change([](const QString &path, const QByteArray &bytes) {
            QFile::remove(path);
            QVERIFY(writeFile(path, bytes));
        }) << QString();
        // A time that differs is reason to look at the bytes but not to refuse: they are the same,
        // so the frame is still given.
        QTest::newRow("its time changed") << Change([](const QString &path, const QByteArray &) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
        }) << QString();
        // The size and the time as they were: only the bytes tell.
        QTest::newRow("a pixel byte changed in place, its time set back")
            << Change([](const QString &path, const QByteArray &bytes) {
                   const QDateTime time = QFileInfo(path).lastModified();
                   QFile file(path);
                   QVERIFY(file.open(QIODevice::ReadWrite));
                   QVERIFY(file.seek(bytes.size() - 2));
                   QVERIFY(file.write(QByteArray(1, char(bytes[bytes.size() - 2] ^ 1))) == 1);
                   QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
               })
            << stiChangedOnDiskReason();
        // The frame asked for is 1 and its own rows are untouched. The change in subimage 2's
        // header is enough, as the file counts as the one read or not as a whole.
        QTest::newRow("another subimage's offset changed") << Change([](const QString &path, const QByteArray &bytes) {
            QVERIFY(writeFile(path, stibytes::withOffset(bytes, 2, 1, 1)));
        }) << stiChangedOnDiskReason();
        QTest::newRow("a byte appended") << Change([](const QString &path, const QByteArray &bytes) {
            QVERIFY(writeFile(path, bytes + 'x'));
        }) << stiChangedOnDiskReason();
        QTest::newRow("removed") << Change([](const QString &path, const QByteArray &) { QVERIFY(QFile::remove(path)); })
                                 << systemReason(ENOENT);
    }
    void framesReadFromTheFile()
    {
        using Change = std::function<void(const QString &path, const QByteArray &bytes)>;
        QFETCH(Change, change);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("C.STI"));
        QCOMPARE(writeSti(path, threeFrames()).message(), QString());
        const QByteArray bytes = fileBytes(path);
        const Result<StiFile> sti = StiFile::open(path);
        QCOMPARE(sti.message(), QString());
        // Decoded before the change, as the picture that the frame has to match afterwards.
        const QImage before = sti->frame(1).value();
        change(path, bytes);
        // Asked twice, so that neither an acceptance nor a refusal leaves the object in a state
        // where the second answer differs from the first.
        for (int twice = 0; twice < 2; ++twice) {
            const Result<QImage> frame = sti->frame(1);
            QCOMPARE(frame.message(), reason.isEmpty() ? QString() : stiReadRefusal(QDir::toNativeSeparators(path), reason).message);
            // The stored rows and the whole stored bytes are guarded in the same way as the frame
            // and must give the same message, or none.
            QCOMPARE(sti->storedRows(1).message(), frame.message());
            QCOMPARE(sti->storedBytes().message(), frame.message());
            if (reason.isEmpty()) {
                QCOMPARE(frame.value(), before);
                QCOMPARE(sti->storedBytes().value(), bytes);
            }
        }
    }

    // The bytes of a file that says it is smaller than it is, as a file that
    // grows while it is read does: read on to its end, or refused as soon
    // as they pass the limit.
    void readsPastTheSizeItSays()
    {
        QFile file(QStringLiteral("/proc/self/status"));
        // Files under /proc say they have size 0 and produce their text when read. Where there is
        // no such file the test has nothing to work with and is skipped.
        if (!file.open(QIODevice::ReadOnly) || file.size() != 0)
            QSKIP("no file here says it is smaller than it is");
        const Result<QByteArray> whole = readAtItsSize(file, 1 << 20, QStringLiteral("za duzy"));
        QCOMPARE(whole.message(), QString());
        // The text's first word and a field from further down must both be there, which shows that
        // reading neither stopped at the size of 0 nor lost the beginning.
        QVERIFY(whole->startsWith("Name:"));
        QVERIFY(whole->contains("VmRSS"));
        QFile again(QStringLiteral("/proc/self/status"));
        QVERIFY(again.open(QIODevice::ReadOnly));
        const Result<QByteArray> cut = readAtItsSize(again, 100, QStringLiteral("za duzy"));
        QCOMPARE(cut.message(), QStringLiteral("za duzy"));
    }

    // The header the writer makes, byte for byte: original size (the sum
    // of width times height) at 4, the pixel block's size at 8, flags 0x28,
    // the largest subimage's height and width at 20 and 22, 256 colours, the
    // count, the depths 8, 8, 8 at 30, 8 bits at 44, no application data.
    void headerAsAssembledByHand()
    {
        const QRgb a = qRgb(10, 20, 30), b = qRgb(40, 50, 60), c = qRgb(70, 80, 90);
        const QList<StiFrame> frames{{pictureOf({{a, b, a}, {0, b, a}}), {5, -7}, {}},
                                     {pictureOf({{0, 0}, {0, c}}), {0, 0}, {}},
                                     {pictureOf({{0, 0, 0, 0}}), {9, 9}, {}}};
        const Result<QByteArray> made = makeSti(frames);
        QCOMPARE(made.message(), QString());
        // The colours get entries in the order they are met, a = 1, b = 2 and c = 3, with 0 left
        // for transparency. So the first picture's rows are 1 2 1 and then one transparent pixel,
        // 2 1: ten bytes. The second picture is cropped to its single pixel.
        const QByteArray rows0 = rowBytes({3, 1, 2, 1, 0, 0x81, 2, 2, 1, 0}), rows1 = rowBytes({1, 3, 0});
        QByteArray expected(64, '\0');
        expected.replace(0, 4, "STCI");
        // The sizes are those after cropping: 3 x 2 and 1 x 1 make 7, and the blank third frame
        // adds nothing.
        stibytes::putLe(expected, 4, 3 * 2 + 1 * 1, 4);
        stibytes::putLe(expected, 8, quint32(rows0.size() + rows1.size()), 4);
        stibytes::putLe(expected, 16, 0x28, 4);
        stibytes::putLe(expected, 20, 2, 2);
        stibytes::putLe(expected, 22, 3, 2);
        stibytes::putLe(expected, 24, 256, 4);
        stibytes::putLe(expected, 28, 3, 2);
        expected[30] = expected[31] = expected[32] = 8;
        expected[44] = 8;
        QByteArray palette(768, '\0');
        for (const auto &[entry, colour] : {std::pair{1, a}, {2, b}, {3, c}}) {
            palette[3 * entry] = char(qRed(colour));
            palette[3 * entry + 1] = char(qGreen(colour));
            palette[3 * entry + 2] = char(qBlue(colour));
        }
        expected += palette;
        struct Entry
        {
            int offset, length, x, y, height, width;
        };
        // The data offsets count from the start of the pixel block: 0, 10 and 13. The second
        // frame's offset is (1, 1) because the crop took off a column and a row. The blank one has
        // length 0 and size 0 x 0 and keeps its offset of (9, 9), as there is no opaque pixel to
        // crop to.
        for (const Entry &e : {Entry{0, int(rows0.size()), 5, -7, 2, 3}, Entry{int(rows0.size()), 3, 1, 1, 1, 1},
                               Entry{int(rows0.size()) + 3, 0, 9, 9, 0, 0}}) {
            QByteArray entry(16, '\0');
            stibytes::putLe(entry, 0, quint32(e.offset), 4);
            stibytes::putLe(entry, 4, quint32(e.length), 4);
            stibytes::putLe(entry, 8, quint32(quint16(qint16(e.x))), 2);
            stibytes::putLe(entry, 10, quint32(quint16(qint16(e.y))), 2);
            stibytes::putLe(entry, 12, quint32(e.height), 2);
            stibytes::putLe(entry, 14, quint32(e.width), 2);
            expected += entry;
        }
        expected += rows0 + rows1;
        // Compared as spaced hexadecimal text, so that a failure shows which bytes differ.
        QCOMPARE(made.value().toHex(' '), expected.toHex(' '));
    }

    // The most subimages an STI holds, at the ends of the offsets' range.
    void mostFramesAtTheFarthestOffsets()
    {
        // The count is stored in 16 bits, so 65535 is the most it can say. One more is refused
        // below instead of wrapping round to 0.
        constexpr qsizetype count = 65535;
        const QImage pixel = pictureOf({{qRgb(1, 2, 3)}});
        const auto offsetOf = [](qsizetype i) {
            // Between the two ends the offsets vary with i, so a header written or read at the
            // wrong place shows: subimage 40000 is at (6, -2).
            return i == 0 ? QPoint(-32768, -32768) : i == count - 1 ? QPoint(32767, 32767) : QPoint(int(i % 91) - 45, -int(i % 7));
        };
        const Result<QByteArray> made = makeSti(
            count, [&](qsizetype i) { return Result<StiFrame>(StiFrame{pixel, offsetOf(i), {}}); }, {});
        QCOMPARE(made.message(), QString());
        const Result<StiFile> sti = StiFile::fromBytes(made.value(), QStringLiteral("M.STI"));
        QCOMPARE(sti.message(), QString());
        QCOMPARE(sti->subimageCount(), count);
        for (const qsizetype i : {qsizetype(0), qsizetype(1), qsizetype(40000), count - 1})
            QCOMPARE(sti->subimage(i).offset, offsetOf(i));
        QCOMPARE(drawn(sti->frame(count - 1).value(), {}), drawn(pixel, {}));
        const Result<QByteArray> tooMany = makeSti(
            count + 1, [&](qsizetype) { return Result<StiFrame>(StiFrame{pixel, {}, {}}); }, {QStringLiteral("M.STI")});
        QCOMPARE(tooMany.message(), writeRefusal(QStringLiteral("M.STI"), stiTooManyFramesReason(count + 1)).message);
    }

    // The frames are asked for once each, in order; a refusal of one ends
    // the making with that refusal as it is.
    void framesMadeOneAtATime()
    {
        QList<qsizetype> asked;
        const QImage pixel = pictureOf({{qRgb(1, 2, 3)}});
        const Result<QByteArray> made = makeSti(
            4,
            [&](qsizetype i) {
                asked << i;
                return Result<StiFrame>(StiFrame{pixel, {}, {}});
            },
            {});
        QCOMPARE(made.message(), QString());
        QCOMPARE(asked, (QList<qsizetype>{0, 1, 2, 3}));
        asked.clear();
        const Result<QByteArray> refused = makeSti(
            4,
            [&](qsizetype i) {
                asked << i;
                // The text keeps its %1 on purpose. If the writer put the refusal through another
                // arg call, the mark would be replaced and the message would no longer be equal.
                return i == 2 ? Result<StiFrame>(Refusal{QStringLiteral("Nie mozna wczytac obrazu %1."), {}})
                              : Result<StiFrame>(StiFrame{pixel, {}, {}});
            },
            {QStringLiteral("OUT.STI")});
        QCOMPARE(refused.message(), QStringLiteral("Nie mozna wczytac obrazu %1."));
        // Frame 3 is not asked for once frame 2 has been refused. A caller whose frames are costly
        // to make can count on that.
        QCOMPARE(asked, (QList<qsizetype>{0, 1, 2}));
    }

    // A pixel of a picture with alpha from 1 to 254 is opaque in the STI,
    // at full strength: its colour as the picture has it, unblended.
    void halfTransparentPixelsOpaque_data()
    {
        QTest::addColumn<QImage>("picture");
        const QImage half = pictureOf({{qRgba(200, 100, 50, 1), qRgba(10, 20, 30, 128), 0u, qRgba(1, 2, 3, 254)}});
        QTest::newRow("alpha 1, 128 and 254") << half;
        QTest::newRow("premultiplied") << half.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    void halfTransparentPixelsOpaque()
    {
        QFETCH(QImage, picture);
        const Result<QByteArray> made = makeSti({{picture, {0, 0}, {}}});
        QCOMPARE(made.message(), QString());
        const Result<StiFile> sti = StiFile::fromBytes(made.value(), QStringLiteral("H.STI"));
        const QImage frame = sti->frame(0).value();
        QCOMPARE(frame.size(), QSize(4, 1));
        // The expected colours come from the picture given, not from the values it was built with:
        // premultiplying at alpha 1 rounds most of a colour away, and the writer cannot bring that
        // back. The first and last pixels are opaque in the file, so the width stays 4.
        const QImage colours = picture.convertToFormat(QImage::Format_ARGB32);
        for (int x = 0; x < 4; ++x)
            QCOMPARE(frame.pixel(x, 0), x == 2 ? 0u : colours.pixel(x, 0) | 0xff000000u);
    }

    // A picture with no opaque pixel is a subimage with no pixels at its
    // offsets, which reads back as a frame with none.
    void blankFramesWritten()
    {
        QImage blank(5, 4, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        // An ordinary frame stands between the two blank ones, to show that subimages without data
        // do not shift where its rows are found.
        const QList<StiFrame> frames{{blank, {-7, 3}, {}}, threeFrames()[0], {blank, {-32768, 32767}, {}}};
        const Result<QByteArray> made = makeSti(frames);
        QCOMPARE(made.message(), QString());
        const Result<StiFile> sti = StiFile::fromBytes(made.value(), QStringLiteral("B.STI"));
        QCOMPARE(sti.message(), QString());
        for (const auto &[i, offset] : {std::pair{0, QPoint(-7, 3)}, {2, QPoint(-32768, 32767)}}) {
            QCOMPARE(sti->subimage(i).size, QSize(0, 0));
            QCOMPARE(sti->subimage(i).dataLength, 0u);
            QCOMPARE(sti->subimage(i).offset, offset);
            QCOMPARE(sti->frame(i).message(), QString());
            QVERIFY(sti->frame(i)->isNull());
        }
        QCOMPARE(drawn(sti->frame(1).value(), sti->subimage(1).offset), drawn(frames[1].picture, frames[1].offset));
        // A blank frame has nothing to draw, yet its offset is stored, so it must be in range like
        // the others.
        const Result<QByteArray> far = makeSti({{blank, {0, 40000}, {}}}, {QStringLiteral("B.STI")});
        QCOMPARE(far.message(), writeRefusal(QStringLiteral("B.STI"), stiOffsetRangeReason(0)).message);
    }

    // Every subimage of a file, in order and as stored, gives the file back
    // byte for byte, whatever the writer would have made of it: the header,
    // the palette, the pixel block's layout, the records and what follows
    // them; changed offsets change only their own bytes.
    void storedFilesGivenBack_data()
    {
        QTest::addColumn<QByteArray>("file");
        QList<StiFrame> animated = threeFrames();
        for (int i = 0; i < 3; ++i)
            animated[i].applicationData = stibytes::record(i, 3, 0x02);
        QTest::newRow("made by the writer, with application data") << makeSti(animated).value();
        const Subimage a = subimageOf({{0, 4, 5}, {6, 0, 0}}, -3, 2), b = subimageOf({{7}}, 10, -10);
        QTest::newRow("header bytes the project does not know, records, bytes after them")
            << withUnknownHeaderBytes(stibytes::indexed({a, b}, stibytes::record(0, 2, 1, 'r') + stibytes::record(1, 2, 1, 's')) +
                                      "what follows");
        // The first odd subimage has two rows but no width, the second is 3 x 2 with transparent
        // rows alone. From pictures the writer would make both 0 x 0; as stored frames they must
        // keep their sizes and rows.
        QTest::newRow("a subimage of no size and a blank one")
            << stibytes::indexed({a, {rowBytes({0, 0}), 4, 4, 0, 2}, {rowBytes({0x83, 0, 0x83, 0}), 1, 1, 3, 2}, b});
        QTest::newRow("a pixel block out of subimage order, with bytes no subimage uses") << stibytes::outOfOrder(a, b);
    }
    void storedFilesGivenBack()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("G.STI"));
        QVERIFY(writeFile(path, file));
        const Result<StiFile> opened = StiFile::open(path);
        QCOMPARE(opened.message(), QString());
        const Result<StiFile> inMemory = StiFile::fromBytes(file, QStringLiteral("G.STI"));
        // A file opened from disk reads its bytes again when they are needed, while one made by
        // fromBytes has no file behind it. Both must give the same result.
        for (const StiFile *sti : {&opened.value(), &inMemory.value()}) {
            QList<QPoint> offsets = storedOffsetsOf(*sti);
            const Result<QByteArray> same = madeAgain(*sti, offsets);
            QCOMPARE(same.message(), QString());
            QCOMPARE(same->toHex(' '), file.toHex(' '));
            const qsizetype last = offsets.size() - 1;
            // The first subimage goes to the ends of the range and the last moves by one pixel, so
            // the patch is tried at both ends of the header list. The expected bytes are the
            // file's own with those two offsets replaced.
            offsets[0] = {-32768, 32767};
            offsets[last] += QPoint(1, -1);
            const Result<QByteArray> moved = madeAgain(*sti, offsets);
            QCOMPARE(moved->toHex(' '),
                     stibytes::withOffset(stibytes::withOffset(file, 0, -32768, 32767), int(last), offsets[last].x(),
                                          offsets[last].y())
                         .toHex(' '));
        }
        QCOMPARE(fileBytes(path), file);
    }

    // Stored frames and pictures in one STI: the palette is the first
    // stored frame's file's, byte for byte, but for the entries new colours
    // take; that file's frames keep their rows, the pictures' colours take
    // the entries of their colour where it has one, else the lowest entries
    // no kept frame uses (never 0), and a frame of a file with another
    // palette is mapped as a picture is. The header keeps the bytes the
    // project does not know.
    void storedFramesWithPictures()
    {
        using stibytes::paletteColour;
        // Entries 0 (inside a literal run), 1, 5, 6 and 200 kept; 9, 6, 252
        // and 251 found by colour; X and Y new, into 2 and 3, the lowest
        // entries no kept frame uses.
        const Subimage kept0{rowBytes({3, 5, 0, 6, 0x82, 0}), 2, 3, 5, 1};
        const Subimage kept2 = subimageOf({{1, 200}, {0, 1}}, -4, -4);
        const QByteArray palettes = withUnknownHeaderBytes(stibytes::indexed({kept0, subimageOf({{7}}, 0, 0), kept2}));
        // The palette is turned round, so indices 3 and 4 here have the colours of entries 252 and
        // 251 in the other file. Copying the indices as they are would draw the wrong colours.
        const QByteArray other =
            withPalette(stibytes::indexed({subimageOf({{3, 0, 4}}, 8, 8)}), [](int c) { return paletteColour(255 - c); });
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("P.STI")), palettes));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Q.STI")), other));
        const Result<StiFile> p = StiFile::open(dir.filePath(QStringLiteral("P.STI")));
        const Result<StiFile> q = StiFile::open(dir.filePath(QStringLiteral("Q.STI")));
        QVERIFY(p && q);
        const QRgb x = qRgb(1, 1, 1), y = qRgb(2, 2, 2);
        // The first frame is a picture, although the palette comes from the stored frame after it.
        // The writer therefore cannot number colours as it meets them: it has to know which
        // entries the kept frames use before it gives entry 2 to x and entry 3 to y.
        const QList<StiFrame> frames{{pictureOf({{paletteColour(9), x}, {0, paletteColour(6)}}), {1, 1}, {}},
                                     {{}, {10, 10}, {}, &p.value(), 0},
                                     {pictureOf({{0, y, x}}), {2, 2}, {}},
                                     {{}, {-4, -4}, {}, &p.value(), 2},
                                     {{}, {8, 8}, {}, &q.value(), 0}};
        const Result<QByteArray> made = makeSti(frames);
        QCOMPARE(made.message(), QString());
        const Result<StiFile> sti = StiFile::fromBytes(made.value(), QStringLiteral("M.STI"));
        QCOMPARE(sti.message(), QString());
        std::array<QRgb, 256> palette = p->palette();
        palette[2] = x;
        palette[3] = y;
        QCOMPARE(sti->palette(), palette);
        // Entries 0 and 1 are bytes 64 to 69 and entries 4 to 255 are bytes 76 to 831. Only the
        // six bytes between them, the two new colours, may differ from the first file's palette.
        QCOMPARE(made->mid(64, 6), palettes.mid(64, 6));
        QCOMPARE(made->mid(76, 768 - 12), palettes.mid(76, 768 - 12));
        QCOMPARE(sti->storedRows(1).value(), kept0.rows);
        QCOMPARE(sti->storedRows(3).value(), kept2.rows);
        QCOMPARE(sti->subimage(1).size, QSize(5, 1));
        for (int i = 0; i < frames.size(); ++i) {
            // A stored frame's expected picture is decoded from the file it came from, in that
            // file's palette, so this holds the colours drawn and not the indices against each
            // other.
            const QImage source = frames[i].stored ? frames[i].stored->frame(frames[i].subimage).value() : frames[i].picture;
            QCOMPARE(drawn(sti->frame(i).value(), sti->subimage(i).offset), drawn(source, frames[i].offset));
        }
        // The frame of the other palette: its colours are P's entries 252
        // and 251, found by colour.
        QCOMPARE(sti->storedRows(4).value(), rowBytes({1, 252, 0x81, 1, 251, 0}));
        const QByteArray header = made->left(64);
        QCOMPARE(header.mid(12, 4), palettes.mid(12, 4));
        QCOMPARE(header.mid(33, 11), palettes.mid(33, 11));
        QCOMPARE(header.mid(45, 3), palettes.mid(45, 3));
        QCOMPARE(header.mid(52, 12), palettes.mid(52, 12));
        // The two low bytes of the flags are enough, as the highest bit set in the file is 0x1000.
        QCOMPARE(quint32(uchar(header[16]) | uchar(header[17]) << 8), quint32(0x28 | 0x01 | 0x40 | 0x1000));
        // The largest subimage is the first stored one, 5 by 1.
        QCOMPARE(uchar(header[20]), uchar(1));
        QCOMPARE(uchar(header[22]), uchar(5));
    }

    // A palette whose every entry a kept frame uses has none for a new
    // colour: refused with the entries it would take; a colour it has takes
    // its entry.
    void paletteWithoutRoom()
    {
        // Index 0 is left out because it stands for transparent in subimageOf. The remaining 255
        // indices fill the palette, as entry 0 is not given to a new colour.
        QList<int> all;
        for (int c = 1; c < 256; ++c)
            all << c;
        const Result<StiFile> full = StiFile::fromBytes(stibytes::indexed({subimageOf({all}, 0, 0)}), QStringLiteral("F.STI"));
        QVERIFY(full);
        const QList<StiFrame> fits{{{}, {}, {}, &full.value(), 0}, {pictureOf({{stibytes::paletteColour(77)}}), {}, {}}};
        const Result<QByteArray> made = makeSti(fits);
        QCOMPARE(made.message(), QString());
        QCOMPARE(StiFile::fromBytes(made.value(), {})->storedRows(1).value(), rowBytes({1, 77, 0}));
        // The count in the message is 257: the 255 entries the kept frame uses and one for each of
        // the two new colours.
        const QList<StiFrame> noRoom{{{}, {}, {}, &full.value(), 0}, {pictureOf({{qRgb(1, 2, 250), qRgb(3, 2, 1)}}), {}, {}}};
        QCOMPARE(makeSti(noRoom, {QStringLiteral("F.STI")}).message(),
                 writeRefusal(QStringLiteral("F.STI"), stiTooManyColoursReason(257)).message);
    }

    // With N frames a direction, the record of the picture frame at place i
    // says frame i mod N of N (bytes 7 and 8, the others 0); a stored frame
    // keeps its own.
    void framesPerDirection_data()
    {
        QTest::addColumn<int>("perDirection");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<bool>("stored"); // a stored frame after the pictures
        QTest::addColumn<QString>("reason");
        QTest::newRow("2 a direction, 4 pictures") << 2 << 4 << false << QString();
        // Five pictures and one stored frame make six, a multiple of 3. The stored frame counts
        // towards the total even though its record is not renumbered.
        QTest::newRow("3 a direction, a stored frame last") << 3 << 5 << true << QString();
        QTest::newRow("1 a direction") << 1 << 3 << false << QString();
        QTest::newRow("none") << 0 << 2 << false << QString();
        QTest::newRow("not a multiple") << 2 << 3 << false << stiFramesPerDirectionReason(3, 2);
        // The count of frames has one byte in the record, so 255 is the most it can hold. With 256
        // pictures the division comes out even, which leaves the range as the reason.
        QTest::newRow("256") << 256 << 256 << false << stiFramesPerDirectionRangeReason(256);
    }
    void framesPerDirection()
    {
        QFETCH(int, perDirection);
        QFETCH(int, pictures);
        QFETCH(bool, stored);
        QFETCH(QString, reason);
        const QByteArray keptRecord = stibytes::record(5, 9, 0x04, 'k');
        const Result<StiFile> file =
            StiFile::fromBytes(stibytes::indexed({subimageOf({{3}}, 0, 0)}, keptRecord), QStringLiteral("K.STI"));
        QList<StiFrame> frames;
        for (int i = 0; i < pictures; ++i)
            frames.append({pictureOf({{qRgb(i, 1, 1)}}), {i, 0}, {}});
        if (stored)
            frames.append({{}, {}, {}, &file.value(), 0});
        const Result<QByteArray> made = makeSti(frames, {QStringLiteral("D.STI"), perDirection});
        if (!reason.isEmpty()) {
            QCOMPARE(made.message(), writeRefusal(QStringLiteral("D.STI"), reason).message);
            return;
        }
        QCOMPARE(made.message(), QString());
        const Result<StiFile> sti = StiFile::fromBytes(made.value(), QStringLiteral("D.STI"));
        // One stored frame with a record is enough to give the whole file records, just as a
        // number of frames a direction is.
        QCOMPARE(!sti->applicationData(0).isEmpty(), perDirection > 0 || stored);
        for (int i = 0; i < pictures && perDirection > 0; ++i) {
            // With 3 a direction, the picture at place 4 is frame 1 of 3. The counting starts
            // again with each direction.
            QCOMPARE(sti->applicationData(i), stibytes::record(i % perDirection, perDirection));
            QCOMPARE(sti->animationFrame(i)->frame, i % perDirection);
            QCOMPARE(sti->animationFrame(i)->count, perDirection);
        }
        if (stored)
            QCOMPARE(sti->applicationData(pictures), keptRecord);
    }

    // A stored frame's file changed on disk since it was read is refused by
    // its own name, whether the file is given back whole or in part.
    void storedFileChangedOnDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("C.STI"));
        QCOMPARE(writeSti(path, threeFrames()).message(), QString());
        const Result<StiFile> sti = StiFile::open(path);
        // Only the offset of subimage 1 changes. That is enough to refuse giving the file back
        // whole, and also taking subimage 2 alone from it.
        QVERIFY(writeFile(path, stibytes::withOffset(fileBytes(path), 1, 7, 7)));
        // This is the refusal to read the stored file, with its own path, and not one to write the
        // new STI: the file at fault is the source.
        const QString changed = stiReadRefusal(QDir::toNativeSeparators(path), stiChangedOnDiskReason()).message;
        QCOMPARE(madeAgain(sti.value(), storedOffsetsOf(sti.value())).message(), changed);
        QCOMPARE(makeSti({{{}, {}, {}, &sti.value(), 2}}).message(), changed);
    }

    // withOffsets gives the file's bytes with the offsets patched and
    // leaves the file as it is; takeWritten makes the file read stand for
    // bytes written, and only for bytes the file holds.
    void offsetsPatchedAndTaken()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("C.STI"));
        QCOMPARE(writeSti(path, threeFrames()).message(), QString());
        const QByteArray before = fileBytes(path);
        Result<StiFile> sti = StiFile::open(path);
        const Result<QByteArray> patched = sti->withOffsets(path, {{1, {4, 5}}, {2, {-32768, 32767}}});
        QCOMPARE(patched.message(), QString());
        QCOMPARE(patched.value(), stibytes::withOffset(stibytes::withOffset(before, 1, 4, 5), 2, -32768, 32767));
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(sti->withOffsets(path, {{3, {0, 0}}}).message(), writeRefusal(QDir::toNativeSeparators(path), stiNoSubimageReason(3)).message);
        QCOMPARE(sti->withOffsets(path, {{0, {-32769, 0}}}).message(), writeRefusal(QDir::toNativeSeparators(path), stiOffsetRangeReason(0)).message);

        // Bytes the file does not hold are not taken.
        const QPoint storedAt = sti->subimage(1).offset;
        // The patched bytes are not in the file yet, so this call must do nothing. Taking them
        // would leave the object standing for a file that does not exist, with offsets nobody has
        // saved.
        sti->takeWritten(patched.value());
        QCOMPARE(sti->subimage(1).offset, storedAt);
        QCOMPARE(sti->unchangedOnDisk(path).message(), QString());
        QVERIFY(writeFile(path, patched.value()));
        // Between the write and takeWritten the object still stands for the old bytes, so its own
        // file looks changed to it. Whoever writes the patched bytes must call takeWritten before
        // using the object again.
        QCOMPARE(sti->unchangedOnDisk(path).message(), writeRefusal(QDir::toNativeSeparators(path), stiChangedOnDiskReason()).message);
        sti->takeWritten(patched.value());
        QCOMPARE(sti->subimage(1).offset, QPoint(4, 5));
        QCOMPARE(sti->subimage(2).offset, QPoint(-32768, 32767));
        QCOMPARE(sti->unchangedOnDisk(path).message(), QString());
        QCOMPARE(sti->storedBytes().value(), patched.value());
        QCOMPARE(sti->frame(2).message(), QString());
        // With no changes withOffsets gives the bytes the object now stands for, which are the
        // ones taken.
        QCOMPARE(sti->withOffsets(path, {}).value(), patched.value());
    }

    // An RGB file's one picture has no offsets: writing them is refused
    // and the file stays byte for byte, its time too.
    void rgbOffsetsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("R.STI"));
        const QByteArray rgb = stibytes::rgb565(3, 2, {1, 2, 3, 4, 5, 6});
        QVERIFY(writeFile(path, rgb));
        const QDateTime time = QFileInfo(path).lastModified();
        Result<StiFile> sti = StiFile::open(path);
        QCOMPARE(sti.message(), QString());
        const QString refused = writeRefusal(QDir::toNativeSeparators(path), stiRgbOffsetsReason()).message;
        QCOMPARE(sti->writeOffsets(path, {{0, {1, 1}}}).message(), refused);
        // An empty list is refused as well: the kind of file is what rules it out, not the changes
        // asked for.
        QCOMPARE(sti->writeOffsets(path, {}).message(), refused);
        QCOMPARE(sti->withOffsets(path, {{0, {1, 1}}}).message(), refused);
        QCOMPARE(fileBytes(path), rgb);
        QCOMPARE(QFileInfo(path).lastModified(), time);
        QCOMPARE(sti->subimage(0).offset, QPoint());
    }

    // A small file is read into memory of its size, not of the most a file
    // may have: with 32 MB more address space than the program has taken,
    // a 2.6 KB STI and an offset log read (in a child, which the limit
    // binds).
    void smallFilesReadUnderATightAddressSpace()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than the limit leaves");
#endif
#ifdef _WIN32
        QSKIP("needs an address-space limit (setrlimit) and /proc, which Windows has not");
#else
        // An address-space limit holds for the whole process and would bind the tests that run
        // after this one, so it is set in a child.
        TARVELIN_RUN_IN_CHILD(QProcessEnvironment());
        QTemporaryDir dir;
        const QString stiPath = dir.filePath(QStringLiteral("A.STI")), logPath = dir.filePath(QStringLiteral("offsets.csv"));
        const QByteArray sti = stibytes::indexed({{rowBytes({1, 4, 0}), 0, 0, 1, 1}}, QByteArray(16, '\0'));
        // The bytes after the records are left alone by the reader, so the file can be padded to a
        // known size and still be good.
        QVERIFY(writeFile(stiPath, sti + QByteArray(2600 - sti.size(), 'x')));
        OffsetLog log;
        log.record(QStringLiteral("A.STI:0"), {1, 2, 3, 4, 5});
        QVERIFY(writeFile(logPath, log.csv()));
        QFile statm(QStringLiteral("/proc/self/statm"));
        QVERIFY(statm.open(QIODevice::ReadOnly));
        // The first field of statm is the program's whole address space in pages, so it is
        // multiplied by the page size. Measuring it at run time keeps the room left at 32 MB
        // however much the libraries take.
        const rlim_t taken = rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
        QVERIFY(taken > 0);
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_AS, &limit), 0);
        // Both files are written before the limit is set, so that what runs under it is mainly the
        // two reads.
        limit.rlim_cur = taken + (rlim_t(32) << 20);
        QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);
        const Result<StiFile> read = StiFile::open(stiPath);
        QCOMPARE(read.message(), QString());
        QCOMPARE(read->frame(0).message(), QString());
        const Result<OffsetLog> loaded = loadOffsetLog(logPath);
        QCOMPARE(loaded.message(), QString());
        QCOMPARE(loaded.value(), log);
#endif
    }

    // The header holds the sum of the subimages' widths times heights in 32
    // bits: 64 subimages of 8192 x 8192 pass it, and are refused; 63 fit.
    void moreSubimagePixelsThanTheHeaderHolds()
    {
        QByteArray rows;
        // One row is 64 runs of 127 and one of 64 transparent pixels: 8128 + 64 = 8192. That makes
        // a subimage of the full size out of 66 bytes a row.
        for (int y = 0; y < 8192; ++y)
            rows += QByteArray(64, char(0xff)) + rowBytes({0xc0, 0});
        const Result<StiFile> large =
            StiFile::fromBytes(stibytes::indexed({{rows, 0, 0, 8192, 8192}}), QStringLiteral("L.STI"));
        QCOMPARE(large.message(), QString());
        const auto copies = [&large](qsizetype count) {
            // The same stored subimage is given again and again. A stored frame keeps its size
            // without being cropped, so these count in full although they have no opaque pixel.
            return makeSti(
                count, [&large](qsizetype) { return Result<StiFrame>(StiFrame{{}, {}, {}, &large.value(), 0}); },
                {QStringLiteral("M.STI")});
        };
        // 8192 * 8192 is 2^26, so 64 copies make exactly 2^32, one more than 32 bits can hold, and
        // would be stored as 0. 63 copies make 4227858432, which fits.
        QCOMPARE(copies(64).message(), writeRefusal(QStringLiteral("M.STI"), stiOriginalSizeReason()).message);
        const Result<QByteArray> fits = copies(63);
        QCOMPARE(fits.message(), QString());
        QCOMPARE(quint32(StiFile::fromBytes(fits.value(), {})->subimageCount()), 63u);
        QCOMPARE(qFromLittleEndian<quint32>(fits->constData() + 4), quint32(63) * 8192 * 8192);
    }
};

// The tests need no window, as QImage works without a GUI application, so they also run on a
// machine that has no display.
QTEST_GUILESS_MAIN(TestSti)
#include "tst_sti.moc"
