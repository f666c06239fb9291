#include "core/pictureload.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QTest>

using namespace tarvelin;

namespace {

QByteArray shipped(const char *name)
{
    QFile file(QStringLiteral(TARVELIN_ASSETS_DIR "/IMAGES/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LoadedPicture decode(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodePicture(buffer);
}

// An RLE8 BMP of width x 2 pixels: each row one run of colour 1, then the
// end-of-bitmap marker.
QByteArray rle8(int width)
{
    QByteArray pixels;
    for (int row = 0; row < 2; ++row)
        pixels += QByteArray(1, char(width)) + QByteArray(1, '\x01') + QByteArray(2, '\0');
    pixels += QByteArray("\x00\x01", 2);
    const quint32 offset = 54 + 256 * 4;
    QByteArray bytes("BM", 2);
    const auto le = [&bytes](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char(value >> (8 * i));
    };
    le(offset + quint32(pixels.size()), 4);
    le(0, 4);
    le(offset, 4);
    le(40, 4);
    le(quint32(width), 4);
    le(2, 4);
    le(1, 2);
    le(8, 2);
    le(1, 4); // RLE8
    le(quint32(pixels.size()), 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    for (int i = 0; i < 256; ++i)
        le(0x010101u * quint32(i), 4);
    return bytes + pixels;
}

} // namespace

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
        QVERIFY(cell.size() == 2334 && box.endsWith(QByteArray("\x00\x3b", 2)));
        const int ok = int(PictureFault::None), cut = int(PictureFault::Truncated);
        QTest::newRow("BMP whole") << cell << ok;
        QTest::newRow("BMP with bytes after it") << cell + QByteArray(7, 'x') << ok;
        QTest::newRow("BMP one byte short") << cell.chopped(1) << cut;
        QTest::newRow("BMP cut to 1200 bytes") << cell.left(1200) << cut;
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
        QTest::newRow("8-bit BMP cut in its palette") << bmp8.left(54 + 6) << cut;
        QTest::newRow("RLE8 BMP whole") << rle8(9) << ok;
        QTest::newRow("RLE8 BMP ending after its last row") << rle8(9).chopped(2) << ok;
        QTest::newRow("RLE8 BMP cut in a row") << rle8(9).chopped(5) << cut;
        QTest::newRow("GIF whole") << box << ok;
        QTest::newRow("GIF without its trailer") << box.chopped(1) << ok;
        QTest::newRow("GIF without the blocks' terminator") << box.chopped(2) << cut;
        QTest::newRow("GIF cut in half") << box.left(box.size() / 2) << cut;
        QTest::newRow("GIF cut in its colour table") << box.left(20) << cut;
    }
    void completeness()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fault);
        const LoadedPicture read = decode(bytes);
        QCOMPARE(int(read.fault), fault);
        if (read.fault == PictureFault::Truncated) {
            QVERIFY(read.picture.isNull());
            QCOMPARE(read.error, QStringLiteral("plik jest uszkodzony (dane koncza sie przedwczesnie)"));
        } else {
            QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
            QVERIFY(!read.picture.isNull());
        }
    }

    // The size comes from the header, so nothing of that size is made.
    void tooBig_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QString limit = QString::number(pictureMemoryLimitMB());
        QByteArray bmp = shipped("CELL.BMP").left(54);
        const auto put32 = [&bmp](int at, quint32 value) {
            for (int i = 0; i < 4; ++i)
                bmp[at + i] = char(value >> (8 * i));
        };
        put32(18, 40000);
        put32(22, 40000);
        QTest::newRow("BMP 40000 x 40000") << bmp << "obrazek jest za duzy (40000 x 40000, ponad " + limit + " MB)";
        put32(18, 20000);
        put32(22, 20000);
        QTest::newRow("BMP 20000 x 20000") << bmp
                                           << "obrazek jest za duzy (20000 x 20000, ponad 268435456 punktow w BMP)";
    }
    void tooBig()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const LoadedPicture read = decode(bytes);
        QCOMPARE(read.fault, PictureFault::TooBig);
        QCOMPARE(read.error, reason);
        QVERIFY(read.picture.isNull());
    }

    void memoryLimit()
    {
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
        const uchar *bits = picture.constBits();
        QVERIFY(flattenPicture(picture, qRgb(212, 208, 200)));
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        QCOMPARE(picture.constBits(), bits);
        QCOMPARE(picture.pixel(3, 2), qRgb(10, 20, 30));
        QCOMPARE(picture.pixel(0, 0), format == QImage::Format_RGB32 ? qRgb(0, 0, 0) : qRgb(212, 208, 200));
    }
};

QTEST_MAIN(TestPictureLoad)
#include "tst_pictureload.moc"
