// Pictures from files as the user gives them: the open keys, drops on the
// views and the command line, each through the paste of its layer, so that
// a file gives exactly what the same picture pasted from the clipboard
// gives. Also the window's side of frame sets: keys, title, clipboard text.

#include "callwatch.h"
#include "jsdfixture.h"
#include "pictureformats.h"
#include "testsupport.h"
#include "ui/commandline.h"
#include "core/coremessages.h"
#include "core/offsetlog.h"
#include "history/edithistory.h"
#include "core/offsetlogreader.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdmessages.h"
#include "base/textformat.h"
#include "ui/fileinput.h"
#include "ui/foldermemory.h"
#include "ui/stiexport.h"
#include "sti/stifile.h"
#include "sti/stiwriter.h"
#include "core/stiframes.h"
#include "sti/stimessages.h"
#include "base/basemessages.h"
#include "version.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QDialog>
#include <QRadioButton>
#include <QSpinBox>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

using namespace tarvelin;

namespace {

// Hands the dialogs' answers to the window and notes the folders they
// were opened in.
struct Answers
{
    QStringList files;
    QString folder;
    QString save;
    QStringList openedIn;
};

void answerDialogs(Tarvelin &window, Answers &answers)
{
    const FileDialogs::Chooser chooser{
        [&answers](const QString &, const QString &folder, const QString &) {
            answers.openedIn << folder;
            return answers.files.value(0);
        },
        [&answers](const QString &, const QString &folder, const QString &) {
            answers.openedIn << folder;
            return answers.files;
        },
        [&answers](const QString &, const QString &folder) {
            answers.openedIn << folder;
            return answers.folder;
        },
        [&answers](const QString &, const QString &path, const QString &) {
            answers.openedIn << path;
            return answers.save;
        },
    };
    window.fileInput().setChooser(chooser);
    window.stiExport().setChooser(chooser);
}

// A key on the window as the user presses it: the shortcut map sees it
// first, whichever control has the focus.
void press(WindowDesk &w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : w.window.get(), key, modifiers);
}

