// STI files in the window: opened by every path a picture file opens by,
// paired with their shadow STI, shown at their stored offsets, and the
// offsets written back with Ctrl+W.

#include "base/basemessages.h"
#include "base/textformat.h"
#include "core/coremessages.h"
#include "core/offsetlog.h"
#include "core/stioffsets.h"
#include "sti/stifile.h"
#include "sti/stimessages.h"
#include "sti/stiwriter.h"
#include "queuedevents.h"
#include "stibytes.h"
#include "testsupport.h"
#include "ui/commandline.h"
#include "ui/filedialogs.h"
#include "ui/fileinput.h"
#include "ui/keymap.h"
#include "ui/listactions.h"
#include "ui/stiexport.h"
#include "history/edithistory.h"
#include "cli/programinfo.h"
#include "version.h"
#include "windowfixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QTest>

using namespace tarvelin;

namespace tarvelin {
// For failures: the row as its CSV line reads.
char *toString(const Offsets &o) { return QTest::toString(offsetsLine(o)); }
} // namespace tarvelin

using Question = ListQuestions::Question;
using Answer = ListQuestions::Answer;

namespace {

// Frame i of a crate: opaque in its top-left pixel, in a colour its later
// pixels share, and in frame 1 also in the previews' background colour, so
// no colour of the frame can stand for its transparent pixels by itself.
QImage cratePicture(int i)
{
    const QSize size(9 + 2 * i, 7 + i);
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if ((x + y + i) % 3 != 1)
                picture.setPixel(x, y, qRgb(30 * i + 10 * (x % 4), 90 + y, 200 - x));
    picture.setPixel(0, 0, qRgb(30 * i, 90, 200));
    picture.setPixel(size.width() - 1, size.height() - 1, qRgb(5, 6, 7));
    if (i == 1)
        picture.setPixel(2, 1, qRgb(212, 208, 200));
    return picture;
}

QImage shadowPicture(int i)
{
    QImage picture(QSize(12 + i, 5), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = y; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(40, 40, 40 + i));
    return picture;
}

QList<StiFrame> crateFrames(int count, QPoint firstOffset = {-4, -12})
{
    QList<StiFrame> frames;
    for (int i = 0; i < count; ++i)
        frames << StiFrame{cratePicture(i), i == 0 ? firstOffset : QPoint(-5 - i, -10 + 2 * i), {}};
    return frames;
}

QList<StiFrame> shadowFrames(int count)
{
    QList<StiFrame> frames;
    for (int i = 0; i < count; ++i)
        frames << StiFrame{shadowPicture(i), QPoint(3 + i, -2 - i), {}};
    return frames;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray stiBytes(const QList<StiFrame> &frames)
{
    const Result<QByteArray> made = makeSti(frames);
    return made ? made.value() : QByteArray();
}

// The window with its questions and dialogs answered from the test.
struct StiDesk : WindowDesk
{
    QStringList questions;
    Answer answer = Answer::Cancel;
    QStringList chosenFiles;
    QString chosenFolder, chosenSave;

    StiDesk()
    {
        ListQuestions answers;
        answers.ask = [this](Question, const QString &text, std::function<void(Answer)> reply) {
            questions << text;
            reply(answer);
        };
        window->setListQuestions(answers);
        const FileDialogs::Chooser chooser{
            [this](const QString &, const QString &, const QString &) { return chosenFiles.value(0); },
            [this](const QString &, const QString &, const QString &) { return chosenFiles; },
            [this](const QString &, const QString &) { return chosenFolder; },
            [this](const QString &, const QString &, const QString &) { return chosenSave; },
        };
        window->fileInput().setChooser(chooser);
        window->stiExport().setChooser(chooser);
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    bool write(const QString &relative, const QByteArray &bytes) const { return writeFile(dir.file(relative), bytes); }
    QString title() const { return window->windowTitle(); }
    QString titleOf(const QString &frame) const
    {
        return windowTitle(VersionMajor, VersionMinor, VersionRevision) + QStringLiteral(" - ") + frame;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), key, modifiers);
    }
    void step(int by) { press(by > 0 ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::ControlModifier); }
    FileInput &files() const { return window->fileInput(); }

    // What the canvas should show: the frame's opaque pixels, then the
    // shadow's, then the cell keyed by its top-left pixel.
    QImage expectedCanvas(const QImage &frame, const QImage &shadow) const
    {
        QImage canvas = emptyCanvas().image();
        const auto opaque = [&canvas](const QImage &layer, QPoint at) {
            for (int y = 0; y < layer.height(); ++y)
                for (int x = 0; x < layer.width(); ++x)
                    if (qAlpha(layer.pixel(x, y)) != 0 && canvas.rect().contains(at + QPoint(x, y)))
                        canvas.setPixel(at + QPoint(x, y), layer.pixel(x, y) | 0xff000000u);
        };
        opaque(frame, imageAt());
        if (!shadow.isNull())
            opaque(shadow, shadowAt());
        const QRgb key = cell.pixel(0, 0);
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.pixel(x, y) != key && canvas.rect().contains(cellAt() + QPoint(x, y)))
                    canvas.setPixel(cellAt() + QPoint(x, y), cell.pixel(x, y));
        return canvas;
    }
};

QImage frameOf(const QString &path, int i)
{
    const Result<StiFile> sti = StiFile::open(path);
    if (!sti)
        return {};
    const Result<QImage> frame = sti->frame(i);
    return frame ? frame.value() : QImage();
}

Offsets stored(const QString &image, const QString &shadow, int i)
{
    const QPoint at = StiFile::open(image)->subimage(i).offset;
    const QPoint shadowAt = shadow.isEmpty() ? at : StiFile::open(shadow)->subimage(i).offset;
    return {at.x(), at.y(), shadowAt.x(), shadowAt.y(), 1};
}

// The bytes of an STI with subimage i's offsets changed where they lie.
QByteArray withOffset(QByteArray bytes, int i, QPoint offset)
{
    const qsizetype at = StiSubimageHeadersStart + StiSubimageHeaderSize * i + StiOffsetField;
    for (const auto &[field, value] : {std::pair{0, offset.x()}, std::pair{2, offset.y()}}) {
        bytes[at + field] = char(quint16(qint16(value)) & 0xff);
        bytes[at + field + 1] = char(quint16(qint16(value)) >> 8);
    }
    return bytes;
}

} // namespace

