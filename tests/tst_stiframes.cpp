// Pictures made into STI frames: what each draws is what the workspace
// shows of it, whatever its format, and the shadow STI's name beside the
// image STI's.

#include "base/atomicfile.h"
#include "base/basemessages.h"
#include "core/stiframes.h"
#include "sti/stifile.h"
#include "sti/stimessages.h"
#include "sti/stiwriter.h"
#include "stibytes.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvelin;

using Pixels = QHash<QPoint, QRgb>;

class TestStiFrames : public QObject
{
    Q_OBJECT

private slots:
    // Read from its file as a frame step reads it: alpha over the picture
    // areas' grey (212, 208, 200), then the top-left pixel's colour left out.
    void drawnAsTheWorkspaceShowsIt_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<Pixels>("drawn");
        QImage half(3, 1, QImage::Format_ARGB32);
        half.fill(0u);
        half.setPixel(1, 0, qRgba(255, 0, 0, 128));
        half.setPixel(2, 0, qRgba(0, 0, 255, 255));
        QTest::newRow("half alpha blended over the grey, opaque")
            << half << Pixels{{{1, 0}, qRgb(234, 104, 100)}, {{2, 0}, qRgb(0, 0, 255)}};
        QImage keyed(2, 2, QImage::Format_RGB32);
        keyed.fill(qRgb(255, 0, 255));
        keyed.setPixel(1, 1, qRgb(1, 2, 3));
        QTest::newRow("the top-left colour left out") << keyed << Pixels{{{1, 1}, qRgb(1, 2, 3)}};
        QImage palette(3, 1, QImage::Format_Indexed8);
        palette.setColorTable({qRgba(0, 0, 0, 0), qRgb(10, 20, 30), qRgb(212, 208, 200)});
        palette.scanLine(0)[0] = 0;
        palette.scanLine(0)[1] = 1;
        palette.scanLine(0)[2] = 2;
        // A colour equal to the grey is the key too, as on the canvas.
        QTest::newRow("a palette with a transparent entry") << palette << Pixels{{{1, 0}, qRgb(10, 20, 30)}};
        QImage cornerOpaque(2, 1, QImage::Format_ARGB32);
        cornerOpaque.setPixel(0, 0, qRgb(9, 9, 9));
        cornerOpaque.setPixel(1, 0, 0u);
        QTest::newRow("an opaque top-left pixel: the transparent ones show grey")
            << cornerOpaque << Pixels{{{1, 0}, qRgb(212, 208, 200)}};
    }
    void drawnAsTheWorkspaceShowsIt()
    {
        QFETCH(QImage, picture);
        QFETCH(Pixels, drawn);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.png"));
        QVERIFY(picture.save(path));
        const Result<QImage> read = stiFramePicture(FrameSet(), {path, {}}, PictureLayer::Image);
        QCOMPARE(read.message(), QString());
        QCOMPARE(read->format(), QImage::Format_ARGB32);
        QCOMPARE(::drawn(read.value(), {}), drawn);
        for (int y = 0; y < read->height(); ++y)
            for (int x = 0; x < read->width(); ++x)
                QVERIFY(qAlpha(read->pixel(x, y)) == 0 || qAlpha(read->pixel(x, y)) == 255);
    }

    // A set opened from an STI and its shadow STI, made again into an STI at
    // the stored offsets as Ctrl+E makes it, gives both files back byte for
    // byte: pixel blocks, application data and header bytes as they were.
    // Moved offsets change only their own bytes.
    void anStiMadeAgainFromItsFrames_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QByteArray>("shadow");
        QList<StiFrame> images, shadows;
        for (int i = 0; i < 3; ++i) {
            QImage picture(4 + i, 3, QImage::Format_ARGB32);
            picture.fill(0u);
            picture.setPixel(0, 0, qRgb(200, 10 * i, 7));
            picture.setPixel(3 + i, 2, qRgb(9, 9, 9));
            images.append({picture, {-10 * i, 5 - i}, stibytes::record(i, 3, 0x02, char(0x40 + i))});
            shadows.append({picture, {i, -i}, {}});
        }
        QTest::newRow("made by the writer, with application data") << makeSti(images).value() << makeSti(shadows).value();
        for (const stibytes::StoredPair &pair : stibytes::storedPairs())
            QTest::newRow(pair.name) << pair.image << pair.shadow;
    }
    void anStiMadeAgainFromItsFrames()
    {
        QFETCH(QByteArray, image);
        QFETCH(QByteArray, shadow);
        QTemporaryDir dir;
        const QString imagePath = dir.filePath(QStringLiteral("C.STI"));
        QVERIFY(writeFile(imagePath, image));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("C_SH.STI")), shadow));
        const FrameSet set = FrameSet::fromPaths({imagePath});
        QCOMPARE(set.stiNotes(), QStringList());
        QCOMPARE(set.count(), 3);
        QList<Offsets> offsets = storedOffsets(set);
        const QString againPath = dir.filePath(QStringLiteral("AGAIN.STI"));
        const Result<MadeSti> made = makeFrameSetSti(set, offsets, true, againPath, stiShadowPath(againPath));
        QCOMPARE(made.message(), QString());
        QCOMPARE(made->image.toHex(' '), image.toHex(' '));
        QCOMPARE(made->shadow.toHex(' '), shadow.toHex(' '));
        offsets[1].imageX = -32768;
        offsets[2].shadowY = 32767;
        const Result<MadeSti> moved = makeFrameSetSti(set, offsets, true, againPath, stiShadowPath(againPath));
        QCOMPARE(moved->image, stibytes::withOffset(image, 1, -32768, offsets[1].imageY));
        QCOMPARE(moved->shadow, stibytes::withOffset(shadow, 2, offsets[2].shadowX, 32767));
    }

    // The offsets a set's frames have as stored: an STI frame's own and its
    // shadow STI's, a picture's at 0.
    void storedOffsetsOfASet()
    {
        QTemporaryDir dir;
        const QImage pixel(1, 1, QImage::Format_ARGB32);
        const QImage opaque = [&pixel] {
            QImage p = pixel;
            p.fill(qRgb(9, 9, 9));
            return p;
        }();
        QCOMPARE(writeSti(dir.filePath(QStringLiteral("A.STI")), {{opaque, {-3, 4}, {}}, {opaque, {5, -6}, {}}}).message(),
                 QString());
        QCOMPARE(writeSti(dir.filePath(QStringLiteral("A_SH.STI")), {{opaque, {7, 8}, {}}}).message(), QString());
        QVERIFY(opaque.save(dir.filePath(QStringLiteral("b.png"))));
        const FrameSet set = FrameSet::fromPaths({dir.path()});
        QCOMPARE(set.count(), 3);
        // Subimage 1 has no shadow in the shorter shadow STI.
        QCOMPARE(storedOffsets(set), (QList<Offsets>{{-3, 4, 7, 8, 0}, {5, -6, 5, -6, 0}, {0, 0, 0, 0, 0}}));
    }

    // An STI's frames and pictures in one set: the STI's subimages keep
    // their rows and the palette is the STI's, the pictures' colours found
    // in it or put in entries its subimages do not use.
    void stiFramesAndPicturesInOneSet()
    {
        QTemporaryDir dir;
        const QByteArray sti = stibytes::indexed({{QByteArray::fromHex("0205060081010700"), 2, 2, 3, 2}});
        QVERIFY(writeFile(dir.filePath(QStringLiteral("A.STI")), sti));
        // Its top-left pixel's colour is the key, which the workspace leaves out.
        QImage picture(3, 1, QImage::Format_ARGB32);
        picture.setPixel(0, 0, qRgb(255, 0, 255));
        picture.setPixel(1, 0, stibytes::paletteColour(6));
        picture.setPixel(2, 0, qRgb(1, 2, 3));
        QVERIFY(picture.save(dir.filePath(QStringLiteral("b.png"))));
        const FrameSet set = FrameSet::fromPaths({dir.path()});
        QCOMPARE(set.count(), 2);
        const QString out = dir.filePath(QStringLiteral("OUT.STI"));
        const Result<MadeSti> made = makeFrameSetSti(set, {{10, 11, 0, 0, 0}, {-1, -2, 0, 0, 0}}, false, out, {});
        QCOMPARE(made.message(), QString());
        const Result<StiFile> read = StiFile::fromBytes(made->image, out);
        QCOMPARE(read.message(), QString());
        QCOMPARE(read->storedRows(0).value(), QByteArray::fromHex("0205060081010700"));
        QCOMPARE(read->subimage(0).offset, QPoint(10, 11));
        // 6 found by its colour; the new colour in entry 1, which the STI's
        // subimage does not use.
        QCOMPARE(read->storedRows(1).value(), QByteArray::fromHex("02060100"));
        QCOMPARE(read->palette()[1], qRgb(1, 2, 3));
        for (int c = 2; c < 256; ++c)
            QCOMPARE(read->palette()[c], stibytes::paletteColour(c));
        QCOMPARE(read->subimage(1).offset, QPoint(0, -2));
    }

    // After Ctrl+E wrote over a file the set reads, by its name or through
    // a link, the set's STI file stands for the bytes written: they are
    // what a later write of offsets finds on disk.
    void writtenFilesTakenByTheSet_data()
    {
        QTest::addColumn<QString>("opened"); // the name the set reads the file by
        QTest::addColumn<QString>("written");
        QTest::newRow("the same name") << "C.STI" << "C.STI";
#ifdef Q_OS_UNIX
        QTest::newRow("opened through a link") << "L.STI" << "C.STI";
        QTest::newRow("written through a link") << "C.STI" << "L.STI";
#endif
    }
    void writtenFilesTakenByTheSet()
    {
        QFETCH(QString, opened);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("C.STI"));
        const QByteArray before = stibytes::indexed({{QByteArray::fromHex("01050000"), 1, 1, 1, 1}});
        QVERIFY(writeFile(real, before));
