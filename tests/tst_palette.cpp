#include "core/workspace.h"
#include "workspacefixture.h"

#include <QImageReader>
#include <QTest>

using namespace tarvelin;

namespace {

// The file's picture as the box's source area shows it: clear pixels take
// the area's background.
QImage shownFromFile(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
    QImage shown(read.size(), QImage::Format_RGB32);
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x) {
            const QRgb p = read.pixel(x, y);
            shown.setPixel(x, y, qAlpha(p) == 0 ? qRgb(212, 208, 200) : (p | 0xff000000));
        }
    return shown;
}

// An image and a shadow on the canvas and the cell moved off the image's
// corner, then type 7 selected: the state every click below starts from.
const QImage TheImage = imagePicture(QSize(41, 20));
const QImage TheShadow = shadowPicture(QSize(25, 15));
const QPoint ImageCorner(122, 102);
const QPoint CellPlace(127, 127);

void prepare(Desk &w)
{
    w.pasteImage(TheImage);
    w.pasteShadow(TheShadow);
    w.model->moveCell(5, 25);
    QCOMPARE(w.cellAt(), CellPlace);
    w.click(6);
    QCOMPARE(w.state().JSDType, qint16(7));
}

CanvasModel redrawn(const Desk &w, QPoint cell)
{
    CanvasModel model = w.emptyCanvas();
    model.draw(TheImage, ImageCorner);
    model.draw(TheShadow, ImageCorner);
    model.draw(w.cell, cell);
    return model;
}

} // namespace

