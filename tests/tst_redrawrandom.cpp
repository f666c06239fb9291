#include "base/layout.h"
#include "testsupport.h"
#include "workspacefixture.h"

#include <QRegion>
#include <QTest>

using namespace tarvelin;

// The workspace's redraw against a pixel-by-pixel model of the canvas over
// long random runs of bar moves, palette clicks and pastes: after every
// handler the canvas shows exactly the layers its state names, and every
// pixel that changed lies in what the canvas reported changed.
// A large, mostly transparent shadow is drawn again only where it shows.

namespace {

// A picture with long runs of its key and of colour, so that both kinds of
// blit row turn up, and a corner that is the key.
QImage randomPicture(Random &r, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    const QRgb key = qRgb(r.below(256), r.below(256), r.below(256));
    if (r.below(4) == 0) {
        // The key but for a few patches, the kind of shadow whose bounds
        // are much smaller than the picture.
        picture.fill(key);
        for (int patch = r.between(1, 3); patch > 0; --patch) {
            const QRect at(r.below(size.width()), r.below(size.height()), r.between(1, 12), r.between(1, 9));
            for (int y = at.top(); y <= at.bottom() && y < size.height(); ++y)
                for (int x = at.left(); x <= at.right() && x < size.width(); ++x)
                    picture.setPixel(x, y, qRgb((x * 7) & 0xff, (y * 5) & 0xff, 1 + r.below(254)));
        }
        picture.setPixel(0, 0, key);
        return picture;
    }
    const bool speckled = r.below(3) == 0;
    for (int y = 0; y < size.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < size.width(); ++x) {
            if (speckled ? r.below(2) == 0 : r.below(17) == 0)
                ink = !ink;
            picture.setPixel(x, y, ink ? qRgb((x * 7) & 0xff, (y * 5) & 0xff, r.below(256)) : key);
        }
    }
    picture.setPixel(0, 0, key);
    return picture;
}

QImage shownBy(const PictureArea &area) { return area.surfaceContext().surface().convertToFormat(QImage::Format_RGB32); }

QString outside(const QImage &before, const QImage &after, const QRegion &reported)
{
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && !reported.contains(QPoint(x, y)))
                return QStringLiteral("(%1, %2) changed unreported").arg(x).arg(y);
    return {};
}

} // namespace

