// Undo and redo over the build list, the workspace and the frame set:
// sequences of edits and moves replayed back and forth, with the list, the
// state, the captions, the bars and the built file checked at every step,
// and steps made on one frame undone from another.

#include "jsdfixture.h"
#include "workspacefixture.h"
#include "core/frameset.h"
#include "core/framesetdocument.h"
#include "history/edithistory.h"
#include "jsd/buildlist.h"
#include "jsd/jsdfile.h"

#include <QDir>
#include <QTest>

#include <tuple>

using namespace tarvelin;

namespace {

// Everything one step may change, and the file the list builds.
struct Moment
{
    ListSnapshot list;
    std::tuple<qint32, qint32, qint32, qint32, qint32, qint32, qint32, qint32, qint16> state;
    QStringList captions;
    QList<int> bars;
    QByteArray built;
    bool operator==(const Moment &) const = default;
};

char *describe(const Moment &f)
{
    const auto &s = f.state;
    QStringList entries;
    for (const int type : f.list.entries)
        entries << QString::number(type);
    QString text = QStringLiteral("list [%1] sel %2 '%3' | cell %4,%5 image %6,%7 shadow %8,%9 box %10,%11 type %12 | "
                                  "%13 | %14 | bars")
                       .arg(entries.join(','))
                       .arg(f.list.selection)
                       .arg(f.list.caption)
                       .arg(std::get<0>(s))
                       .arg(std::get<1>(s))
                       .arg(std::get<2>(s))
                       .arg(std::get<3>(s))
                       .arg(std::get<4>(s))
                       .arg(std::get<5>(s))
                       .arg(std::get<6>(s))
                       .arg(std::get<7>(s))
                       .arg(std::get<8>(s))
                       .arg(f.captions.join(" / "))
                       .arg(f.built.size());
    for (int v : f.bars)
        text += QLatin1Char(' ') + QString::number(v);
    return qstrdup(qPrintable(text));
}

struct HistoryDesk : Desk
{
    HistoryDesk()
    {
        for (int type = 1; type <= 24; ++type)
            writeBytes(dir.file(jsdTemplateName(type)), templateBytes(9 + type % 3, type));
        layStandInBoxes(dir);
        pasteImage(imagePicture(QSize(30, 24)));
        pasteShadow(shadowPicture(QSize(26, 12)));
    }

    int steps() const { return stepsOf(*history); }

    Moment frame()
    {
        const WorkspaceState &s = state();
        Moment f{list.snapshot(),
                {s.BoxX, s.BoxY, s.ImageX, s.ImageY, s.ShadowX, s.ShadowY, s.JSDX, s.JSDY, s.JSDType},
                {imageLabel(), shadowLabel()},
                {},
                {}};
        for (const ScrollBar *bar : {&model->HScroll(), &model->VScroll(), &model->HSScroll(), &model->VSScroll()})
            f.bars << bar->value();
        const QString error = list.buildFile(dir.path()).message();
        f.built = error.isEmpty() ? readBytes(dir.file(QStringLiteral("TARVELIN.JSD"))) : error.toUtf8();
        return f;
    }

    // The ops, then one undo; what the undo left.
    Moment runAndUndo(const QStringList &ops)
    {
        for (const QString &op : ops)
            run(op);
        history->undo();
        return frame();
    }

