// Frame sets on the workspace model: which files make a set and which
// shadow goes with each, stepping that keeps the offsets from each new
// image, the offset log and its CSV, and the offsets as one line of text.

#include "callwatch.h"
#include "base/atomicfile.h"
#include "testsupport.h"
#include "core/coremessages.h"
#include "core/frameset.h"
#include "core/framesetdocument.h"
#include "core/offsetlog.h"
#include "core/previousframe.h"
#include "core/stiframes.h"
#include "core/coremessages.h"
#include "base/basemessages.h"
#include "offsetlogreader.h"
#include "core/offsetlogreader.h"
#include "pcxwriter.h"
#include "sti/stiwriter.h"
#include "workspacefixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <cerrno>
#include <cmath>

using namespace tarvelin;

Q_DECLARE_METATYPE(OffsetLog::Row)

namespace {

// What the set said of the frame it put on screen: a step, and an opening.
QStringList told(FrameSetDocument &frames, const std::function<void()> &show)
{
    QStringList said;
    const QMetaObject::Connection listening =
        QObject::connect(&frames, &FrameSetDocument::frameShown, [&said](const QStringList &messages) { said = messages; });
    show();
    QObject::disconnect(listening);
    return said;
}

bool stepTold(FrameSetDocument &frames, int delta, QStringList *messages)
{
    bool stepped = false;
    *messages = told(frames, [&] { stepped = frames.step(delta).ok(); });
    return stepped;
}

QStringList openTold(FrameSetDocument &frames, const FrameSet &set)
{
    return told(frames, [&] { frames.open(set); });
}

// A picture in the format its file name says.
QByteArray encodedAs(const char *name, const QImage &picture)
{
    const QString suffix = QFileInfo(QLatin1String(name)).suffix();
    if (suffix == QLatin1String("pcx"))
        return pcx(picture);
    return encoded(picture, suffix.toUpper().toLatin1().constData());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A frame: key background, a 5 x 5 sprite whose top-left corner is at a
// known place, and a second ink so the frames differ everywhere.
QImage framePicture(QSize size, QPoint sprite, QRgb ink)
{
    QImage picture = layerPicture(size, qRgb(0, 0, 255), ink, qRgb(0, 128, 128));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(sprite.x() + x, sprite.y() + y, qRgb(255, 0, 0));
    return picture;
}

// Where the paste puts a picture: centred, halves to the even neighbour.
QPoint centredOn(QSize canvas, QSize picture)
{
    return {int(std::nearbyint((canvas.width() - picture.width()) / 2.0)),
            int(std::nearbyint((canvas.height() - picture.height()) / 2.0))};
}

// The numbers a caption shows: "Obraz X,Y = -2,  0".
QPoint captionNumbers(const QString &caption)
{
    static const QRegularExpression numbers(QStringLiteral("= *(-?\\d+), *(-?\\d+)$"));
    const QRegularExpressionMatch m = numbers.match(caption);
    return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint(9999, 9999);
}

void setBars(Desk &w, QPoint cell, QPoint shadow)
{
    w.model->moveCell(cell.x(), cell.y());
    w.model->moveShadow(shadow.x(), shadow.y());
}

// Names that have made frame orders go wrong: digits of other scripts
// (Arabic-Indic, Devanagari, fullwidth, mathematical, circled), letters whose
// case folds to another letter or to two, leading zeros, numbers past 64
// bits, and the cycle "15" < "\u0100" < "\u0661" of Qt's own digits.
QStringList trickyNames()
{
    return {"",        "15",       "\u0100",  "\u0661",  "\u0661\u0665", "\u0663",      "\u0967",
            "\uFF11\uFF15", "\U0001D7D7", "\u2460",  "\u00B2",  "x\u00B2",      "0",            "00",
            "01",      "1",        "9",        "10",       "010",          "a",            "A",
            "\u00DF",   "SS",       "ss",       "\u1E9E",  "\u01C5",        "\u0130",        "i",
            "\u0131",   "walk_2",   "walk_02",  "Walk_2",   "walk_10",      "walk_\u0662",   "-1",
            " 1",      "1.5",      "a1b2",     "a01b2",    "a1b02",        "99999999999999999999",
            "100000000000000000000",          "\u0660\u0661", "_shadow1"};
}

QStringList names(const FrameSet &set)
{
    QStringList result;
    for (int i = 0; i < set.count(); ++i)
        result << QDir(QFileInfo(set.frame(i).image).absolutePath()).dirName() + QLatin1Char('/') +
                      QFileInfo(set.frame(i).image).fileName();
    return result;
}

// The pixels a layer draws: those not of its key's colour, each where `at`
// puts the layer's top-left pixel.
QHash<QPoint, QRgb> keyedPixels(const QImage &picture, ColorRef key, QPoint at)
{
    QHash<QPoint, QRgb> pixels;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (colorRefFromRgb(picture.pixel(x, y)) != key)
                pixels.insert(at + QPoint(x, y), picture.pixel(x, y) | 0xff000000u);
    return pixels;
}

} // namespace

class TestFrames : public QObject
{
    Q_OBJECT

private slots:
    // NAME_shadow.EXT beside the image first, else shadow/NAME.EXT; case
    // does not matter; another extension is not a pair.
    void shadowPairing_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("shadow");
        QTest::newRow("beside") << QStringList{"walk_03.png", "walk_03_shadow.png"} << "walk_03.png"
                                << "walk_03_shadow.png";
        QTest::newRow("beside, other case") << QStringList{"WALK_03.PCX", "walk_03_SHADOW.pcx"} << "WALK_03.PCX"
                                            << "walk_03_SHADOW.pcx";
        QTest::newRow("subfolder") << QStringList{"walk_03.png", "shadow/walk_03.png"} << "walk_03.png"
                                   << "shadow/walk_03.png";
        QTest::newRow("subfolder, other case") << QStringList{"walk_03.png", "Shadow/WALK_03.PNG"} << "walk_03.png"
                                               << "Shadow/WALK_03.PNG";
        QTest::newRow("beside before subfolder")
            << QStringList{"walk_03.png", "walk_03_shadow.png", "shadow/walk_03.png"} << "walk_03.png"
            << "walk_03_shadow.png";
        QTest::newRow("other extension") << QStringList{"walk_03.png", "walk_03_shadow.bmp"} << "walk_03.png" << "";
        QTest::newRow("another frame's shadow") << QStringList{"walk_03.png", "walk_04_shadow.png"} << "walk_03.png"
                                                << "";
        QTest::newRow("a folder of that name") << QStringList{"walk_03.png", "walk_03_shadow.png/x.png"}
                                               << "walk_03.png" << "";
        QTest::newRow("none") << QStringList{"walk_03.png"} << "walk_03.png" << "";
    }
    void shadowPairing()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, image);
        QFETCH(QString, shadow);
        ProgramDir dir;
        for (const QString &file : files)
            QVERIFY(writeFile(dir.file(QStringLiteral("set/") + file), encoded(imagePicture(QSize(4, 4)), "PNG")));
        const QString found = FrameSet::shadowFor(dir.file(QStringLiteral("set/") + image));
        QCOMPARE(found.isEmpty() ? QString() : QDir(dir.file(QStringLiteral("set"))).relativeFilePath(found), shadow);

        const FrameSet set = FrameSet::fromPaths({dir.file(QStringLiteral("set"))});
        const int at = set.indexOf(dir.file(QStringLiteral("set/") + image));
        QVERIFY(at >= 0);
        QCOMPARE(set.frame(at).shadow, found);
    }

    // A folder gives its pictures by number, not the shadows, not other
    // files and not what lies in subfolders; chosen files give just those.
    void framesOfAFolder()
    {
        ProgramDir dir;
        const QByteArray png = encoded(imagePicture(QSize(4, 4)), "PNG");
        for (const char *name : {"walk_10.png", "walk_2.PCX", "Walk_3.bmp", "walk_1.png", "walk_01_shadow.png",
                                 "walk_1_SHADOW.png", "offsets.csv", "notes.txt", "shadow/walk_1.png", "old/walk_0.png"})
            QVERIFY(writeFile(dir.file(QStringLiteral("set/") + QLatin1String(name)), png));
        QCOMPARE(names(FrameSet::fromPaths({dir.file(QStringLiteral("set"))})),
                 QStringList({"set/walk_1.png", "set/walk_2.PCX", "set/Walk_3.bmp", "set/walk_10.png"}));
        QCOMPARE(names(FrameSet::fromPaths({dir.file(QStringLiteral("set/walk_10.png")),
                                            dir.file(QStringLiteral("set/walk_1_SHADOW.png")),
                                            dir.file(QStringLiteral("set/walk_1.png")),
                                            dir.file(QStringLiteral("old/walk_0.png"))})),
                 QStringList({"old/walk_0.png", "set/walk_1.png", "set/walk_10.png"}));
        QCOMPARE(FrameSet::fromPaths({dir.file(QStringLiteral("set/walk_1.png"))}).frame(0).shadow,
                 dir.file(QStringLiteral("set/walk_1_SHADOW.png")));
        // A file chosen twice, or with its folder, is one frame.
        QCOMPARE(names(FrameSet::fromPaths({dir.file(QStringLiteral("set/walk_2.PCX")),
                                            dir.file(QStringLiteral("set/walk_2.PCX")),
                                            dir.file(QStringLiteral("set")), dir.file(QStringLiteral("set/walk_10.png"))})),
                 QStringList({"set/walk_1.png", "set/walk_2.PCX", "set/Walk_3.bmp", "set/walk_10.png"}));
        QDir().mkpath(dir.file(QStringLiteral("nothing")));
        QVERIFY(FrameSet::fromPaths({dir.file(QStringLiteral("nothing"))}).isEmpty());
    }

    // A folder of 20,000 frames (a third with the shadow beside, a third
    // with it in shadow/, some named in other case, a third with none) is
    // listed once, and so is its shadow folder, instead of once a frame;
    // every frame is there in number order with its own shadow.
    void aBigFolderIsListedOnce_data()
    {
        QTest::addColumn<int>("frames");
        QTest::newRow("300 frames") << 300;
        QTest::newRow("20,000 frames") << 20000;
    }
    void aBigFolderIsListedOnce()
    {
        QFETCH(int, frames);
        ProgramDir dir;
        const QDir set(dir.file(QStringLiteral("set")));
        QVERIFY(set.mkpath(QStringLiteral("shadow")));
        const auto touch = [&set](const QString &name) { return QFile(set.filePath(name)).open(QIODevice::WriteOnly); };
        QStringList images, shadows;
        for (int i = 1; i <= frames; ++i) {
            const QString base = QStringLiteral("walk_") + QString::number(i);
            QVERIFY(touch(base + QLatin1String(".png")));
            images << set.filePath(base + QLatin1String(".png"));
            QString shadow;
            if (i % 3 == 1)
                shadow = i % 2 ? base + QLatin1String("_shadow.png") : base.toUpper() + QLatin1String("_SHADOW.PNG");
            else if (i % 3 == 2)
                shadow = QLatin1String("shadow/") + (i % 2 ? base + QLatin1String(".png") : base + QLatin1String(".PNG"));
            if (!shadow.isEmpty())
                QVERIFY(touch(shadow));
            shadows << (shadow.isEmpty() ? QString() : set.filePath(shadow));
        }

        QStringList listed;
        callwatch::onOpenDir = [&listed, &set](const char *folder) {
            const QString path = QDir::cleanPath(QFile::decodeName(folder));
            if (path.startsWith(set.path()))
                listed << path;
        };
        const FrameSet opened = FrameSet::fromPaths({set.path()});
        callwatch::onOpenDir = nullptr;
        QCOMPARE(listed, QStringList({set.path(), set.filePath("shadow")}));

        QCOMPARE(opened.count(), frames);
        for (int i = 0; i < frames; ++i) {
            QCOMPARE(opened.frame(i).image, images[i]);
            QCOMPARE(opened.frame(i).shadow, shadows[i]);
        }
    }

    // Every frame a folder gives is a path that opens its file: also a name
    // that starts with the bytes of a byte-order mark, which a decoder
    // would drop.
    void everyFrameOpensByItsPath()
    {
        ProgramDir dir;
        const QStringList made{QStringLiteral("\uFEFFwalk_1.png"), QStringLiteral("walk_2\uFEFF.png"),
                               QStringLiteral("\u0142uk_3.png"), QStringLiteral(".hidden_4.png")};
        for (const QString &name : made)
            QVERIFY(writeFile(dir.file(QStringLiteral("set/") + name), "frame " + name.toUtf8()));
        const FrameSet set = FrameSet::fromPaths({dir.file(QStringLiteral("set"))});
        QStringList opened;
        for (int i = 0; i < set.count(); ++i) {
            QFile file(set.frame(i).image);
            opened << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
        }
        opened.sort();
        QStringList wanted;
        for (const QString &name : made)
            wanted << QStringLiteral("frame ") + name;
        wanted.sort();
        QCOMPARE(opened, wanted);
    }

    void naturalOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("numbers by value") << "walk_2.png" << "walk_10.png";
        QTest::newRow("leading zeros") << "walk_02.png" << "walk_3.png";
        // Where a plain comparison of the letters would give the other order.
        QTest::newRow("case ignored") << "walk_1.png" << "WALK_2.png";
        QTest::newRow("shorter first") << "walk_1.png" << "WALK_1.png.old";
        QTest::newRow("an earlier letter before a later number") << "run_9.png" << "walk_1.png";
        QTest::newRow("long numbers") << "f_99999999999999999999.png" << "f_100000000000000000000.png";
    }
    void naturalOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QVERIFY(naturalLess(a, b));
        QVERIFY(!naturalLess(b, a));
        QVERIFY(!naturalLess(a, a));
    }

    // The frame order is a strict weak order (in fact a total one) over
    // names that mix digits of other scripts, letters that fold, long
    // numbers and leading zeros, and random names made of those pieces:
    // irreflexive, asymmetric, transitive, and with incomparability
    // transitive. Qt counts Arabic-Indic digits as digits; taken by value
    // they made a cycle with ASCII numbers and letters.
    void orderIsAStrictWeakOrder()
    {
        const QStringList pieces = trickyNames();
        QStringList names = pieces;
        Random random{20261224};
        for (int i = 0; i < 40; ++i) {
            QString name;
            for (int n = random.between(1, 4); n > 0; --n)
                name += pieces[random.below(int(pieces.size()))];
            names << name;
        }
        for (const QString &a : names) {
            QVERIFY2(!naturalLess(a, a), qPrintable(a));
            for (const QString &b : names) {
                const bool ab = naturalLess(a, b);
                QVERIFY2(!(ab && naturalLess(b, a)), qPrintable(a + QLatin1String(" | ") + b));
                for (const QString &c : names) {
                    if (ab && naturalLess(b, c))
                        QVERIFY2(naturalLess(a, c), qPrintable(a + QLatin1String(" < ") + b + QLatin1String(" < ") + c));
                    const auto equivalent = [](const QString &x, const QString &y) {
                        return !naturalLess(x, y) && !naturalLess(y, x);
                    };
                    if (equivalent(a, b) && equivalent(b, c))
                        QVERIFY2(equivalent(a, c), qPrintable(a + QLatin1String(" ~ ") + b + QLatin1String(" ~ ") + c));
                }
            }
        }
    }

    // The same files give the same frames in the same order, whichever
    // order they are chosen or listed in.
    void orderDoesNotDependOnTheListing()
    {
        ProgramDir dir;
        QStringList chosen;
        for (const QString &name : trickyNames())
            if (!name.isEmpty()) {
                chosen << dir.file(QStringLiteral("set/") + name + QLatin1String(".png"));
                QVERIFY(writeFile(chosen.last(), QByteArray()));
            }
        const QStringList listed = names(FrameSet::fromPaths({dir.file(QStringLiteral("set"))}));
        QCOMPARE(listed.size(), chosen.size());
        Random random{7};
        for (int round = 0; round < 20; ++round) {
            for (qsizetype i = chosen.size() - 1; i > 0; --i)
                chosen.swapItemsAt(i, random.below(int(i + 1)));
            QCOMPARE(names(FrameSet::fromPaths(chosen)), listed);
        }
    }

    // Two folders with the same file names give their frames in one order,
    // however the folders or their files are given: by name, and of one
    // name the file of the folder first by name first. Past sixteen files
    // the sort no longer keeps the given order by itself.
    void sameNamesInTwoFolders_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("x_1 and x_2") << 2;
        QTest::newRow("x_1 to x_12") << 12;
    }
    void sameNamesInTwoFolders()
    {
        QFETCH(int, count);
        ProgramDir dir;
        QStringList wanted, files;
        for (int n = 1; n <= count; ++n)
            for (const char *folder : {"a", "b"}) {
                wanted << QLatin1String(folder) + QStringLiteral("/x_%1.png").arg(n);
                files << dir.file(wanted.last());
                QVERIFY(writeFile(files.last(), QByteArray()));
            }
        const QString a = dir.file(QStringLiteral("a")), b = dir.file(QStringLiteral("b"));
        QCOMPARE(names(FrameSet::fromPaths({a, b})), wanted);
        QCOMPARE(names(FrameSet::fromPaths({b, a})), wanted);
        Random random{29};
        for (int round = 0; round < 20; ++round) {
            for (qsizetype i = files.size() - 1; i > 0; --i)
                files.swapItemsAt(i, random.below(int(i + 1)));
            QCOMPARE(names(FrameSet::fromPaths(files)), wanted);
        }
    }

    // Frames of different sizes with the sprite at known places. Each step
    // onto a new frame pastes it (and its shadow, or keeps the last one) and
    // sets the bars again, so the offsets stay what they were on the frame
    // before; a step back shows the frame at its own row; the cell is then
    // put on the sprite. The log holds exactly those offsets, forward and
    // then back.
    void steppingLogsEachFramesOffsets()
    {
        struct Made
        {
            const char *name;
            QSize size;
            QPoint sprite;
            const char *shadow; // where its shadow lies, or nothing
        };
        const Made made[] = {
            {"walk_1.png", {41, 20}, {7, 3}, "walk_1_shadow.png"},
            {"walk_2.png", {37, 25}, {20, 11}, nullptr},
            {"walk_3.pcx", {50, 18}, {2, 12}, "shadow/walk_3.pcx"},
            {"walk_10.bmp", {30, 31}, {24, 24}, nullptr},
        };
        Desk w;
        QList<QImage> frames, shadows;
        for (int i = 0; i < 4; ++i) {
            const Made &m = made[i];
            frames << framePicture(m.size, m.sprite, qRgb(40 * i, 200, 0));
            shadows << shadowPicture(QSize(12 + 3 * i, 7 + i));
            QVERIFY(writeFile(w.dir.file(QStringLiteral("set/") + QLatin1String(m.name)), encodedAs(m.name, frames[i])));
            if (m.shadow)
                QVERIFY(writeFile(w.dir.file(QStringLiteral("set/") + QLatin1String(m.shadow)),
                                  encodedAs(m.shadow, shadows[i])));
        }

        FrameSetDocument stepper(*w.model);
        QCOMPARE(openTold(stepper, FrameSet::fromPaths({w.dir.file(QStringLiteral("set"))})), QStringList());
        QCOMPARE(stepper.count(), 4);
        // A row is named by its frame's file.
        const auto inSet = [&w](const char *name) { return w.dir.file(QStringLiteral("set/") + QLatin1String(name)); };
        QCOMPARE(stepper.caption(), QStringLiteral("1/4 walk_1.png"));

        // The shadow a little right of and below the sprite.
        const auto onSprite = [&](int i, QPoint extra) {
            setBars(w, made[i].sprite + extra, made[i].sprite + extra + QPoint(3, 2));
        };
        const auto expected = [&](int i, QPoint extra) {
            const QPoint cell = made[i].sprite + extra, shadow = cell + QPoint(3, 2);
            // Looked at and moved, never typed: no type chosen.
            return Offsets{-cell.x(), -cell.y(), shadow.x() - cell.x(), shadow.y() - cell.y(), 0};
        };
        const auto checkFrame = [&](int i, QPoint cellBars, QPoint shadowBars, const QImage &shadow) {
            const QPoint image = centredOn(w.canvasSize(), made[i].size);
            QCOMPARE(w.imageAt(), image);
            QCOMPARE(w.cellAt(), image + cellBars);
            QCOMPARE(w.shadowAt(), image + shadowBars);
            QCOMPARE(captionNumbers(w.imageLabel()), -cellBars);
            QCOMPARE(captionNumbers(w.shadowLabel()), shadowBars - cellBars);
            CanvasModel canvas = w.emptyCanvas();
            canvas.draw(frames[i], image);
            canvas.draw(shadow, image + shadowBars);
            canvas.draw(w.cell, image + cellBars);
            QCOMPARE(w.canvas(), canvas.image());
        };

        OffsetLog want;
        QImage shadowShown = shadows[0];
        onSprite(0, {});
        for (int i = 1; i < 4; ++i) {
            want.record(inSet(made[i - 1].name), expected(i - 1, {}));
            const QPoint cellBars = made[i - 1].sprite, shadowBars = cellBars + QPoint(3, 2);
            QStringList messages;
            QVERIFY(stepTold(stepper, 1, &messages));
            QCOMPARE(messages, QStringList());
            if (made[i].shadow)
                shadowShown = shadows[i];
            checkFrame(i, cellBars, shadowBars, shadowShown);
            QCOMPARE(stepper.caption(), QStringLiteral("%1/4 %2").arg(i + 1).arg(QLatin1String(made[i].name)));
            onSprite(i, {});
        }
        want.record(inSet("walk_10.bmp"), expected(3, {}));
        QCOMPARE(stepper.log(), want);

        // No frame after the last: nothing changes.
        const Snapshot atEnd(w);
        QStringList messages;
        QVERIFY(!stepTold(stepper, 1, &messages));
        Snapshot(w).compare(atEnd);
        QCOMPARE(stepper.index(), 3);

        // Back, each frame shown at the offsets it was left with, its own
        // row, then put on its sprite one pixel further.
        onSprite(3, {1, 1});
        for (int i = 2; i >= 0; --i) {
            want.record(inSet(made[i + 1].name), expected(i + 1, {1, 1}));
            QVERIFY(stepTold(stepper, -1, &messages));
            QCOMPARE(currentOffsets(*w.model), expected(i, {}));
            const QPoint cellBars = made[i].sprite;
            checkFrame(i, cellBars, cellBars + QPoint(3, 2), made[i].shadow ? shadows[i] : shadowShown);
            if (made[i].shadow)
                shadowShown = shadows[i];
            onSprite(i, {1, 1});
        }
        want.record(inSet("walk_1.png"), expected(0, {1, 1}));
        const OffsetLog log = stepper.log();
        QCOMPARE(log, want);
        QCOMPARE(log.rows().size(), 4);
        QCOMPARE(log.rows().first().file, inSet("walk_1.png"));
        QCOMPARE(log.rows().last().file, inSet("walk_10.bmp"));
        QVERIFY(!stepTold(stepper, -1, &messages));

        // The CSV of the log beside the frames names them by their names
        // alone, and reads back as the log.
        const QString path = w.dir.file(QStringLiteral("set/offsets.csv"));
        QCOMPARE(log.save(path).message(), QString());
        const Result<OffsetLog> back = parseOffsetLog(readFile(path), {});
        QCOMPARE(back.message(), QString());
        OffsetLog named;
        for (const OffsetLog::Row &row : want.rows())
            named.record(QFileInfo(row.file).fileName(), row.offsets);
        QCOMPARE(back.value(), named);
    }

    // A bar at an end of its range keeps its offset from the new image too,
    // though setting it again to where it stands moves nothing by itself.
    void barsAtTheirEndsKeepTheirOffsets_data()
    {
        QTest::addColumn<bool>("maximum");
        QTest::newRow("minimum") << false;
        QTest::newRow("maximum") << true;
    }
    void barsAtTheirEndsKeepTheirOffsets()
    {
        QFETCH(bool, maximum);
        Desk w;
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_1.png")),
                          encoded(framePicture(QSize(30, 20), {2, 2}, qRgb(10, 200, 0)), "PNG")));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_1_shadow.png")), encoded(shadowPicture(QSize(12, 8)), "PNG")));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_2.png")),
                          encoded(framePicture(QSize(30, 20), {9, 4}, qRgb(90, 200, 0)), "PNG")));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_2_shadow.png")), encoded(shadowPicture(QSize(14, 9)), "PNG")));
        FrameSetDocument stepper(*w.model);
        stepper.open(FrameSet::fromPaths({w.dir.file(QStringLiteral("set"))}));
        QList<int> ends;
        for (const QString name : {"HScroll", "VScroll", "HSScroll", "VSScroll"}) {
            const ScrollBar &bar = barOf(*w.model, name);
            moveBar(*w.model, name, maximum ? bar.maximum() : bar.minimum());
            ends << bar.value();
        }
        const QPoint cellBars(ends[0], ends[1]), shadowBars(ends[2], ends[3]);
        const Offsets before = currentOffsets(*w.model);
        QCOMPARE(before.imageX, -cellBars.x());

        QStringList messages;
        QVERIFY(stepTold(stepper, 1, &messages));
        QCOMPARE(messages, QStringList());
        QCOMPARE(currentOffsets(*w.model), before);
        QCOMPARE(w.cellAt(), w.imageAt() + cellBars);
        QCOMPARE(w.shadowAt(), w.imageAt() + shadowBars);
        QCOMPARE(captionNumbers(w.imageLabel()), -cellBars);
        QCOMPARE(captionNumbers(w.shadowLabel()), shadowBars - cellBars);
    }

    // A step is one redraw of the canvas, whatever the frame brings: the
    // view repaints once for each group of changes, and once more for each
    // change reported outside a group. The pixels are those of the layers
    // drawn where the bars keep them.
    // A frame visited before comes back with the box type it was left with,
    // selected as its palette click selects it, its box against the cell
    // where the frame's offsets put it, in the step's one redraw; a box
    // picture that cannot be read is said, the type selected all the same.
    void aStepBackBringsTheFramesType_data()
    {
        QTest::addColumn<bool>("boxPicture");
        QTest::newRow("with its box picture") << true;
        QTest::newRow("its box picture missing") << false;
    }
    void aStepBackBringsTheFramesType()
    {
        QFETCH(bool, boxPicture);
        Desk w;
        for (int type : {3, 12})
            if (boxPicture)
                QVERIFY(w.dir.writePicture(QStringLiteral("IMAGES/BOX_%1.GIF").arg(type, 3, 10, QLatin1Char('0')),
                                           framePicture(QSize(4 + type, 5), {1, 1}, qRgb(type, 9, 9)), "PNG"));
        for (const char *name : {"set/a_1.png", "set/a_2.png"})
            QVERIFY(writeFile(w.dir.file(QLatin1String(name)), encoded(framePicture(QSize(30, 20), {2, 2}, qRgb(10, 200, 0)), "PNG")));
        FrameSetDocument stepper(*w.model);
        stepper.open(FrameSet::fromPaths({w.dir.file(QStringLiteral("set"))}));
        w.click(2);
        w.model->moveCell(4, 9);
        QStringList messages;
        QVERIFY(stepTold(stepper, 1, &messages));
        w.click(11);
        w.model->moveCell(-3, 2);

        int redraws = 0;
        const PictureArea &canvas = w.model->WorkImage();
        connect(&canvas, &PictureArea::changesComplete, this, [&redraws] { ++redraws; });
        connect(&canvas, &PictureArea::changed, this, [&redraws, &canvas] { redraws += !canvas.changing(); });
        QVERIFY(stepTold(stepper, -1, &messages));
        QCOMPARE(redraws, 1);
        QCOMPARE(w.model->state().JSDType, qint16(3));
        const Workspace::BoxSelection clicked = w.model->boxChoice(2).selection;
        QCOMPARE(w.model->boxSelection(), clicked);
        QCOMPARE(messages, boxPicture ? QStringList() : QStringList{w.model->boxChoice(2).picture.message()});
        QCOMPARE(stepper.log().rows()[0].offsets.type, qint16(3));
        QCOMPARE(stepper.log().rows()[1].offsets.type, qint16(12));
    }

    // A frame with no type chosen, never visited or only looked at, shows
    // none: type 0 and no box picture, whatever the frame before it showed;
    // an STI frame's stored row, which has none, likewise. A palette click
    // on it types it, a step of the frame set, and its undo takes the type
    // away again.
    void aFrameWithoutATypeShowsNone_data()
    {
        QTest::addColumn<bool>("sti");
        QTest::newRow("picture files") << false;
        QTest::newRow("subimages of an STI") << true;
    }
    void aFrameWithoutATypeShowsNone()
    {
        QFETCH(bool, sti);
        Desk w;
        layStandInBoxes(w.dir);
        const QString set = w.dir.file(QStringLiteral("set"));
        QVERIFY(QDir().mkpath(set));
        const QImage frame = framePicture(QSize(30, 20), {2, 2}, qRgb(10, 200, 0));
        if (sti) {
            QCOMPARE(writeSti(set + QStringLiteral("/A.STI"), {StiFrame{drawnPixels(frame), {-3, -4}, {}},
                                                               StiFrame{drawnPixels(frame), {-5, -6}, {}}})
                         .message(),
                     QString());
        } else {
            for (const char *name : {"/a_1.png", "/a_2.png"})
                QVERIFY(writeFile(set + QLatin1String(name), encoded(frame, "PNG")));
        }
        const auto showsNone = [&w] {
            return w.model->state().JSDType == 0 && w.model->JSDSize().picture().isNull() &&
                   w.model->boxSelection().type == 0;
        };
        QCOMPARE(w.model->state().JSDType, qint16(1));
        QCOMPARE(openTold(*w.frames, FrameSet::fromPaths({set})), QStringList());
        QVERIFY(showsNone());
        w.click(6);
        QCOMPARE(w.model->state().JSDType, qint16(7));
        QVERIFY(!w.model->JSDSize().picture().isNull());
        QStringList messages;
        QVERIFY(stepTold(*w.frames, 1, &messages));
        QVERIFY(showsNone());
        QVERIFY(stepTold(*w.frames, -1, &messages));
        QCOMPARE(w.model->state().JSDType, qint16(7));
        QVERIFY(stepTold(*w.frames, 1, &messages));
        const QString second = w.frames->rowName(1);
        QCOMPARE(w.frames->log().find(second)->type, qint16(0));

        w.click(2);
        QCOMPARE(w.frames->log().find(second)->type, qint16(3));
        QCOMPARE(w.frames->undoStack().count(), 2);
        w.history->undo();
        QVERIFY(showsNone());
        QCOMPARE(w.frames->log().find(second)->type, qint16(0));
        QCOMPARE(w.log.messages, QStringList());
    }

    void aStepIsOneRedraw_data()
    {
        QTest::addColumn<QSize>("second");
        QTest::addColumn<bool>("withShadow");
        QTest::addColumn<int>("from");
        QTest::newRow("forward, the same size") << QSize(30, 20) << true << 0;
        QTest::newRow("forward, a larger frame") << QSize(44, 31) << true << 0;
        QTest::newRow("forward, no shadow of its own") << QSize(36, 22) << false << 0;
        QTest::newRow("forward, a frame that clamps the cell bars") << QSize(7, 6) << true << 0;
        QTest::newRow("back") << QSize(44, 31) << true << 1;
    }
    void aStepIsOneRedraw()
    {
        QFETCH(QSize, second);
        QFETCH(bool, withShadow);
        QFETCH(int, from);
        Desk w;
        const QImage first = framePicture(QSize(30, 20), {2, 2}, qRgb(10, 200, 0));
        const QImage next = framePicture(second, {1, 1}, qRgb(200, 10, 90));
        const QImage firstShadow = shadowPicture(QSize(12, 8)), nextShadow = shadowPicture(QSize(9, 14));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_1.png")), encoded(first, "PNG")));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_1_shadow.png")), encoded(firstShadow, "PNG")));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_2.png")), encoded(next, "PNG")));
        if (withShadow)
            QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_2_shadow.png")), encoded(nextShadow, "PNG")));
        FrameSetDocument stepper(*w.model);
        stepper.open(FrameSet::fromPaths({w.dir.file(QStringLiteral("set"))}), from);
        w.model->moveCell(w.model->HScroll().maximum(), 7);
        w.model->moveShadow(5, -4);
        const QPoint cellBars = w.model->barsOf(BarLayer::Cell), shadowBars = w.model->barsOf(BarLayer::Shadow);

        int redraws = 0;
        const PictureArea &canvas = w.model->WorkImage();
        connect(&canvas, &PictureArea::changesComplete, this, [&redraws] { ++redraws; });
        connect(&canvas, &PictureArea::changed, this, [&redraws, &canvas] { redraws += !canvas.changing(); });
        QStringList messages;
        QVERIFY(stepTold(stepper, from == 0 ? 1 : -1, &messages));
        QCOMPARE(messages, QStringList());
        QCOMPARE(redraws, 1);

        const bool forward = from == 0;
        const QImage &image = forward ? next : first;
        const QImage &shadow = forward && withShadow ? nextShadow : firstShadow;
        const QPoint bars = QPoint(qMin(cellBars.x(), w.model->HScroll().maximum()), cellBars.y());
        QCOMPARE(w.cellAt(), w.imageAt() + bars);
        QCOMPARE(w.shadowAt(), w.imageAt() + shadowBars);
        CanvasModel wanted = w.emptyCanvas();
        wanted.draw(image, w.imageAt());
        wanted.draw(shadow, w.shadowAt());
        wanted.draw(w.cell, w.cellAt());
        QCOMPARE(w.canvas(), wanted.image());
    }

    // A frame whose image cannot be read is named and changes nothing on
    // the canvas; it is not logged, and the next step goes on from it.
    void unreadableFrameIsNamedAndSkippedInTheLog()
    {
        Desk w;
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_1.png")), encoded(imagePicture(QSize(30, 20)), "PNG")));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_2.png")), QByteArray("not a picture")));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_3.png")), encoded(imagePicture(QSize(20, 30)), "PNG")));
        FrameSetDocument stepper(*w.model);
        stepper.open(FrameSet::fromPaths({w.dir.file(QStringLiteral("set"))}));
        setBars(w, {4, 5}, {1, 2});
        const Snapshot before(w);
        QStringList messages;
        QVERIFY(stepTold(stepper, 1, &messages));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(QStringLiteral("Nie mozna wczytac obrazu %1: ")
                                                 .arg(QDir::toNativeSeparators(w.dir.file(QStringLiteral("set/a_2.png"))))),
                 qPrintable(messages.first()));
        Snapshot(w).compare(before);
        QCOMPARE(stepper.caption(), QStringLiteral("2/3 a_2.png"));
        QVERIFY(stepTold(stepper, 1, &messages));
        QCOMPARE(messages, QStringList());
        const OffsetLog log = stepper.log();
        QStringList logged;
        for (const OffsetLog::Row &row : log.rows())
            logged << row.file;
        QCOMPARE(logged, QStringList({w.dir.file(QStringLiteral("set/a_1.png")), w.dir.file(QStringLiteral("set/a_3.png"))}));
        QCOMPARE(log.rows().last().offsets, (Offsets{-4, -5, -3, -3, 0}));
    }

    // Closing a set logs the frame on screen with the offsets it was left
    // with, whatever the workspace shows now; no step goes on from there,
    // the log keeps the set's rows and the set still names its frames.
    void closingKeepsTheSetsLog()
    {
        Desk w;
        for (const char *name : {"set/a_1.png", "set/a_2.png"})
            QVERIFY(writeFile(w.dir.file(QLatin1String(name)), encoded(imagePicture(QSize(30, 20)), "PNG")));
        FrameSetDocument stepper(*w.model);
        stepper.open(FrameSet::fromPaths({w.dir.file(QStringLiteral("set"))}));
        QStringList messages;
        QVERIFY(stepTold(stepper, 1, &messages));
        const Offsets leftWith{-3, -1, 2, 2, 5};
        setBars(w, {7, 8}, {0, 0});
        stepper.close(leftWith);
        QVERIFY(!stepper.isOpen());
        QCOMPARE(stepper.caption(), QString());
        QVERIFY(!stepTold(stepper, -1, &messages));
        const OffsetLog log = stepper.log();
        QCOMPARE(log.rows().size(), 2);
        QCOMPARE(log.rows().at(0).file, w.dir.file(QStringLiteral("set/a_1.png")));
        QCOMPARE(log.rows().at(1), (OffsetLog::Row{w.dir.file(QStringLiteral("set/a_2.png")), leftWith}));
        QCOMPARE(stepper.frames().count(), 2);
        stepper.close(leftWith);
        QCOMPARE(stepper.log(), log);
    }

    // What the magnifier's P shows of the frame before is that frame as the
    // canvas showed it: each subimage of one STI its own, a picture file
    // after an STI keyed by its own top-left pixel, not by the STI's key,
    // and a PNG's alpha flattened as a step flattens it. Asked at every
    // frame, as the magnifier asks while P is on.
    void previousFrameIsWhatItShowed()
    {
        Desk w;
        const QString set = w.dir.file(QStringLiteral("set"));
        QVERIFY(QDir().mkpath(set));
        QList<StiFrame> subimages;
        for (int i = 0; i < 3; ++i) {
            QImage picture(6 + i, 5, QImage::Format_ARGB32);
            picture.fill(0u);
            for (int x = 0; x <= i + 2; ++x)
                picture.setPixel(x, i + 1, qRgb(200, 60 * i, 10));
            subimages << StiFrame{picture, {-2 - i, 3}, {}};
        }
        QCOMPARE(writeSti(set + QStringLiteral("/a.sti"), subimages).message(), QString());
        // The top-left pixel opaque, so its colour is the key and the
        // transparent pixels, flattened to the canvas's grey, show.
        for (int i = 1; i <= 2; ++i) {
            QImage picture(5, 4, QImage::Format_ARGB32);
            picture.fill(0u);
            picture.setPixel(0, 0, qRgb(255, 0, 255));
            picture.setPixel(3, 3, qRgb(255, 0, 255));
            picture.setPixel(1, 1, qRgba(0, 0, 255, 100 + i));
            picture.setPixel(1 + i, 2, qRgb(0, 200, 0));
            QVERIFY(picture.save(set + QStringLiteral("/b_%1.png").arg(i)));
        }
        FrameSetDocument frames(*w.model);
        QCOMPARE(openTold(frames, FrameSet::fromPaths({set})), QStringList());
        QCOMPARE(frames.count(), 5);
        PreviousFrame previous;
        QHash<QPoint, QRgb> shownBefore;
        for (int i = 0; i < frames.count(); ++i) {
            QStringList messages;
            if (i > 0)
                QVERIFY(stepTold(frames, 1, &messages));
            QCOMPARE(messages, QStringList());
            const std::optional<PlacedPicture> placed = previous.of(frames, *w.model);
            QCOMPARE(placed.has_value(), i > 0);
            if (placed) {
                const ColorRef key = placed->key ? *placed->key : colorRefFromRgb(placed->picture.pixel(0, 0));
                QVERIFY2(keyedPixels(placed->picture, key, placed->at - w.cellAt()) == shownBefore,
                         qPrintable(frames.fileName(i - 1)));
            }
            const PictureArea &image = w.model->ImageSource();
            shownBefore = keyedPixels(image.surfaceContext().surface(), image.keyColor(), w.imageAt() - w.cellAt());
            QVERIFY(!shownBefore.isEmpty());
        }
    }

    // Once the set's files are taken again (Ctrl+R), the frame before is
    // read again too: what P shows is the file as it is now.
    void previousFrameAfterTheFilesAreTakenAgain()
    {
        Desk w;
        const QString path = w.dir.file(QStringLiteral("set/A.STI"));
        QVERIFY(QDir().mkpath(w.dir.file(QStringLiteral("set"))));
        const auto subimages = [](QRgb ink) {
            QImage picture(5, 4, QImage::Format_ARGB32);
            picture.fill(ink);
            return QList<StiFrame>{{picture, {-1, -1}, {}}, {picture, {-2, -1}, {}}};
        };
        QCOMPARE(writeSti(path, subimages(qRgb(200, 10, 10))).message(), QString());
        FrameSetDocument &frames = *w.frames;
        QCOMPARE(openTold(frames, FrameSet::fromSti(path)), QStringList());
        QStringList messages;
        QVERIFY(stepTold(frames, 1, &messages));
        PreviousFrame previous;
        QCOMPARE(previous.of(frames, *w.model)->picture.pixel(2, 2), qRgb(200, 10, 10));
        QCOMPARE(writeSti(path, subimages(qRgb(10, 200, 10))).message(), QString());
        const Result<FrameSetDocument::Reread> read = frames.reread();
        QCOMPARE(read.message(), QString());
        QCOMPARE(frames.takeReread(read.value(), true), QStringList());
        QCOMPARE(previous.of(frames, *w.model)->picture.pixel(2, 2), qRgb(10, 200, 10));
    }

    // The types for the build list come from the log in frame order, the
    // frame on screen with the type chosen on it; a row of type 0 (as a set can
    // start its rows) or no row at all is no type chosen, and such frames
    // are named, the first five in frame order and the rest counted.
    void chosenTypesFromTheLog_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rows");     // the type of each row from frame 1 on; -1: no row
        QTest::addColumn<QList<int>>("want");     // the types, or nothing when refused
        QTest::addColumn<QStringList>("untyped"); // the frames named
        QTest::addColumn<int>("more");
        QTest::newRow("every frame typed") << 4 << QList<int>{7, 24, 5} << QList<int>{3, 7, 24, 5} << QStringList()
                                           << 0;
        QTest::newRow("a single frame, on screen") << 1 << QList<int>() << QList<int>{3} << QStringList() << 0;
        QTest::newRow("rows of type 0") << 4 << QList<int>{0, 5, 0} << QList<int>() << QStringList{"f_2.png", "f_4.png"}
                                        << 0;
        QTest::newRow("no row and type 0, in frame order, five named")
            << 11 << QList<int>{2, 0, -1, 0, 4, -1, -1, 6, 0, 0} << QList<int>()
            << QStringList{"f_3.png", "f_4.png", "f_5.png", "f_7.png", "f_8.png"} << 2;
    }
    void chosenTypesFromTheLog()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, want);
        QFETCH(QStringList, untyped);
        QFETCH(int, more);
        Desk w;
        for (int i = 1; i <= count; ++i)
            QVERIFY(writeFile(w.dir.file(QStringLiteral("set/f_%1.png").arg(i)),
                              encoded(imagePicture(QSize(30 + i, 20)), "PNG")));
        FrameSetDocument stepper(*w.model);
        stepper.open(FrameSet::fromPaths({w.dir.file(QStringLiteral("set"))}));
        OffsetLog log;
        log.record(w.dir.file(QStringLiteral("set/f_1.png")), {});
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i] >= 0)
                log.record(w.dir.file(QStringLiteral("set/f_%1.png").arg(i + 2)), {1, 2, 3, 4, qint16(rows[i])});
        stepper.setLog(log);
        // Chosen on the frame on screen, after its row came.
        QVERIFY(!w.history->JSDImage_Click(2).refused);
        const Result<QList<int>> types = stepper.chosenTypes();
        if (want.isEmpty())
            QCOMPARE(types.message(), framesWithoutType(untyped, more));
        else
            QCOMPARE(types.value(), want);
    }

    // Without a set, or once it has ended, there are no frames to take
    // types from.
    void noTypesWithoutASet()
    {
        Desk w;
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_1.png")), encoded(imagePicture(QSize(30, 20)), "PNG")));
        FrameSetDocument stepper(*w.model);
        QCOMPARE(stepper.chosenTypes().message(), noFramesForList());
        stepper.open(FrameSet::fromPaths({w.dir.file(QStringLiteral("set"))}));
        // The type shown at start is no type of the frame's.
        QCOMPARE(stepper.chosenTypes().message(), framesWithoutType({QStringLiteral("a_1.png")}, 0));
        QCOMPARE(w.model->state().JSDType, qint16(0));
        w.click(4);
        QCOMPARE(stepper.chosenTypes().value(), QList<int>{5});
        stepper.close(currentOffsets(*w.model));
        QCOMPARE(stepper.chosenTypes().message(), noFramesForList());
    }

    // The line built from the offsets reads back as the numbers the two
    // captions show, for offsets below, at and above zero.
    void offsetsLineReadsAsTheCaptions_data()
    {
        QTest::addColumn<QPoint>("cellBars");
        QTest::addColumn<QPoint>("shadowBars");
        QTest::addColumn<int>("palette");
        QTest::addColumn<QString>("line");
        QTest::newRow("negative image, positive shadow") << QPoint(2, 7) << QPoint(6, 10) << 6
                                                         << "image -2,-7 shadow 4,3 type 7";
        QTest::newRow("zero") << QPoint(0, 0) << QPoint(0, 0) << 0 << "image 0,0 shadow 0,0 type 1";
        QTest::newRow("positive image, negative shadow") << QPoint(-5, -3) << QPoint(-9, -4) << 23
                                                         << "image 5,3 shadow -4,-1 type 24";
        QTest::newRow("mixed") << QPoint(3, -2) << QPoint(3, -6) << 10 << "image -3,2 shadow 0,-4 type 11";
    }
    void offsetsLineReadsAsTheCaptions()
    {
        QFETCH(QPoint, cellBars);
        QFETCH(QPoint, shadowBars);
        QFETCH(int, palette);
        QFETCH(QString, line);
        Desk w;
        layStandInBoxes(w.dir);
        w.pasteImage(imagePicture(QSize(41, 20)));
        w.pasteShadow(shadowPicture(QSize(25, 15)));
        w.click(palette);
        setBars(w, cellBars, shadowBars);

        const QString text = offsetsLine(currentOffsets(*w.model));
        QCOMPARE(text, line);
        const std::optional<Offsets> read = offsetlogreader::readOffsetsLine(text);
        QVERIFY(read);
        QCOMPARE(QPoint(read->imageX, read->imageY), captionNumbers(w.imageLabel()));
        QCOMPARE(QPoint(read->shadowX, read->shadowY), captionNumbers(w.shadowLabel()));
        QCOMPARE(read->type, w.state().JSDType);
    }

    void notAnOffsetsLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << "";
        QTest::newRow("caption") << "Obraz X,Y = -2,  0";
        QTest::newRow("padded number") << "image - 2,0 shadow 4,3 type 7";
        QTest::newRow("no type") << "image -2,0 shadow 4,3";
        QTest::newRow("trailing text") << "image -2,0 shadow 4,3 type 7 x";
        QTest::newRow("number too big") << "image 99999999999,0 shadow 4,3 type 7";
    }
    void notAnOffsetsLine()
    {
        QFETCH(QString, line);
        QVERIFY(!offsetlogreader::readOffsetsLine(line));
    }

    // Names with commas, quotes, line breaks and other letters survive the
    // CSV; the header and the six fields are checked on reading.
    void csvReadsBack_data()
    {
        QTest::addColumn<QList<OffsetLog::Row>>("rows");
        QTest::addColumn<QByteArrayList>("lines"); // lines the CSV holds
        QTest::addColumn<QString>("first");        // the file of the first row, in name order
        QTest::addColumn<bool>("crlf");            // read back with CR LF line ends too
        QTest::newRow("commas, quotes and other letters")
            << QList<OffsetLog::Row>{{"walk, \"left\" 10.png", {-2, 0, 4, 3, 7}},
                                     {"walk 2.png", {0, 0, 0, 0, 1}},
                                     {"chodzenie_ł_1.png", {32767, -32768, 12, -12, 24}}}
            << QByteArrayList{"walk 2.png,0,0,0,0,1", "\"walk, \"\"left\"\" 10.png\",-2,0,4,3,7"}
            << "chodzenie_ł_1.png" << true;
        // A line break of either kind ends a CSV line unless it is quoted;
        // a name is never a format.
        QTest::newRow("line breaks and formats")
            << QList<OffsetLog::Row>{{"mac\rline.png", {1, 1, 1, 1, 1}},
                                     {"unix\nline.png", {2, 2, 2, 2, 2}},
                                     {"walk_%1_%2.png", {-3, 4, -5, 6, 7}}}
            << QByteArrayList{"\"mac\rline.png\",1,1,1,1,1", "\"unix\nline.png\",2,2,2,2,2", "walk_%1_%2.png,-3,4,-5,6,7"}
            << "mac\rline.png" << false;
    }
    void csvReadsBack()
    {
        QFETCH(QList<OffsetLog::Row>, rows);
        QFETCH(QByteArrayList, lines);
        QFETCH(QString, first);
        QFETCH(bool, crlf);
        OffsetLog log;
        for (const OffsetLog::Row &row : rows)
            log.record(row.file, row.offsets);
        const QByteArray csv = log.csv();
        QVERIFY(csv.startsWith("file,image_dx,image_dy,shadow_dx,shadow_dy,type\n"));
        for (const QByteArray &line : lines)
            QVERIFY2(csv.contains('\n' + line + '\n'), line.constData());
        const Result<OffsetLog> back = parseOffsetLog(csv, {});
        QCOMPARE(back.message(), QString());
        QCOMPARE(back.value(), log);
        QCOMPARE(log.rows().first().file, first);
        if (crlf) {
            const Result<OffsetLog> crlfBack = parseOffsetLog(QByteArray(csv).replace("\n", "\r\n"), {});
            QCOMPARE(crlfBack.message(), QString());
            QCOMPARE(crlfBack.value(), log);
        }
    }

    // The first line that is not of the log's form refuses the whole text,
    // named with the file and its line, counted as an editor counts them.
    void badCsvNamesTheLine_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        const QByteArray header("file,image_dx,image_dy,shadow_dx,shadow_dy,type\n");
        const QString noHeader = offsetLogHeaderReason(QStringLiteral("file,image_dx,image_dy,shadow_dx,shadow_dy,type"));
        QTest::newRow("no header") << QByteArray("a.png,1,2,3,4,5\n") << 1 << noHeader;
        QTest::newRow("empty") << QByteArray() << 1 << noHeader;
        QTest::newRow("empty lines only") << QByteArray("\n\r\n") << 1 << noHeader;
        QTest::newRow("header in capitals") << header.toUpper() << 1 << noHeader;
        QTest::newRow("header after an empty line") << "\n" + header + "a.png,1,2,3,4,5" << 2 << QString();
        QTest::newRow("five fields") << header + "a.png,1,2,3,4\n" << 2 << offsetLogFieldCountReason(5);
        QTest::newRow("not a number") << header + "a.png,1,2,x,4,5\n" << 2
                                      << offsetLogNotANumberReason("shadow_dx", QStringLiteral("x"));
        QTest::newRow("a plus sign") << header + "a.png,+1,2,3,4,5\n" << 2
                                     << offsetLogNotANumberReason("image_dx", QStringLiteral("+1"));
        QTest::newRow("a blank before a number") << header + "a.png,1, 2,3,4,5\n" << 2
                                                 << offsetLogNotANumberReason("image_dy", QStringLiteral(" 2"));
        QTest::newRow("a lone minus") << header + "a.png,1,2,3,4,-\n" << 2
                                      << offsetLogNotANumberReason("type", QStringLiteral("-"));
        QTest::newRow("a long field cut in the message") << header + "a.png,1,2,3,4,%1%2" + QByteArray(60, 'x') << 2
                                                         << offsetLogNotANumberReason("type", QStringLiteral("%1%2") + QString(16, 'x'));
        QTest::newRow("image_dx past 32 bits") << header + "a.png,2147483648,2,3,4,5\n" << 2
                                               << offsetLogRangeReason("image_dx", -2147483648LL, 2147483647);
        QTest::newRow("shadow_dy below 32 bits") << header + "a.png,1,2,3,-2147483649,5\n" << 2
                                                 << offsetLogRangeReason("shadow_dy", -2147483648LL, 2147483647);
        QTest::newRow("twenty digits") << header + "a.png,1,99999999999999999999,3,4,5\n" << 2
                                       << offsetLogRangeReason("image_dy", -2147483648LL, 2147483647);
        QTest::newRow("type past 16 bits") << header + "a.png,1,2,3,4,32768\n" << 2
                                           << offsetLogRangeReason("type", -32768, 32767);
        QTest::newRow("third line") << header + "a.png,1,2,3,4,5\nb.png,1,2,3,4,5,6\n" << 3
                                    << offsetLogFieldCountReason(7);
        QTest::newRow("open quote") << header + "\"a.png,1,2,3,4,5\n" << 2 << offsetLogOpenQuoteReason();
        QTest::newRow("text after a closing quote") << header + "\"a\"b.png,1,2,3,4,5\n" << 2
                                                    << offsetLogAfterQuoteReason();
        QTest::newRow("after a quoted line break") << header + "\"a\nb.png\",1,2,3,4,5\nc.png,1,2,3,4\n" << 4
                                                   << offsetLogFieldCountReason(5);
        QTest::newRow("after a quoted CR LF") << header + "\"a\r\nb.png\",1,2,3,4,5\r\nc.png,1,2,3,4\r\n" << 4
                                              << offsetLogFieldCountReason(5);
        QTest::newRow("after empty lines") << header + "\r\n\na.png,1,2,3,4,5,\n" << 4 << offsetLogFieldCountReason(7);
        QTest::newRow("no file name") << header + "a.png,1,2,3,4,5\n,1,2,3,4,5\n" << 3 << offsetLogEmptyNameReason();
        QTest::newRow("a quoted empty file name") << header + "\"\",1,2,3,4,5\n" << 2 << offsetLogEmptyNameReason();
        QTest::newRow("a name twice") << header + "a.png,1,2,3,4,5\nb.png,1,2,3,4,5\na.png,0,0,0,0,0\n" << 4
                                      << offsetLogNameTwiceReason(2);
        QTest::newRow("not UTF-8") << header + "a.png,1,2,3,4,5\nb\xff.png,1,2,3,4,5\n" << 3
                                   << offsetLogNotUtf8Reason();
        QTest::newRow("a second byte-order mark") << "\xef\xbb\xbf\xef\xbb\xbf" + header + "a.png,1,2,3,4,5\n" << 1
                                                  << offsetLogHeaderReason(OffsetLogCsvHeader);
    }
    void badCsvNamesTheLine()
    {
        QFETCH(QByteArray, csv);
        QFETCH(int, line);
        QFETCH(QString, reason);
        const Result<OffsetLog> log = parseOffsetLog(csv, QStringLiteral("dir/%1.csv"));
        if (reason.isEmpty()) {
            QCOMPARE(log.message(), QString());
            return;
        }
        QCOMPARE(log.message(),
                 offsetLogRefusal(QStringLiteral("dir/%1.csv"), offsetLogLineReason(line, reason)).message);
        QVERIFY2(log.message().startsWith(QStringLiteral("Nie mozna wczytac dziennika przesuniec dir/%1.csv: wiersz ") +
                                          QString::number(line) + QStringLiteral(": ")),
                 qPrintable(log.message()));
    }
    // A CSV written by hand or by another program: a quote inside a field
    // that does not start with one is a plain letter, a byte-order mark and
    // empty lines do not count, a number may be quoted.
    void csvFromElsewhere_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("file");
        const QByteArray header("file,image_dx,image_dy,shadow_dx,shadow_dy,type\n");
        QTest::newRow("quote inside a name") << header + "a\"b.png,1,2,3,4,5\n" << "a\"b.png";
        QTest::newRow("quote at a name's end") << header + "ab.png\",1,2,3,4,5\n" << "ab.png\"";
        QTest::newRow("no line end at the end") << header + "a.png,1,2,3,4,5" << "a.png";
        QTest::newRow("a byte-order mark") << "\xef\xbb\xbf" + header + "a.png,1,2,3,4,5\n" << "a.png";
        QTest::newRow("empty lines between") << header + "\n\r\n\na.png,1,2,3,4,5\n\n" << "a.png";
        QTest::newRow("quoted numbers") << header + "a.png,\"1\",2,3,\"4\",5\n" << "a.png";
        QTest::newRow("a lone CR ends a line") << QByteArray(header).replace('\n', '\r') + "a.png,1,2,3,4,5\r" << "a.png";
    }
    void csvFromElsewhere()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, file);
        const Result<OffsetLog> log = parseOffsetLog(csv, QStringLiteral("a.csv"));
        QCOMPARE(log.message(), QString());
        QCOMPARE(log->rows(), (QList<OffsetLog::Row>{{file, {1, 2, 3, 4, 5}}}));
    }

    // The file read whole through the reader's own checks: what is not a
    // regular file, a missing one and one over the size limit are refused
    // by their cause, before a byte is parsed.
    void loadingALog()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("offsets.csv"));
        QCOMPARE(loadOffsetLog(path).message(),
                 offsetLogUnreadable(QDir::toNativeSeparators(path), systemReason(ENOENT)).message);
        QCOMPARE(loadOffsetLog(dir.path()).message(),
                 offsetLogUnreadable(QDir::toNativeSeparators(dir.path()), folderReason()).message);
        OffsetLog log;
        log.record(QStringLiteral("CRATES.STI:0"), {-2147483647 - 1, 2147483647, 0, -1, -32768});
        log.record(QStringLiteral("CRATES.STI:1"), {1, 2, 3, 4, 32767});
        QCOMPARE(log.save(path).message(), QString());
        const Result<OffsetLog> back = loadOffsetLog(path);
        QCOMPARE(back.message(), QString());
        QCOMPARE(back.value(), log);
        QFile big(path);
        QVERIFY(big.open(QIODevice::ReadWrite));
        QVERIFY(big.resize(OffsetLogMaxBytes + 1));
        big.close();
        QCOMPARE(loadOffsetLog(path).message(),
                 offsetLogRefusal(QDir::toNativeSeparators(path), offsetLogTooBigReason(64)).message);
        QVERIFY(big.resize(OffsetLogMaxBytes));
        // Right at the limit the file is read: its zero bytes after the rows
        // are a line of one field.
        QCOMPARE(loadOffsetLog(path).message(),
                 offsetLogRefusal(QDir::toNativeSeparators(path), offsetLogLineReason(4, offsetLogFieldCountReason(1)))
                     .message);
    }

    // The log goes through the one atomic writer: refused, it leaves the
    // folder as it was and names the file; written, it replaces the old
    // file whole.
    // Rows added at once sit where recording them one by one puts them,
    // in name order whatever order they come in: an STI's frame names do
    // not always sort as its file name does ("A.STI-2.STI:0" before
    // "A.STI:1").
    void rowsAddedAtOnce_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("in order") << QStringList{"A.STI:0", "A.STI:1", "A.STI:2", "A.STI:10", "walk_2.png"};
        QTest::newRow("two STI files") << QStringList{"A.STI:0", "A.STI:1", "A.STI-2.STI:0"};
        QTest::newRow("any order") << QStringList{"walk_10.png", "A.STI:10", "walk_2.png", "A.STI:9", "B.STI:0"};
    }
    void rowsAddedAtOnce()
    {
        QFETCH(QStringList, files);
        OffsetLog one, all;
        QList<OffsetLog::Row> rows;
        for (qsizetype i = 0; i < files.size(); ++i) {
            const Offsets offsets{int(i), -int(i), 2, 3, 0};
            one.record(files[i], offsets);
            rows.append({files[i], offsets});
        }
        all.recordNew(rows);
        QCOMPARE(all, one);
    }

    void savingTheLog()
    {
        ProgramDir dir;
        OffsetLog log;
        log.record(QStringLiteral("a.png"), {1, 2, 3, 4, 5});
        const QString blocked = dir.file(QStringLiteral("offsets.csv"));
        QVERIFY(QDir().mkpath(blocked));
        const QString error = log.save(blocked).message();
        QCOMPARE(error, QStringLiteral("Nie mozna zapisac %1: w tym miejscu jest folder.")
                            .arg(QDir::toNativeSeparators(blocked)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

        const QString path = dir.file(QStringLiteral("log.csv"));
        QVERIFY(writeFile(path, "an older, longer log that must not show through"));
        QCOMPARE(log.save(path).message(), QString());
        QCOMPARE(readFile(path), log.csv());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"log.csv"}));
    }
};

QTEST_MAIN(TestFrames)
#include "tst_frames.moc"