// Ctrl+Shift+F on a folder of the desk.
void openFrameFolder(WindowDesk &w, Answers &answers, const QString &folder)
{
    answers.folder = w.dir.file(folder);
    press(w, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
}

void showActive(WindowDesk &w)
{
    w.window->show();
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
}

// The window shown with the desk's folder set/ open as a frame set, as
// Ctrl+Shift+F opens it.
void openTheSet(WindowDesk &w, Answers &answers)
{
    showActive(w);
    answerDialogs(*w.window, answers);
    openFrameFolder(w, answers, QStringLiteral("set"));
}

// Everything the user can see or read of the workspace, compared between
// two windows.
void compareWorkspaces(const WindowDesk &got, const WindowDesk &want)
{
    const WorkspaceState &a = got.state(), &b = want.state();
    QCOMPARE(QPoint(a.ImageX, a.ImageY), QPoint(b.ImageX, b.ImageY));
    QCOMPARE(QPoint(a.ShadowX, a.ShadowY), QPoint(b.ShadowX, b.ShadowY));
    QCOMPARE(QPoint(a.BoxX, a.BoxY), QPoint(b.BoxX, b.BoxY));
    QCOMPARE(QPoint(a.JSDX, a.JSDY), QPoint(b.JSDX, b.JSDY));
    QCOMPARE(a.JSDType, b.JSDType);
    QCOMPARE(got.imageLabel(), want.imageLabel());
    QCOMPARE(got.shadowLabel(), want.shadowLabel());
    QCOMPARE(got.get<QLabel>("STIRow")->text(), want.get<QLabel>("STIRow")->text());
    QCOMPARE(got.get<QLabel>("STICol")->text(), want.get<QLabel>("STICol")->text());
    for (const char *bar : {"HScroll", "VScroll", "HSScroll", "VSScroll"}) {
        const QScrollBar *x = got.get<QScrollBar>(bar), *y = want.get<QScrollBar>(bar);
        QCOMPARE(QList<int>({x->minimum(), x->maximum(), x->value()}),
                 QList<int>({y->minimum(), y->maximum(), y->value()}));
    }
    const Workspace &m = got.model(), &n = want.model();
    QCOMPARE(m.ImageSize().picture().convertToFormat(QImage::Format_RGB32),
             n.ImageSize().picture().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(m.ShadowSize().picture().convertToFormat(QImage::Format_RGB32),
             n.ShadowSize().picture().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(got.canvas(), want.canvas());
}

// Bars moved before the pictures come, so the pastes' clamping and the
// cell's reset show.
void moveBars(WindowDesk &w)
{
    w.get<QScrollBar>("HScroll")->setValue(4);
    w.get<QScrollBar>("VSScroll")->setValue(-3);
}

const QImage &sourceImage()
{
    static const QImage picture = imagePicture(QSize(41, 20));
    return picture;
}

const QImage &sourceShadow()
{
    static const QImage picture = shadowPicture(QSize(25, 15));
    return picture;
}

// Frames set/NAME_1.png to set/NAME_count.png, frame i base + i * step in
// size, so that each step changes the picture.
bool writeFrames(WindowDesk &w, const QString &name, int count, QSize base, QSize step)
{
    for (int i = 1; i <= count; ++i)
        if (!writeFile(w.dir.file(QStringLiteral("set/") + name + QStringLiteral("_%1.png").arg(i)),
                       encoded(imagePicture(base + i * step), "PNG")))
            return false;
    return true;
}

// A walk frame: a key-coloured background and a figure, one that matches
// itself only when laid exactly over itself, with its top-left corner at
// figure (not at the frame's corner, whose pixel is the key).
QImage walkFrame(QSize size, QPoint figure, QSize body = QSize(9, 14))
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    for (int y = 0; y < body.height(); ++y)
        for (int x = 0; x < body.width(); ++x)
            if ((x * 7 + y * 3) % 5 != 0 || y == 0)
                picture.setPixel(figure.x() + x, figure.y() + y, qRgb(40 + 10 * x % 200, 90, 20 + 7 * y % 200));
    return picture;
}

} // namespace

class TestFileInput : public QObject
{
    Q_OBJECT

private slots:
    // Each format, by each way a file comes in, gives the state, captions,
    // bars and canvas of the same picture pasted from the clipboard.
    void fileIsLikeClipboard_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("route");
        const QList<PictureFormat> formats = pictureFormats();
        for (int f = 0; f < formats.size(); ++f)
            for (const char *route : {"Ctrl+O", "drop on ImageSource", "drop on canvas", "command line"})
                QTest::addRow("%s, %s", formats[f].name, route) << f << QString::fromLatin1(route);
    }
    void fileIsLikeClipboard()
    {
        QFETCH(int, format);
        QFETCH(QString, route);
        const PictureFormat kind = pictureFormats()[format];
        const QImage image = kind.keepsAlpha ? withAlpha(sourceImage()) : sourceImage();
        const QImage shadow = kind.keepsAlpha ? withAlpha(sourceShadow()) : sourceShadow();
        const QByteArray imageBytes = kind.encode(image), shadowBytes = kind.encode(shadow);

        WindowDesk clipboard;
        moveBars(clipboard);
        clipboard.pasteImage(kind.expected(image, imageBytes));
        clipboard.pasteShadow(kind.expected(shadow, shadowBytes));
        QVERIFY(clipboard.log.messages.isEmpty());

        WindowDesk files;
        const QString imagePath = files.dir.file(QStringLiteral("sprites/walk 01.") + QLatin1String(kind.suffix));
        const QString shadowPath = files.dir.file(QStringLiteral("sprites/walk 01 cien.") + QLatin1String(kind.suffix));
        QVERIFY(writeFile(imagePath, imageBytes));
        QVERIFY(writeFile(shadowPath, shadowBytes));
        moveBars(files);
        if (route == QLatin1String("Ctrl+O")) {
            showActive(files);
            Answers answers;
            answerDialogs(*files.window, answers);
            answers.files = {imagePath};
            press(files, Qt::Key_O, Qt::ControlModifier);
            answers.files = {shadowPath};
            press(files, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(answers.openedIn.size(), 2);
        } else if (route.startsWith(QLatin1String("drop"))) {
            QVERIFY(dropFiles(files.get<QWidget>(route.endsWith(QLatin1String("canvas")) ? "WorkImage" : "ImageSource"),
                              {imagePath}));
            QVERIFY(dropFiles(files.get<QWidget>("ShadowSource"), {shadowPath}));
        } else {
            const CommandLine line = parseCommandLine({QStringLiteral("tarvelin"), imagePath, shadowPath});
            QCOMPARE(line.action, CommandLine::Action::Window);
            openFromCommandLine(files.window->fileInput(), line);
        }
        QCOMPARE(files.log.messages, QStringList());
        compareWorkspaces(files, clipboard);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A file that cannot be used changes nothing and gets one message that
    // names it and says why, by every way it can come in.
    void unusableFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("shadow");
        QTest::addColumn<QString>("reason");
        const struct
        {
            const char *kind, *reason;
        } kinds[] = {
            {"missing", "brak pliku"},
            {"a file on the way", "nie mozna odczytac pliku: czesc sciezki nie jest folderem"},
            {"text", "nieznany format obrazka"},
            {"empty", "nieznany format obrazka"},
            {"BMP cut to half", "plik jest uszkodzony (dane koncza sie przedwczesnie)"},
            {"PNG damaged", "plik jest uszkodzony"},
            {"PCX cut to half", "plik jest uszkodzony (dane koncza sie przedwczesnie)"},
            {"PCX 60000 x 60000, header only", "obrazek jest za duzy (60000 x 60000, ponad "},
        };
        for (const auto &k : kinds)
            for (const char *route : {"Ctrl+O", "drop", "command line"})
                for (const bool shadow : {false, true})
                    QTest::addRow("%s, %s, %s", k.kind, route, shadow ? "shadow" : "image")
                        << QString::fromLatin1(k.kind) << QString::fromLatin1(route) << shadow
                        << QString::fromLatin1(k.reason);
    }
    void unusableFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, route);
        QFETCH(bool, shadow);
        QFETCH(QString, reason);
        const auto prepare = [](WindowDesk &desk) {
            desk.pasteImage(sourceImage());
            desk.pasteShadow(sourceShadow());
            desk.get<QScrollBar>("HScroll")->setValue(3);
            desk.get<QScrollBar>("VSScroll")->setValue(-2);
        };
        // On the command line a bad shadow follows a good image, which is
        // pasted as "Wklej Obraz" would.
        const bool imageFirst = shadow && route == QLatin1String("command line");
        WindowDesk reference;
        prepare(reference);
        if (imageFirst)
            reference.pasteImage(sourceImage());
        WindowDesk w;
        prepare(w);
        const Snapshot before(w.model());
        const QString titleBefore = w.window->windowTitle();

        const QString path = w.dir.file(QStringLiteral("in/bad.file"));
        const QByteArray bmp = tarvelin::assets::bmp24(imagePicture(QSize(37, 23)));
        const QByteArray pcxBytes = pcx(imagePicture(QSize(37, 23)));
        QByteArray png = encoded(imagePicture(QSize(37, 23)), "PNG");
        png.replace(40, 30, QByteArray(30, '\x55'));
        const QMap<QString, QByteArray> contents{
            {QStringLiteral("text"), QByteArray("image -2,0 shadow 4,3 type 7\n")},
            {QStringLiteral("empty"), QByteArray()},
            {QStringLiteral("BMP cut to half"), bmp.left(bmp.size() / 2)},
            {QStringLiteral("PNG damaged"), png},
            {QStringLiteral("PCX cut to half"), pcxBytes.left(pcxBytes.size() / 2)},
            {QStringLiteral("PCX 60000 x 60000, header only"), pcxHeaderOnly(60000, 60000)},
        };
        if (kind == QLatin1String("missing"))
            QDir().mkpath(QFileInfo(path).absolutePath());
        else if (kind == QLatin1String("a file on the way"))
            QVERIFY(writeFile(QFileInfo(path).absolutePath(), "not a folder"));
        else
            QVERIFY(writeFile(path, contents.value(kind)));

        if (route == QLatin1String("Ctrl+O")) {
            showActive(w);
            Answers answers;
            answerDialogs(*w.window, answers);
            answers.files = {path};
            press(w, Qt::Key_O, shadow ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        } else if (route == QLatin1String("drop")) {
            QVERIFY(dropFiles(w.get<QWidget>(shadow ? "ShadowSource" : "WorkImage"), {path}));
        } else {
            const QString image = shadow ? w.dir.file(QStringLiteral("image.bmp")) : path;
            if (shadow)
                QVERIFY(writeFile(image, tarvelin::assets::bmp24(sourceImage())));
            openFromCommandLine(w.window->fileInput(),
                                parseCommandLine(shadow ? QStringList{QStringLiteral("tarvelin"), image, path}
                                                        : QStringList{QStringLiteral("tarvelin"), path}));
        }

        QCOMPARE(w.log.messages.size(), 1);
        const QString expected = QStringLiteral("Nie mozna wczytac %1 %2: %3")
                                     .arg(shadow ? QStringLiteral("cienia") : QStringLiteral("obrazu"),
                                          QDir::toNativeSeparators(path), reason);
        QVERIFY2(w.log.messages.first().startsWith(expected), qPrintable(w.log.messages.first()));
        QVERIFY(w.log.messages.first().endsWith(QLatin1Char('.')));
        if (!imageFirst)
            Snapshot(w.model()).compare(before);
        compareWorkspaces(w, reference);
        QCOMPARE(w.window->windowTitle(), titleBefore);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Each open dialog starts in the folder it was last left in, also in
    // the next window; a cancelled dialog changes nothing. With a folder in
    // the file's place the window says once that the folders cannot be kept,
    // and they hold until it closes.
    void dialogsRememberTheirFolders_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("kept") << false;
        QTest::newRow("a folder in the file's place") << true;
    }
    void dialogsRememberTheirFolders()
    {
        QFETCH(bool, blocked);
        const QString store = FolderMemory::defaultPath();
        QFile::remove(store);
        if (blocked)
            QVERIFY(QDir().mkpath(store));
        ProgramDir pictures;
        const QString image = pictures.file(QStringLiteral("images/a.bmp"));
        const QString shadow = pictures.file(QStringLiteral("shadows/a.bmp"));
        QVERIFY(writeFile(image, tarvelin::assets::bmp24(sourceImage())));
        QVERIFY(writeFile(shadow, tarvelin::assets::bmp24(sourceShadow())));
        {
            WindowDesk w;
            showActive(w);
            Answers answers;
            answerDialogs(*w.window, answers);
            press(w, Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(answers.openedIn, QStringList({QString()}));
            QVERIFY(!w.model().ImageSize().hasPicture());
            answers.files = {image};
            press(w, Qt::Key_O, Qt::ControlModifier);
            answers.files = {shadow};
            press(w, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(w.model().ImageSize().hasPicture());
            QVERIFY(w.model().ShadowSize().hasPicture());
            answers.files.clear();
            press(w, Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(answers.openedIn.last(), QFileInfo(image).absolutePath());
            const QString unkept = QStringLiteral("Nie mozna zapisac ") + QDir::toNativeSeparators(store) +
                                   QStringLiteral(": w tym miejscu jest folder. Foldery okien wyboru plikow i "
                                                  "ostatnie pliki nie beda zapamietane.");
            QCOMPARE(w.log.messages, blocked ? QStringList({unkept}) : QStringList());
        }
        if (blocked)
            QVERIFY(QDir().rmdir(store));
        WindowDesk next;
        showActive(next);
        Answers answers;
        answerDialogs(*next.window, answers);
        press(next, Qt::Key_O, Qt::ControlModifier);
        press(next, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(answers.openedIn, blocked ? QStringList({QString(), QString()})
                                           : QStringList({QFileInfo(image).absolutePath(),
                                                          QFileInfo(shadow).absolutePath()}));
    }

    // The folders a run remembers are its own: another run of this suite
    // at the same time, remembering folders of its own, changes none of them.
    void rememberedFoldersAreThisRunsOwn()
    {
        ProgramDir pictures;
        const QString image = pictures.file(QStringLiteral("mine/a.bmp"));
        QVERIFY(writeFile(image, tarvelin::assets::bmp24(sourceImage())));
        {
            WindowDesk w;
            showActive(w);
            Answers answers;
            answerDialogs(*w.window, answers);
            answers.files = {image};
            press(w, Qt::Key_O, Qt::ControlModifier);
        }
        QProcess other;
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("dialogsRememberTheirFolders")});
        QVERIFY(other.waitForFinished(120000));
        QVERIFY2(other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0, other.readAll().constData());
        WindowDesk next;
        showActive(next);
        Answers answers;
        answerDialogs(*next.window, answers);
        press(next, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(answers.openedIn, QStringList({QFileInfo(image).absolutePath()}));
    }

    // Drops that are no files are left to the view, and change nothing.
    void dropWithoutFilesIsRefused()
    {
        WindowDesk w;
        auto *canvas = w.get<QWidget>("WorkImage");
        QMimeData data;
        data.setText(QStringLiteral("walk_01.png"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        enter.setAccepted(false);
        QCoreApplication::sendEvent(canvas, &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!w.model().ImageSize().hasPicture());
    }

    // The frame keys reach the set from whichever control has the focus;
    // plain PgDn stays the bar's. The title keeps the program's own title and
    // shows the frame after it.
    void frameKeysAndTitle()
    {
        WindowDesk w;
        const QString plainTitle = windowTitle(VersionMajor, VersionMinor, VersionRevision);
        QCOMPARE(w.window->windowTitle(), plainTitle);
        for (const char *name : {"walk_01.png", "walk_02.png", "walk_03.png"})
            QVERIFY(writeFile(w.dir.file(QStringLiteral("set/") + QLatin1String(name)),
                              encoded(imagePicture(QSize(30 + 3 * int(name[6] - '0'), 20)), "PNG")));
        showActive(w);
        Answers answers;
        answerDialogs(*w.window, answers);
        // Each new set here is opened over a log nobody wants kept.
        QStringList asked;
        ListQuestions questions;
        questions.ask = [&asked](ListQuestions::Question, const QString &text,
                                 std::function<void(ListQuestions::Answer)> reply) {
            asked << text;
            reply(ListQuestions::Answer::Discard);
        };
        w.window->setListQuestions(questions);
        // One file stands for its folder, shown from that file.
        answers.files = {w.dir.file(QStringLiteral("set/walk_02.png"))};
        press(w, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 2/3 walk_02.png - bez cienia"));
        QCOMPARE(w.model().ImageSize().width(), 36 * 15);

        auto *bar = w.get<QScrollBar>("HScroll");
        bar->setFocus();
        bar->setValue(10);
        press(w, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 3/3 walk_03.png - bez cienia"));
        QCOMPARE(bar->value(), 10);
        QCOMPARE(w.cellAt(), w.imageAt() + QPoint(10, 0));
        press(w, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.log.beeps, 1);
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 3/3 walk_03.png - bez cienia"));
        press(w, Qt::Key_PageDown, Qt::NoModifier);
        QCOMPARE(bar->value(), 10 + ScrollBar::PageStep);
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 3/3 walk_03.png - bez cienia"));

        w.get<QWidget>("JSDList")->setFocus();
        // Frame 2 is shown at the offsets it was left with; frame 1, not
        // visited yet, starts from them.
        press(w, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(w.cellAt(), w.imageAt() + QPoint(10, 0));
        press(w, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 1/3 walk_01.png - bez cienia"));
        QCOMPARE(w.cellAt(), w.imageAt() + QPoint(10, 0));

        // Several files are just those; a folder, by its dialog or dropped
        // on the canvas, is all its pictures.
        answers.files = {w.dir.file(QStringLiteral("set/walk_03.png")), w.dir.file(QStringLiteral("set/walk_01.png"))};
        press(w, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 1/2 walk_01.png - bez cienia"));
        openFrameFolder(w, answers, QStringLiteral("set"));
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 1/3 walk_01.png - bez cienia"));
        press(w, Qt::Key_PageDown, Qt::ControlModifier);
        QVERIFY(dropFiles(w.get<QWidget>("WorkImage"), {w.dir.file(QStringLiteral("set"))}));
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 1/3 walk_01.png - bez cienia"));
        QVERIFY(w.log.messages.isEmpty());
        // Asked before the two files, whose set replaced one with a move not
        // saved; not before the folder's dialog nor before the drop, whose
        // sets replaced ones only looked at.
        QCOMPARE(asked.size(), 1);

        // A folder without pictures is named, and the set stays.
        QDir().mkpath(w.dir.file(QStringLiteral("empty")));
        openFrameFolder(w, answers, QStringLiteral("empty"));
        QCOMPARE(w.log.messages.size(), 1);
        QVERIFY(w.log.messages.first().contains(QDir::toNativeSeparators(w.dir.file(QStringLiteral("empty")))));
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 1/3 walk_01.png - bez cienia"));
    }

    // Ctrl+Shift+A and Ctrl+Shift+M change every frame's row, the frame on
    // screen and those not visited yet too, in one step: Ctrl+Z puts every
    // row back, Ctrl+Y brings the change again, and a step to a frame shows
    // it at its new row. Ctrl+Shift+A gives every frame the type of the
    // frame on screen when it has one, and takes none away when it has
    // none; Ctrl+Shift+M moves offsets only, a frame not visited keeping
    // no type.
    void manyFramesAtOnce_data()
    {
        QTest::addColumn<QString>("how");   // "all", or "image" or "shadow" with by
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<int>("typed");     // the type clicked on the frame on screen, or 0
        QTest::newRow("Ctrl+Shift+A") << "all" << QPoint() << 5;
        QTest::newRow("Ctrl+Shift+A from a frame with no type") << "all" << QPoint() << 0;
        QTest::newRow("Ctrl+Shift+M, the image") << "image" << QPoint(3, -2) << 5;
        QTest::newRow("Ctrl+Shift+M, the shadow") << "shadow" << QPoint(-4, 5) << 0;
    }
    void manyFramesAtOnce()
    {
        QFETCH(QString, how);
        QFETCH(QPoint, by);
        QFETCH(int, typed);
        WindowDesk w;
        layStandInBoxes(w.dir);
        QVERIFY(writeFrames(w, QStringLiteral("m"), 3, QSize(24, 18), QSize(2, 0)));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/m_1_shadow.png")), encoded(sourceShadow(), "PNG")));
        Answers answers;
        openTheSet(w, answers);
        auto *canvas = w.get<QWidget>("WorkImage");
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
        w.window->JSDImage_Click(2);
        press(w, Qt::Key_PageDown, Qt::ControlModifier);
        if (typed)
            w.window->JSDImage_Click(qint16(typed - 1));
        canvas->setFocus();
        for (int k = 0; k < 3; ++k)
            QTest::keyClick(canvas, Qt::Key_Left);
        const FrameSetDocument &frames = w.window->fileInput().frames();
        const OffsetLog before = frames.log();
        QCOMPARE(before.rows().size(), 2);
        const int steps = stepsOf(w.window->history());
        const Offsets onScreen = currentOffsets(w.model());

        QList<Offsets> want;
        QCOMPARE(onScreen.type, qint16(typed));
        for (int i = 0; i < 3; ++i) {
            Offsets o = i < 2 ? before.rows().at(i).offsets : Offsets{onScreen.imageX, onScreen.imageY,
                                                                      onScreen.shadowX, onScreen.shadowY, 0};
            if (how == QLatin1String("all"))
                o = {onScreen.imageX, onScreen.imageY, onScreen.shadowX, onScreen.shadowY,
                     typed ? onScreen.type : o.type};
            else if (how == QLatin1String("image"))
                o.imageX += by.x(), o.imageY += by.y();
            else
                o.shadowX += by.x(), o.shadowY += by.y();
            want << o;
        }
        if (how == QLatin1String("all")) {
            press(w, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            press(w, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
            auto *dialog = w.window->findChild<QDialog *>(QStringLiteral("FrameShiftDialog"));
            QVERIFY(dialog && dialog->isVisible());
            dialog->findChild<QRadioButton *>(how)->setChecked(true);
            dialog->findChild<QSpinBox *>(QStringLiteral("dx"))->setValue(by.x());
            dialog->findChild<QSpinBox *>(QStringLiteral("dy"))->setValue(by.y());
            QTest::keyClick(dialog, Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
        }
        const auto rows = [&frames] {
            QList<Offsets> list;
            const OffsetLog log = frames.log();
            for (const OffsetLog::Row &row : log.rows())
                list << row.offsets;
            return list;
        };
        QCOMPARE(rows(), want);
        QCOMPARE(currentOffsets(w.model()), want[1]);
        QCOMPARE(stepsOf(w.window->history()), steps + 1);

        press(w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(frames.log(), before);
        QCOMPARE(currentOffsets(w.model()), onScreen);
        press(w, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(rows(), want);
        QCOMPARE(currentOffsets(w.model()), want[1]);
        for (const int i : {2, 0}) {
            press(w, i == 2 ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::ControlModifier);
            if (i == 0)
                press(w, Qt::Key_PageUp, Qt::ControlModifier);
            QCOMPARE(currentOffsets(w.model()), want[i]);
        }
        QVERIFY(w.log.messages.isEmpty());
    }

    // Ctrl+M on frames whose figure lies at known places: each frame's
    // image offset becomes the previous frame's plus the figure's move, so
    // the figures lie over each other; the shadow keeps its place against
    // the image. One step each; Ctrl+Z puts the frame back.
    void matchToThePreviousFrame_data()
    {
        QTest::addColumn<QList<QPoint>>("figures"); // where each frame's figure lies
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::newRow("a walk, one size") << QList<QPoint>{{10, 8}, {13, 8}, {17, 9}, {12, 6}}
                                          << QList<QSize>{{40, 30}, {40, 30}, {40, 30}, {40, 30}};
        QTest::newRow("trimmed frames of their own sizes")
            << QList<QPoint>{{2, 3}, {1, 1}, {25, 14}} << QList<QSize>{{20, 24}, {11, 16}, {50, 40}};
        // Within the bars' ranges, which a larger move would clamp.
        QTest::newRow("the reach's ends") << QList<QPoint>{{8, 8}, {40, 40}, {8, 8}}
                                          << QList<QSize>{{90, 90}, {90, 90}, {90, 90}};
    }
    void matchToThePreviousFrame()
    {
        QFETCH(QList<QPoint>, figures);
        QFETCH(QList<QSize>, sizes);
        WindowDesk w;
        for (int i = 0; i < figures.size(); ++i)
            QVERIFY(writeFile(w.dir.file(QStringLiteral("set/w_%1.png").arg(i + 1)),
                              encoded(walkFrame(sizes[i], figures[i]), "PNG")));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/w_1_shadow.png")), encoded(sourceShadow(), "PNG")));
        Answers answers;
        openTheSet(w, answers);
        auto *canvas = w.get<QWidget>("WorkImage");
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);

        // On the first frame there is nothing to match to.
        const Offsets first = currentOffsets(w.model());
        press(w, Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(w.log.messages, QStringList{noPreviousFrame()});
        QCOMPARE(w.log.beeps, 1);
        QCOMPARE(currentOffsets(w.model()), first);
        w.log.messages.clear();

        Offsets previous = first;
        for (int i = 1; i < figures.size(); ++i) {
            press(w, Qt::Key_PageDown, Qt::ControlModifier);
            const Offsets arrived = currentOffsets(w.model());
            press(w, Qt::Key_M, Qt::ControlModifier);
            const QPoint shift = figures[i - 1] - figures[i];
            Offsets want = arrived;
            want.imageX = previous.imageX + shift.x();
            want.imageY = previous.imageY + shift.y();
            want.shadowX += want.imageX - arrived.imageX;
            want.shadowY += want.imageY - arrived.imageY;
            const Offsets got = currentOffsets(w.model());
            QCOMPARE(got, want);
            // The figure lies against the cell where the previous frame's did.
            QCOMPARE(w.imageAt() + figures[i] - w.cellAt(), QPoint(previous.imageX, previous.imageY) + figures[i - 1]);
            // One step a match, the two moves on frame 1 and the matches
            // before keeping theirs.
            QCOMPARE(stepsOf(w.window->history()), 2 + i);
            press(w, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(currentOffsets(w.model()), arrived);
            press(w, Qt::Key_Y, Qt::ControlModifier);
            previous = want;
        }
        QCOMPARE(w.log.messages, QStringList());
    }

    // A frame whose opaque box is over the limit a side is refused with the
    // limit named; at the limit it is matched.
    void matchRefusesTooBigFrames_data()
    {
        QTest::addColumn<QSize>("body");
        QTest::addColumn<bool>("refused");
        QTest::newRow("at the limit, wide") << QSize(MatchSideLimit, 3) << false;
        QTest::newRow("over the limit, wide") << QSize(MatchSideLimit + 1, 3) << true;
        QTest::newRow("over the limit, tall") << QSize(3, MatchSideLimit + 1) << true;
    }
    void matchRefusesTooBigFrames()
    {
        QFETCH(QSize, body);
        QFETCH(bool, refused);
        WindowDesk w;
        const QSize size = body + QSize(12, 12);
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/b_1.png")), encoded(walkFrame(size, {4, 4}, body), "PNG")));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/b_2.png")), encoded(walkFrame(size, {6, 5}, body), "PNG")));
        Answers answers;
        openTheSet(w, answers);
        press(w, Qt::Key_PageDown, Qt::ControlModifier);
        const Offsets arrived = currentOffsets(w.model());
        press(w, Qt::Key_M, Qt::ControlModifier);
        if (refused) {
            QCOMPARE(w.log.messages, QStringList{matchTooBig(QStringLiteral("b_1.png"), body, MatchSideLimit)});
            QVERIFY(w.log.messages.first().contains(QStringLiteral("4096")));
            QCOMPARE(currentOffsets(w.model()), arrived);
            QCOMPARE(stepsOf(w.window->history()), 0);
        } else {
            QCOMPARE(w.log.messages, QStringList());
            QCOMPARE(currentOffsets(w.model()).imageX, arrived.imageX - 2);
            QCOMPARE(currentOffsets(w.model()).imageY, arrived.imageY - 1);
        }
    }

    // tarvelin --frames opens the set as Ctrl+F does: one file stands for
    // its folder, shown from it; several files are just those.
    void framesFromTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("paths"); // in set/, or the folder itself
        QTest::addColumn<QString>("title");
        QTest::newRow("one file") << QStringList{"c_2.png"} << " - 2/3 c_2.png - bez cienia";
        QTest::newRow("files") << QStringList{"c_3.png", "c_2.png"} << " - 1/2 c_2.png - bez cienia";
        QTest::newRow("the folder") << QStringList{""} << " - 1/3 c_1.png - bez cienia";
    }
    void framesFromTheCommandLine()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, title);
        WindowDesk w;
        QVERIFY(writeFrames(w, QStringLiteral("c"), 3, QSize(20, 16), QSize(1, 0)));
        QStringList arguments{QStringLiteral("tarvelin"), QStringLiteral("--frames")};
        for (const QString &path : paths)
            arguments << (path.isEmpty() ? w.dir.file(QStringLiteral("set")) : w.dir.file(QStringLiteral("set/") + path));
        const CommandLine line = parseCommandLine(arguments);
        QCOMPARE(line.action, CommandLine::Action::Window);
        openFromCommandLine(w.window->fileInput(), line);
        QCOMPARE(w.window->windowTitle(), windowTitle(VersionMajor, VersionMinor, VersionRevision) + title);
        QVERIFY(w.log.messages.isEmpty());
    }

    // A frame without a shadow of its own says so at the end of the title
    // and keeps the shadow shown before; one with a shadow does not.
    void frameWithoutShadowSaysSo_data()
    {
        QTest::addColumn<QStringList>("shadows"); // the frames that have one
        QTest::addColumn<QStringList>("titles");  // after the program's title, frame by frame
        QTest::newRow("the second without") << QStringList{"s_1_shadow.png", "s_3_shadow.png"}
                                            << QStringList{" - 1/3 s_1.png", " - 2/3 s_2.png - bez cienia",
                                                           " - 3/3 s_3.png"};
        QTest::newRow("none has one") << QStringList{}
                                      << QStringList{" - 1/3 s_1.png - bez cienia", " - 2/3 s_2.png - bez cienia",
                                                     " - 3/3 s_3.png - bez cienia"};
        QTest::newRow("all have one") << QStringList{"s_1_shadow.png", "s_2_shadow.png", "shadow/s_3.png"}
                                      << QStringList{" - 1/3 s_1.png", " - 2/3 s_2.png", " - 3/3 s_3.png"};
    }
    void frameWithoutShadowSaysSo()
    {
        QFETCH(QStringList, shadows);
        QFETCH(QStringList, titles);
        WindowDesk w;
        const QString plainTitle = windowTitle(VersionMajor, VersionMinor, VersionRevision);
        QVERIFY(writeFrames(w, QStringLiteral("s"), 3, QSize(24, 16), QSize()));
        for (int i = 0; i < shadows.size(); ++i)
            QVERIFY(writeFile(w.dir.file(QStringLiteral("set/") + shadows[i]),
                              encoded(shadowPicture(QSize(10 + i, 6)), "PNG")));
        w.pasteShadow(shadowPicture(QSize(5, 5)));
        Answers answers;
        openTheSet(w, answers);
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                const QImage before = w.model().ShadowSize().picture();
                press(w, Qt::Key_PageDown, Qt::ControlModifier);
                if (titles[i].endsWith(QStringLiteral("bez cienia")))
                    QCOMPARE(w.model().ShadowSize().picture(), before);
            }
            QCOMPARE(w.window->windowTitle(), plainTitle + titles[i]);
        }
        QVERIFY(w.log.messages.isEmpty());
    }

    // Frames 1, 2 and 3 visited, each nudged on the canvas by its own keys,
    // then back to 1: each frame shows the offsets it was left with, its
    // row, and the CSV holds each frame's own row. Undo after a step has
    // nothing to undo: the moves were of another frame.
    void eachFrameKeepsItsOffsets_data()
    {
        QTest::addColumn<QList<QPoint>>("nudges"); // Right/Down presses on frames 1, 2, 3
        QTest::newRow("each frame moved") << QList<QPoint>{{2, 1}, {3, 0}, {0, 4}};
        QTest::newRow("only the first moved") << QList<QPoint>{{2, 1}, {0, 0}, {0, 0}};
        QTest::newRow("only the last moved") << QList<QPoint>{{0, 0}, {0, 0}, {5, 2}};
    }
    void eachFrameKeepsItsOffsets()
    {
        QFETCH(QList<QPoint>, nudges);
        WindowDesk w;
        QVERIFY(writeFrames(w, QStringLiteral("f"), 3, QSize(20, 16), QSize(4, 1)));
        Answers answers;
        openTheSet(w, answers);
        auto *canvas = w.get<QWidget>("WorkImage");
        const auto nudge = [&](QPoint by) {
            canvas->setFocus();
            for (int k = 0; k < by.x(); ++k)
                QTest::keyClick(canvas, Qt::Key_Right);
            for (int k = 0; k < by.y(); ++k)
                QTest::keyClick(canvas, Qt::Key_Down);
        };
        QList<Offsets> left;
        QPoint bars;
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                press(w, Qt::Key_PageDown, Qt::ControlModifier);
            // A frame not visited yet starts from the one before.
            QCOMPARE(w.cellAt() - w.imageAt(), bars);
            nudge(nudges[i]);
            bars += nudges[i];
            QCOMPARE(w.cellAt() - w.imageAt(), bars);
            left << currentOffsets(w.model());
        }
        for (int i = 1; i >= 0; --i) {
            press(w, Qt::Key_PageUp, Qt::ControlModifier);
            QCOMPARE(currentOffsets(w.model()), left[i]);
        }

        const QString path = w.dir.file(QStringLiteral("set/offsets.csv"));
        answers.save = path;
        press(w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const Result<OffsetLog> log = parseOffsetLog(saved.readAll(), {});
        QCOMPARE(log.message(), QString());
        QCOMPARE(log->rows().size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(log->rows().at(i), (OffsetLog::Row{QStringLiteral("f_%1.png").arg(i + 1), left[i]}));
        QVERIFY(w.log.messages.isEmpty());
    }

    // Ctrl+Shift+C puts the offsets line on the clipboard and says so in
    // the title for as long as the clipboard holds it, without a type on a
    // frame that has none; Ctrl+Shift+S saves the log where the dialog
    // says, starting beside the frames.
    void copyOffsetsAndSaveTheLog()
    {
        WindowDesk w;
        const QString plainTitle = windowTitle(VersionMajor, VersionMinor, VersionRevision);
        for (const char *name : {"a_1.png", "a_2.png"})
            QVERIFY(writeFile(w.dir.file(QStringLiteral("set/") + QLatin1String(name)),
                              encoded(imagePicture(QSize(30, 20)), "PNG")));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("set/a_1_shadow.png")), encoded(sourceShadow(), "PNG")));
        Answers answers;
        openTheSet(w, answers);
        w.get<QScrollBar>("HScroll")->setValue(2);
        w.get<QScrollBar>("VSScroll")->setValue(3);

        press(w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QString line = QStringLiteral("image -2,0 shadow -2,3");
        QCOMPARE(QGuiApplication::clipboard()->text(), line);
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 1/2 a_1.png - przesuniecia w schowku"));
        press(w, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 2/2 a_2.png - przesuniecia w schowku - bez cienia"));
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 2/2 a_2.png - bez cienia"));

        const QString path = w.dir.file(QStringLiteral("out/walk.csv"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        answers.save = path;
        answers.openedIn.clear();
        press(w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(answers.openedIn, QStringList({w.dir.file(QStringLiteral("set/offsets.csv"))}));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const Result<OffsetLog> log = parseOffsetLog(saved.readAll(), {});
        QCOMPARE(log.message(), QString());
        QCOMPARE(log->rows().size(), 2);
        // Saved away from the frames, each row says the way to its file.
        QCOMPARE(log->rows().at(0), (OffsetLog::Row{QStringLiteral("../set/a_1.png"), {-2, 0, -2, 3, 0}}));
        QCOMPARE(log->rows().at(1), (OffsetLog::Row{QStringLiteral("../set/a_2.png"), {-2, 0, -2, 3, 0}}));
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - 2/2 a_2.png - zapisano walk.csv - bez cienia"));
        QVERIFY(w.log.messages.isEmpty());
    }

    // The log's dialog starts beside the frames of the set on screen, never
    // where another set's log was saved: Enter there would replace it.
    void logDialogBesideTheSet_data()
    {
        QTest::addColumn<QString>("firstSaved");
        QTest::newRow("first set's log beside its frames") << "a/offsets.csv";
        QTest::newRow("first set's log elsewhere") << "logs/a.csv";
    }
    void logDialogBesideTheSet()
    {
        QFETCH(QString, firstSaved);
        WindowDesk w;
        for (const char *name : {"a/walk_1.png", "a/walk_2.png", "b/walk_1.png"})
            QVERIFY(writeFile(w.dir.file(QLatin1String(name)), encoded(imagePicture(QSize(30, 20)), "PNG")));
        QDir().mkpath(w.dir.file(QStringLiteral("logs")));
        showActive(w);
        Answers answers;
        answerDialogs(*w.window, answers);
        openFrameFolder(w, answers, QStringLiteral("a"));
        answers.save = w.dir.file(firstSaved);
        press(w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QFile::exists(answers.save));

        openFrameFolder(w, answers, QStringLiteral("b"));
        answers.openedIn.clear();
        answers.save.clear();
        press(w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(answers.openedIn, QStringList{w.dir.file(QStringLiteral("b/offsets.csv"))});
        QVERIFY(w.log.messages.isEmpty());
    }

    // A single picture opened while a set is on screen ends the set: the
    // title says so, the frame keys beep, and the log keeps the frame as it
    // was left, with no row for the picture under the frame's name.
    void pictureEndsTheSet_data()
    {
        QTest::addColumn<QString>("route");
        for (const char *route : {"Ctrl+O", "drop on ImageSource", "drop on canvas", "Wklej Obraz"})
            QTest::newRow(route) << QString::fromLatin1(route);
    }
    void pictureEndsTheSet()
    {
        QFETCH(QString, route);
        WindowDesk w;
        const QString plainTitle = windowTitle(VersionMajor, VersionMinor, VersionRevision);
        for (const char *name : {"set/a_1.png", "set/a_2.png"})
            QVERIFY(writeFile(w.dir.file(QLatin1String(name)), encoded(imagePicture(QSize(30, 20)), "PNG")));
        const QImage other = imagePicture(QSize(50, 31));
        const QString otherPath = w.dir.file(QStringLiteral("other/b.png"));
        QVERIFY(writeFile(otherPath, encoded(other, "PNG")));
        Answers answers;
        openTheSet(w, answers);
        w.get<QScrollBar>("HScroll")->setValue(2);
        const Offsets leftWith = currentOffsets(w.model());

        if (route == QLatin1String("Ctrl+O")) {
            answers.files = {otherPath};
            press(w, Qt::Key_O, Qt::ControlModifier);
        } else if (route == QLatin1String("Wklej Obraz")) {
            w.pasteImage(other);
        } else {
            QVERIFY(dropFiles(w.get<QWidget>(route.endsWith(QLatin1String("canvas")) ? "WorkImage" : "ImageSource"),
                              {otherPath}));
        }
        QCOMPARE(w.model().ImageSize().width(), 50 * 15);
        QCOMPARE(w.window->windowTitle(), plainTitle + QStringLiteral(" - koniec klatek"));
        w.get<QScrollBar>("HScroll")->setValue(7);
        press(w, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.log.beeps, 1);

        answers.save = w.dir.file(QStringLiteral("set/offsets.csv"));
        answers.openedIn.clear();
        press(w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(answers.openedIn, QStringList{answers.save});
        QFile saved(answers.save);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const Result<OffsetLog> log = parseOffsetLog(saved.readAll(), {});
        QCOMPARE(log.message(), QString());
        QCOMPARE(log->rows(), (QList<OffsetLog::Row>{{QStringLiteral("a_1.png"), leftWith}}));
        QVERIFY(w.log.messages.isEmpty());
    }

    // Reading a frame folder (thousands of files) and saving its log (as
    // many rows, then the wait for the disk) show the wait cursor, and it is
    // gone again after each.
    void busyCursorWhileFramesOpenAndTheLogIsSaved()
    {
        WindowDesk w;
        const QString set = w.dir.file(QStringLiteral("set"));
        for (const char *name : {"a_1.png", "a_2.png"})
            QVERIFY(writeFile(set + QLatin1Char('/') + QLatin1String(name), encoded(imagePicture(QSize(30, 20)), "PNG")));
        const auto cursor = [] {
            const QCursor *shown = QGuiApplication::overrideCursor();
            return shown ? int(shown->shape()) : -1;
        };
        QList<int> listing, syncing;
        callwatch::onOpenDir = [&](const char *folder) {
            if (QDir::cleanPath(QFile::decodeName(folder)) == set)
                listing << cursor();
        };
        callwatch::onFsync = [&] { syncing << cursor(); };
        w.window->fileInput().openFrames({set});
        const int afterOpening = cursor();
        w.window->fileInput().saveLog(w.dir.file(QStringLiteral("offsets.csv")));
        callwatch::onOpenDir = nullptr;
        callwatch::onFsync = nullptr;
        QCOMPARE(listing, QList<int>({int(Qt::WaitCursor)}));
        QCOMPARE(afterOpening, -1);
        QVERIFY(!syncing.isEmpty());
        QCOMPARE(syncing, QList<int>(syncing.size(), int(Qt::WaitCursor)));
        QCOMPARE(cursor(), -1);
        QCOMPARE(w.log.messages, QStringList());
    }

    // Without a frame set there is no log to save: said, nothing written.
    void noLogWithoutFrames()
    {
        WindowDesk w;
        showActive(w);
        Answers answers;
        answerDialogs(*w.window, answers);
        answers.save = w.dir.file(QStringLiteral("offsets.csv"));
        press(w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.log.messages.size(), 1);
        QVERIFY(answers.openedIn.isEmpty());
        QVERIFY(!QFile::exists(answers.save));
        press(w, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.log.beeps, 1);
    }
    // Ctrl+Shift+B makes the build list of every frame's chosen box type,
    // frame 0 first, as the palette clicks left them while stepping; one
    // step, undone and redone whole, and "Buduj" then writes one record a
    // frame. A frame not visited, or only looked at, has no type, whatever
    // was shown before it came: the first five such are named, the rest
    // counted, and nothing changes.
    void listFromTheFrames_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QPoint>>("script"); // (frame to go to, type clicked there or 0)
        QTest::addColumn<QList<int>>("want");       // the list made, or nothing when refused
        QTest::addColumn<QStringList>("untyped");   // the frames named
        QTest::addColumn<int>("more");              // and how many more
        QTest::newRow("typed while stepping") << 3 << QList<QPoint>{{0, 3}, {1, 12}, {2, 5}} << QList<int>{3, 12, 5}
                                              << QStringList() << 0;
        QTest::newRow("a step back to change a type")
            << 3 << QList<QPoint>{{0, 3}, {1, 12}, {2, 5}, {1, 20}} << QList<int>{3, 20, 5} << QStringList()
            << 0;
        QTest::newRow("a step back brings the frame's own type back")
            << 2 << QList<QPoint>{{0, 3}, {1, 12}, {0, 0}, {1, 0}} << QList<int>{3, 12} << QStringList() << 0;
        QTest::newRow("a frame looked at takes no type from the one before")
            << 4 << QList<QPoint>{{0, 3}, {2, 7}, {3, 0}} << QList<int>() << QStringList{"f_2.png", "f_4.png"} << 0;
        QTest::newRow("no click: not the type shown before the set")
            << 2 << QList<QPoint>{{0, 0}, {1, 0}} << QList<int>() << QStringList{"f_1.png", "f_2.png"} << 0;
        QTest::newRow("the last frame not visited")
            << 3 << QList<QPoint>{{0, 3}, {1, 12}} << QList<int>() << QStringList{"f_3.png"} << 0;
        QTest::newRow("frames not visited, five named")
            << 8 << QList<QPoint>{{0, 4}} << QList<int>()
            << QStringList{"f_2.png", "f_3.png", "f_4.png", "f_5.png", "f_6.png"} << 2;
    }
    void listFromTheFrames()
    {
        QFETCH(int, count);
        QFETCH(QList<QPoint>, script);
        QFETCH(QList<int>, want);
        QFETCH(QStringList, untyped);
        QFETCH(int, more);
        WindowDesk w;
        w.dir.copyShippedAssets();
        // Templates of lengths of their own, so a record of another type or
        // in another place shows.
        for (int type = 1; type <= 24; ++type)
            QVERIFY(writeBytes(w.dir.file(jsdTemplateName(type)), templateBytes(20 + type, type)));
        QVERIFY(writeFrames(w, QStringLiteral("f"), count, QSize(24, 18), QSize(2, 1)));
        showActive(w);
        const auto click = [&w](int type) {
            QTest::mouseClick(w.get<QWidget>(qPrintable(QStringLiteral("JSDImage(%1)").arg(type - 1))), Qt::LeftButton);
        };
        // The list before: one entry, built, so "changed since saved" shows.
        click(6);
        w.get<QPushButton>("Btn_AddItem")->click();
        w.get<QPushButton>("Btn_BuildJSD")->click();
        const BuildList &list = w.window->buildList();
        const QList<int> before = list.entries();
        QCOMPARE(before, QList<int>{6});
        QVERIFY(!list.changedSinceSaved());
        Answers answers;
        answerDialogs(*w.window, answers);
        openFrameFolder(w, answers, QStringLiteral("set"));
        const FrameSetDocument &frames = w.window->fileInput().frames();
        for (const QPoint &go : script) {
            while (frames.index() != go.x())
                press(w, frames.index() < go.x() ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::ControlModifier);
            if (go.y())
                click(go.y());
        }
        QCOMPARE(w.log.beeps, 0);
        QVERIFY2(w.log.messages.isEmpty(), qPrintable(w.log.messages.join('\n')));
        const int steps = stepsOf(w.window->history());

        w.get<QWidget>("JSDList")->setFocus();
        press(w, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        auto *shown = w.get<QListWidget>("JSDList");
        const auto shownTypes = [shown] {
            QList<int> types;
            for (int i = 0; i < shown->count(); ++i)
                types << shown->item(i)->text().toInt();
            return types;
        };
        if (want.isEmpty()) {
            QCOMPARE(w.log.messages, QStringList{framesWithoutType(untyped, more)});
            QCOMPARE(w.log.beeps, 1);
            QCOMPARE(list.entries(), before);
            QCOMPARE(shownTypes(), before);
            QVERIFY(!list.changedSinceSaved());
            QCOMPARE(stepsOf(w.window->history()), steps);
            return;
        }
        QCOMPARE(w.log.messages, QStringList());
        QCOMPARE(list.entries(), want);
        QCOMPARE(shownTypes(), want);
        QVERIFY(list.changedSinceSaved());
        QCOMPARE(stepsOf(w.window->history()), steps + 1);
        press(w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(list.entries(), before);
        QCOMPARE(shownTypes(), before);
        press(w, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(list.entries(), want);

        w.get<QPushButton>("Btn_BuildJSD")->click();
        QVERIFY2(w.log.messages.isEmpty(), qPrintable(w.log.messages.join('\n')));
        const QByteArray built = readBytes(w.dir.file(QStringLiteral("TARVELIN.JSD")));
        QByteArray records;
        for (int i = 0; i < want.size(); ++i) {
            QByteArray record = templateBytes(20 + want[i], want[i]);
            record[8] = char(i);
            records += record;
        }
        QCOMPARE(built.mid(JsdHeaderSize), records);
        QCOMPARE(int(quint8(built[4])), want.size());
        QVERIFY(!list.changedSinceSaved());
    }

    // A list holds what a JSD file holds: a set of more frames, all typed
    // (a click on the first, then Ctrl+Shift+A) or not, is refused with the
    // limit, which no type given to a frame would mend, and the list stays.
    void listFromFramesHoldsWhatAJsdHolds_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("typed");
        QTest::newRow("255 frames") << JsdMaxEntries << true;
        QTest::newRow("256 frames") << JsdMaxEntries + 1 << true;
        QTest::newRow("256 frames, none typed") << JsdMaxEntries + 1 << false;
    }
    void listFromFramesHoldsWhatAJsdHolds()
    {
        QFETCH(int, count);
        QFETCH(bool, typed);
        WindowDesk w;
        QVERIFY(writeFrames(w, QStringLiteral("f"), count, QSize(4, 3), QSize(0, 0)));
        layStandInBoxes(w.dir);
        Answers answers;
        openTheSet(w, answers);
        if (typed) {
            w.window->JSDImage_Click(0);
            press(w, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        }
        press(w, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        if (count <= JsdMaxEntries) {
            QCOMPARE(w.log.messages, QStringList());
            QCOMPARE(w.window->buildList().entries(), QList<int>(count, 1));
            return;
        }
        QCOMPARE(w.log.messages, QStringList{checkJsdCount(count).message()});
        QVERIFY(w.log.messages.first().contains(QStringLiteral("255")));
        QCOMPARE(w.log.beeps, 1);
        QCOMPARE(w.window->buildList().entries(), QList<int>());
    }

    // Every message names a file by its absolute path, however it was
    // given: an image and its shadow named relative to where the program
    // runs, as on the command line, read the same.
    void messagesNameAbsolutePaths()
    {
        WindowDesk w;
        const QList<StiFrame> three(3, StiFrame{drawnPixels(imagePicture(QSize(6, 5))), {-1, -2}, {}});
        QCOMPARE(writeSti(w.dir.file(QStringLiteral("A.STI")), three).message(), QString());
        QCOMPARE(writeSti(w.dir.file(QStringLiteral("B.STI")), three.first(2)).message(), QString());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(w.dir.path()));
        FileInput &files = w.window->fileInput();
        files.openImage(QStringLiteral("A.STI"));
        files.openShadow(QStringLiteral("B.STI"));
        files.openShadow(QStringLiteral("none.png"));
        QVERIFY(QDir::setCurrent(before));
        const auto named = [&w](const char *name) { return QDir::toNativeSeparators(w.dir.file(QLatin1String(name))); };
        QCOMPARE(w.log.messages.size(), 2);
        QCOMPARE(w.log.messages.first(), stiShadowCountNote(named("A.STI"), 3, named("B.STI"), 2));
        QVERIFY2(w.log.messages.last().startsWith(pictureFileRefusal(true, named("none.png"), {}).chopped(2)),
                 qPrintable(w.log.messages.last()));
    }

    // "Dod" adds the type shown: type 1 at start, as the window always
    // had; on a frame with no type chosen it beeps, says so and adds
    // nothing, and once the frame is typed it adds that type.
    void addWithNoTypeAddsNothing()
    {
        WindowDesk w;
        layStandInBoxes(w.dir);
        QVERIFY(writeFrames(w, QStringLiteral("f"), 2, QSize(24, 18), QSize(2, 0)));
        auto *add = w.get<QPushButton>("Btn_AddItem");
        add->click();
        const BuildList &list = w.window->buildList();
        QCOMPARE(list.entries(), QList<int>{1});
        Answers answers;
        openTheSet(w, answers);
        const int steps = stepsOf(w.window->history());
        add->click();
        QCOMPARE(w.log.beeps, 1);
        QCOMPARE(w.log.messages, QStringList{noTypeToAdd()});
        QCOMPARE(list.entries(), QList<int>{1});
        QCOMPARE(stepsOf(w.window->history()), steps);
        w.window->JSDImage_Click(6);
        add->click();
        QCOMPARE(list.entries(), (QList<int>{1, 7}));
        QCOMPARE(w.log.beeps, 1);
    }

    // Without a set there are no frames to make a list of: a beep and the
    // reason, and the list stays.
    void noListWithoutFrames()
    {
        WindowDesk w;
        showActive(w);
        w.window->buildList().add(4);
        press(w, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.log.beeps, 1);
        QCOMPARE(w.log.messages, QStringList{noFramesForList()});
        QCOMPARE(w.window->buildList().entries(), QList<int>{4});
        QCOMPARE(stepsOf(w.window->history()), 1);
    }

    // Ctrl+E writes the set as an STI, each frame at the offsets it has now
    // (the one not visited yet where a step would start it, at the offsets
    // of the frame on screen), the shadows at theirs as NAME_SH.STI: read
    // back, every frame draws its opaque pixels where the canvas did.
    void ctrlEWritesTheSet()
    {
        WindowDesk w;
        const QList<QPoint> figures{{3, 4}, {6, 2}, {1, 7}};
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("set/w_%1").arg(i + 1);
            QVERIFY(writeFile(w.dir.file(name + QStringLiteral(".png")),
                              encoded(walkFrame(QSize(24, 26), figures[i]), "PNG")));
            QVERIFY(writeFile(w.dir.file(name + QStringLiteral("_shadow.png")),
                              encoded(walkFrame(QSize(30, 20), figures[2 - i], QSize(12, 5)), "PNG")));
        }
        Answers answers;
        openTheSet(w, answers);
        auto *canvas = w.get<QWidget>("WorkImage");
        // The first frame's cell and shadow moved, then the second's.
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Right, Qt::KeyboardModifiers()},
                                             {Qt::Key_Down, Qt::ShiftModifier},
                                             {Qt::Key_PageDown, Qt::ControlModifier},
                                             {Qt::Key_Left, Qt::ControlModifier},
                                             {Qt::Key_Up, Qt::ShiftModifier}}) {
            canvas->setFocus();
            press(w, key, modifiers);
        }
        const OffsetLog log = w.window->fileInput().frames().log();
        QCOMPARE(log.rows().size(), 2);
        const QList<Offsets> at{log.rows()[0].offsets, log.rows()[1].offsets, currentOffsets(w.model())};
        QVERIFY(at[0] != at[1]);

        answers.save = w.dir.file(QStringLiteral("out/CRATES.STI"));
        QVERIFY(QDir().mkpath(w.dir.file(QStringLiteral("out"))));
        answers.openedIn.clear();
        press(w, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(answers.openedIn, QStringList{w.dir.file(QStringLiteral("set/SET.STI"))});
        // A note where the window's notes go, not a warning to click away.
        QCOMPARE(w.log.messages, QStringList());
        const QLabel *note = w.window->findChild<QLabel *>(QStringLiteral("note"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->toolTip(), QStringLiteral("Zapisano CRATES.STI: 3 klatki.\nZapisano CRATES_SH.STI: 3 klatki."));
        // Each line fits the strip and says what was done, and the two
        // still tell the image's file from the shadow's.
        const QStringList lines = note->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0] != lines[1], qPrintable(lines.join(" | ")));
        for (const QString &line : lines) {
            QVERIFY(line.startsWith(QLatin1String("Zapisano ")));
            QVERIFY(QFontMetrics(note->font()).horizontalAdvance(line) <= note->contentsRect().width());
        }
        for (const auto &[file, shadow] : {std::pair{QStringLiteral("out/CRATES.STI"), false},
                                           {QStringLiteral("out/CRATES_SH.STI"), true}}) {
            const Result<StiFile> sti = StiFile::open(w.dir.file(file));
            QCOMPARE(sti.message(), QString());
            QCOMPARE(sti->subimageCount(), 3);
            for (int i = 0; i < 3; ++i) {
                const QImage source = shadow ? walkFrame(QSize(30, 20), figures[2 - i], QSize(12, 5))
                                             : walkFrame(QSize(24, 26), figures[i]);
                const QPoint offset = shadow ? QPoint(at[i].shadowX, at[i].shadowY) : QPoint(at[i].imageX, at[i].imageY);
                QHash<QPoint, QRgb> wanted;
                for (int y = 0; y < source.height(); ++y)
                    for (int x = 0; x < source.width(); ++x)
                        if (source.pixel(x, y) != source.pixel(0, 0))
                            wanted.insert(offset + QPoint(x, y), source.pixel(x, y));
                QCOMPARE(drawn(sti->frame(i).value(), sti->subimage(i).offset), wanted);
            }
        }
        // Writing changed no offset and no step: nothing to undo or save.
        QCOMPARE(w.window->fileInput().frames().log(), log);
        QCOMPARE(w.log.beeps, 0);
    }

    // What cannot be written is said, and every file stays as it was: a
    // set without shadows for some frames, more colours than an STI holds,
    // no set at all, a dialog cancelled.
    void ctrlERefused_data()
    {
        QTest::addColumn<bool>("openSet");
        QTest::addColumn<QStringList>("shadowless"); // frames without a shadow file
        QTest::addColumn<int>("colours");            // of frame 2's figure
        QTest::addColumn<QString>("save");           // the dialog's answer, under out/
        QTest::addColumn<QString>("message"); // %O the chosen file, %H its shadow, %C why too many colours
        QTest::addColumn<int>("beeps");
        QTest::newRow("only some frames with shadows")
            << true << QStringList{"w_2"} << 3 << "CRATES.STI" << writeRefusal("%H", stiFrameWithoutShadowReason("w_2.png")).message
            << 0;
        QTest::newRow("more than 255 colours") << true << QStringList{} << 300 << "CRATES.STI"
                                               << writeRefusal("%O", QStringLiteral("%C")).message << 0;
        QTest::newRow("no set") << false << QStringList{} << 3 << "CRATES.STI"
                                << "Brak klatek do eksportu: najpierw otworz klatki (Ctrl+F)." << 1;
        QTest::newRow("the dialog cancelled") << true << QStringList{} << 3 << "" << "" << 0;
    }
    void ctrlERefused()
    {
        QFETCH(bool, openSet);
        QFETCH(QStringList, shadowless);
        QFETCH(int, colours);
        QFETCH(QString, save);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        WindowDesk w;
        QSet<QRgb> used;
        for (int i = 1; i <= 3; ++i) {
            const QString name = QStringLiteral("set/w_%1").arg(i);
            QImage picture = walkFrame(QSize(24, 26), QPoint(2, 2));
            if (i == 2)
                for (int c = 0; c < colours; ++c)
                    picture.setPixel(c % 20, 2 + c / 20, qRgb(c & 0xff, 1 + (c >> 8), 200));
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (picture.pixel(x, y) != picture.pixel(0, 0))
                        used.insert(picture.pixel(x, y));
            QVERIFY(writeFile(w.dir.file(name + QStringLiteral(".png")), encoded(picture, "PNG")));
            if (!shadowless.contains(QStringLiteral("w_%1").arg(i)))
                QVERIFY(writeFile(w.dir.file(name + QStringLiteral("_shadow.png")),
                                  encoded(walkFrame(QSize(10, 10), QPoint(1, 1), QSize(3, 3)), "PNG")));
        }
        const QString out = w.dir.file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("out/CRATES.STI")), QByteArray(100, 'i')));
        QVERIFY(writeFile(w.dir.file(QStringLiteral("out/CRATES_SH.STI")), QByteArray(100, 's')));
        Answers answers;
        if (openSet)
            openTheSet(w, answers);
        else {
            showActive(w);
            answerDialogs(*w.window, answers);
        }
        QVERIFY(w.log.messages.isEmpty());
        answers.save = save.isEmpty() ? QString() : w.dir.file(QStringLiteral("out/") + save);
        const auto before = folderSnapshot(w.dir.path());
        press(w, Qt::Key_E, Qt::ControlModifier);
        message.replace(QLatin1String("%O"), w.dir.file(QStringLiteral("out/CRATES.STI")))
            .replace(QLatin1String("%H"), w.dir.file(QStringLiteral("out/CRATES_SH.STI")))
            .replace(QLatin1String("%C"), stiTooManyColoursReason(used.size()));
        QCOMPARE(w.log.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(w.log.beeps, beeps);
        QCOMPARE(answers.openedIn.size(), openSet ? 2 : 0);
        QCOMPARE(folderSnapshot(w.dir.path()), before);
    }
};

QTEST_MAIN(TestFileInput)
#include "tst_fileinput.moc"