    // "H+3" / "V-2" / "S+1" / "T-1": nudge the cell's or the shadow's bar;
    // "|" closes the step; "+N" adds type N; "-" removes; "sN" selects;
    // "mN" moves the selected entry; "L a,b" loads; "cN" clicks palette
    // member N; "P" pastes an image of the size on the canvas, "F" places a
    // frame of that size.
    void run(const QString &op)
    {
        if (op == QLatin1String("|"))
            return history->closeStep();
        if (op == QLatin1String("P"))
            return pasteImage(imagePicture(QSize(30, 24)));
        if (op == QLatin1String("F"))
            return log.report(model->placeLayers(imagePicture(QSize(30, 24)), QImage()).image.message());
        const QChar kind = op.at(0);
        const QString rest = op.mid(1);
        if (QStringLiteral("HVST").contains(kind)) {
            const BarLayer layer = kind == 'H' || kind == 'V' ? BarLayer::Cell : BarLayer::Shadow;
            QPoint to = model->barsOf(layer);
            (kind == 'H' || kind == 'S' ? to.rx() : to.ry()) += rest.toInt();
            history->moveLayer(layer, to);
        } else if (kind == '+') {
            list.add(qint16(rest.toInt()));
        } else if (kind == '-') {
            list.remove();
        } else if (kind == 's') {
            list.setSelection(rest.toInt());
        } else if (kind == 'm') {
            list.moveSelected(rest.toInt());
        } else if (kind == 'L') {
            QList<int> types;
            for (const QString &type : rest.trimmed().split(',', Qt::SkipEmptyParts))
                types << type.toInt();
            list.load(types);
        } else {
            Q_ASSERT(kind == 'c');
            const Workspace::BoxChoice choice = history->JSDImage_Click(qint16(rest.toInt()));
            log.beeps += choice.refused;
            log.report(choice.picture.message());
        }
    }
};

} // namespace

namespace QTest {
template <> inline char *toString(const Moment &f) { return describe(f); }
} // namespace QTest

using Steps = QList<QStringList>;
Q_DECLARE_METATYPE(Steps)

