// "Ostatnie": what was opened from files, kept with the dialogs' folders
// for the next start, the latest first and each once, opened again as it
// was; an opening whose file is gone is named and forgotten.

#include "testsupport.h"
#include "ui/fileinput.h"
#include "ui/foldermemory.h"
#include "ui/recentmenu.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvelin;
using Kind = RecentOpening::Kind;

namespace {

struct Memory
{
    QStringList messages;
    FolderMemory folders;
    explicit Memory(const QString &path) : folders(path, [this](const QString &text) { messages << text; }) {}
};

RecentOpening picture(const QString &path) { return {Kind::Image, {path}, {}}; }

// The entries of the window's "Ostatnie" as it opens.
QStringList entries(const Tarvelin &window)
{
    auto *menu = window.findChild<RecentMenu *>(QStringLiteral("recent"));
    if (!menu)
        return {QStringLiteral("no menu")};
    emit menu->aboutToShow();
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return texts;
}

void trigger(const Tarvelin &window, int entry)
{
    auto *menu = window.findChild<RecentMenu *>(QStringLiteral("recent"));
    QVERIFY(menu);
    emit menu->aboutToShow();
    QVERIFY(entry < menu->actions().size());
    menu->actions().at(entry)->trigger();
}

} // namespace

class TestRecent : public QObject
{
    Q_OBJECT

private slots:
    // Each window of a suite starts from what the one before it left.
    void init() { QFile::remove(FolderMemory::defaultPath()); }

