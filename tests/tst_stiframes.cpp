// Pictures made into STI frames: what each draws is what the workspace
// shows of it, whatever its format, and the shadow STI's name beside the
// image STI's.

#include "core/stiframes.h"
#include "sti/stiwriter.h"
#include "testsupport.h"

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
        const Result<QImage> read = stiFramePicture(FrameSet(), {path, {}}, Layer::Image);
        QCOMPARE(read.message(), QString());
        QCOMPARE(read->format(), QImage::Format_ARGB32);
        QCOMPARE(::drawn(read.value(), {}), drawn);
        for (int y = 0; y < read->height(); ++y)
            for (int x = 0; x < read->width(); ++x)
                QVERIFY(qAlpha(read->pixel(x, y)) == 0 || qAlpha(read->pixel(x, y)) == 255);
    }

    // A set opened from an STI and its shadow STI, made again into an STI at
    // the stored offsets, gives the same file back: each subimage's pixels
    // as stored (an opaque top-left pixel too), its offsets and its
    // application data.
    void anStiMadeAgainFromItsFrames()
    {
        QTemporaryDir dir;
        QList<StiFrame> images, shadows;
        for (int i = 0; i < 3; ++i) {
            QImage picture(4 + i, 3, QImage::Format_ARGB32);
            picture.fill(0u);
            picture.setPixel(0, 0, qRgb(200, 10 * i, 7));
            picture.setPixel(3 + i, 2, qRgb(9, 9, 9));
            images.append({picture, {-10 * i, 5 - i}, QByteArray(16, char(0x40 + i))});
            shadows.append({picture, {i, -i}, {}});
        }
        const QString imagePath = dir.filePath(QStringLiteral("C.STI"));
        QCOMPARE(writeSti(imagePath, images).message(), QString());
        QCOMPARE(writeSti(dir.filePath(QStringLiteral("C_SH.STI")), shadows).message(), QString());
        const FrameSet set = FrameSet::fromPaths({imagePath});
        QCOMPARE(set.count(), 3);
        QList<Offsets> offsets;
        for (int i = 0; i < 3; ++i)
            offsets.append({-10 * i, 5 - i, i, -i, 1});
        const QString againPath = dir.filePath(QStringLiteral("AGAIN.STI"));
        const Result<MadeSti> made = makeFrameSetSti(set, offsets, true, againPath, stiShadowPath(againPath));
        QCOMPARE(made.message(), QString());
        QCOMPARE(made->image, makeSti(images).value());
        QCOMPARE(made->shadow, makeSti(shadows).value());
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