class TestStiWindow : public QObject
{
    Q_OBJECT

private slots:
    // Every way a picture file opens, each giving the frame set of the
    // subimages from frame 0, with the shadow STI beside it.
    void opensByEveryPath_data()
    {
        QTest::addColumn<QString>("how");
        for (const char *how : {"Ctrl+O", "Ctrl+O with Ctrl+Shift+O", "drop", "argument", "argument with shadow",
                                "Ctrl+F", "Ctrl+Shift+F", "--frames"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void opensByEveryPath()
    {
        QFETCH(QString, how);
        StiDesk w;
        const bool ownShadow = how.endsWith(QLatin1String("shadow")) || how.endsWith(QLatin1String("Shift+O"));
        const QString image = w.dir.file(QStringLiteral("set/CRATES.STI"));
        const QString shadow = w.dir.file(ownShadow ? QStringLiteral("elsewhere/DARK.STI") : QStringLiteral("set/CRATES_SH.STI"));
        QVERIFY(w.write(QStringLiteral("set/CRATES.STI"), stiBytes(crateFrames(3))));
        QVERIFY(writeFile(shadow, stiBytes(shadowFrames(3))));

        if (how.startsWith(QLatin1String("Ctrl+O"))) {
            w.chosenFiles = {image};
            w.press(Qt::Key_O, Qt::ControlModifier);
            if (ownShadow) {
                QCOMPARE(w.title(), w.titleOf(QStringLiteral("1/3 CRATES.STI:0 - bez cienia")));
                w.chosenFiles = {shadow};
                w.press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
            }
        } else if (how == QLatin1String("drop")) {
            QVERIFY(dropFiles(w.get<QWidget>("WorkImage"), {image}));
        } else if (how.startsWith(QLatin1String("argument"))) {
            const QStringList arguments{QStringLiteral("tarvelin"), image};
            openFromCommandLine(w.files(), parseCommandLine(ownShadow ? arguments + QStringList{shadow} : arguments));
        } else if (how == QLatin1String("Ctrl+F")) {
            w.chosenFiles = {image};
            w.press(Qt::Key_F, Qt::ControlModifier);
        } else if (how == QLatin1String("Ctrl+Shift+F")) {
            w.chosenFolder = w.dir.file(QStringLiteral("set"));
            w.press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            openFromCommandLine(w.files(), parseCommandLine({QStringLiteral("tarvelin"), QStringLiteral("--frames"),
                                                             w.dir.file(QStringLiteral("set"))}));
        }
        QCOMPARE(w.log.messages, QStringList());
        // The stored offsets, the shadow's too, are nothing the user did.
        QVERIFY(!w.files().logChanged());
        // The shadow STI beside it is no frame of its own.
        QCOMPARE(w.files().frames().count(), 3);
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                w.step(1);
            const QString name = QStringLiteral("CRATES.STI:") + QString::number(i);
            QCOMPARE(w.title(), w.titleOf(QString::number(i + 1) + QStringLiteral("/3 ") + name));
            Offsets want = stored(image, shadow, i);
            want.type = w.state().JSDType;
            QCOMPARE(currentOffsets(w.model()), want);
            QCOMPARE(w.canvas(), w.expectedCanvas(frameOf(image, i), frameOf(shadow, i)));
            QCOMPARE(w.files().frames().fileName(i), name);
        }
        QCOMPARE(w.log.beeps, 0);
        QCOMPARE(w.files().unwrittenSti(), QStringList());
    }

    // Ctrl+F with pictures and STI files: one set in name order, each STI
    // a frame a subimage; a picture keeps the top-left rule.
    void picturesAndStiFramesInOneSet()
    {
        StiDesk w;
        const QString sti = w.dir.file(QStringLiteral("CRATES.STI")), picture = w.dir.file(QStringLiteral("walk_1.png"));
        QVERIFY(writeFile(sti, stiBytes(crateFrames(2))));
        const QImage walk = imagePicture(QSize(30, 20));
        QVERIFY(walk.save(picture, "PNG"));
        w.chosenFiles = {picture, sti};
        w.press(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(w.title(), w.titleOf(QStringLiteral("1/3 CRATES.STI:0 - bez cienia")));
        w.step(1);
        QCOMPARE(w.title(), w.titleOf(QStringLiteral("2/3 CRATES.STI:1 - bez cienia")));
        QCOMPARE(w.canvas(), w.expectedCanvas(frameOf(sti, 1), {}));
        w.step(1);
        QCOMPARE(w.title(), w.titleOf(QStringLiteral("3/3 walk_1.png - bez cienia")));
        CanvasModel canvas = w.emptyCanvas();
        canvas.draw(walk, w.imageAt());
        canvas.draw(w.cell, w.cellAt());
        QCOMPARE(w.canvas(), canvas.image());
        // The picture frame came at the offsets of the frame before it.
        Offsets before = stored(sti, {}, 1);
        before.type = w.state().JSDType;
        QCOMPARE(currentOffsets(w.model()), before);
    }

    // An RGB STI is one picture, pasted as a picture file is, and shows
    // whole: it has no transparent pixels, its top-left one included.
    void anRgbStiIsOnePicture()
    {
        StiDesk w;
        QList<quint16> pixels;
        for (int i = 0; i < 12 * 9; ++i)
            pixels << quint16(i % 5 == 0 ? 0xf800 : 0x07e0 + i);
        const QString path = w.dir.file(QStringLiteral("PANEL.STI"));
        QVERIFY(writeFile(path, stibytes::rgb565(12, 9, pixels)));
        w.chosenFiles = {path};
        w.press(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(w.log.messages, QStringList());
        QVERIFY(!w.files().frames().isOpen());
        QCOMPARE(w.title(), windowTitle(VersionMajor, VersionMinor, VersionRevision));
        const QImage picture = frameOf(path, 0);
        QCOMPARE(w.model().ImageSize().picture().size(), QSize(12, 9));
        QCOMPARE(w.canvas(), w.expectedCanvas(picture, {}));
        QCOMPARE(w.canvas().pixel(w.imageAt()), picture.pixel(0, 0));
    }

    // Ctrl+M matches an STI frame to the one before it from the file's
    // subimages: two equal pictures lie over each other at the earlier
    // frame's offsets.
    void matchingStiFrames()
    {
        StiDesk w;
        const QImage picture = cratePicture(2);
        QVERIFY(w.write(QStringLiteral("CRATES.STI"), stiBytes({{picture, {-6, -9}, {}}, {picture, {-2, -4}, {}}})));
        w.files().openImage(w.dir.file(QStringLiteral("CRATES.STI")));
        w.step(1);
        w.press(Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(w.log.messages, QStringList());
        const Offsets matched = currentOffsets(w.model());
        QCOMPARE(QPoint(matched.imageX, matched.imageY), QPoint(-6, -9));
    }

    // A frame's pixel in the previews' background colour, which the
    // transparent pixels would take by default, still shows: here a shadow
    // of that colour over an opaque image, which it must hide.
    void aPixelOfTheBackgroundColourShows()
    {
        StiDesk w;
        QImage image(40, 30, QImage::Format_ARGB32), shadow(6, 4, QImage::Format_ARGB32);
        image.fill(qRgb(0, 0, 255));
        shadow.fill(qRgb(212, 208, 200));
        shadow.setPixel(5, 3, qRgb(1, 2, 3));
        // The cell away from both, at the image's far corner.
        QVERIFY(w.write(QStringLiteral("BOX.STI"), stiBytes({{image, {-30, -20}, {}}})));
        QVERIFY(w.write(QStringLiteral("BOX_SH.STI"), stiBytes({{shadow, {-29, -19}, {}}})));
        w.files().openImage(w.dir.file(QStringLiteral("BOX.STI")));
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(w.shadowAt(), w.imageAt() + QPoint(1, 1));
        QCOMPARE(w.canvas(), w.expectedCanvas(image, shadow));
        QCOMPARE(w.canvas().pixel(w.shadowAt()), qRgb(212, 208, 200));
    }

    // The shadow STI the rule finds beside NAME.STI, in any case; a folder
    // opened lists the image's frames alone.
    void pairingRule_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("shadow"); // empty: none to find
        QTest::addColumn<QString>("other");  // a file the rule passes over
        QTest::newRow("NAME_SH.STI") << "CRATES.STI" << "CRATES_SH.STI" << "";
        QTest::newRow("lower case") << "crates.sti" << "crates_sh.sti" << "";
        QTest::newRow("mixed case") << "Crates.Sti" << "CRATES_sh.STI" << "";
        QTest::newRow("NAME_shadow.STI") << "CRATES.STI" << "CRATES_shadow.STI" << "";
        QTest::newRow("NAME_SHADOW.sti") << "crates.sti" << "CRATES_SHADOW.sti" << "";
        QTest::newRow("shadow/NAME.STI") << "CRATES.STI" << "shadow/CRATES.STI" << "";
        QTest::newRow("SHADOW/name.sti") << "CRATES.STI" << "SHADOW/crates.sti" << "";
        QTest::newRow("_SH before _shadow") << "CRATES.STI" << "CRATES_SH.STI" << "CRATES_shadow.STI";
        QTest::newRow("none") << "CRATES.STI" << "" << "CRATES_SH.PNG";
        QTest::newRow("another name's shadow") << "CRATES.STI" << "" << "BOXES_SH.STI";
    }
    void pairingRule()
    {
        QFETCH(QString, image);
        QFETCH(QString, shadow);
        QFETCH(QString, other);
        StiDesk w;
        QVERIFY(w.write(QStringLiteral("set/") + image, stiBytes(crateFrames(2))));
        if (!shadow.isEmpty())
            QVERIFY(w.write(QStringLiteral("set/") + shadow, stiBytes(shadowFrames(2))));
        if (!other.isEmpty())
            QVERIFY(w.write(QStringLiteral("set/") + other, stiBytes(crateFrames(1, {7, 7}))));
        w.files().openImage(w.dir.file(QStringLiteral("set/") + image));
        QCOMPARE(w.log.messages, QStringList());
        const QString first = QStringLiteral("1/2 ") + image + QStringLiteral(":0");
        QCOMPARE(w.title(), w.titleOf(shadow.isEmpty() ? first + QStringLiteral(" - bez cienia") : first));
        const QString shadowPath = shadow.isEmpty() ? QString() : w.dir.file(QStringLiteral("set/") + shadow);
        QCOMPARE(w.canvas(), w.expectedCanvas(frameOf(w.dir.file(QStringLiteral("set/") + image), 0),
                                              shadow.isEmpty() ? QImage() : frameOf(shadowPath, 0)));

        w.chosenFolder = w.dir.file(QStringLiteral("set"));
        w.press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        // _SH names a shadow only of an STI it is named after.
        const bool otherIsFrame = other.endsWith(QLatin1String(".PNG")) || other.startsWith(QLatin1String("BOXES"));
        QCOMPARE(w.files().frames().count(), otherIsFrame ? 3 : 2);
    }

    // A shadow of another subimage count: said, naming both, and the
    // frames past the shadow's count have none.
    void subimageCountsDiffer_data()
    {
        QTest::addColumn<int>("shadows");
        QTest::addColumn<QString>("said");
        QTest::newRow("fewer") << 2 << "; podobrazy od 2 sa bez cienia.";
        QTest::newRow("more") << 4 << ".";
    }
    void subimageCountsDiffer()
    {
        QFETCH(int, shadows);
        QFETCH(QString, said);
        StiDesk w;
        QVERIFY(w.write(QStringLiteral("CRATES.STI"), stiBytes(crateFrames(3))));
        QVERIFY(w.write(QStringLiteral("CRATES_SH.STI"), stiBytes(shadowFrames(shadows))));
        w.files().openImage(w.dir.file(QStringLiteral("CRATES.STI")));
        QCOMPARE(w.log.messages, QStringList{QStringLiteral("Rozna liczba podobrazow: ") +
                                             QDir::toNativeSeparators(w.dir.file(QStringLiteral("CRATES.STI"))) +
                                             QStringLiteral(" ma 3, cien ") +
                                             QDir::toNativeSeparators(w.dir.file(QStringLiteral("CRATES_SH.STI"))) +
                                             QStringLiteral(" ma ") + QString::number(shadows) + said});
        w.step(1);
        w.step(1);
        const QString last = QStringLiteral("3/3 CRATES.STI:2");
        QCOMPARE(w.title(), w.titleOf(shadows < 3 ? last + QStringLiteral(" - bez cienia") : last));
    }

    // Each frame comes at its stored offsets until it is moved, and at
    // where it was left after: the offset log starts from the file.
    void storedOffsetsOnEveryStep()
    {
        StiDesk w;
        const QString image = w.dir.file(QStringLiteral("CRATES.STI")), shadow = w.dir.file(QStringLiteral("CRATES_SH.STI"));
        QVERIFY(writeFile(image, stiBytes(crateFrames(3))));
        QVERIFY(writeFile(shadow, stiBytes(shadowFrames(3))));
        w.files().openImage(image);
        OffsetLog want;
        for (int i = 0; i < 3; ++i) {
            // Type 0, none chosen, the frame shown too: showing it with the
            // workspace's type chooses none. Each row names its file.
            Offsets row = stored(image, shadow, i);
            row.type = 0;
            want.record(image + QStringLiteral(":") + QString::number(i), row);
        }
        QCOMPARE(w.files().frames().log(), want);
        QVERIFY(!w.files().logChanged());
        QCOMPARE(w.files().unwrittenSti(), QStringList());

        // Frame 1 moved: its cell two right, its shadow one down.
        w.step(1);
        const QPoint cell = w.model().barsOf(BarLayer::Cell), shadowBars = w.model().barsOf(BarLayer::Shadow);
        w.window->history().moveCell(cell.x() + 2, cell.y());
        w.window->history().moveShadow(shadowBars.x(), shadowBars.y() + 1);
        const Offsets moved = currentOffsets(w.model());
        w.step(1);
        Offsets at2 = stored(image, shadow, 2);
        at2.type = moved.type;
        QCOMPARE(currentOffsets(w.model()), at2);
        w.step(-1);
        QCOMPARE(currentOffsets(w.model()), moved);
        w.step(-1);
        Offsets at0 = stored(image, shadow, 0);
        at0.type = moved.type;
        QCOMPARE(currentOffsets(w.model()), at0);
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(w.files().unwrittenSti(), (QStringList{QStringLiteral("CRATES.STI"), QStringLiteral("CRATES_SH.STI")}));
    }

    // Ctrl+Shift+B over an STI set: the rows the file's subimages start the
    // log with carry no type, so a subimage not visited yet is named by its
    // frame and the list stays; once each is typed on the palette, the list
    // holds one entry a subimage, in their order.
    void listFromAnStiSet_data()
    {
        QTest::addColumn<QList<int>>("clicks"); // the type clicked on frames 0, 1, ... stepped to in turn
        QTest::addColumn<QList<int>>("want");   // the list made, or nothing when refused
        QTest::addColumn<QStringList>("untyped");
        QTest::newRow("one of three visited")
            << QList<int>{3} << QList<int>() << QStringList{"CRATES.STI:1", "CRATES.STI:2"};
        QTest::newRow("every subimage typed") << QList<int>{3, 12, 5} << QList<int>{3, 12, 5} << QStringList();
    }
    void listFromAnStiSet()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, want);
        QFETCH(QStringList, untyped);
        StiDesk w;
        w.dir.copyShippedAssets();
        const QString image = w.dir.file(QStringLiteral("CRATES.STI"));
        QVERIFY(writeFile(image, stiBytes(crateFrames(3))));
        w.files().openImage(image);
        for (int i = 0; i < clicks.size(); ++i) {
            if (i > 0)
                w.step(1);
            QTest::mouseClick(w.get<QWidget>(qPrintable(QStringLiteral("JSDImage(%1)").arg(clicks[i] - 1))),
                              Qt::LeftButton);
        }
        QVERIFY2(w.log.messages.isEmpty(), qPrintable(w.log.messages.join('\n')));
        w.press(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        if (want.isEmpty()) {
            QCOMPARE(w.log.messages, QStringList{framesWithoutType(untyped, 0)});
            QCOMPARE(w.log.beeps, 1);
            QCOMPARE(w.window->buildList().entries(), QList<int>());
            return;
        }
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(w.window->buildList().entries(), want);
    }

    // Stored offsets anywhere in the 16-bit range, image and shadow, shown
    // exactly on every frame, stepped through both ways, and written back
    // by Ctrl+W only where the user moved: viewing, stepping and a bar's
    // reach write nothing into a row.
    void viewingKeepsEveryStoredOffset_data()
    {
        QTest::addColumn<int>("movedFrame"); // -1: nothing moved
        QTest::addColumn<bool>("shadowMoved");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("nothing moved") << -1 << false << 1u;
        QTest::newRow("the cell of a frame") << 3 << false << 2u;
        QTest::newRow("the shadow of a far frame") << 0 << true << 3u;
        QTest::newRow("the cell of a frame past the shadow's end") << 7 << false << 4u;
    }
    void viewingKeepsEveryStoredOffset()
    {
        QFETCH(int, movedFrame);
        QFETCH(bool, shadowMoved);
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        const auto anyOffset = [&random](int within) {
            return QPoint(random.bounded(-within, within + 1), random.bounded(-within, within + 1));
        };
        constexpr int frames = 8, shadows = 7;
        // A wall piece's size, in few colours.
        QList<StiFrame> images, shadowsMade = shadowFrames(shadows);
        for (int i = 0; i < frames; ++i) {
            QImage picture(21, 59, QImage::Format_ARGB32);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, (x + y) % 5 == 2 ? 0u : qRgb(20 * i, 100 + (x + y) % 5, 60));
            images << StiFrame{picture, {}, {}};
        }
        for (int i = 0; i < frames; ++i)
            images[i].offset = anyOffset(i == 0 || i == 1 ? 32768 : 30000);
        for (int i = 0; i < shadows; ++i)
            shadowsMade[i].offset = anyOffset(30000);
        // The ends of the range, and a wall piece's offsets below the bars' designed reach.
        images[0].offset = {-32768, 32767};
        shadowsMade[0].offset = {32767, -32768};
        images[1].offset = {32767, -32768};
        shadowsMade[1].offset = {-32768, 32767};
        images[2].offset = {-10, -130};
        shadowsMade[2].offset = {-5, -18};
        StiDesk w;
        const QString image = w.dir.file(QStringLiteral("WALL.STI")), shadow = w.dir.file(QStringLiteral("WALL_SH.STI"));
        const QByteArray imageBytes = stiBytes(images), shadowBytes = stiBytes(shadowsMade);
        QVERIFY(!imageBytes.isEmpty() && !shadowBytes.isEmpty());
        QVERIFY(writeFile(image, imageBytes));
        QVERIFY(writeFile(shadow, shadowBytes));
        w.files().openImage(image);
        QCOMPARE(w.files().frames().count(), frames);
        w.log.messages.clear();
        const auto storedAt = [&](int i) {
            Offsets row{images[i].offset.x(), images[i].offset.y(), 0, 0, 0};
            const QPoint s = i < shadows ? shadowsMade[i].offset : images[i].offset;
            row.shadowX = s.x();
            row.shadowY = s.y();
            return row;
        };
        const auto shownAt = [&w] {
            Offsets o = currentOffsets(w.model());
            o.type = 0;
            return o;
        };
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < frames; ++k) {
                const int i = pass == 0 ? k : frames - 1 - k;
                if (!(pass == 0 && k == 0) && !(pass == 1 && k == 0))
                    w.step(pass == 0 ? 1 : -1);
                QCOMPARE(w.files().frames().index(), i);
                QCOMPARE(shownAt(), storedAt(i));
            }
        QCOMPARE(w.files().unwrittenSti(), QStringList());

        QByteArray wantImage = imageBytes, wantShadow = shadowBytes;
        if (movedFrame >= 0) {
            while (w.files().frames().index() < movedFrame)
                w.step(1);
            // One step toward the middle of the bar's range, which the
            // stored offset may lie far beyond.
            const BarLayer layer = shadowMoved ? BarLayer::Shadow : BarLayer::Cell;
            const QPoint bars = w.model().barsOf(layer);
            const ScrollBar &horizontal = shadowMoved ? w.model().HSScroll() : w.model().HScroll();
            const int by = bars.x() > (horizontal.minimum() + horizontal.maximum()) / 2 ? -1 : 1;
            w.window->history().moveLayer(layer, bars + QPoint(by, 0));
            const Offsets moved = currentOffsets(w.model());
            Offsets want = storedAt(movedFrame);
            if (!shadowMoved)
                want.imageX -= by;
            want.shadowX += shadowMoved ? by : -by;
            QCOMPARE((Offsets{moved.imageX, moved.imageY, moved.shadowX, moved.shadowY, 0}), want);
            // Away and back: the move is the frame's.
            w.step(movedFrame == 0 ? 1 : -1);
            w.step(movedFrame == 0 ? -1 : 1);
            QCOMPARE(shownAt(), want);
            wantImage = withOffset(wantImage, movedFrame, {want.imageX, want.imageY});
            if (movedFrame < shadows)
                wantShadow = withOffset(wantShadow, movedFrame, {want.shadowX, want.shadowY});
        }
        w.press(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(readFile(image), wantImage);
        QCOMPARE(readFile(shadow), wantShadow);
        QCOMPARE(w.files().unwrittenSti(), QStringList());
    }

    // Two files of one name, in two folders or in two cases, keep their own
    // rows: stepped through, written with nothing moved, then with one
    // frame of the second moved, and the log saved beside the first.
    void sameNamesKeepTheirOwnRows_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("csvNames"); // the second file's row 1 in the log, then the first's
        QTest::newRow("two folders") << QStringList{"a/ok.sti", "b/ok.sti"} << QStringList{"a", "b"}
                                     << QStringList{"../b/ok.sti:1", "ok.sti:1"};
        QTest::newRow("two cases") << QStringList{"x/OK.STI", "x/ok.sti"} << QStringList{"x"}
                                   << QStringList{"ok.sti:1", "OK.STI:1"};
    }
    void sameNamesKeepTheirOwnRows()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, csvNames);
#ifdef Q_OS_WIN
        if (files[0].compare(files[1], Qt::CaseInsensitive) == 0)
            QSKIP("names that differ only in case are one file here");
#endif
        StiDesk w;
        QList<QByteArray> bytes;
        for (int f = 0; f < 2; ++f) {
            QList<StiFrame> frames = crateFrames(2);
            frames[0].offset = {-3 - 10 * f, -4};
            frames[1].offset = {-5, -6 - 10 * f};
            bytes << stiBytes(frames);
            QVERIFY(w.write(files[f], bytes[f]));
        }
        QStringList paths;
        for (const QString &folder : opened)
            paths << w.dir.file(folder);
        w.files().openFrames(paths);
        QCOMPARE(w.files().frames().count(), 4);
        w.log.messages.clear();
        for (int i = 0; i < 3; ++i)
            w.step(1);
        w.step(-1);
        w.step(-1);
        w.press(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.log.messages, QStringList());
        for (int f = 0; f < 2; ++f)
            QCOMPARE(readFile(w.dir.file(files[f])), bytes[f]);
        const QLabel *note = w.window->findChild<QLabel *>(QStringLiteral("note"));
        QCOMPARE(note->toolTip(), stiNothingToWrite());

