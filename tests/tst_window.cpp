/*
 * Builds the real main window on a temporary program directory and checks it against the layout,
 * start-up state, messages and canvas behaviour expected of it. Qt Test runs the private slots in
 * the order they are declared, and a slot named like a test with "_data" added fills the rows that
 * the test reads through QFETCH. Tests that need just a normally started window share one built in
 * initTestCase and only read from it, so they do not depend on each other. Tests that paste,
 * scroll, damage the cell picture or wait for message boxes build a window of their own. Messages
 * are mostly collected in a FeedbackLog, so that a test can count them and search their text.
 */
#include "asnobody.h"
#include "base/layout.h"
#include "base/textformat.h"
#include "ui/messagequeue.h"
#include "ui/palettemember.h"
#include "ui/pictureareaview.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCoreApplication>
#include <QDataStream>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

using namespace tarvelin;

namespace {

// A BMP header with its palette (grey ramps for 1 and 8 bits); the pixel
// data, which follows, is the caller's.
QByteArray bmpHeader(int width, int height, int bits, qint64 *fileSize)
{
    // BMP rows are padded to whole groups of 32 bits. 10000 pixels at 24 bits are 240000 bits,
    // which is 7500 groups or 30000 bytes; the sum is done in 64 bits so that big sizes do not
    // overflow.
    const qint64 row = (qint64(width) * bits + 31) / 32 * 4;
    // Only depths up to 8 bits carry a palette: 2 entries for 1 bit, 256 for 8 bits, none for 24.
    const int colours = bits <= 8 ? 1 << bits : 0;
    // The pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry, so at byte 62 for a 1-bit picture and at byte 54 for a 24-bit one.
    const quint32 offset = quint32(54 + colours * 4);
    *fileSize = offset + row * height;
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while BMP fields are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    // writeRawData puts down the two signature bytes alone; streaming a string with << would add a
    // length in front.
    out.writeRawData("BM", 2);
    // The fields go out in file order with the exact widths the format asks for, hence the casts.
    // The positive height means that the rows are stored from the bottom up.
    out << quint32(*fileSize) << quint32(0) << offset << quint32(40) << qint32(width) << qint32(height) << quint16(1)
        << quint16(bits) << quint32(0) << quint32(row * height) << qint32(2835) << qint32(2835) << quint32(0)
        << quint32(0);
    // Multiplying by 0x010101 copies one grey level into all three colour bytes. With two colours
    // the levels are 0 and 255, so entry 0 is black and entry 1 white.
    for (int i = 0; i < colours; ++i)
        out << quint32(0x010101u * quint32(i * 255 / (colours - 1)));
    return header;
}

// A complete BMP of any size whose pixels are all the first colour, stored
// sparse, so a picture of hundreds of megabytes costs no disk and no time.
bool writeLargeBmp(const QString &path, int width, int height, int bits)
{
    qint64 size = 0;
    // The call also fills in size, the length of the whole file and not just of the header, which
    // the resize below needs.
    const QByteArray header = bmpHeader(width, height, bits, &size);
    QFile file(path);
    // The header must be written before the file is stretched. QFile::resize fills the added part
    // with zero bytes, so each pixel is palette entry 0, or plain black at 24 bits. A 20000 x
    // 20000 picture at 1 bit gets 62 + 2500 * 20000 = 50000062 bytes this way.
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size() && file.resize(size);
}

// Works by file name without opening the file. The result is returned rather than checked here,
// because QVERIFY leaves only the function it stands in and so has to be in the test itself.
bool truncateFile(const QString &path, qint64 size) { return QFile(path).resize(size); }

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

    ProgramDir m_dir;
    // Declared before the window, like the directory, so that both outlive it: members are
    // destroyed in reverse order, and the window was handed feedback that reports into this log.
    FeedbackLog m_log;
    std::unique_ptr<Tarvelin> m_window;

    // Finds a control of the shared window by object name, and gives null if the name or the type
    // does not match. It hides the fixture's free function of the same name, which is why tests
    // with their own window write ::control.
    template <typename T> T *control(const QString &name) const
    {
        // Only direct children count, so a control that ends up nested in another widget is not
        // found.
        return m_window->findChild<T *>(name, Qt::FindDirectChildrenOnly);
    }

private slots:
    // Runs once before the other slots; if it fails, Qt Test skips them all. The cell picture has
    // to be on disk before the window is built, since the constructor loads it and reports a
    // missing one.
    void initTestCase()
    {
        QVERIFY(m_dir.writePicture(QStringLiteral("IMAGES/CELL.BMP"), testCell()));
        m_window = std::make_unique<Tarvelin>(m_dir.path(), feedbackTo(m_log));
    }