class TestRedrawRandom : public QObject
{
    Q_OBJECT

private slots:
    void againstModel_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {11u, 23u, 37u, 41u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void againstModel()
    {
        QFETCH(quint32, seed);
        Random r{seed};
        Desk desk;
        layStandInBoxes(desk.dir);
        Workspace &w = *desk.model;
        QRegion reported;
        connect(&w.WorkImage(), &PictureArea::changed, this, [&reported](const QRect &pixels) { reported += pixels; });
        const QString names[] = {QStringLiteral("HScroll"), QStringLiteral("VScroll"), QStringLiteral("HSScroll"),
                                 QStringLiteral("VSScroll")};

        for (int step = 0; step < 250; ++step) {
            const QImage before = desk.canvas();
            reported = QRegion();
            const int what = r.below(20);
            bool drawn = true, box = false;
            QString doing;
            if (what == 0 || what == 1) {
                const QImage picture = randomPicture(r, QSize(r.between(1, 330), r.between(1, 260)));
                doing = QStringLiteral("paste %1 x %2").arg(picture.width()).arg(picture.height());
                if (what == 0)
                    desk.pasteImage(picture);
                else
                    desk.pasteShadow(picture);
                drawn = false; // a paste draws over what is there
            } else if (what < 4) {
                const int index = r.below(int(layout::Palette.size()));
                doing = QStringLiteral("palette %1").arg(index);
                desk.click(index);
                box = !layout::Palette[size_t(index)].refused;
                drawn = box;
            } else {
                const QString &name = names[r.below(4)];
                const ScrollBar &bar = barOf(w, name);
                const int value = r.below(3) == 0 ? r.between(bar.minimum(), bar.maximum())
                                                  : bar.value() + r.between(-3, 3);
                doing = QStringLiteral("bar to %1").arg(value);
                const int old = bar.value();
                moveBar(w, name, value);
                drawn = bar.value() != old;
            }

            const QImage after = desk.canvas();
            const QString unreported = outside(before, after, reported);
            QVERIFY2(unreported.isEmpty(), qPrintable(QStringLiteral("step %1, %2: %3").arg(step).arg(doing, unreported)));
            if (!drawn)
                continue;
            CanvasModel wanted = desk.emptyCanvas();
            wanted.draw(shownBy(w.ImageSource()), desk.imageAt());
            wanted.draw(shownBy(w.ShadowSource()), desk.shadowAt());
            wanted.draw(shownBy(w.BoxSource()), desk.cellAt());
            if (box)
                wanted.draw(shownBy(w.JSDSource()), desk.boxAt());
            const QString wrong = firstDifference(after, wanted.image());
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("step %1, %2: %3").arg(step).arg(doing, wrong)));
        }
    }

    // A shadow far larger than the canvas that is all key colour but for
    // one small patch: a step of its bar draws only where the patch was and
    // is, and where the cell is drawn again over it.
    void sparseShadowStep_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("step");
        QTest::newRow("right") << QStringLiteral("HSScroll") << 1;
        QTest::newRow("left") << QStringLiteral("HSScroll") << -1;
        QTest::newRow("down") << QStringLiteral("VSScroll") << 1;
        QTest::newRow("far up") << QStringLiteral("VSScroll") << -40;
    }
    void sparseShadowStep()
    {
        QFETCH(QString, bar);
        QFETCH(int, step);
        Desk desk;
        Workspace &w = *desk.model;
        QImage shadow(4096, 4096, QImage::Format_RGB32);
        shadow.fill(qRgb(255, 0, 255));
        const QRect patch(40, 30, 12, 9);
        for (int y = patch.top(); y <= patch.bottom(); ++y)
            for (int x = patch.left(); x <= patch.right(); ++x)
                shadow.setPixel(x, y, qRgb(x & 0xff, y & 0xff, 40));
        desk.pasteShadow(shadow);
        // The first move after a paste draws the whole canvas once.
        moveBar(w, bar, barOf(w, bar).value() - step);
        const QPoint from = desk.shadowAt();
        const QRect canvas(QPoint(0, 0), desk.canvasSize());
        QVERIFY2(canvas.contains(patch.translated(from)), qPrintable(QStringLiteral("shadow at %1, %2, canvas %3 x %4").arg(from.x()).arg(from.y()).arg(canvas.width()).arg(canvas.height())));

        QRegion reported;
        connect(&w.WorkImage(), &PictureArea::changed, this, [&reported](const QRect &pixels) { reported += pixels; });
        moveBar(w, bar, barOf(w, bar).value() + step);
        QVERIFY(desk.shadowAt() != from);

        const QRegion allowed = QRegion(patch.translated(from)) + patch.translated(desk.shadowAt()) +
                                QRect(desk.cellAt(), w.BoxSource().surfaceContext().surface().size());
        QVERIFY(!reported.isEmpty());
        QVERIFY2((reported - allowed).isEmpty(),
                 qPrintable(QStringLiteral("reported beyond the patch and the cell: (%1, %2) %3 x %4")
                                .arg((reported - allowed).boundingRect().x())
                                .arg((reported - allowed).boundingRect().y())
                                .arg((reported - allowed).boundingRect().width())
                                .arg((reported - allowed).boundingRect().height())));
        CanvasModel wanted = desk.emptyCanvas();
        wanted.draw(shownBy(w.ImageSource()), desk.imageAt());
        wanted.draw(shownBy(w.ShadowSource()), desk.shadowAt());
        wanted.draw(shownBy(w.BoxSource()), desk.cellAt());
        const QString wrong = firstDifference(desk.canvas(), wanted.image());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

QTEST_GUILESS_MAIN(TestRedrawRandom)
#include "tst_redrawrandom.moc"
