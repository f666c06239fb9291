// Long work shows a progress dialog once it has gone on for half a second,
// with "Anuluj" where stopping leaves nothing half done, and the title
// counts the frames while a set opens. The time is the test's: a clock by
// which every unit the work reports (a file read, a frame made, a pair
// written) takes as long as the test says, with no sleep.

#include "base/basemessages.h"
#include "base/textformat.h"
#include "core/stiframes.h"
#include "jsd/jsdfile.h"
#include "jsdfixture.h"
#include "sti/stiwriter.h"
#include "testsupport.h"
#include "ui/fileinput.h"
#include "ui/foldermemory.h"
#include "ui/longwork.h"
#include "ui/stiexport.h"
#include "version.h"
#include "windowfixture.h"

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

using namespace tarvelin;

namespace {

// What the dialog and the title showed at one unit of the work.
struct Seen
{
    bool dialog = false;
    QString label;
    int value = -1, maximum = -1;
    bool stoppable = false;
    QString title;
};

// The test's clock: each reading is msPerUnit later than the one before;
// at the reading numbered stopAt (from 1), "Anuluj" is clicked. Every
// reading notes what the window shows.
struct SlowClock
{
    const Tarvelin &window;
    qint64 msPerUnit;
    int stopAt = 0;
    int readings = 0;
    QList<Seen> seen;

    SlowClock(const Tarvelin &w, qint64 ms, int stop = 0) : window(w), msPerUnit(ms), stopAt(stop)
    {
        LongWork::setClock([this] { return read(); });
    }
    ~SlowClock() { LongWork::setClock({}); }

    qint64 read()
    {
        Seen now;
        now.title = window.windowTitle();
        if (auto *dialog = window.findChild<QProgressDialog *>(QStringLiteral("progress"))) {
            now.dialog = dialog->isVisible();
            now.label = dialog->labelText();
            now.value = dialog->value();
            now.maximum = dialog->maximum();
            QPushButton *cancel = dialog->findChild<QPushButton *>();
            now.stoppable = cancel && cancel->isVisible() && cancel->text() == QLatin1String("Anuluj");
            if (readings + 1 == stopAt && cancel)
                cancel->click();
        }
        seen << now;
        return msPerUnit * readings++;
    }
    bool dialogShown() const
    {
        for (const Seen &s : seen)
            if (s.dialog)
                return true;
        return false;
    }
};

bool noDialogLeft(const Tarvelin &window) { return !window.findChild<QProgressDialog *>(); }

bool writeFrames(const WindowDesk &w, const QString &folder, int count)
{
    for (int i = 1; i <= count; ++i)
        if (!writeFile(w.dir.file(folder + QStringLiteral("/f_%1.png").arg(i)),
                       encoded(imagePicture(QSize(10 + i, 8)), "PNG")))
            return false;
    return true;
}

// An STI of three subimages, with its shadow when asked.
bool writeStiFile(const QString &path, bool shadow)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QList<StiFrame> three(3, StiFrame{drawnPixels(imagePicture(QSize(6, 5))), {-1, -2}, {}});
    if (!writeSti(path, three))
        return false;
    return !shadow || writeSti(stiShadowPath(path), three);
}

QString plainTitle() { return windowTitle(VersionMajor, VersionMinor, VersionRevision); }

} // namespace

class TestLongWork : public QObject
{
    Q_OBJECT

private slots:
    void init() { QFile::remove(FolderMemory::defaultPath()); }