#ifdef Q_OS_UNIX
        QVERIFY(QFile::link(QStringLiteral("C.STI"), dir.filePath(QStringLiteral("L.STI"))));
#endif
        const FrameSet set = FrameSet::fromSti(dir.filePath(opened));
        QCOMPARE(set.count(), 1);
        const QByteArray after = stibytes::withOffset(before, 0, -7, 8);
        QCOMPARE(replaceFile(dir.filePath(written), after).message(), QString());
        StiFile *sti = set.sti(set.frame(0).image);
        QCOMPARE(sti->unchangedOnDisk(real).message(),
                 writeRefusal(QDir::toNativeSeparators(real), stiChangedOnDiskReason()).message);
        takeWrittenSti(set, dir.filePath(written), after);
        QCOMPARE(sti->subimage(0).offset, QPoint(-7, 8));
        QCOMPARE(sti->unchangedOnDisk(real).message(), QString());
        QCOMPARE(sti->frame(0).message(), QString());
        // A file the set does not read is nothing to it.
        takeWrittenSti(set, dir.filePath(QStringLiteral("OTHER.STI")), before);
        QCOMPARE(sti->subimage(0).offset, QPoint(-7, 8));
    }

    void shadowBesideTheImage_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("shadow");
        QTest::newRow("capitals") << "dir/CRATES.STI" << "dir/CRATES_SH.STI";
        QTest::newRow("small letters kept") << "dir/crates.sti" << "dir/crates_SH.sti";
        QTest::newRow("a dot in the name") << "a.b/walk.1.STI" << "a.b/walk.1_SH.STI";
        QTest::newRow("no ending") << "dir/CRATES" << "dir/CRATES_SH";
    }
    void shadowBesideTheImage()
    {
        QFETCH(QString, image);
        QFETCH(QString, shadow);
        QCOMPARE(stiShadowPath(image), shadow);
    }
};

QTEST_GUILESS_MAIN(TestStiFrames)
#include "tst_stiframes.moc"