    // Kept for the next start beside the folders: the latest first, an
    // opening again moved to the top, the oldest past ten gone; forgotten,
    // one goes and the rest stay.
    void keptForTheNextStart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("folders.json"));
        {
            Memory memory(path);
            memory.folders.remember(QStringLiteral("image"), QStringLiteral("/pictures"));
            for (int i = 0; i < 12; ++i)
                memory.folders.rememberOpened(picture(QStringLiteral("/p/%1.png").arg(i)));
            memory.folders.rememberOpened(picture(QStringLiteral("/p/5.png")));
            memory.folders.rememberOpened({Kind::Frames, {"/set/a_1.png", "/set/a_2.png"}, {}});
            QVERIFY(memory.messages.isEmpty());
        }
        Memory next(path);
        QCOMPARE(next.folders.folder(QStringLiteral("image")), QStringLiteral("/pictures"));
        QList<RecentOpening> want{{Kind::Frames, {"/set/a_1.png", "/set/a_2.png"}, {}}, picture("/p/5.png")};
        for (int i = 11; want.size() < FolderMemory::RecentMost; --i)
            if (i != 5)
                want << picture(QStringLiteral("/p/%1.png").arg(i));
        QCOMPARE(next.folders.recent(), want);
        next.folders.forget(picture("/p/5.png"));
        want.removeAt(1);
        QCOMPARE(Memory(path).folders.recent(), want);
    }

    // What another program or an older file wrote that is no opening is
    // left out, and the rest is read.
    void unknownEntriesLeftOut()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("folders.json"));
        QVERIFY(writeFile(path, R"({"frames": "/f", "recent": [
            {"kind": "image", "paths": ["/a.png"]},
            {"kind": "movie", "paths": ["/b.avi"]},
            {"kind": "shadow", "paths": ["/c.png", "/d.png"]},
            {"kind": "frames", "paths": []},
            7,
            {"kind": "frames", "paths": ["/set"], "first": "/set/x.png"}]})"));
        const Memory memory(path);
        QCOMPARE(memory.folders.recent(),
                 (QList<RecentOpening>{picture("/a.png"), {Kind::Frames, {"/set"}, "/set/x.png"}}));
        QCOMPARE(memory.folders.folder(QStringLiteral("frames")), QStringLiteral("/f"));
    }

    // The file stays small enough to be read again: a set of so many files
    // chosen one by one that ten such would not fit is not kept, and what
    // was kept before stays.
    void aSetTooLongToKeep()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("folders.json"));
        QStringList many;
        for (int i = 0; i < 20000; ++i)
            many << QStringLiteral("/a/long/folder/of/frames/walk_cycle_frame_%1.png").arg(i);
        {
            Memory memory(path);
            memory.folders.remember(QStringLiteral("frames"), QStringLiteral("/a"));
            memory.folders.rememberOpened(picture("/one.png"));
            memory.folders.rememberOpened({Kind::Frames, many, {}});
        }
        QVERIFY(QFileInfo(path).size() < 1024 * 1024);
        const Memory next(path);
        QCOMPARE(next.folders.folder(QStringLiteral("frames")), QStringLiteral("/a"));
        QCOMPARE(next.folders.recent(), QList<RecentOpening>{picture("/one.png")});
    }

    // The window lists what it opened from files, the latest first, and a
    // menu name shows an ampersand as the letter; the clipboard's pictures
    // are no openings. An entry opens it again as it was opened.
    void theMenuOpensAgain()
    {
        WindowDesk w;
        QCOMPARE(entries(*w.window), QStringList{"Brak (off)"});
        const QString set = w.dir.file(QStringLiteral("set"));
        for (const char *name : {"/f_1.png", "/f_2.png", "/f_3.png"})
            QVERIFY(writeFile(set + QLatin1String(name), encoded(imagePicture(QSize(20 + name[3], 12)), "PNG")));
        const QString image = w.dir.file(QStringLiteral("R&D.png"));
        const QString shadow = w.dir.file(QStringLiteral("cien.png"));
        QVERIFY(writeFile(image, encoded(imagePicture(QSize(31, 17)), "PNG")));
        QVERIFY(writeFile(shadow, encoded(shadowPicture(QSize(9, 7)), "PNG")));
        FileInput &files = w.window->fileInput();
        files.openFrames({set}, set + QStringLiteral("/f_2.png"));
        files.openImage(image);
        files.openShadow(shadow);
        files.openFrames({set + QStringLiteral("/f_3.png"), set + QStringLiteral("/f_1.png")});
        w.pasteImage(imagePicture(QSize(5, 5)));
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(entries(*w.window), (QStringList{"&1 Klatki: f_3.png i 1 inny", "&2 Cien: cien.png",
                                                  "&3 Obraz: R&&D.png", "&4 Klatki: set (folder)"}));

        trigger(*w.window, 3);
        const FrameSetDocument &frames = files.frames();
        QVERIFY(frames.isOpen());
        QCOMPARE(frames.count(), 3);
        QCOMPARE(frames.index(), 1);
        QCOMPARE(entries(*w.window).first(), QStringLiteral("&1 Klatki: set (folder)"));
        QCOMPARE(RecentMenu::entryText({Kind::Frames, QStringList(5, set), {}}), QStringLiteral("Klatki: set i 4 inne"));
        trigger(*w.window, 3);
        QVERIFY(!frames.isOpen());
        QCOMPARE(w.model().ImageSize().picture().size(), QSize(31, 17));
        QCOMPARE(w.log.messages, QStringList());

        // The next start offers the same.
        const QStringList before = entries(*w.window);
        WindowDesk next;
        QCOMPARE(entries(*next.window), before);
    }

    // An opening whose file or folder is gone is named when chosen and
    // forgotten, in the menu and for the next start; the others stay.
    // A set's entry counts the files after its first in the Polish form the
    // count takes.
    void countOfTheOthers_data()
    {
        QTest::addColumn<int>("others");
        QTest::addColumn<QString>("entry");
        QTest::newRow("1") << 1 << "Klatki: f.png i 1 inny";
        QTest::newRow("2") << 2 << "Klatki: f.png i 2 inne";
        QTest::newRow("4") << 4 << "Klatki: f.png i 4 inne";
        QTest::newRow("5") << 5 << "Klatki: f.png i 5 innych";
        QTest::newRow("11") << 11 << "Klatki: f.png i 11 innych";
        QTest::newRow("12") << 12 << "Klatki: f.png i 12 innych";
        QTest::newRow("14") << 14 << "Klatki: f.png i 14 innych";
        QTest::newRow("21") << 21 << "Klatki: f.png i 21 innych";
        QTest::newRow("22") << 22 << "Klatki: f.png i 22 inne";
        QTest::newRow("112") << 112 << "Klatki: f.png i 112 innych";
        QTest::newRow("124") << 124 << "Klatki: f.png i 124 inne";
    }
    void countOfTheOthers()
    {
        QFETCH(int, others);
        QFETCH(QString, entry);
        const QStringList set(others + 1, QStringLiteral("/set/f.png"));
        QCOMPARE(RecentMenu::entryText({Kind::Frames, set, {}}), entry);
    }

    void aMissingOneIsNamedAndRemoved()
    {
        WindowDesk w;
        const QString kept = w.dir.file(QStringLiteral("kept.png"));
        const QString gone = w.dir.file(QStringLiteral("gone.png"));
        for (const QString &path : {kept, gone})
            QVERIFY(writeFile(path, encoded(imagePicture(QSize(12, 9)), "PNG")));
        w.window->fileInput().openImage(kept);
        w.window->fileInput().openImage(gone);
        QVERIFY(QFile::remove(gone));
        const QSize shown = w.model().ImageSize().picture().size();
        trigger(*w.window, 0);
        QCOMPARE(w.log.messages, QStringList{QStringLiteral("Nie ma juz ") + QDir::toNativeSeparators(gone) +
                                             QStringLiteral(": usunieto z listy ostatnich.")});
        QCOMPARE(w.model().ImageSize().picture().size(), shown);
        QCOMPARE(entries(*w.window), QStringList{"&1 Obraz: kept.png"});
        WindowDesk next;
        QCOMPARE(entries(*next.window), QStringList{"&1 Obraz: kept.png"});
    }
};

QTEST_MAIN(TestRecent)
#include "tst_recent.moc"