class TestPalette : public QObject
{
    Q_OBJECT

private slots:
    void members_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QPoint>("offset");
        const int offsets[24][2] = {{0, -21},   {0, -30},   {-18, -30}, {1, -39},   {-35, -39}, {-17, -39},
                                    {-17, -48}, {-35, -48}, {-17, -57}, {-54, -57}, {1, -42},   {1, -51},
                                    {-17, -51}, {1, -60},   {-36, -60}, {-17, -60}, {-17, -69}, {-36, -69},
                                    {-18, -78}, {-53, -78}, {-18, -87}, {-72, -87}, {-18, -96}, {-90, -96}};
        for (int i = 0; i < 24; ++i) {
            const bool refused = i == 8 || i == 9 || i == 13 || i == 14;
            const QString file = refused ? QString() : boxFile(i + 1);
            QTest::addRow("JSDImage(%d)%s", i, refused ? " refused" : "")
                << i << (refused ? 7 : i + 1) << file << QPoint(offsets[i][0], offsets[i][1]);
        }
    }
    // Each member selects its type, loads its shipped picture and puts the
    // box at the cell plus its offset, over a full redraw; a crossed-out
    // member only beeps and leaves the state and the canvas as they were.
    void members()
    {
        QFETCH(int, index);
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QPoint, offset);
        Desk w;
        w.dir.copyShippedAssets();
        prepare(w);
        const Snapshot before(w);

        w.click(qint16(index));

        QVERIFY2(w.log.messages.isEmpty(), qPrintable(w.log.messages.join('\n')));
        QCOMPARE(w.state().JSDType, qint16(type));
        if (file.isEmpty()) {
            QCOMPARE(w.log.beeps, 1);
            Snapshot(w).compare(before);
            return;
        }
        QCOMPARE(w.log.beeps, 0);
        QVERIFY2(QFile::exists(w.dir.file(file)), qPrintable(file));
        const QImage shown = shownFromFile(w.dir.file(file));
        QVERIFY(!shown.isNull());
        QCOMPARE(w.model->JSDSize().picture().convertToFormat(QImage::Format_RGB32), shown);
        QCOMPARE(w.model->JSDSource().innerPixels(), shown.size());
        QCOMPARE(w.model->JSDSource().surfaceContext().surface().convertToFormat(QImage::Format_RGB32), shown);
        QCOMPARE(w.boxAt(), CellPlace + offset);
        QCOMPARE(w.cellAt(), CellPlace);

        CanvasModel model = redrawn(w, CellPlace);
        model.draw(shown, CellPlace + offset);
        QCOMPARE(w.canvas(), model.image());
    }

    // An index no member has is ignored: no beep, no change.
    void indexOutsideThePalette_data()
    {
        QTest::addColumn<int>("index");
        for (const int index : {-1, 24, 25, 32767, -32768})
            QTest::addRow("%d", index) << index;
    }
    void indexOutsideThePalette()
    {
        QFETCH(int, index);
        Desk w;
        layStandInBoxes(w.dir);
        prepare(w);
        const Snapshot before(w);
        w.click(qint16(index));
        QCOMPARE(w.log.beeps, 0);
        QVERIFY(w.log.messages.isEmpty());
        Snapshot(w).compare(before);
    }

    // A bar change redraws without the box and leaves its place alone; the
    // next click puts it at the new cell place plus the same offset.
    void scrollChangeRemovesTheBox()
    {
        Desk w;
        layStandInBoxes(w.dir);
        prepare(w);
        w.click(0);
        const QImage box = shownFromFile(w.dir.file(boxFile(1)));
        CanvasModel model = redrawn(w, CellPlace);
        model.draw(box, CellPlace + QPoint(0, -21));
        QCOMPARE(w.canvas(), model.image());

        moveBar(*w.model, QStringLiteral("HScroll"), 9);
        const QPoint moved = CellPlace + QPoint(4, 0);
        QCOMPARE(w.cellAt(), moved);
        QCOMPARE(w.boxAt(), CellPlace + QPoint(0, -21));
        QCOMPARE(w.canvas(), redrawn(w, moved).image());

        w.click(0);
        QCOMPARE(w.boxAt(), moved + QPoint(0, -21));
        model = redrawn(w, moved);
        model.draw(box, moved + QPoint(0, -21));
        QCOMPARE(w.canvas(), model.image());
    }

    // A box picture that cannot be read: the message names the file and the
    // reason, the type is still selected (its template may well exist), and
    // the holder is emptied so the canvas shows no box rather than the
    // previous type's.
    void unreadableBoxPicture_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "brak pliku";
        QTest::newRow("not a picture") << "text" << "nieznany format obrazka";
        QTest::newRow("broken GIF") << "gif" << "plik jest uszkodzony";
        QTest::newRow("shipped GIF cut in half") << "cut 2" << "plik jest uszkodzony (dane koncza sie przedwczesnie)";
        QTest::newRow("shipped GIF without its last data block")
            << "cut 4" << "plik jest uszkodzony (dane koncza sie przedwczesnie)";
        QTest::newRow("a folder") << "folder" << "to nie jest plik";
    }
    void unreadableBoxPicture()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        Desk w;
        layStandInBoxes(w.dir);
        const QString path = w.dir.file(boxFile(4));
        QVERIFY(QFile::remove(path));
        if (damage == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (damage.startsWith(QLatin1String("cut"))) {
            // "cut 2" keeps half the shipped file; "cut 4" drops its last 4
            // bytes: the trailer, the blocks' terminator and the end of the data.
            QFile shipped(QStringLiteral(TARVELIN_ASSETS_DIR "/IMAGES/BOX_004.GIF"));
            QVERIFY(shipped.open(QIODevice::ReadOnly));
            const QByteArray whole = shipped.readAll();
            QVERIFY(whole.endsWith(QByteArray("\x00\x3b", 2)));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damage == QLatin1String("cut 2") ? whole.left(whole.size() / 2) : whole.chopped(4));
        } else if (damage != QLatin1String("missing")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damage == QLatin1String("gif") ? QByteArray("GIF89a\x10\x00\x10\x00\xf7\x00\x00", 13)
                                                       : QByteArray("no picture here"));
        }
        prepare(w);

        w.click(3);
        QCOMPARE(w.log.messages.size(), 1);
        const QString text = w.log.messages.first();
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QCOMPARE(w.log.beeps, 0);
        QCOMPARE(w.state().JSDType, qint16(4));
        QCOMPARE(w.boxAt(), CellPlace + QPoint(1, -39));
        QVERIFY(!w.model->JSDSize().hasPicture());
        QCOMPARE(w.model->JSDSource().innerPixels(), QSize(139, 85));
        QImage empty(139, 85, QImage::Format_RGB32);
        empty.fill(qRgb(212, 208, 200));
        QCOMPARE(w.model->JSDSource().surfaceContext().surface(), empty);
        QCOMPARE(w.canvas(), redrawn(w, CellPlace).image());

        // A readable type afterwards shows its box again.
        w.click(0);
        QCOMPARE(w.log.messages.size(), 1);
        CanvasModel model = redrawn(w, CellPlace);
        model.draw(shownFromFile(w.dir.file(boxFile(1))), CellPlace + QPoint(0, -21));
        QCOMPARE(w.canvas(), model.image());
    }
};

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
