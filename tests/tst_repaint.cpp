// What a step repaints on screen: every paint event of every widget of the
// shown window is counted, with its region, so that a widget repainted for
// nothing, or the canvas repainted beyond the layers' old and new places,
// fails here.

#include "windowfixture.h"
#include "base/layout.h"

#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>

using namespace tarvelin;

namespace {

qint64 pixels(const QRegion &region)
{
    qint64 sum = 0;
    for (const QRect &r : region)
        sum += qint64(r.width()) * r.height();
    return sum;
}

// Paint events of the window and every widget in it, by object name.
class PaintLog : public QObject
{
public:
    explicit PaintLog(QWidget *window)
    {
        watch(window);
        for (QWidget *widget : window->findChildren<QWidget *>())
            watch(widget);
    }
    QHash<QString, QRegion> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QString name = watched->objectName();
            if (name.isEmpty())
                name = QString::fromLatin1(watched->metaObject()->className());
            painted[name] += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }

private:
    void watch(QWidget *widget) { widget->installEventFilter(this); }
};

void paintPending()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

class RepaintTest : public QObject
{
    Q_OBJECT

private slots:
    void stepRepaintsOnlyWhatChanged_data();
    void stepRepaintsOnlyWhatChanged();
    void overlappingBarsStayAsLaidOut();
};

void RepaintTest::stepRepaintsOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("direction");
    // The widgets a step of that bar may repaint: the bar, the canvas and
    // the labels whose text changes. Nothing else.
    QTest::addColumn<QStringList>("expected");

    const QStringList cell{QStringLiteral("STIRow"), QStringLiteral("STICol")};
    const QStringList shadow{QStringLiteral("STICol")};
    QTest::newRow("cell bar right") << "HScroll" << 1 << cell;
    QTest::newRow("cell bar left") << "HScroll" << -1 << cell;
    QTest::newRow("cell bar down") << "VScroll" << 1 << cell;
    QTest::newRow("cell bar up") << "VScroll" << -1 << cell;
    QTest::newRow("shadow bar right") << "HSScroll" << 1 << shadow;
    QTest::newRow("shadow bar left") << "HSScroll" << -1 << shadow;
    QTest::newRow("shadow bar down") << "VSScroll" << 1 << shadow;
    QTest::newRow("shadow bar up") << "VSScroll" << -1 << shadow;
}

void RepaintTest::stepRepaintsOnlyWhatChanged()
{
    QFETCH(QString, bar);
    QFETCH(int, direction);
    QFETCH(QStringList, expected);

    WindowDesk desk;
    desk.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk.window.get()));
    QVERIFY(desk.model().pasteImage(imagePicture(QSize(120, 90))).ok());
    QVERIFY(desk.model().pasteShadow(shadowPicture(QSize(100, 80))).ok());
    for (const char *name : {"HScroll", "VScroll", "HSScroll", "VSScroll"}) {
        auto *each = desk.get<QScrollBar>(name);
        each->setValue((each->minimum() + each->maximum()) / 2);
    }
    paintPending();

    auto *stepped = desk.get<QScrollBar>(qPrintable(bar));
    const QString rowBefore = desk.get<QLabel>("STIRow")->text();
    const QString colBefore = desk.get<QLabel>("STICol")->text();
    PaintLog log(desk.window.get());
    stepped->triggerAction(direction > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    paintPending();

    // The labels' texts changed as the row says, so the list is the truth.
    QCOMPARE(desk.get<QLabel>("STIRow")->text() != rowBefore, expected.contains(QStringLiteral("STIRow")));
    QCOMPARE(desk.get<QLabel>("STICol")->text() != colBefore, expected.contains(QStringLiteral("STICol")));

    expected << bar << QStringLiteral("WorkImage");
    QStringList painted = log.painted.keys();
    // The window itself paints only under the widgets that repaint.
    painted.removeAll(QStringLiteral("tarvelin::Tarvelin"));
    painted.sort();
    expected.sort();
    QCOMPARE(painted.join(QLatin1Char(',')), expected.join(QLatin1Char(',')));

    // The canvas only where the cell or the shadow was and is: for the cell,
    // its picture's old and new places; for the shadow, its picture's.
    const QRegion canvas = log.painted.value(QStringLiteral("WorkImage"));
    const QSize moved = bar.startsWith(QLatin1String("HS")) || bar.startsWith(QLatin1String("VS"))
                            ? QSize(100, 80)
                            : desk.cell.size();
    const bool across = bar.startsWith(QLatin1Char('H'));
    const qint64 union2 = qint64(moved.width() + (across ? 1 : 0)) * (moved.height() + (across ? 0 : 1));
    QVERIFY2(pixels(canvas) <= union2,
             qPrintable(QStringLiteral("canvas repainted %1 pixels, the moved layer covers %2")
                            .arg(pixels(canvas))
                            .arg(union2)));
    QVERIFY(pixels(canvas) > 0);

    // What the window paints beneath is no more than what its children
    // repaint: the bar and the labels.
    const QRegion beneath = log.painted.value(QStringLiteral("tarvelin::Tarvelin"));
    QRegion children;
    for (const QString &name : expected)
        if (name != QLatin1String("WorkImage")) {
            const QWidget *child = desk.get<QWidget>(qPrintable(name));
            children += child->geometry();
        }
    QVERIFY2((beneath - children).isEmpty(), "the window painted outside the widgets that changed");
}

// The cell bars overlap by one pixel in the layout; each keeps its place and
// the window looks exactly as it does with both bars whole.
void RepaintTest::overlappingBarsStayAsLaidOut()
{
    WindowDesk desk;
    auto *vertical = desk.get<QScrollBar>("VScroll");
    auto *horizontal = desk.get<QScrollBar>("HScroll");
    QVERIFY(vertical->geometry().intersects(horizontal->geometry()));
    QCOMPARE(vertical->geometry(), layout::pixelRect(layout::control("VScroll")));
    QCOMPARE(horizontal->geometry(), layout::pixelRect(layout::control("HScroll")));
    desk.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk.window.get()));
    // With the bars away from their ends and the vertical one focused, so
    // that both draw everything they can draw.
    horizontal->triggerAction(QAbstractSlider::SliderPageStepAdd);
    vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    vertical->setFocus();
    const QImage shown = desk.window->grab().toImage();
    vertical->clearMask();
    QCOMPARE(desk.window->grab().toImage(), shown);
}

QTEST_MAIN(RepaintTest)
#include "tst_repaint.moc"
