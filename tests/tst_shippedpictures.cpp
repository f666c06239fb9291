// The palette pictures and the icon are unpacked when the program is built;
// the window must show exactly what reading their BMPs at start-up gave.

#include "pictures/pictureload.h"
#include "ui/shippedpictures.h"

#include <QDir>
#include <QTest>

using namespace tarvelin;

// Each BMP in the two asset folders becomes a row keyed by its relative path. That one string
// finds both the file on disk and the picture built into the program, so a BMP that was added but
// not built in fails on its own row.
class ShippedPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void asTheirFilesRead_data()
    {
        QTest::addColumn<QString>("path");
        const QDir assets(QStringLiteral(TARVELIN_ASSETS_DIR));
        for (const char *folder : {"palette", "icon"})
            for (const QString &name : QDir(assets.filePath(QLatin1String(folder))).entryList({QStringLiteral("*.bmp")}))
                QTest::newRow(qPrintable(name)) << QStringLiteral("assets/%1/%2").arg(QLatin1String(folder), name);
    }
    void asTheirFilesRead()
    {
        QFETCH(QString, path);
        const QImage read = readShippedPicture(QDir(QStringLiteral(TARVELIN_ASSETS_DIR "/..")).filePath(path), "bmp");
        const QImage shipped = shippedPicture(QLatin1StringView(path.toLatin1()));
        // Checked first, because two null pictures would agree in everything below.
        QVERIFY(!read.isNull());
        QCOMPARE(shipped.format(), read.format());
        QCOMPARE(shipped.size(), read.size());
        QCOMPARE(shipped.colorTable(), read.colorTable());
        QCOMPARE(shipped.bytesPerLine(), read.bytesPerLine());
        // The raw bytes are compared, row padding included, which QImage's own comparison would
        // pass over. The format, size and stride checked above make the two byte ranges
        // comparable.
        QVERIFY(std::equal(shipped.constBits(), shipped.constBits() + shipped.sizeInBytes(), read.constBits(),
                           read.constBits() + read.sizeInBytes()));
    }

    void noOtherPicture() { QVERIFY(shippedPicture(QLatin1StringView("assets/palette/jsd_99.bmp")).isNull()); }
};

QTEST_GUILESS_MAIN(ShippedPicturesTest)
#include "tst_shippedpictures.moc"