        // Frame 3 is the second file's subimage 1.
        w.step(1);
        w.step(1);
        QCOMPARE(w.files().frames().index(), 3);
        QCOMPARE(QFileInfo(w.files().frames().frames().frame(3).image).fileName(), QFileInfo(files[1]).fileName());
        QCOMPARE(w.files().frames().frames().frame(3).subimage, 1);
        const QPoint cell = w.model().barsOf(BarLayer::Cell);
        w.window->history().moveCell(cell.x() - 1, cell.y());
        const Offsets moved = currentOffsets(w.model());
        w.press(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(readFile(w.dir.file(files[0])), bytes[0]);
        QCOMPARE(readFile(w.dir.file(files[1])), withOffset(bytes[1], 1, {moved.imageX, moved.imageY}));
        QCOMPARE(note->toolTip(), stiOffsetsWritten(QFileInfo(files[1]).fileName(), 1));

        // The log beside the first file names each file from there.
        w.chosenSave = w.dir.file(QFileInfo(files[0]).path() + QStringLiteral("/offsets.csv"));
        w.press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.log.messages, QStringList());
        const QString csv = QString::fromUtf8(readFile(w.chosenSave));
        QVERIFY2(csv.contains(csvNames[0] + QStringLiteral(",%1,%2,").arg(moved.imageX).arg(moved.imageY)), qPrintable(csv));
        QVERIFY2(csv.contains(csvNames[1] + QStringLiteral(",-5,-6,")), qPrintable(csv));
    }

    // Ctrl+W changes exactly the offset bytes of the subimages moved, in
    // the image STI and the shadow STI, and says so where notes go.
    void ctrlWWritesTheMovedOffsets()
    {
        StiDesk w;
        const QString image = w.dir.file(QStringLiteral("CRATES.STI")), shadow = w.dir.file(QStringLiteral("CRATES_SH.STI"));
        const QByteArray imageBytes = stiBytes(crateFrames(3)), shadowBytes = stiBytes(shadowFrames(3));
        QVERIFY(writeFile(image, imageBytes));
        QVERIFY(writeFile(shadow, shadowBytes));
        w.files().openImage(image);
        // Frame 1: the cell one left, so the image and the shadow lie one
        // further right of it; frame 2: the shadow alone, two up.
        w.step(1);
        const QPoint cell = w.model().barsOf(BarLayer::Cell);
        w.window->history().moveCell(cell.x() - 1, cell.y());
        const Offsets one = currentOffsets(w.model());
        w.step(1);
        const QPoint shadowBars = w.model().barsOf(BarLayer::Shadow);
        w.window->history().moveShadow(shadowBars.x(), shadowBars.y() - 2);
        const Offsets two = currentOffsets(w.model());

        w.press(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(w.log.beeps, 0);
        QCOMPARE(readFile(image), withOffset(imageBytes, 1, {one.imageX, one.imageY}));
        QCOMPARE(readFile(shadow), withOffset(withOffset(shadowBytes, 1, {one.shadowX, one.shadowY}), 2,
                                              {two.shadowX, two.shadowY}));
        const QLabel *note = w.window->findChild<QLabel *>(QStringLiteral("note"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->toolTip(), stiOffsetsWritten(QStringLiteral("CRATES.STI"), 1) + QLatin1Char('\n') +
                                      stiOffsetsWritten(QStringLiteral("CRATES_SH.STI"), 2));
        QCOMPARE(w.files().unwrittenSti(), QStringList());

        // Written again with nothing moved since: the files stay as they are.
        w.press(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(note->toolTip(), stiNothingToWrite());
        QCOMPARE(readFile(image), withOffset(imageBytes, 1, {one.imageX, one.imageY}));
    }

    // A shadow with fewer subimages gets the offsets of those it has; the
    // frames past them are written into the image alone.
    void ctrlWWithAShorterShadow()
    {
        StiDesk w;
        const QString image = w.dir.file(QStringLiteral("CRATES.STI")), shadow = w.dir.file(QStringLiteral("CRATES_SH.STI"));
        const QByteArray imageBytes = stiBytes(crateFrames(3)), shadowBytes = stiBytes(shadowFrames(2));
        QVERIFY(writeFile(image, imageBytes));
        QVERIFY(writeFile(shadow, shadowBytes));
        w.files().openImage(image);
        w.log.messages.clear();
        QList<Offsets> moved;
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                w.step(1);
            const QPoint cell = w.model().barsOf(BarLayer::Cell);
            w.window->history().moveCell(cell.x() + 1, cell.y() - 1);
            moved << currentOffsets(w.model());
        }
        QCOMPARE(w.files().unwrittenSti(), (QStringList{QStringLiteral("CRATES.STI"), QStringLiteral("CRATES_SH.STI")}));
        w.press(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.log.messages, QStringList());
        QByteArray wantImage = imageBytes, wantShadow = shadowBytes;
        for (int i = 0; i < 3; ++i)
            wantImage = withOffset(wantImage, i, {moved[i].imageX, moved[i].imageY});
        for (int i = 0; i < 2; ++i)
            wantShadow = withOffset(wantShadow, i, {moved[i].shadowX, moved[i].shadowY});
        QCOMPARE(readFile(image), wantImage);
        QCOMPARE(readFile(shadow), wantShadow);
        QCOMPARE(w.files().unwrittenSti(), QStringList());
    }

    // A file changed on disk since it was read is not written over, and
    // neither is its pair; nor is an image whose shadow cannot be written:
    // the message then names the shadow and says that neither changed.
    void ctrlWRefusesWhatItCannotWrite_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("the image changed on disk") << "image changed";
        QTest::newRow("the shadow changed on disk") << "shadow changed";
        QTest::newRow("the shadow read-only") << "shadow read-only";
    }
    void ctrlWRefusesWhatItCannotWrite()
    {
        QFETCH(QString, fault);
        StiDesk w;
        const QString image = w.dir.file(QStringLiteral("CRATES.STI")), shadow = w.dir.file(QStringLiteral("CRATES_SH.STI"));
        QVERIFY(writeFile(image, stiBytes(crateFrames(2))));
        QVERIFY(writeFile(shadow, stiBytes(shadowFrames(2))));
        w.files().openImage(image);
        const QPoint cell = w.model().barsOf(BarLayer::Cell);
        w.window->history().moveCell(cell.x() + 3, cell.y());
        if (fault == QLatin1String("shadow read-only")) {
            QVERIFY(QFile::setPermissions(shadow, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else {
            const QString changed = fault.startsWith(QLatin1String("shadow")) ? shadow : image;
            QByteArray other = readFile(changed);
            other[100] = char(other[100] ^ 0x55); // a palette byte, by another program
            QVERIFY(writeFile(changed, other));
        }
        const QByteArray imageBefore = readFile(image), shadowBefore = readFile(shadow);

        w.press(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.log.messages.size(), 1);
        if (fault == QLatin1String("shadow read-only"))
            QCOMPARE(w.log.messages.first(),
                     filesRefusal(writeRefusal(QDir::toNativeSeparators(shadow), readOnlyReason()), {}).message);
        else
            QVERIFY2(w.log.messages.first().contains(stiChangedOnDiskReason()), qPrintable(w.log.messages.first()));
        QCOMPARE(readFile(image), imageBefore);
        QCOMPARE(readFile(shadow), shadowBefore);
        QCOMPARE(w.files().unwrittenSti(), (QStringList{QStringLiteral("CRATES.STI"), QStringLiteral("CRATES_SH.STI")}));
    }

    // Ctrl+R after another program wrote the image STI: a row the user
    // changed and did not write stays, a row only the file changed takes
    // the file's offsets, and a row both changed asks one question, kept
    // or taken by the answer; cancelled, nothing is read. It is one step:
    // Ctrl+Z puts every row back, the file staying as read. Ctrl+W then
    // writes into the file as it is now.
    void ctrlRKeepsTheRowsNotWritten_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("both changed: keep mine") << int(Answer::Save);
        QTest::newRow("both changed: take the file's") << int(Answer::Discard);
        QTest::newRow("cancelled") << int(Answer::Cancel);
    }
    void ctrlRKeepsTheRowsNotWritten()
    {
        QFETCH(int, answer);
        StiDesk w;
        w.answer = Answer(answer);
        const QString image = w.dir.file(QStringLiteral("CRATES.STI")), shadow = w.dir.file(QStringLiteral("CRATES_SH.STI"));
        const QByteArray imageBytes = stiBytes(crateFrames(3));
        QVERIFY(writeFile(image, imageBytes));
        QVERIFY(writeFile(shadow, stiBytes(shadowFrames(3))));
        w.files().openImage(image);
        // Frame 0: the image moved (the file moves it too); frame 1: the
        // shadow moved (the file moves frame 1's image, not its shadow).
        QPoint cell = w.model().barsOf(BarLayer::Cell);
        w.window->history().moveCell(cell.x() + 3, cell.y());
        const Offsets mine0 = currentOffsets(w.model());
        w.step(1);
        const QPoint shadowBars = w.model().barsOf(BarLayer::Shadow);
        w.window->history().moveShadow(shadowBars.x(), shadowBars.y() - 2);
        const Offsets mine1 = currentOffsets(w.model());
        w.step(1);
        const OffsetLog before = w.files().frames().log();
        const QPoint file0(-20, -30), file1(7, 8);
        QVERIFY(writeFile(image, withOffset(withOffset(imageBytes, 0, file0), 1, file1)));

        w.press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(w.questions, QStringList{rereadConflictQuestion({QStringLiteral("CRATES.STI:0")}, 0)});
        QCOMPARE(w.log.messages, QStringList());
        const FrameSetDocument &frames = w.files().frames();
        QCOMPARE(frames.index(), 2);
        if (Answer(answer) == Answer::Cancel) {
            QCOMPARE(frames.log(), before);
            return;
        }
        const auto row = [&frames](int i) { return *frames.log().find(frames.rowName(i)); };
        const bool keep = Answer(answer) == Answer::Save;
        QCOMPARE(row(0), (Offsets{keep ? mine0.imageX : file0.x(), keep ? mine0.imageY : file0.y(), mine0.shadowX,
                                  mine0.shadowY, 0}));
        QCOMPARE(row(1), (Offsets{file1.x(), file1.y(), mine1.shadowX, mine1.shadowY, 0}));
        QCOMPARE(row(2), *before.find(frames.rowName(2)));
        const QLabel *note = w.window->findChild<QLabel *>(QStringLiteral("note"));
        QVERIFY(note && !note->isHidden());
        QCOMPARE(note->toolTip(), rereadNote({QStringLiteral("CRATES.STI")}));
        QCOMPARE(w.files().unwrittenSti(), keep ? (QStringList{QStringLiteral("CRATES.STI"), QStringLiteral("CRATES_SH.STI")})
                                                : QStringList{QStringLiteral("CRATES_SH.STI")});

        // One step, undone: every row as before, now unwritten against the file.
        QCOMPARE(w.window->history().undoText(), QStringLiteral("Wczytanie ponowne"));
        w.press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(frames.log(), before);
        w.press(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(row(1), (Offsets{file1.x(), file1.y(), mine1.shadowX, mine1.shadowY, 0}));

        w.press(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(StiFile::open(image)->subimage(0).offset, keep ? QPoint(mine0.imageX, mine0.imageY) : file0);
        QCOMPARE(StiFile::open(image)->subimage(1).offset, file1);
        QCOMPARE(w.files().unwrittenSti(), QStringList());
    }

    // Ctrl+R after the file got another number of subimages, or subimages
    // of another size: the files and the frames are named, the set follows
    // the file, the same frame stays on screen with its new pixels (the
    // last of the file where it is gone), a new frame starts at its stored
    // offsets, and the log still counts as not saved.
    void ctrlRNamesWhatChangedInTheFrames_data()
    {
        QTest::addColumn<int>("count"); // the image's subimages now
        QTest::addColumn<int>("shownAfter");
        QTest::newRow("one more, frame 1 larger") << 4 << 2;
        QTest::newRow("one fewer, the frame shown gone") << 2 << 1;
    }
    void ctrlRNamesWhatChangedInTheFrames()
    {
        QFETCH(int, count);
        QFETCH(int, shownAfter);
        StiDesk w;
        const QString image = w.dir.file(QStringLiteral("CRATES.STI")), shadow = w.dir.file(QStringLiteral("CRATES_SH.STI"));
        QVERIFY(writeFile(image, stiBytes(crateFrames(3))));
        QVERIFY(writeFile(shadow, stiBytes(shadowFrames(3))));
        w.files().openImage(image);
        w.step(1);
        w.step(1);
        const QPoint cell = w.model().barsOf(BarLayer::Cell);
        w.window->history().moveCell(cell.x() + 1, cell.y());
        QVERIFY(w.files().logChanged());
        QList<StiFrame> now = crateFrames(count);
        now[1].picture = cratePicture(2);
        QVERIFY(writeFile(image, stiBytes(now)));

        w.press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(w.questions, QStringList());
        const QString shownImage = QDir::toNativeSeparators(image), shownShadow = QDir::toNativeSeparators(shadow);
        QCOMPARE(w.log.messages, (QStringList{stiSubimagesChanged(shownImage, 3, count),
                                              stiShadowCountNote(shownImage, count, shownShadow, 3),
                                              framesResized({QStringLiteral("CRATES.STI:1")}, 0)}));
        const FrameSetDocument &frames = w.files().frames();
        QCOMPARE(frames.count(), count);
        QCOMPARE(frames.index(), shownAfter);
        QCOMPARE(w.model().ImageSize().picture().size(), now[shownAfter].picture.size());
        const Offsets *last = frames.log().find(frames.rowName(count - 1));
        QVERIFY(last);
        if (count > 3)
            QCOMPARE(*last, (Offsets{now[3].offset.x(), now[3].offset.y(), now[3].offset.x(), now[3].offset.y(), 0}));
        QVERIFY(w.files().logChanged());
        w.step(-1);
        QCOMPARE(w.model().ImageSize().picture().size(), now[shownAfter - 1].picture.size());
    }

    // The message of a file changed on disk offers Ctrl+R; with nothing
    // changed Ctrl+R says so and is no step; without a set it beeps.
    void ctrlROfferedAndQuiet()
    {
        StiDesk w;
        w.press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(w.log.beeps, 1);
        const QString image = w.dir.file(QStringLiteral("CRATES.STI"));
        const QByteArray bytes = stiBytes(crateFrames(3));
        QVERIFY(writeFile(image, bytes));
        w.files().openImage(image);
        const int steps = stepsOf(w.window->history());
        w.press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(stepsOf(w.window->history()), steps);
        const QLabel *note = w.window->findChild<QLabel *>(QStringLiteral("note"));
        QVERIFY(note && !note->isHidden());
        QCOMPARE(note->toolTip(), nothingReread());
        QCOMPARE(w.log.messages, QStringList());

        QByteArray other = bytes;
        other[100] = char(other[100] ^ 0x55);
        QVERIFY(writeFile(image, other));
        w.step(1);
        QCOMPARE(w.log.messages.size(), 1);
        QVERIFY2(w.log.messages.first().contains(stiChangedOnDiskReason()) &&
                     w.log.messages.first().endsWith(rereadOffer()),
                 qPrintable(w.log.messages.first()));
        w.press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(w.log.messages.size(), 1);
        QCOMPARE(note->toolTip(), rereadNote({QStringLiteral("CRATES.STI")}));
        QCOMPARE(w.files().frames().index(), 1);
    }

    // Ctrl+E over a set opened from an STI and its shadow STI, nothing
    // moved, gives both files back byte for byte: the pixel blocks, the
    // application data and the headers as they were.
    void ctrlEKeepsStiFramesAsStored_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QByteArray>("shadow");
        QList<StiFrame> animated = crateFrames(3);
        for (int i = 0; i < 3; ++i)
            animated[i].applicationData = stibytes::record(i, 3, 0x03, 'a');
        QTest::newRow("made by the writer, with application data") << stiBytes(animated) << stiBytes(shadowFrames(3));
        for (const stibytes::StoredPair &pair : stibytes::storedPairs())
            QTest::newRow(pair.name) << pair.image << pair.shadow;
    }
    void ctrlEKeepsStiFramesAsStored()
    {
        QFETCH(QByteArray, image);
        QFETCH(QByteArray, shadow);
        StiDesk w;
        QVERIFY(w.write(QStringLiteral("CRATES.STI"), image));
        QVERIFY(w.write(QStringLiteral("CRATES_SH.STI"), shadow));
        w.files().openImage(w.dir.file(QStringLiteral("CRATES.STI")));
        QVERIFY2(w.log.messages.isEmpty(), qPrintable(w.log.messages.join('|')));
        w.step(1);
        w.chosenSave = w.dir.file(QStringLiteral("OUT.STI"));
        w.press(Qt::Key_E, Qt::ControlModifier);
        QVERIFY2(w.log.messages.isEmpty(), qPrintable(w.log.messages.join('|')));
        QCOMPARE(readFile(w.dir.file(QStringLiteral("OUT.STI"))).toHex(' '), image.toHex(' '));
        QCOMPARE(readFile(w.dir.file(QStringLiteral("OUT_SH.STI"))).toHex(' '), shadow.toHex(' '));
    }

    // Ctrl+E written over the files the set reads, by their names or
    // through a link: the set knows them as written, so Ctrl+W after it
    // finds nothing to write and no file changed on disk.
    void ctrlEOverTheSetsOwnFiles_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::newRow("by the same name") << "CRATES.STI";
#ifdef Q_OS_UNIX
        QTest::newRow("through a link") << "LINK.STI";
#endif
    }
    void ctrlEOverTheSetsOwnFiles()
    {
        QFETCH(QString, saved);
        StiDesk w;
        const QString image = w.dir.file(QStringLiteral("CRATES.STI")), shadow = w.dir.file(QStringLiteral("CRATES_SH.STI"));
        const QByteArray imageBytes = stiBytes(crateFrames(3)), shadowBytes = stiBytes(shadowFrames(3));
        QVERIFY(writeFile(image, imageBytes));
        QVERIFY(writeFile(shadow, shadowBytes));
#ifdef Q_OS_UNIX
        QVERIFY(QFile::link(QStringLiteral("CRATES.STI"), w.dir.file(QStringLiteral("LINK.STI"))));
        QVERIFY(QFile::link(QStringLiteral("CRATES_SH.STI"), w.dir.file(QStringLiteral("LINK_SH.STI"))));
#endif
        w.files().openImage(image);
        w.step(1);
        const QPoint cell = w.model().barsOf(BarLayer::Cell);
        w.window->history().moveCell(cell.x() - 2, cell.y() + 1);
        const Offsets moved = currentOffsets(w.model());
        w.chosenSave = w.dir.file(saved);
        w.press(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(readFile(image), withOffset(imageBytes, 1, {moved.imageX, moved.imageY}));
        QCOMPARE(readFile(shadow), withOffset(shadowBytes, 1, {moved.shadowX, moved.shadowY}));

        w.press(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.log.messages, QStringList());
        const QLabel *note = w.window->findChild<QLabel *>(QStringLiteral("note"));
        QVERIFY(note);
        QCOMPARE(note->toolTip(), stiNothingToWrite());
        QCOMPARE(readFile(image), withOffset(imageBytes, 1, {moved.imageX, moved.imageY}));
        w.step(1);
        QCOMPARE(w.log.messages, QStringList());
    }

    // Ctrl+E's dialog's number of frames a direction numbers the pictures'
    // records, and starts at the number last chosen.
    void ctrlEFramesPerDirection()
    {
        StiDesk w;
        QVERIFY(QDir().mkpath(w.dir.file(QStringLiteral("set"))));
        for (int i = 0; i < 4; ++i) {
            QImage dot(3, 3, QImage::Format_ARGB32);
            dot.fill(Qt::transparent);
            dot.setPixel(1, 1 + i % 2, qRgb(10 * i, 20, 30));
            QVERIFY(dot.save(w.dir.file(QStringLiteral("set/c_%1.png").arg(i))));
        }
        w.chosenFolder = w.dir.file(QStringLiteral("set"));
        w.press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.files().frames().count(), 4);
        QList<int> offered;
        w.window->stiExport().setStiChooser([&](const QString &, const QString &, const QString &, int perDirection) {
            offered << perDirection;
            return FileDialogs::StiTarget{w.dir.file(QStringLiteral("OUT.STI")), 2};
        });
        w.press(Qt::Key_E, Qt::ControlModifier);
        w.press(Qt::Key_E, Qt::ControlModifier);
        QVERIFY2(w.log.messages.isEmpty(), qPrintable(w.log.messages.join('|')));
        QCOMPARE(offered, (QList<int>{0, 2}));
        const Result<StiFile> sti = StiFile::open(w.dir.file(QStringLiteral("OUT.STI")));
        QCOMPARE(sti.message(), QString());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sti->applicationData(i), stibytes::record(i % 2, 2));
    }

    void ctrlWWithoutAnStiSetBeeps()
    {
        StiDesk w;
        w.press(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.log.beeps, 1);
        QCOMPARE(w.log.messages, QStringList());
    }

    // Closing, or opening another set, with offsets not written asks one
    // question naming them; Zapisz writes them first, Anuluj keeps all.
    void unwrittenOffsetsAsk_data()
    {
        QTest::addColumn<bool>("close");
        QTest::addColumn<int>("answer");
        QTest::newRow("close, cancelled") << true << int(Answer::Cancel);
        QTest::newRow("close, saved") << true << int(Answer::Save);
        QTest::newRow("close, not saved") << true << int(Answer::Discard);
        QTest::newRow("another set, cancelled") << false << int(Answer::Cancel);
        QTest::newRow("another set, saved") << false << int(Answer::Save);
    }
    void unwrittenOffsetsAsk()
    {
        QFETCH(bool, close);
        QFETCH(int, answer);
        StiDesk w;
        const QString image = w.dir.file(QStringLiteral("CRATES.STI"));
        const QByteArray bytes = stiBytes(crateFrames(2));
        QVERIFY(writeFile(image, bytes));
        QVERIFY(w.write(QStringLiteral("other/BOXES.STI"), stiBytes(crateFrames(1))));
        w.files().openImage(image);
        const QPoint cell = w.model().barsOf(BarLayer::Cell);
        w.window->history().moveCell(cell.x(), cell.y() + 1);
        const Offsets moved = currentOffsets(w.model());
        w.answer = Answer(answer);
        w.chosenSave = w.dir.file(QStringLiteral("offsets.csv"));
        if (close)
            w.window->close();
        else
            w.files().openImage(w.dir.file(QStringLiteral("other/BOXES.STI")));
        QCOMPARE(w.questions, QStringList{QStringLiteral("Dziennik przesuniec nie jest zapisany, a przesuniecia w "
                                                         "CRATES.STI nie sa zapisane. Zapisac oba?")});
        QVERIFY(handleQueuedEvents());
        const bool goesOn = answer != int(Answer::Cancel);
        if (close)
            QCOMPARE(w.window->isVisible(), !goesOn);
        else
            QCOMPARE(w.title(), w.titleOf(goesOn ? QStringLiteral("1/1 BOXES.STI:0 - bez cienia")
                                             : QStringLiteral("1/2 CRATES.STI:0 - bez cienia")));
        QCOMPARE(readFile(image), answer == int(Answer::Save) ? withOffset(bytes, 0, {moved.imageX, moved.imageY}) : bytes);
    }
};

QTEST_MAIN(TestStiWindow)
#include "tst_stiwindow.moc"
