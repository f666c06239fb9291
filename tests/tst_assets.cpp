/*
 * Draws the program's pictures and template records once into a temporary folder, then tests them
 * against the committed copies and against rules for size, colour, shape and file format. That
 * drawing has to succeed first, because the file tests read its results back through generated()
 * and contents(). One list of expected names drives the set, staleness and repeatability tests, so
 * they agree on what must exist. The round-trip tests need no folder: they pass fixture pictures
 * made here to the GIF and BMP writers and compare what Qt decodes, and for GIF what a strict
 * reader decodes too.
 */
#include "base/layout.h"
#include "core/workspacestate.h"
#include "assets/bmpwriter.h"
#include "assets/generate.h"
#include "assets/gifwriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <bitset>

using namespace tarvelin;

namespace {

// Compared exactly, alpha included: qRgb sets alpha to 255, so only opaque pixels can match.
const QRgb Grey = qRgb(212, 208, 200);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Black = qRgb(0, 0, 0);
// filesBelow looks nowhere else, so files in a folder missing from this list go unchecked.
const QStringList Folders{"IMAGES", "JSD", "palette", "icon", "desktop"};

// These four types get a JSD record and a palette picture but no BOX gif, so both expectedFiles
// and the rows of boxPictures have to skip them.
bool refusedType(int type) { return type == 9 || type == 10 || type == 14 || type == 15; }

// Gives 75 names: 7 fixed ones, 24 records, 24 palette pictures and 20 boxes. Sorted, because
// QCOMPARE on lists is sensitive to order.
QStringList expectedFiles()
{
    QStringList names{"IMAGES/CELL.BMP",        "icon/icon16.bmp",          "icon/icon32.bmp",
                      "desktop/icon48.bmp",     "desktop/icon64.bmp",       "desktop/icon128.bmp",
                      "desktop/icon256.bmp"};
    for (int type = 1; type <= 24; ++type) {
        // Types count from 1 but palette pictures from 0: type 1 gives JSD/01.JSD and
        // palette/jsd_00.bmp.
        names << QString::asprintf("JSD/%02d.JSD", type) << QString::asprintf("palette/jsd_%02d.bmp", type - 1);
        if (!refusedType(type))
            names << QString::asprintf("IMAGES/BOX_%03d.GIF", type);
    }
    names.sort();
    return names;
}

// Not recursive, and files lying directly in root are not listed. A missing folder adds no names,
// so it shows up as missing files in the comparison.
QStringList filesBelow(const QString &root)
{
    QStringList names;
    for (const QString &folder : Folders) {
        QDirIterator it(root + QLatin1Char('/') + folder, QDir::Files);
        while (it.hasNext()) {
            it.next();
            names << folder + QLatin1Char('/') + it.fileName();
        }
    }
    // QDirIterator promises no order, so the names are sorted to line up with expectedFiles.
    names.sort();
    return names;
}

// A file that cannot be opened looks the same as an empty one, so a caller that compares two
// results should first make sure one of them is not empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns -1 for a header cut short, which no unsigned 16-bit field can hold, so a truncated file
// fails the caller's comparison instead of being read past its end.
int headerField16(const QByteArray &bytes, int at)
{
    return bytes.size() >= at + 2 ? qFromLittleEndian<quint16>(bytes.constData() + at) : -1;
}

// The bit count sits 14 bytes into the info header, which itself follows the 14-byte file header:
// 14 + 14 = 28.
int bmpBitCount(const QByteArray &bytes) { return headerField16(bytes, 28); }

bool cornersAre(const QImage &picture, QRgb colour)
{
    const int r = picture.width() - 1;
    const int b = picture.height() - 1;
    for (QPoint p : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b)})
        if (picture.pixel(p) != colour)
            return false;
    return true;
}