    // A slow open: the dialog comes once half a second has gone, says
    // what is being opened and how many frames so far, offers "Anuluj",
    // and the title counts the frames too; it goes with the work. Pictures
    // cost a unit each, STI files (and their shadows) a unit a file read.
    void aSlowOpenShowsItsProgress_data()
    {
        QTest::addColumn<bool>("sti");
        QTest::addColumn<int>("framesPerFile");
        QTest::newRow("picture files") << false << 1;
        QTest::newRow("STI files with shadows") << true << 3;
    }
    void aSlowOpenShowsItsProgress()
    {
        QFETCH(bool, sti);
        QFETCH(int, framesPerFile);
        WindowDesk w;
        const int files = 12;
        if (sti) {
            for (int i = 1; i <= files; ++i)
                QVERIFY(writeStiFile(w.dir.file(QStringLiteral("set/S%1.STI").arg(i)), true));
        } else {
            QVERIFY(writeFrames(w, QStringLiteral("set"), files));
        }
        SlowClock clock(*w.window, 100);
        w.window->fileInput().openFrames({w.dir.file(QStringLiteral("set"))});
        QVERIFY(noDialogLeft(*w.window));
        const FrameSetDocument &frames = w.window->fileInput().frames();
        QCOMPARE(frames.count(), files * framesPerFile);
        QCOMPARE(w.log.messages, QStringList());
        QVERIFY(w.window->windowTitle().startsWith(plainTitle() + QStringLiteral(" - ") + frames.caption()));

        // Nothing before half a second, then every unit.
        QVERIFY(clock.dialogShown());
        qint64 found = 0;
        for (qsizetype i = 0; i < clock.seen.size(); ++i) {
            const Seen &s = clock.seen[i];
            QCOMPARE(s.dialog, i > LongWork::ShownAfterMs / 100);
            if (!s.dialog)
                continue;
            QVERIFY(s.stoppable);
            QCOMPARE(s.maximum, files);
            QVERIFY2(s.label.startsWith(QStringLiteral("Otwieranie zestawu: ")), qPrintable(s.label));
            const QString counted = s.title.section(QStringLiteral("otwieranie klatek: "), 1);
            QVERIFY2(s.title.startsWith(plainTitle() + QStringLiteral(" - otwieranie klatek: ")), qPrintable(s.title));
            QVERIFY(counted.toLongLong() >= found);
            found = counted.toLongLong();
            QVERIFY2(s.label.contains(QString::number(found)), qPrintable(s.label));
        }
        QVERIFY(found >= files * framesPerFile / 2);
    }

    // Quick work shows the cursor alone: no dialog, and the title names
    // the frame at once.
    void quickWorkShowsNoDialog()
    {
        WindowDesk w;
        QVERIFY(writeFrames(w, QStringLiteral("set"), 12));
        SlowClock clock(*w.window, 1);
        w.window->fileInput().openFrames({w.dir.file(QStringLiteral("set"))});
        QVERIFY(!clock.dialogShown());
        for (const Seen &s : clock.seen)
            QVERIFY2(!s.title.contains(QStringLiteral("otwieranie")), qPrintable(s.title));
        QCOMPARE(w.window->fileInput().frames().count(), 12);
    }

    // Folders without a picture, slow to list: the title counts while they
    // are read and is the window's own again when nothing opened.
    void aSlowOpenOfNothing()
    {
        WindowDesk w;
        QStringList folders;
        for (int i = 0; i < 8; ++i) {
            folders << w.dir.file(QStringLiteral("empty%1").arg(i));
            QVERIFY(QDir().mkpath(folders.last()));
        }
        SlowClock clock(*w.window, 100);
        w.window->fileInput().openFrames(folders);
        QVERIFY(clock.dialogShown());
        QVERIFY(clock.seen.last().title.contains(QStringLiteral("otwieranie klatek: 0")));
        QCOMPARE(w.window->windowTitle(), plainTitle());
        QCOMPARE(w.log.messages.size(), 1);
    }

    // An open stopped keeps the set on screen as it was, its title too,
    // and says nothing; what was not opened is no recent opening.
    void aStoppedOpenKeepsTheSet()
    {
        WindowDesk w;
        QVERIFY(writeFrames(w, QStringLiteral("first"), 3));
        QVERIFY(writeFrames(w, QStringLiteral("second"), 12));
        FileInput &files = w.window->fileInput();
        files.openFrames({w.dir.file(QStringLiteral("first"))});
        files.step(1);
        const QString title = w.window->windowTitle();
        {
            SlowClock clock(*w.window, 100, 8);
            files.openFrames({w.dir.file(QStringLiteral("second"))});
            QVERIFY(clock.dialogShown());
        }
        QVERIFY(noDialogLeft(*w.window));
        QCOMPARE(files.frames().count(), 3);
        QCOMPARE(files.frames().index(), 1);
        QCOMPARE(w.window->windowTitle(), title);
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(w.model().ImageSize().picture().size(), QSize(12, 8));
        FolderMemory memory(FolderMemory::defaultPath(), {});
        QCOMPARE(memory.recent().size(), 1);
    }