    void startsWithoutMessages() { QVERIFY2(m_log.messages.isEmpty(), qPrintable(m_log.messages.join('\n'))); }

    void title() { QCOMPARE(m_window->windowTitle(), QStringLiteral("Tarvelin Version 01.00.10")); }

    void stateAfterStartUp()
    {
        // Later tests leave the shared window's bars and buttons alone, so what is read here is
        // still the state the constructor left.
        const WorkspaceState &s = m_window->workspace().state();
        QCOMPARE(s.BoxX, 0);
        QCOMPARE(s.BoxY, 0);
        QCOMPARE(s.ImageX, 0);
        QCOMPARE(s.ImageY, 0);
        QCOMPARE(s.ShadowX, 0);
        QCOMPARE(s.ShadowY, 0);
        QCOMPARE(s.JSDX, 0);
        QCOMPARE(s.JSDY, 0);
        // QCOMPARE takes two values of the same type, so the expected number is cast to the
        // field's qint16.
        QCOMPARE(s.JSDType, qint16(1));
    }

    void offsetTable_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // Each pair is x then y, matching columns 0 and 1 of the table in the workspace. The last
        // two rows, 24 and 25, are expected to hold zeros.
        const int rows[26][2] = {{0, -21},   {0, -30},   {-18, -30}, {1, -39},   {-35, -39}, {-17, -39}, {-17, -48},
                                 {-35, -48}, {-17, -57}, {-54, -57}, {1, -42},   {1, -51},   {-17, -51}, {1, -60},
                                 {-36, -60}, {-17, -60}, {-17, -69}, {-36, -69}, {-18, -78}, {-53, -78}, {-18, -87},
                                 {-72, -87}, {-18, -96}, {-90, -96}, {0, 0},     {0, 0}};
        for (int r = 0; r < 26; ++r)
            QTest::addRow("row %d", r) << r << rows[r][0] << rows[r][1];
    }
    void offsetTable()
    {
        QFETCH(int, row);
        QFETCH(int, x);
        QFETCH(int, y);
        // Both sides are brought to int, since the QFETCH columns are int whatever the table
        // stores.
        QCOMPARE(int(m_window->workspace().JSDOffset()[size_t(row)][0]), x);
        QCOMPARE(int(m_window->workspace().JSDOffset()[size_t(row)][1]), y);
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tab");
        // Pixel places from the layout; the tab column orders the controls
        // that take focus.
        QTest::newRow("ImageSource") << "ImageSource" << QRect(4, 6, 163, 115) << "" << 0;
        QTest::newRow("btn_PasteImage") << "btn_PasteImage" << QRect(4, 140, 75, 23) << "Wklej Obraz" << 1;
        QTest::newRow("Btn_PasteShadow") << "Btn_PasteShadow" << QRect(2, 300, 91, 23) << "Wklej Cien" << 2;
        QTest::newRow("BoxSource") << "BoxSource" << QRect(472, 274, 20, 10) << "" << 3;
        QTest::newRow("VScroll") << "VScroll" << QRect(470, 44, 19, 229) << "" << 4;
        QTest::newRow("HScroll") << "HScroll" << QRect(182, 272, 289, 19) << "" << 5;
        QTest::newRow("STIRow") << "STIRow" << QRect(182, 2, 323, 20) << "Obraz" << 6;
        QTest::newRow("STICol") << "STICol" << QRect(182, 22, 323, 20) << "Cien" << 7;
        QTest::newRow("WorkImage") << "WorkImage" << QRect(180, 46, 289, 227) << "" << 8;
        QTest::newRow("VSScroll") << "VSScroll" << QRect(490, 44, 19, 229) << "" << 9;
        QTest::newRow("HSScroll") << "HSScroll" << QRect(182, 292, 289, 19) << "" << 10;
        QTest::newRow("ShadowSource") << "ShadowSource" << QRect(4, 166, 163, 115) << "" << 11;
        QTest::newRow("JSDSource") << "JSDSource" << QRect(460, 316, 193, 155) << "" << 12;
        QTest::newRow("Btn_AddItem") << "Btn_AddItem" << QRect(522, 260, 75, 23) << "Dod" << 13;
        QTest::newRow("JSDList") << "JSDList" << QRect(520, 46, 103, 108) << "" << 14;
        QTest::newRow("btn_RemoveItem") << "btn_RemoveItem" << QRect(522, 178, 75, 23) << "Usun" << 15;
        QTest::newRow("Btn_BuildJSD") << "Btn_BuildJSD" << QRect(522, 202, 75, 23) << "Buduj" << 16;
        QTest::newRow("IloscJSD") << "IloscJSD" << QRect(522, 162, 155, 17) << "Ilosc JSDs = " << 17;
        QTest::newRow("Label1(0)") << "Label1(0)" << QRect(514, 12, 111, 31) << "Lista budowanych JSD." << 18;
        QTest::newRow("Label1(1)") << "Label1(1)" << QRect(524, 228, 111, 31) << "TARVELIN.JSD" << 19;
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        // Looked up as a plain QWidget, because the rows mix buttons, labels, bars, lists and
        // picture areas; the real type is sorted out further down.
        QWidget *widget = control<QWidget>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->geometry(), geometry);
        // Only buttons and labels have a text to compare. For the other kinds the row itself must
        // hold an empty text, so a caption entered for a scroll bar, say, fails instead of passing
        // unnoticed.
        if (auto *button = qobject_cast<QPushButton *>(widget))
            QCOMPARE(button->text(), text);
        else if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), text);
        else
            QVERIFY(text.isEmpty());
    }

    // The picture areas grow with their pictures; the start-up sizes of the
    // three without one are their layout sizes, the cell's its picture's.
    void pictureAreaSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("outer");
        QTest::newRow("ImageSource") << "ImageSource" << QSize(163, 115);
        QTest::newRow("ShadowSource") << "ShadowSource" << QSize(163, 115);
        QTest::newRow("JSDSource") << "JSDSource" << QSize(193, 155);
        QTest::newRow("BoxSource") << "BoxSource" << QSize(20, 10);
        QTest::newRow("WorkImage") << "WorkImage" << QSize(289, 227);
    }
    void pictureAreaSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, outer);
        auto *view = control<PictureAreaView>(name);
        QVERIFY(view);
        // The outer size includes the border. For WorkImage it is 289 x 227, while its drawing
        // surface is 4 pixels smaller each way.
        QCOMPARE(view->area().outerPixels(), outer);
    }

    // Walks Qt's focus chain from the first expected control and writes down the names of those
    // that accept focus. An extra focusable widget between two expected ones shifts the names
    // after it and fails the comparison.
    void tabOrderFollowsLayout()
    {
        QStringList expected;
        for (const char *name : {"btn_PasteImage", "Btn_PasteShadow", "VScroll", "HScroll", "VSScroll", "HSScroll",
                                 "Btn_AddItem", "JSDList", "btn_RemoveItem", "Btn_BuildJSD"})
            expected << QString::fromLatin1(name);
        QStringList chain;
        QWidget *w = control<QWidget>(expected.first());
        // Steps to the next widget after each name, so that the inner loop does not stop on the
        // same control twice.
        for (int i = 0; i < expected.size(); ++i, w = w->nextInFocusChain()) {
            // Labels, picture areas and other widgets without a focus policy sit in the same chain
            // and are passed over. The chain is a ring, so the search ends as long as one widget
            // in it takes focus.
            while (w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
            chain << w->objectName();
        }
        QCOMPARE(chain, expected);
    }

    void readoutFont_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("STIRow") << "STIRow";
        QTest::newRow("STICol") << "STICol";
    }
    void readoutFont()
    {
        QFETCH(QString, name);
        const QFont font = control<QLabel>(name)->font();
        // QFont::family gives the family that was asked for, not the one the system put in its
        // place, so this holds on machines without Arial too. QFontInfo would report the
        // substitute.
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QCOMPARE(font.pointSize(), 12);
        QCOMPARE(font.weight(), QFont::Bold);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    }

    void canvas()
    {
        const PictureArea *canvas = &m_window->workspace().WorkImage();
        QCOMPARE(canvas->border(), PictureArea::Border::Sunken);
        // The sunken border takes 2 pixels on each side: 289 - 4 = 285 across and 227 - 4 = 223
        // down. The surface has this inner size, and the scale has one unit per pixel.
        QCOMPARE(canvas->innerPixels(), QSize(285, 223));
        QCOMPARE(canvas->scaleWidth(), 285.0);
        QCOMPARE(canvas->scaleHeight(), 223.0);
        QCOMPARE(canvas->surfaceContext().surface().size(), QSize(285, 223));
    }

    void scrollBars_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        // The ranges of the first two bars equal the inner width and height of the canvas, so a
        // change of its size or border has to be followed here.
        QTest::newRow("HScroll") << "HScroll" << 0 << 285;
        QTest::newRow("VScroll") << "VScroll" << 0 << 223;
        QTest::newRow("HSScroll") << "HSScroll" << 0 << 32767;
        QTest::newRow("VSScroll") << "VSScroll" << 0 << 32767;
    }
    void scrollBars()
    {
        QFETCH(QString, name);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        auto *bar = control<QScrollBar>(name);
        QCOMPARE(bar->minimum(), minimum);
        QCOMPARE(bar->maximum(), maximum);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->singleStep(), 1);
        QCOMPARE(bar->pageStep(), 5);
        // Without tracking, a QScrollBar reports a new value when the slider is let go and not
        // during the drag.
        QVERIFY2(!bar->hasTracking(), "a drag must not change the position before it ends");
    }

    void listStartsEmpty()
    {
        QCOMPARE(control<QListWidget>(QStringLiteral("JSDList"))->count(), 0);
        QCOMPARE(m_window->buildList().count(), 0);
    }

    void boxSourceShowsTheCell()
    {
        const QImage cell = testCell();
        const PictureArea *box = &m_window->workspace().BoxSource();
        QCOMPARE(box->innerPixels(), cell.size());
        // QImage equality also compares the pixel format, so the surface is converted first;
        // otherwise equal pixels in another format would count as different.
        QCOMPARE(box->surfaceContext().surface().convertToFormat(QImage::Format_RGB32), cell);
        // The holder measures in twips, 15 to a pixel, while the area above is measured in pixels.
        QCOMPARE(m_window->workspace().BoxSize().width(), cell.width() * 15);
        QCOMPARE(m_window->workspace().BoxSize().height(), cell.height() * 15);
    }

    void emptyAreasShowBackground_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("ImageSource") << "ImageSource" << QSize(163, 115);
        QTest::newRow("ShadowSource") << "ShadowSource" << QSize(163, 115);
        QTest::newRow("JSDSource") << "JSDSource" << QSize(193, 155);
    }
    void emptyAreasShowBackground()
    {
        // The surfaces are as large as the outer sizes in the rows, so these three areas have no
        // border, unlike the canvas.
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage surface = control<PictureAreaView>(name)->area().surfaceContext().surface();
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(qRgb(212, 208, 200));
        QCOMPARE(surface, expected);
    }

    void holdersKeepLayoutSize_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QSize>("twips");
        // The holders have sizes of their own, not those of the previews: 2295 x 1635 twips are
        // 153 x 109 pixels, while the ImageSource preview is 163 x 115.
        QTest::newRow("ImageSize") << 0 << QSize(2295, 1635);
        QTest::newRow("ShadowSize") << 1 << QSize(2295, 1635);
        QTest::newRow("JSDSize") << 2 << QSize(2085, 1275);
    }
    void holdersKeepLayoutSize()
    {
        QFETCH(int, which);
        QFETCH(QSize, twips);
        // The order must match the numbers in the "which" column: 0 is ImageSize, 1 ShadowSize, 2
        // JSDSize.
        const PictureHolder *holders[] = {&m_window->workspace().ImageSize(), &m_window->workspace().ShadowSize(), &m_window->workspace().JSDSize()};
        QCOMPARE(QSize(holders[which]->width(), holders[which]->height()), twips);
        // Relies on no earlier test having pasted into the shared window.
        QVERIFY(!holders[which]->hasPicture());
    }

    void palette_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("geometry");
        const int places[24][4] = {
            {14, 334, 18, 21},  {42, 330, 28, 25},  {74, 330, 28, 25},  {110, 326, 37, 30}, {152, 328, 37, 30},
            {194, 328, 37, 30}, {236, 324, 46, 34}, {288, 324, 46, 34}, {340, 320, 55, 38}, {398, 320, 54, 38},
            {14, 380, 18, 30},  {40, 376, 28, 35},  {74, 376, 28, 35},  {110, 372, 37, 39}, {152, 372, 37, 39},
            {194, 372, 37, 39}, {236, 368, 46, 44}, {288, 368, 46, 44}, {340, 364, 55, 48}, {398, 364, 54, 48},
            {12, 414, 63, 52},  {86, 416, 64, 53},  {168, 416, 72, 57}, {252, 416, 72, 57}};
        for (int i = 0; i < 24; ++i)
            QTest::addRow("JSDImage(%d)", i)
                << i << QRect(places[i][0], places[i][1], places[i][2], places[i][3]);
    }
    void palette()
    {
        QFETCH(int, index);
        QFETCH(QRect, geometry);
        // The number in brackets is part of the object name and runs from 0 to 23, equal to the
        // member's own index.
        PaletteMember *member = control<PaletteMember>(QStringLiteral("JSDImage(%1)").arg(index));
        QCOMPARE(member->geometry(), geometry);
        // Picture and control have the same size, so each palette picture is shown without
        // scaling.
        QCOMPARE(member->picture().size(), geometry.size());
        QCOMPARE(member->index(), qint16(index));
    }

    // A preview shows its pasted picture whole at its natural size from the
    // corner of its layout box, not cut to the box, and over the other
    // preview; the buttons, bars and the canvas it reaches over stay on top
    // of it, where clicks find them.
    void largePictureShowsWhole_data()
    {
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("above");
        QTest::newRow("ImageSource") << "ImageSource" << "btn_PasteImage"
                                     << QStringList{"btn_PasteImage", "Btn_PasteShadow", "WorkImage", "STIRow",
                                                    "HScroll", "HSScroll"};
        QTest::newRow("ShadowSource") << "ShadowSource" << "Btn_PasteShadow"
                                      << QStringList{"Btn_PasteShadow", "WorkImage", "HScroll", "HSScroll",
                                                     "JSDImage(0)"};
    }
    // Pastes a 300 x 300 picture by way of the clipboard and the real button, then asks the window
    // which child lies on top at chosen points. It uses its own window because pasting changes
    // sizes and stacking.
    void largePictureShowsWhole()
    {
        QFETCH(QString, preview);
        QFETCH(QString, button);
        QFETCH(QStringList, above);
        ProgramDir dir;
        FeedbackLog log;
        Tarvelin window(dir.path(), feedbackTo(log));
        window.show();
        // childAt finds visible children only, so the window has to be on screen before the
        // questions below mean anything.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QImage big(300, 300, QImage::Format_RGB32);
        big.fill(Qt::darkCyan);
        // Every tenth row gets a colour ramp, and the corner pixel below a colour of its own, so a
        // shifted, scaled or cropped picture cannot equal the original. The remainder keeps the
        // colour values in 0 to 255: x = 260 gives 4.
        for (int y = 0; y < 300; y += 10)
            for (int x = 0; x < 300; ++x)
                big.setPixel(x, y, qRgb(x % 256, y % 256, 60));
        big.setPixel(0, 0, qRgb(1, 2, 3));
        QGuiApplication::clipboard()->setImage(big);
        ::control<QPushButton>(window, qPrintable(button))->click();

        auto *view = ::control<PictureAreaView>(window, qPrintable(preview));
        const QRect box = layout::pixelRect(layout::control(preview.toStdString()));
        // The corner stays where the layout puts it and only the size follows the picture:
        // ImageSource begins at (4, 6) and grows from 163 x 115 to 300 x 300.
        QCOMPARE(view->geometry(), QRect(box.topLeft(), QSize(300, 300)));
        QCOMPARE(view->grab().toImage().convertToFormat(QImage::Format_RGB32), big);
        for (const QString &name : above) {
            const QWidget *other = ::control<QWidget>(window, qPrintable(name));
            const QRect overlap = other->geometry() & view->geometry();
            // Guards the next check: if the two did not overlap, the point tested would say
            // nothing about which one is in front.
            QVERIFY2(!overlap.isEmpty(), qPrintable(name));
            QCOMPARE(window.childAt(overlap.center()), other);
        }
        QCOMPARE(window.childAt(box.topLeft() + QPoint(5, 5)), view);
        // Over the other preview too, also after a redraw has handed the
        // other its picture again: the picture just pasted shows whole.
        QCOMPARE(window.childAt(QPoint(100, 200)), view);
        ::control<QScrollBar>(window, "HSScroll")->setValue(5);
        ::control<QScrollBar>(window, "HScroll")->setValue(5);
        QCOMPARE(window.childAt(QPoint(100, 200)), view);
    }

    // Twips that fall between two pixels become the nearer pixel wherever
    // the program turns them into pixels: a layout place and size, and a
    // picture area's outer size.
    void twipsBetweenPixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        // At 15 twips to the pixel a whole number of twips never falls exactly halfway, so the
        // rows just below and above the middle, 7 and 8, settle the rounding.
        QTest::newRow("7: 0.47 -> 0") << 7 << 0;
        QTest::newRow("8: 0.53 -> 1") << 8 << 1;
        QTest::newRow("23: 1.53 -> 2") << 23 << 2;
        QTest::newRow("350: 23.33 -> 23") << 350 << 23;
        QTest::newRow("368: 24.53 -> 25") << 368 << 25;
        QTest::newRow("4337: 289.13 -> 289") << 4337 << 289;
        QTest::newRow("4343: 289.53 -> 290") << 4343 << 290;
    }
    void twipsBetweenPixels()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        const layout::Control control{"probe", layout::Kind::PictureArea, "", twips, twips, twips, twips, -1};
        // Place and size are rounded separately, each from its own twips, which is why one
        // expected number serves for all four.
        QCOMPARE(layout::pixelRect(control), QRect(pixels, pixels, pixels, pixels));
        QCOMPARE(layout::pixelSize(control), QSize(pixels, pixels));

        PictureArea area;
        area.setWidthTwips(twips);
        area.setHeightTwips(twips);
        QCOMPARE(area.outerPixels(), QSize(pixels, pixels));
        // Inner and outer size agree here because a newly made area has no border.
        QCOMPARE(area.innerPixels(), QSize(pixels, pixels));
        // The way back starts from whole pixels and does not restore the old twips: 23 twips
        // become 2 pixels, and those become 30 twips.
        QCOMPARE(pixelsToTwips(area.outerPixels().width()), pixels * 15);
    }

    void clientArea() { QCOMPARE(m_window->size(), QSize(658, 475)); }

    // A missing cell must cost one message and nothing else: the title, the bar range and the
    // state come out as in a normal start, and the holder simply stays empty.
    void missingCell()
    {
        ProgramDir empty;
        FeedbackLog log;
        Tarvelin window(empty.path(), feedbackTo(log));
        QCOMPARE(log.messages.size(), 1);
        QVERIFY2(log.messages.first().contains(QStringLiteral("CELL.BMP")), qPrintable(log.messages.first()));
        QVERIFY(log.messages.first().contains(QStringLiteral("brak pliku")));
        QVERIFY(!window.workspace().BoxSize().hasPicture());
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarvelin Version 01.00.10"));
        QCOMPARE(::control<QScrollBar>(window, "HScroll")->maximum(), 285);
        QCOMPARE(window.workspace().state().JSDType, qint16(1));
    }

    void unreadableCell()
    {
        ProgramDir dir;
        QFile broken(dir.file(QStringLiteral("IMAGES/CELL.BMP")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The text starts with the BMP signature "BM", but what follows is no valid header, so the
        // file exists and can be opened yet not decoded.
        broken.write("BM this is not a bitmap");
        // Closing flushes the text to disk before the window reads the file.
        broken.close();
        FeedbackLog log;
        Tarvelin window(dir.path(), feedbackTo(log));
        QCOMPARE(log.messages.size(), 1);
        QVERIFY(log.messages.first().contains(QStringLiteral("CELL.BMP")));
        QVERIFY(!window.workspace().BoxSize().hasPicture());
    }

    // The canvas is a backing image: covering, hiding and repainting the
    // window neither changes it nor loses it from the screen.
    void canvasKeepsItsDrawing()
    {
        WindowDesk w;
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.pasteImage(imagePicture(QSize(80, 60)));
        w.get<QScrollBar>("HScroll")->setValue(5);
        const QImage drawn = w.canvas();
        QCOMPARE(w.get<QLabel>("STIRow")->text(), w.model().imageCaption());
        // The caption shows the position of the picture, which moves against the bar: a bar value
        // of 5 puts it at -5.
        QCOMPARE(w.get<QLabel>("STIRow")->text(), QStringLiteral("Obraz X,Y = -5,  0"));

        auto *canvas = w.get<PictureAreaView>("WorkImage");
        // The cover lives on the stack and is declared after w, so it is destroyed before the
        // window that is its parent and is not deleted a second time by it.
        QWidget cover(w.window.get());
        cover.setGeometry(canvas->geometry());
        cover.show();
        // Lets the cover really be painted over the canvas before it is taken away.
        QCoreApplication::processEvents();
        cover.hide();
        w.window->hide();
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.window->repaint();

        QCOMPARE(w.canvas(), drawn);
        const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The grab includes the border, so the comparison starts 2 pixels in from the top left,
        // where the drawing surface begins.
        QCOMPARE(shown.copy(QRect(QPoint(2, 2), w.canvasSize())), drawn);
    }

    // The real boxes: none before the window is on screen, then one at a
    // time, each a child window of the main window, none dropped.
    void messagesWaitForTheWindow()
    {
        ProgramDir empty;
        // With the first callback left empty the messages come up as real QMessageBox children,
        // where feedbackTo would have collected them in a log.
        Tarvelin window(empty.path(), {{}, [] {}});
        const auto boxes = [&window] {
            QList<QMessageBox *> shown;
            // Filters by visibility, so that boxes which exist but are still waiting or already
            // closed are not counted.
            for (QMessageBox *box : window.findChildren<QMessageBox *>())
                if (box->isVisible())
                    shown << box;
            return shown;
        };
        QCoreApplication::processEvents();
        QVERIFY(boxes().isEmpty());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // QTRY_COMPARE keeps the event loop running until the box appears or the time is up; the
        // box need not be there at once.
        QTRY_COMPARE(boxes().size(), 1);
        QMessageBox *first = boxes().first();
        QVERIFY(first->text().contains(QStringLiteral("CELL.BMP")));
        QCOMPARE(first->parentWidget(), &window);
        // A dialog with a parent is still a window of its own, not a widget embedded in the main
        // window.
        QVERIFY(first->isWindow());

        // A box picture that is missing too: its message waits behind the first.
        window.JSDImage_Click(6);
        QCoreApplication::processEvents();
        // Compares the pointer as well as the count, so replacing the first box with the second
        // would fail too.
        QCOMPARE(boxes(), QList<QMessageBox *>{first});

        first->button(QMessageBox::Ok)->click();
        QTRY_COMPARE(boxes().size(), 1);
        // File numbers run one ahead of the palette index: index 6 asks for BOX_007.GIF.
        QVERIFY2(boxes().first()->text().contains(QStringLiteral("BOX_007.GIF")), qPrintable(boxes().first()->text()));
        boxes().first()->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(boxes().isEmpty());
    }

    // No box grows past the screen: a long message shows its start, and the
    // whole of it is in the box's details; a short one is shown as it is.
    void messageFitsTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QStringList records;
        for (int i = 0; i < 200; ++i)
            records << QStringLiteral("Rekord %1 (offset %2): wzorce typow 4 i 9 sa rowne, wzieto typ 4.")
                           .arg(i + 1)
                           .arg(16 + 9 * i);
        QTest::newRow("200 lines") << records.join(QLatin1Char('\n')) << true;
        // Has no line breaks at all, so it becomes tall only through word wrap; the limit
        // therefore cannot rest on counting line breaks.
        QTest::newRow("one line of 3000 words") << QStringLiteral("slowo ").repeated(3000) << true;
        QTest::newRow("three lines") << records.mid(0, 3).join(QLatin1Char('\n')) << false;
    }
    void messageFitsTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        MessageQueue queue(&owner);
        queue.post(text);
        // The box must exist as soon as post returns, but it may become visible only after events
        // have run, hence the QTRY check below.
        auto *box = owner.findChild<QMessageBox *>();
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        const QRect screen = owner.screen()->availableGeometry();
        QVERIFY2(box->sizeHint().height() <= screen.height(), qPrintable(QString::number(box->sizeHint().height())));
#ifdef _WIN32
        // Applies only to the next check. Continue lets the rest of the test run, so the details
        // and the start of the text are still compared. Short messages are not excused, and an
        // unexpected success would itself be reported as a failure.
        if (cut)
            QEXPECT_FAIL("", "on Windows the box is laid out taller than its size hint (908 px for 348 under Wine)",
                         Continue);
#endif
        QVERIFY(box->height() <= screen.height());
        // The details hold the full text when the message was cut and stay empty when it was not.
        QCOMPARE(box->detailedText(), cut ? text : QString());
        QVERIFY(box->text().startsWith(text.left(40)));
        box->button(QMessageBox::Ok)->click();
    }

    // A cell that cannot be used is named by its real cause, and the window
    // starts with no cell at all rather than with pixels nobody wrote.
    void refusedCell_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        // The damage column is a small command for the test: "cut" and a length in bytes, or
        // "large" and the side of a square picture. The reason is searched for inside the message,
        // so it may be just the beginning of one, as in the header row and the 40000 row.
        QTest::newRow("shipped cell cut to 1200 of 2334 bytes")
            << "cut 1200" << "plik jest uszkodzony (dane koncza sie przedwczesnie)";
        QTest::newRow("shipped cell one byte short") << "cut 2333" << "plik jest uszkodzony (dane koncza sie przedwczesnie)";
        QTest::newRow("shipped cell cut inside its header") << "cut 40" << "plik jest uszkodzony";
        QTest::newRow("valid 40000 x 40000, 1 bit") << "large 40000" << "obrazek jest za duzy (40000 x 40000, ponad ";
        // 20000 x 20000 is 400000000 points, above the 268435456 named in the message, although
        // the file has a correct header and its full length.
        QTest::newRow("valid 20000 x 20000, 1 bit, past the BMP reader")
            << "large 20000" << "obrazek jest za duzy (20000 x 20000, ponad 268435456 punktow w BMP)";
    }
    void refusedCell()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        ProgramDir dir;
        const QString path = dir.file(QStringLiteral("IMAGES/CELL.BMP"));
        if (damage.startsWith(QLatin1String("large"))) {
            // The number starts after "large " at position 6; for the cut rows it starts after
            // "cut " at position 4.
            const int side = damage.mid(6).toInt();
            QVERIFY(writeLargeBmp(path, side, side, 1));
        } else {
            QVERIFY(QFile::copy(QStringLiteral(TARVELIN_ASSETS_DIR "/IMAGES/CELL.BMP"), path));
            // Pins the size of the shipped file, as the row that cuts it to 2333 bytes is one byte
            // short only while this holds.
            QCOMPARE(QFileInfo(path).size(), 2334);
            QVERIFY(truncateFile(path, damage.mid(4).toLongLong()));
        }
        FeedbackLog log;
        Tarvelin window(dir.path(), feedbackTo(log));
        QCOMPARE(log.messages.size(), 1);
        const QString text = log.messages.first();
        // The message shows the path in the platform's own form, with backslashes on Windows, so
        // the expected path is converted likewise.
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY(!window.workspace().BoxSize().hasPicture());
        // Exactly what a window without any cell file shows.
        ProgramDir empty;
        FeedbackLog quiet;
        const Tarvelin without(empty.path(), feedbackTo(quiet));
        QCOMPARE(window.workspace().BoxSource().innerPixels(), without.workspace().BoxSource().innerPixels());
        QCOMPARE(window.workspace().BoxSource().surfaceContext().surface(), without.workspace().BoxSource().surfaceContext().surface());
        QCOMPARE(window.workspace().WorkImage().surfaceContext().surface(), without.workspace().WorkImage().surfaceContext().surface());
    }

    // Far over Qt's own 128 MB default, well within the program's limit.
    void largeCellLoads()
    {
        ProgramDir dir;
        // 10000 x 10000 is 100000000 points, under the limit of 268435456 in the refusal above.
        // The file has a length of 54 + 30000 * 10000 = 300000054 bytes.
        QVERIFY(writeLargeBmp(dir.file(QStringLiteral("IMAGES/CELL.BMP")), 10000, 10000, 24));
        FeedbackLog log;
        Tarvelin window(dir.path(), feedbackTo(log));
        QVERIFY2(log.messages.isEmpty(), qPrintable(log.messages.join('\n')));
        QCOMPARE(window.workspace().BoxSize().picture().size(), QSize(10000, 10000));
        // The far corner is read to show that the picture was loaded in its full extent; the zero
        // bytes of the stretched file make it black.
        QCOMPARE(window.workspace().BoxSize().picture().pixel(9999, 9999), qRgb(0, 0, 0));
        QCOMPARE(window.workspace().BoxSource().innerPixels(), QSize(10000, 10000));
    }

    // Root reads any file, so as root the case runs again in a child process
    // as the unprivileged user "nobody".
    void cellWithoutReadPermission()
    {
        // Stands before anything is created, so that the directory and the file belong to the same
        // user that then tries to read them.
        TARVELIN_RUN_AS_NOBODY_WHEN_ROOT();
        ProgramDir dir;
        const QString path = dir.file(QStringLiteral("IMAGES/CELL.BMP"));
        QVERIFY(dir.writePicture(QStringLiteral("IMAGES/CELL.BMP"), testCell()));
        // Leaves the owner write permission only. The file is still found, so the message has to
        // name the missing permission and not a missing file.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        FeedbackLog log;
        Tarvelin window(dir.path(), feedbackTo(log));
        QCOMPARE(log.messages.size(), 1);
        const QString text = log.messages.first();
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("nie mozna odczytac pliku: brak uprawnien")), qPrintable(text));
        QVERIFY(!window.workspace().BoxSize().hasPicture());
    }
};

// Supplies main with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