class TestEditHistory : public QObject
{
    Q_OBJECT

private slots:
    // Each inner list is what one step must hold: after it the history is
    // one step longer, and undo and redo walk the frames back and forth.
    // A selection is no step of its own; one at the start of a step is part
    // of what undoing the step goes back to.
    void replay_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::newRow("list edits") << Steps{{"+3"}, {"+7"}, {"+3"}, {"s0", "-"}, {"s1", "m-1"}, {"L 5,6,7,8"},
                                             {"s3", "m-1"}, {"s0", "-"}};
        QTest::newRow("a run of nudges is one step")
            << Steps{{"H+1", "H+1", "H+1", "V-2"}, {"S+4", "T+1", "S+1"}, {"H-5"}};
        QTest::newRow("closeStep ends a run") << Steps{{"H+2", "V+1", "|"}, {"H+3", "|"}, {"V+4"}};
        QTest::newRow("another command ends a run") << Steps{{"H+2"}, {"+4"}, {"H+2", "V+2"}, {"c3"}, {"V-1"}};
        QTest::newRow("box selections") << Steps{{"c5"}, {"H+3"}, {"c12"}, {"+13"}, {"c0"}};
        // The box lies against the cell as it stood at the click: the same
        // type clicked after a move is drawn somewhere else.
        QTest::newRow("the same type after a move") << Steps{{"c5"}, {"H+3", "V-1"}, {"c5"}, {"S+2"}, {"V+4"}, {"c5"}};
        QTest::newRow("everything mixed")
            << Steps{{"c7"}, {"+8"}, {"T+2", "T+2"}, {"+1"}, {"H+1", "V+1"}, {"L 2,2"}, {"s0", "m1"}, {"c1"},
                     {"S-3"}, {"-"}};
    }
    void replay()
    {
        QFETCH(Steps, steps);
        HistoryDesk desk;
        QList<Moment> frames{desk.frame()}, starts{desk.frame()};
        for (const QStringList &step : steps) {
            qsizetype op = 0;
            while (op < step.size() && step[op].startsWith('s'))
                desk.run(step[op++]);
            starts << desk.frame();
            while (op < step.size())
                desk.run(step[op++]);
            frames << desk.frame();
            QCOMPARE(desk.steps(), frames.size() - 1);
        }
        for (qsizetype i = frames.size() - 1; i > 0; --i) {
            QVERIFY(desk.history->canUndo());
            desk.history->undo();
            QCOMPARE(desk.frame(), starts[i]);
        }
        QVERIFY(!desk.history->canUndo());
        for (qsizetype i = 1; i < frames.size(); ++i) {
            desk.history->redo();
            QCOMPARE(desk.frame(), frames[i]);
        }
        QVERIFY(!desk.history->canRedo());
        // Nothing undo and redo did was taken for a new step.
        QCOMPARE(desk.steps(), frames.size() - 1);
    }

    // After an undo a new move starts a step of its own: it neither merges
    // into the step before nor keeps the undone one of its document. A step
    // undone in another document stays there to redo.
    void moveAfterUndo()
    {
        HistoryDesk desk;
        desk.run("H+2");
        const Moment afterFirst = desk.frame();
        desk.run("S+5");
        desk.history->undo();
        desk.run("H+1");
        QCOMPARE(desk.steps(), 2);
        QVERIFY(!desk.history->canRedo());
        desk.history->undo();
        QCOMPARE(desk.frame(), afterFirst);

        // The list edit undone, then a move: the move takes the move's place,
        // the list edit stays to redo. Redo brings back the step undone last.
        desk.run("+5");
        desk.history->undo();
        desk.run("H+1");
        const Moment moved = desk.frame();
        QCOMPARE(desk.steps(), 3);
        QCOMPARE(desk.history->redoText(), QStringLiteral("Lista"));
        desk.history->undo();
        QCOMPARE(desk.frame(), afterFirst);
        QCOMPARE(desk.history->redoText(), QStringLiteral("Przesuniecie"));
        desk.history->redo();
        QCOMPARE(desk.frame(), moved);
        desk.history->redo();
        QCOMPARE(desk.list.entries(), QList<int>{5});
        QVERIFY(!desk.history->canRedo());
        desk.history->undo();
        desk.history->undo();
        QCOMPARE(desk.frame(), afterFirst);

        // A step undone and redone is closed: the next nudge is its own.
        desk.history->undo();
        desk.history->redo();
        desk.run("H+1");
        QCOMPARE(desk.steps(), 3);
        desk.history->undo();
        QCOMPARE(desk.frame(), afterFirst);
    }

    // After an undo the history knows the models as the undo left them: a
    // box selection or a list edit that differs from that is a step of its
    // own, even when it is the one just undone.
    void stepAfterUndo_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("again");
        QTest::newRow("the box type just undone") << QStringList{"c5", "c12"} << "c12";
        QTest::newRow("the first box type undone") << QStringList{"c5"} << "c5";
        QTest::newRow("the entry just undone") << QStringList{"+3", "+4"} << "+4";
    }
    void stepAfterUndo()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, again);
        HistoryDesk desk;
        const Moment undone = desk.runAndUndo(before);
        const int steps = desk.steps();
        desk.run(again);
        QVERIFY(desk.frame() != undone);
        // The step undone gave way to the new one.
        QCOMPARE(desk.steps(), steps);
        QVERIFY(!desk.history->canRedo());
        desk.history->undo();
        QCOMPARE(desk.frame(), undone);
    }

    // Nudges that come back where they began leave no step.
    void runBackToStart()
    {
        HistoryDesk desk;
        desk.run("+1");
        desk.run("H+2");
        desk.run("H-2");
        QCOMPARE(desk.steps(), 1);
        desk.history->undo();
        QVERIFY(desk.list.entries().isEmpty());
    }

    // A paste that clamps a bar moves it, but that is the paste's doing: no
    // step. Undoing the user's move afterwards goes back within the new range.
    void pasteClampIsNoStep()
    {
        HistoryDesk desk;
        const int start = desk.model->HScroll().value();
        desk.history->moveCell(desk.model->HScroll().maximum(), desk.model->VScroll().value());
        QCOMPARE(desk.steps(), 1);
        desk.pasteImage(imagePicture(QSize(4, 4)));
        // Clamped, then at the cell's offset from the new image's corner.
        QCOMPARE(desk.model->HScroll().value(), 0);
        QCOMPARE(desk.steps(), 1);
        // The paste ended the run: the next nudge is a step of its own.
        desk.run("H-1");
        QCOMPARE(desk.steps(), 2);
        desk.history->undo();
        desk.history->undo();
        QCOMPARE(desk.model->HScroll().value(), start);
        QCOMPARE(desk.steps(), 2);
    }

    // Where a run of moves ends: another layer, a frame placed, a bar's new
    // range; a paste that leaves the ranges as they were does not end it.
    void runs_data()
    {
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<int>("steps");
        QTest::newRow("both bars of the cell") << QStringList{"H+1", "V+1", "H+2"} << 1;
        QTest::newRow("the cell, the shadow, the cell") << QStringList{"H+1", "V+1", "S+1", "H+1"} << 3;
        // A frame placed ends a run, and drops no step.
        QTest::newRow("a frame between") << QStringList{"H+1", "F", "H+1"} << 2;
        QTest::newRow("a list edit, then a frame") << QStringList{"+3", "F"} << 1;
        QTest::newRow("a list edit between") << QStringList{"H+1", "+3", "H+1"} << 3;
        QTest::newRow("a paste of the same size between") << QStringList{"S+1", "P", "T+1"} << 1;
        QTest::newRow("back where it began") << QStringList{"H+2", "V-1", "H-2", "V+1"} << 0;
        QTest::newRow("back where it began, then on") << QStringList{"H+2", "H-2", "H+1"} << 1;
    }
    void runs()
    {
        QFETCH(QStringList, ops);
        QFETCH(int, steps);
        HistoryDesk desk;
        for (const QString &op : ops)
            desk.run(op);
        QCOMPARE(desk.steps(), steps);
        QCOMPARE(desk.log.messages, QStringList());
    }

    // What changes nothing is no step, and the steps undone stay for redo.
    void nothingChangedKeepsRedo_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("a nudge past the bar's end") << QStringList{"H+99999", "+3"} << QStringList{"H+5"};
        QTest::newRow("a move to where the bars are") << QStringList{"S+2", "+3"} << QStringList{"S+0"};
        QTest::newRow("removing with nothing selected") << QStringList{"+3", "+4"} << QStringList{"s-1", "-"};
        QTest::newRow("moving past the list's end") << QStringList{"+3", "+4"} << QStringList{"m1"};
        QTest::newRow("loading the same entries") << QStringList{"L 5,6", "+7"} << QStringList{"L 5,6"};
        QTest::newRow("a crossed-out member") << QStringList{"c5", "c12"} << QStringList{"c8"};
        QTest::newRow("the type shown") << QStringList{"c5", "c12"} << QStringList{"c5"};
    }
    void nothingChangedKeepsRedo()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        HistoryDesk desk;
        const Moment undone = desk.runAndUndo(before);
        for (const QString &op : after)
            desk.run(op);
        QCOMPARE(desk.steps(), before.size());
        QVERIFY(desk.history->canRedo());
        desk.history->redo();
        desk.history->undo();
        QCOMPARE(desk.frame().list.entries, undone.list.entries);
        QCOMPARE(desk.frame().state, undone.state);
    }

    // Steps made on frames of a set, and of the other documents, undone and
    // redone wherever the set stands: a step to another frame drops nothing,
    // and a step made on a frame shows that frame again before it is undone
    // or redone, every other frame's row as it was.
    void stepsAcrossFrames_data()
    {
        QTest::addColumn<QStringList>("ops"); // as run(), and ">N" shows frame N
        QTest::addColumn<int>("undoneOn");    // the frame on screen after one Ctrl+Z, -1 for the one there
        QTest::newRow("a list edit, a frame step") << QStringList{">1", "+3", ">2"} << -1;
        QTest::newRow("a move on frame 2, a step to frame 5") << QStringList{">2", "H+3", "T-1", "|", ">5"} << 2;
        QTest::newRow("a box type on frame 1, a step to frame 3") << QStringList{">1", "c5", ">3"} << 1;
        QTest::newRow("every frame shifted, a step") << QStringList{">1", "M", ">4"} << -1;
        QTest::newRow("a move, a list edit, a step") << QStringList{">3", "V+2", "+7", ">0"} << -1;
    }
    void stepsAcrossFrames()
    {
        QFETCH(QStringList, ops);
        QFETCH(int, undoneOn);
        HistoryDesk desk;
        QVERIFY(QDir().mkpath(desk.dir.file(QStringLiteral("set"))));
        for (int i = 0; i < 6; ++i)
            QVERIFY(imagePicture(QSize(30 + i, 24)).save(desk.dir.file(QStringLiteral("set/f_%1.png").arg(i))));
        desk.frames->open(FrameSet::fromPaths({desk.dir.file(QStringLiteral("set"))}));
        // Every frame visited once, so each has a row of its own.
        for (int i = 1; i < 6; ++i)
            desk.frames->show(i);
        desk.frames->show(0);
        QCOMPARE(desk.frames->log().rows().size(), 6);

        const auto show = [&](int index) { desk.frames->show(index); };
        QList<OffsetLog> logs{desk.frames->log()};
        QList<ListSnapshot> lists{desk.list.snapshot()};
        for (const QString &op : ops) {
            if (op.startsWith('>')) {
                show(op.mid(1).toInt());
                continue;
            }
            if (op == QLatin1String("M"))
                desk.frames->changeFrames(desk.frames->everyFrameShifted(PictureLayer::Image, {2, -1}), QStringLiteral("M"));
            else
                desk.run(op);
            if (op != QLatin1String("|")) {
                logs << desk.frames->log();
                lists << desk.list.snapshot();
            }
        }
        const int shownBefore = desk.frames->index();
        const OffsetLog last = desk.frames->log();
        desk.history->undo();
        QCOMPARE(desk.frames->index(), undoneOn < 0 ? shownBefore : undoneOn);
        // Every row and the list as before the last step, whichever frame it
        // was made on, the frame it was not made on untouched.
        QCOMPARE(desk.frames->log(), logs[logs.size() - 2]);
        QCOMPARE(desk.list.snapshot(), lists[lists.size() - 2]);
        desk.history->redo();
        QCOMPARE(desk.frames->log(), last);
        // All the way back, and forward again.
        while (desk.history->canUndo())
            desk.history->undo();
        QCOMPARE(desk.frames->log(), logs.first());
        QCOMPARE(desk.list.snapshot(), lists.first());
        while (desk.history->canRedo())
            desk.history->redo();
        QCOMPARE(desk.frames->log(), last);
        QCOMPARE(desk.log.messages, QStringList());
    }

    // A change of many frames that leaves every row as it is is no step,
    // and leaves the step before it to undo and redo.
    void framesChangeThatChangesNothing()
    {
        HistoryDesk desk;
        QVERIFY(QDir().mkpath(desk.dir.file(QStringLiteral("set"))));
        for (int i = 0; i < 3; ++i)
            QVERIFY(imagePicture(QSize(30 + i, 24)).save(desk.dir.file(QStringLiteral("set/f_%1.png").arg(i))));
        desk.frames->open(FrameSet::fromPaths({desk.dir.file(QStringLiteral("set"))}));
        const OffsetLog every = desk.frames->everyFrameAt(currentOffsets(*desk.model));
        desk.frames->changeFrames(every, QStringLiteral("A"));
        QCOMPARE(desk.steps(), 1);
        desk.history->undo();
        desk.history->redo();
        desk.frames->changeFrames(desk.frames->everyFrameAt(currentOffsets(*desk.model)), QStringLiteral("A"));
        QCOMPARE(desk.steps(), 1);
        desk.history->undo();
        QVERIFY(desk.frames->log() != every);
        QVERIFY(desk.history->canRedo());
    }

    // A click on a crossed-out member or on the type already shown is no step.
    void clicksThatChangeNothing()
    {
        HistoryDesk desk;
        desk.run("c8"); // type 9, crossed out
        QCOMPARE(desk.steps(), 0);
        desk.run("c2");
        desk.run("c2");
        QCOMPARE(desk.steps(), 1);
    }
};

QTEST_GUILESS_MAIN(TestEditHistory)
#include "tst_edithistory.moc"