    // Ctrl+W stopped between pairs: the pairs before are written whole,
    // the one after stays byte for byte, the notes say both, and no
    // message box.
    void aStoppedStiWriteKeepsThePairsAfter()
    {
        WindowDesk w;
        QStringList names;
        for (const char *name : {"set/A.STI", "set/B.STI", "set/C.STI"}) {
            names << w.dir.file(QLatin1String(name));
            QVERIFY(writeStiFile(names.last(), true));
        }
        const QString &c = names[2];
        const QByteArray cBefore = readBytes(c), cShadowBefore = readBytes(stiShadowPath(c));
        FileInput &files = w.window->fileInput();
        files.openFrames({w.dir.file(QStringLiteral("set"))});
        QCOMPARE(files.frames().count(), 9);
        for (int frame : {0, 3, 6}) {
            while (files.frames().index() < frame)
                files.step(1);
            const QPoint cell = w.model().barsOf(BarLayer::Cell);
            w.window->history().moveCell(cell.x() + 2, cell.y() + 1);
        }
        const QByteArray aBefore = readBytes(names[0]);
        bool written = true;
        {
            // Read at the start, before A, before B (the dialog comes),
            // before C: C is stopped.
            SlowClock clock(*w.window, 400, 4);
            written = files.writeSti();
            QVERIFY(clock.dialogShown());
        }
        QVERIFY(!written);
        QVERIFY(noDialogLeft(*w.window));
        QVERIFY(readBytes(names[0]) != aBefore);
        QCOMPARE(readBytes(c), cBefore);
        QCOMPARE(readBytes(stiShadowPath(c)), cShadowBefore);
        QCOMPARE(w.log.messages, QStringList());
        auto *note = w.window->findChild<QLabel *>(QStringLiteral("note"));
        QVERIFY(note && !note->isHidden());
        QCOMPARE(note->toolTip(), QStringLiteral("Zapisano 1 przesuniecie w A.STI.\nZapisano 1 przesuniecie w A_SH.STI.\n"
                                                     "Zapisano 1 przesuniecie w B.STI.\nZapisano 1 przesuniecie w "
                                                     "B_SH.STI.\n") +
                                      stoppedNote());
        QCOMPARE(files.unwrittenSti(), (QStringList{QStringLiteral("C.STI"), QStringLiteral("C_SH.STI")}));
    }

    // Ctrl+E, "Buduj" and Ctrl+Shift+M stopped write nothing and change
    // nothing: no file, the old TARVELIN.JSD, every row as it was and no
    // step; a note says it for the writes.
    void stoppedWorkChangesNothing_data()
    {
        QTest::addColumn<QString>("work");
        QTest::newRow("Ctrl+E") << "export";
        QTest::newRow("Buduj") << "build";
        QTest::newRow("Ctrl+Shift+M") << "shift";
    }
    void stoppedWorkChangesNothing()
    {
        QFETCH(QString, work);
        WindowDesk w;
        w.dir.copyShippedAssets();
        QVERIFY(writeFrames(w, QStringLiteral("set"), 10));
        const QString output = w.dir.file(QStringLiteral("TARVELIN.JSD"));
        const QByteArray oldOutput(300, char(0x5A));
        QVERIFY(writeBytes(output, oldOutput));
        FileInput &files = w.window->fileInput();
        files.openFrames({w.dir.file(QStringLiteral("set"))});
        for (int type : {3, 5, 7, 3, 5, 7})
            w.window->buildList().add(qint16(type));
        const OffsetLog log = files.frames().log();
        const int steps = stepsOf(w.window->history());
        const QString exported = w.dir.file(QStringLiteral("OUT.STI"));
        {
            SlowClock clock(*w.window, 200, 5);
            if (work == QLatin1String("export"))
                QVERIFY(!w.window->stiExport().exportTo(exported));
            else if (work == QLatin1String("build"))
                w.get<QPushButton>("Btn_BuildJSD")->click();
            else
                files.shiftFrames(PictureLayer::Image, {3, -1});
            QVERIFY(clock.dialogShown());
        }
        QVERIFY(noDialogLeft(*w.window));
        QVERIFY(!QFile::exists(exported));
        QCOMPARE(readBytes(output), oldOutput);
        QCOMPARE(files.frames().log(), log);
        QCOMPARE(stepsOf(w.window->history()), steps);
        QCOMPARE(w.log.messages, QStringList());
        auto *note = w.window->findChild<QLabel *>(QStringLiteral("note"));
        if (work == QLatin1String("shift"))
            QVERIFY(!note || note->isHidden());
        else
            QVERIFY(note && !note->isHidden() && note->toolTip() == stoppedNote());
    }
};

QTEST_MAIN(TestLongWork)
#include "tst_longwork.moc"