// Longest vertical run of pixels drawn in one of `colours`.
int longestVerticalRun(const QImage &picture, const QSet<QRgb> &colours)
{
    int longest = 0;
    for (int x = 0; x < picture.width(); ++x) {
        // Starts again for each column, so a run at the foot of one cannot join a run at the top
        // of the next.
        int run = 0;
        for (int y = 0; y < picture.height(); ++y) {
            run = colours.contains(picture.pixel(x, y)) ? run + 1 : 0;
            // Updated at every pixel, not only when a run breaks, so a run that reaches the bottom
            // edge counts too.
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// A reproducible indexed picture: `colours` table entries spread over the
// colour cube, pixels from a small linear congruential generator, or all
// index 0 when `flat`.
QImage indexedFixture(QSize size, int colours, bool flat, quint32 seed)
{
    QImage picture(size, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Entry 1, for example, is (67, 191, 226). As 67 is odd, i * 67 takes a different low byte for
    // each i below 256, so no two entries share a colour and a wrong index always shows as a wrong
    // pixel.
    for (int i = 0; i < colours; ++i)
        table << qRgb((i * 67) & 0xff, (i * 151 + 40) & 0xff, (255 - i * 29) & 0xff);
    picture.setColorTable(table);
    quint32 state = seed;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Unsigned arithmetic wraps modulo 2^32, which makes the sequence the same on every
            // platform.
            state = state * 1664525u + 1013904223u;
            // Takes the top byte because the low bits of such a generator repeat after short
            // periods. It reaches 0 to 255, enough for a full 256-entry table.
            picture.setPixel(x, y, flat ? 0u : (state >> 24) % quint32(colours));
        }
    return picture;
}

// A strict reader of a single-frame GIF with a global colour table, written
// apart from the generator's encoder: every code must be known when it
// arrives, the stream must end with the end code at the width a reader then
// expects, and nothing may follow but the trailer. Lenient readers hide
// slips here that stricter programs refuse. Returns the pixel indices, or
// the reason it stopped.
struct StrictGif
{
    // On failure this still holds the pixels decoded before the reader stopped, so check error
    // first.
    QByteArray indices;
    // Empty means the stream was accepted to its last byte.
    QString error;
};

StrictGif readGifStrictly(const QByteArray &file)
{
    StrictGif result;
    auto fail = [&](const char *why) {
        result.error = QLatin1String(why);
        return result;
    };
    // 13 bytes are the 6-byte signature and the 7-byte screen descriptor.
    if (file.size() < 13 || !file.startsWith("GIF89a"))
        return fail("no GIF89a header");
    const uchar screenFlags = uchar(file[10]);
    // The low three flag bits n stand for 2^(n+1) entries of 3 bytes. With n = 1 that is 4
    // entries, 12 bytes, and the image descriptor starts at 25.
    qsizetype at = 13 + ((screenFlags & 0x80) ? 3 * (2 << (screenFlags & 7)) : 0);
    // 11 bytes cover the 10-byte descriptor and the minimum code size after it. An extension block
    // before the image is refused here too, since it does not begin with a comma.
    if (file.size() < at + 11 || file[at] != ',')
        return fail("no image descriptor");
    // Without interlace the indices come in plain row order, which the comparison with indicesOf
    // relies on.
    if (uchar(file[at + 9]) != 0)
        return fail("local table or interlace");
    at += 10;
    const int minimumBits = uchar(file[at++]);
    QByteArray data;
    // Joins the sub-blocks, each a length byte and up to 255 data bytes, until one of length 0.
    // mid() shortens a block cut off by the end of the file, but the position still moves by the
    // full length, so the next pass reports the overrun.
    for (;;) {
        if (at >= file.size())
            return fail("data blocks run off the end");
        const int length = uchar(file[at++]);
        if (length == 0)
            break;
        data.append(file.mid(at, length));
        at += length;
    }
    if (at != file.size() - 1 || file[at] != ';')
        return fail("no trailer right after the data");

    // With a minimum of 2 bits, clear is 4, end is 5, the first free code is 6 and codes start 3
    // bits wide.
    const int clear = 1 << minimumBits;
    const int end = clear + 1;
    QList<QByteArray> table;
    auto reset = [&] {
        table.clear();
        for (int i = 0; i < clear; ++i)
            table.append(QByteArray(1, char(i)));
        // Two empty entries hold the places of the clear and end codes, so that table.size() is
        // the next code to be assigned.
        table.append(QByteArray());
        table.append(QByteArray());
    };
    int width = minimumBits + 1;
    qsizetype bit = 0;
    // Codes are packed from the lowest bit up and may cross byte boundaries. The lambda does not
    // check the length of the data; the loop does so before each call.
    auto read = [&](int bits) {
        int code = 0;
        for (int i = 0; i < bits; ++i, ++bit)
            code |= ((uchar(data[bit / 8]) >> (bit % 8)) & 1) << i;
        return code;
    };
    QByteArray previous;
    bool started = false;
    for (;;) {
        if (bit + width > data.size() * 8)
            return fail("no end code");
        const int code = read(width);
        // An empty previous makes the first code after a clear add no table entry, as there is
        // nothing yet to extend.
        if (code == clear) {
            reset();
            width = minimumBits + 1;
            previous.clear();
            started = true;
            continue;
        }
        if (!started)
            return fail("does not begin with a clear code");
        if (code == end)
            break;
        QByteArray entry;
        // A code equal to table.size() names the entry this very step will add: the previous
        // string plus its own first index. In a run of zeros with a 2-bit minimum, code 0 is
        // followed by 6 while the table has 6 entries, and 6 means two zeros.
        if (code < table.size() && code != clear && code != end)
            entry = table[code];
        else if (code == table.size() && !previous.isEmpty())
            entry = previous + previous.left(1);
        else
            return fail("unknown code");
        // A full table of 4096 takes no more entries and codes stay 12 bits wide until the next
        // clear.
        if (!previous.isEmpty() && table.size() < 4096) {
            table.append(previous + entry.left(1));
            // Widens as soon as the next code no longer fits. A greedy encoder with a 2-bit
            // minimum sends 56 zeros as eleven codes, for 1 to 10 pixels and then 1 more; the ten
            // additions bring the table from 6 to 16, so the end code is read at 5 bits, not 4.
            if (table.size() == (1 << width) && width < 12)
                ++width;
        }
        result.indices.append(entry);
        previous = entry;
    }
    // Fewer than 8 bits left are the padding of the last byte; 8 or more mean at least one whole
    // extra byte.
    if (data.size() * 8 - bit >= 8)
        return fail("bytes after the end code");
    return result;
}

// Needs an 8-bit indexed image. Scan lines are padded to 4 bytes, so only width() bytes of each
// are copied: 97 of 100 for a picture 97 wide.
QByteArray indicesOf(const QImage &indexed)
{
    QByteArray indices;
    for (int y = 0; y < indexed.height(); ++y)
        indices.append(reinterpret_cast<const char *>(indexed.constScanLine(y)), indexed.width());
    return indices;
}

// QCOMPARE and QFAIL leave only this function, not the test that called it, so callers keep it as
// their last statement.
void comparePixels(const QImage &decoded, const QImage &original)
{
    // Comes first so that the loops stay inside both pictures; a decode that failed has size 0 x 0
    // and stops here.
    QCOMPARE(decoded.size(), original.size());
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x)
            if (decoded.pixel(x, y) != (original.pixel(x, y) | 0xff000000u))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
}

} // namespace

class TestAssets : public QObject
{
    Q_OBJECT

    QTemporaryDir m_out;
    // The committed files, at a path fixed when the test is built; they are only read.
    QString m_shipped = QStringLiteral(TARVELIN_ASSETS_DIR);

    QString generated(const QString &name) const { return m_out.filePath(name); }

private slots:
    // Qt Test runs this before the other slots and skips them if it fails. generateAssets returns
    // the reason of a failure, or an empty string on success.
    void initTestCase()
    {
        QVERIFY(m_out.isValid());
        const QString reason = assets::generateAssets(m_out.path());
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    }

    void generatesExactlyTheShippedSet()
    {
        QCOMPARE(filesBelow(m_out.path()), expectedFiles());
        QCOMPARE(filesBelow(m_shipped), expectedFiles());
    }

    // A committed file that differs from what the generator draws now is
    // stale: `make assets` redraws it.
    void committedFilesAreCurrent_data()
    {
        QTest::addColumn<QString>("name");
        // One row per file, so that one stale file does not hide the others.
        for (const QString &name : expectedFiles())
            QTest::newRow(qPrintable(name)) << name;
    }
    void committedFilesAreCurrent()
    {
        QFETCH(QString, name);
        const QByteArray fresh = contents(generated(name));
        // Without this, a file missing on both sides would compare equal as two empty arrays.
        QVERIFY(!fresh.isEmpty());
        QVERIFY2(contents(m_shipped + QLatin1Char('/') + name) == fresh, qPrintable(name + " is stale"));
    }

    // The check of the committed files makes sense only if drawing is repeatable. A second folder
    // also shows whether the path, or state left by the first run, leaks into the bytes.
    void generatingTwiceGivesTheSameBytes()
    {
        QTemporaryDir again;
        QVERIFY(assets::generateAssets(again.path()).isEmpty());
        for (const QString &name : expectedFiles())
            QVERIFY2(contents(again.filePath(name)) == contents(generated(name)), qPrintable(name));
    }

    void unwritableFolderIsReported()
    {
        // A plain file stands where the output folder should be. Unlike removed permissions, this
        // stops root as well. The file stays in m_out, outside the folders filesBelow reads.
        QFile blocker(m_out.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString reason = assets::generateAssets(blocker.fileName());
        QVERIFY(reason.contains(QStringLiteral("blocker")));
    }

    void cell()
    {
        const QByteArray bytes = contents(generated(QStringLiteral("IMAGES/CELL.BMP")));
        QCOMPARE(bmpBitCount(bytes), 24);
        const QImage cell = QImage::fromData(bytes, "BMP");
        QVERIFY(!cell.isNull());
        QVERIFY(cell.width() <= 41 && cell.height() <= 35);
        const QRgb key = cell.pixel(0, 0);
        QVERIFY(cornersAre(cell, key));
        // The outline is closed: the key colour flooding in from the corner
        // never reaches the middle of the cell.
        QImage reached(cell.size(), QImage::Format_Mono);
        // A new QImage is not cleared, so the visited marks have to be set to 0.
        reached.fill(0);
        QList<QPoint> todo{QPoint(0, 0)};
        while (!todo.isEmpty()) {
            const QPoint p = todo.takeLast();
            // The bounds test must come first, as the other two read the pixel. The visited test
            // is what ends the loop, since neighbours are pushed without any check.
            if (!cell.rect().contains(p) || reached.pixelIndex(p) || cell.pixel(p) != key)
                continue;
            reached.setPixel(p, 1);
            // Only the four direct neighbours are tried, so an outline whose pixels touch just at
            // their corners still counts as closed.
            todo << p + QPoint(1, 0) << p - QPoint(1, 0) << p + QPoint(0, 1) << p - QPoint(0, 1);
        }
        const QPoint middle(cell.width() / 2, cell.height() / 2);
        // The middle must have the key colour itself; if it lay on the outline, the flood would
        // miss it for the wrong reason.
        QCOMPARE(cell.pixel(middle), key);
        QCOMPARE(reached.pixelIndex(middle), 0);
    }

    void palettePictures_data()
    {
        QTest::addColumn<int>("member");
        for (int member = 0; member < 24; ++member)
            QTest::newRow(qPrintable(QString::asprintf("jsd_%02d", member))) << member;
    }
    void palettePictures()
    {
        QFETCH(int, member);
        // Palette is indexed from 0, like the picture names, so member is one less than the type.
        const layout::PaletteMember &m = layout::Palette[size_t(member)];
        const QByteArray bytes = contents(generated(QString::asprintf("palette/jsd_%02d.bmp", member)));
        QCOMPARE(bmpBitCount(bytes), 24);
        const QImage picture = QImage::fromData(bytes, "BMP");
        QCOMPARE(picture.size(), QSize(m.width, m.height));
        QVERIFY(cornersAre(picture, Grey));

        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(picture.pixel(x, y));
        QVERIFY2(colours.contains(Red), "no red cell");
        // What remains is whatever is neither background, red cell nor black marking, so a second
        // shade of green would fail the count.
        colours -= QSet<QRgb>{Grey, Red, Black};
        // The green of the other cells; type 1 is one cell, all of it red.
        QCOMPARE(colours.size(), member == 0 ? 0 : 1);

        // The frame lies one pixel in from the edge, which leaves the grey corners checked above
        // untouched.
        bool framed = true;
        for (int x = 1; x < m.width - 1; ++x)
            framed = framed && picture.pixel(x, 1) == Black && picture.pixel(x, m.height - 2) == Black;
        for (int y = 1; y < m.height - 1; ++y)
            framed = framed && picture.pixel(1, y) == Black && picture.pixel(m.width - 2, y) == Black;
        QCOMPARE(framed, m.refused);
        // The cross runs through every column inside the frame, twice near
        // the sides.
        bool crossed = true;
        int black = 0;
        // Starts at 2 to keep the frame's own black out of the count.
        for (int x = 2; x < m.width - 2; ++x) {
            int column = 0;
            for (int y = 2; y < m.height - 2; ++y)
                column += picture.pixel(x, y) == Black;
            crossed = crossed && column > 0;
            black += column;
        }
        QCOMPARE(crossed, m.refused);
        if (!m.refused)
            QCOMPARE(black, 0);
    }

    // Members 0 to 9 sketch one storey, 10 to 23 two: the tallest upright
    // edge of a two-storey sketch is the longer.
    void paletteStoreys()
    {
        QList<int> runs;
        for (int member = 0; member < 24; ++member) {
            QImage picture(generated(QString::asprintf("palette/jsd_%02d.bmp", member)));
            // Red and green count as one set, so an edge passing from a red cell to a green one is
            // a single run.
            QSet<QRgb> sketch;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (picture.pixel(x, y) != Grey && picture.pixel(x, y) != Black)
                        sketch.insert(picture.pixel(x, y));
            runs << longestVerticalRun(picture, sketch);
        }
        const int oneHigh = *std::max_element(runs.begin(), runs.begin() + 10);
        const int twoHigh = *std::min_element(runs.begin() + 10, runs.end());
        // The shortest two-storey edge must be more than one and a half times the longest
        // one-storey edge, in whole numbers: against 10, 15 fails and 16 passes.
        QVERIFY2(twoHigh * 2 > oneHigh * 3, qPrintable(QStringLiteral("%1 vs %2").arg(oneHigh).arg(twoHigh)));
    }

    void boxPictures_data()
    {
        QTest::addColumn<int>("type");
        for (int type = 1; type <= 24; ++type)
            if (!refusedType(type))
                QTest::newRow(qPrintable(QString::asprintf("BOX_%03d", type))) << type;
    }
    void boxPictures()
    {
        QFETCH(int, type);
        const QString name = generated(QString::asprintf("IMAGES/BOX_%03d.GIF", type));
        QImageReader reader(name);
        QCOMPARE(reader.format(), QByteArray("gif"));
        const QImage box = reader.read();
        QVERIFY2(!box.isNull(), qPrintable(reader.errorString()));
        QVERIFY(!box.hasAlphaChannel());
        QVERIFY(box.width() <= 193 && box.height() <= 155);
        const StrictGif strict = readGifStrictly(contents(name));
        QVERIFY2(strict.error.isEmpty(), qPrintable(strict.error));
        // The strict reader does not look at the picture's dimensions, so too few or too many
        // pixels are caught here.
        QCOMPARE(strict.indices.size(), qsizetype(box.width()) * box.height());
        const QRgb boxKey = box.pixel(0, 0);
        QVERIFY(cornersAre(box, boxKey));

        // Lay the cell and, at the cell's corner plus the type's offset, the
        // box onto one canvas, each without its key colour. The box's red
        // reference cell must cover the cell's outline, pixel for pixel.
        const QImage cell(generated(QStringLiteral("IMAGES/CELL.BMP")));
        const QRgb cellKey = cell.pixel(0, 0);
        // Leaves 200 pixels above and to the left for offsets that put the box's corner before the
        // cell's.
        const QPoint cellAt(200, 200);
        const auto &offset = BoxOffsets[size_t(type - 1)];
        const QPoint boxAt = cellAt + QPoint(offset[0], offset[1]);
        QImage canvas(400, 400, QImage::Format_RGB32);
        // White, so that red on the canvas can come only from drawn pixels.
        canvas.fill(Qt::white);
        QImage outline(canvas.size(), QImage::Format_Mono);
        outline.fill(0);
        int outlinePixels = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.pixel(x, y) != cellKey) {
                    canvas.setPixel(cellAt + QPoint(x, y), cell.pixel(x, y));
                    outline.setPixel(cellAt + QPoint(x, y), 1);
                    ++outlinePixels;
                }
        // The box goes on after the cell, so wherever it covers the outline its own colour is the
        // one read back.
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                if (box.pixel(x, y) != boxKey)
                    canvas.setPixel(boxAt + QPoint(x, y), box.pixel(x, y));

        int covered = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const bool red = canvas.pixel(x, y) == Red;
                // Fails both ways: on an outline pixel that is not red and on a red pixel off the
                // outline.
                if (red != bool(outline.pixelIndex(x, y)))
                    QFAIL(qPrintable(QStringLiteral("at %1,%2 the box's red cell and the cell part").arg(x).arg(y)));
                covered += red;
            }
        // A cell made only of its key colour would otherwise let a box without red pass as 0 equal
        // to 0.
        QVERIFY(outlinePixels > 0);
        QCOMPARE(covered, outlinePixels);
    }

    void templates()
    {
        // Over all 24 records together every byte value must occur, so code that mishandles any
        // one value meets it.
        std::bitset<256> seen;
        QSet<qsizetype> lengths;
        for (int type = 1; type <= 24; ++type) {
            const QByteArray record = contents(generated(QString::asprintf("JSD/%02d.JSD", type)));
            QVERIFY(record.size() >= 9);
            // Three dozen of the longest still fit the builder's body limit.
            QVERIFY(record.size() * 36 <= 32767);
            lengths.insert(record.size());
            for (char byte : record)
                seen.set(uchar(byte));
        }
        QVERIFY(lengths.size() > 1);
        QCOMPARE(seen.count(), size_t(256));
    }

    void icons()
    {
        const QByteArray small = contents(generated(QStringLiteral("icon/icon16.bmp")));
        QCOMPARE(bmpBitCount(small), 8);
        // 14 + 40 + 1024 = 1078, held in the low half of the 32-bit offset field.
        QCOMPARE(headerField16(small, 10), 14 + 40 + 256 * 4); // pixels follow a full 256-entry table
        const QImage smallIcon = QImage::fromData(small, "BMP");
        QCOMPARE(smallIcon.size(), QSize(16, 16));
        QCOMPARE(smallIcon.colorCount(), 256);

        const QByteArray large = contents(generated(QStringLiteral("icon/icon32.bmp")));
        QCOMPARE(bmpBitCount(large), 24);
        QCOMPARE(QImage::fromData(large, "BMP").size(), QSize(32, 32));

        // The desktop's sizes are the same box: its three faces on the grey.
        for (int size : {48, 64, 128, 256}) {
            const QImage icon(generated(QStringLiteral("desktop/icon%1.bmp").arg(size)));
            QCOMPARE(icon.size(), QSize(size, size));
            QVERIFY(cornersAre(icon, Grey));
            QSet<QRgb> colours;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    colours.insert(icon.pixel(x, y));
            // These must be present exactly, but other colours are allowed beside them.
            for (QRgb face : {qRgb(150, 220, 150), qRgb(0, 160, 0), qRgb(0, 110, 0)})
                QVERIFY2(colours.contains(face), qPrintable(QString::number(size)));
        }
    }

    void gifRoundTrip_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("one pixel") << indexedFixture(QSize(1, 1), 2, false, 1);
        // 56 equal pixels end on the code after which a reader widens its
        // codes, and the narrower end code would fill the last byte exactly:
        // a reader expecting the wider one runs out of data.
        QTest::newRow("end code after widening") << indexedFixture(QSize(56, 1), 4, true, 7);
        // Each code stands for one pixel more than the last, so nearly every one arrives before
        // its table entry exists.
        QTest::newRow("one flat colour, long runs") << indexedFixture(QSize(200, 150), 4, true, 2);
        QTest::newRow("four colours, noise") << indexedFixture(QSize(193, 155), 4, false, 3);
        // Three colours do not fill a power-of-two table, and rows of 97 pixels have padding that
        // must not reach the stream.
        QTest::newRow("three colours, odd size") << indexedFixture(QSize(97, 61), 3, false, 4);
        // 60000 noisy pixels need far more codes than the 4096 entries hold, so the encoder must
        // deal with a full table.
        QTest::newRow("256 colours, table refills") << indexedFixture(QSize(300, 200), 256, false, 5);
        // 17 is the first count that no longer fits 4 bits.
        QTest::newRow("17 colours, 5-bit table") << indexedFixture(QSize(64, 64), 17, false, 6);
    }
    void gifRoundTrip()
    {
        QFETCH(QImage, picture);
        const QByteArray bytes = assets::gif(picture);
        // Read strictly as well as by Qt, since a lenient decoder may show the right pixels from a
        // faulty stream.
        const StrictGif strict = readGifStrictly(bytes);
        QVERIFY2(strict.error.isEmpty(), qPrintable(strict.error));
        QCOMPARE(strict.indices, indicesOf(picture));
        const QImage decoded = QImage::fromData(bytes, "GIF");
        QVERIFY(!decoded.isNull());
        QVERIFY(!decoded.hasAlphaChannel());
        comparePixels(decoded, picture);
    }

    void bmpRoundTrip_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("bits");
        // Covers each case of padding rows to 4 bytes. At 24 bits, widths 1 to 5 need 1, 2, 3, 0
        // and 1 bytes; at 8 bits, 3, 2, 1, 0 and 3. Three rows make a wrong stride shift the later
        // ones.
        for (int width : {1, 2, 3, 4, 5}) {
            QImage indexed = indexedFixture(QSize(width, 3), 200, false, quint32(width));
            QTest::newRow(qPrintable(QStringLiteral("24 bits, %1 wide").arg(width)))
                << indexed.convertToFormat(QImage::Format_RGB32) << 24;
            QTest::newRow(qPrintable(QStringLiteral("8 bits, %1 wide").arg(width))) << indexed << 8;
        }
    }
    void bmpRoundTrip()
    {
        QFETCH(QImage, picture);
        QFETCH(int, bits);
        const QByteArray bytes = bits == 24 ? assets::bmp24(picture) : assets::bmp8(picture);
        QCOMPARE(bmpBitCount(bytes), bits);
        comparePixels(QImage::fromData(bytes, "BMP"), picture);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included here, after
// the definition.
QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
