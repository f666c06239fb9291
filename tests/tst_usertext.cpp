// What the user names is taken as it is: "%1", "%L2" and "%99" in a file's,
// a folder's or a frame's name, in a list's line or in a command-line value
// come out unchanged in every message, title and file they reach. Each row
// puts one marker into one place and compares what comes out with the text
// put together by hand. Also names that are not UTF-8, which no message
// may leave out silently.

#include "core/frameset.h"
#include "core/framesetdocument.h"
#include "core/offsetlog.h"
#include "core/offsetlogreader.h"
#include "base/textformat.h"
#include "jsd/buildsummary.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdreader.h"
#include "jsd/jsdwriter.h"
#include "jsd/listfile.h"
#include "jsdfixture.h"
#include "testsupport.h"
#include "ui/fileinput.h"
#include "version.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QAction>
#include <QProcess>
#include <QTextDocument>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <tuple>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tarvelin;

namespace {

// Expected texts pass their paths through this, as the messages show them with the platform's own
// separators.
QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// What came out and what should have; a reason the system words is cut
// out of both, so a row checks only what the program composed.
struct Outcome
{
    QString got, want;
};

// Accepts any text between prefix and suffix, even none. On a match both sides become the same
// string; otherwise the real text is returned beside the expected one, with "..." for the reason,
// so the failed comparison prints both. The size check keeps prefix and suffix from sharing
// characters: "a: b" starts with "a: " and ends with ": b", but has 4 characters where 6 are
// needed.
Outcome framed(const QString &got, const QString &prefix, const QString &suffix = {})
{
    const QString want = prefix + QStringLiteral("...") + suffix;
    if (!got.startsWith(prefix) || !got.endsWith(suffix) || got.size() < prefix.size() + suffix.size())
        return {got, want};
    return {want, want};
}

// A folder whose own name holds the marker, with a program directory in it
// (IMAGES/ and JSD/ with every template, a copy of the program) whose name
// holds it too.
struct Scene
{
    // Owns everything on disk: its destructor removes the whole tree, so paths taken from a scene
    // are good only while the scene lives.
    QTemporaryDir root;
    QString marker;
    QString folder, programDir;

    explicit Scene(const QString &text) : marker(text)
    {
        // The marker is joined on with +, never with arg(), so the expected side cannot suffer the
        // replacement being tested. With "%1" the program directory ends in "dir %1/program %1".
        folder = QDir(root.path()).filePath(QStringLiteral("dir ") + marker);
        programDir = QDir(folder).filePath(QStringLiteral("program ") + marker);
        QDir().mkpath(QDir(programDir).filePath(QStringLiteral("IMAGES")));
        QDir().mkpath(QDir(programDir).filePath(QStringLiteral("JSD")));
        // The template differs by type, and so does the size of a built file: the expected
        // summaries below say 26 bytes for type 1 and 28 for type 3. IMAGES stays empty, which the
        // rows about a missing box picture and a missing cell depend on.
        for (int type = 1; type <= 24; ++type)
            writeBytes(QDir(programDir).filePath(jsdTemplateName(type)), templateBytes(9 + type, type));
    }

    QString file(const QString &name) const { return QDir(folder).filePath(name); }
    // The text before the marker may hold a folder: with "%1", named("set/walk", ".png") is
    // "set/walk%1.png" inside the scene's folder. The text after it may too, and then the marker
    // is in a folder's name.
    QString named(const char *before, const char *after) const
    {
        return file(QLatin1String(before) + marker + QLatin1String(after));
    }

    // The real program, from its own copy in the program directory, with
    // no display.
    QStringList run(const QStringList &arguments) const
    {
        // The copy is made on the first call and used again by later calls in the same scene. It
        // has to lie in the program directory, beside IMAGES and JSD, so that the marker is also
        // in the program's own path.
        const QString program = QDir(programDir).filePath(QStringLiteral("tarvelin"));
        if (!QFile::exists(program))
            QFile::copy(QStringLiteral(TARVELIN_BINARY), program);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes as well as the display variables, or the child would inherit a
        // platform chosen for the test run.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
            env.remove(QLatin1String(name));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        // A program that does not start ends up here as well. The list then has one element, so
        // value(1) in a caller is an empty string and the row fails in its comparison instead of
        // reading past the end.
        if (!process.waitForFinished(60000))
            return {QStringLiteral("did not finish")};
        // Element 0 is standard output and element 1 is standard error; callers pick them by these
        // positions. Trimming drops the final line break, so expected texts are written without
        // one.
        return {QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed(),
                QString::fromLocal8Bit(process.readAllStandardError()).trimmed()};
    }
};

QByteArray picture() { return encoded(imagePicture(QSize(6, 4)), "PNG"); }

// A JSD file named with the marker, read back and refused.
Outcome jsdRefusal(Scene &s, const char *name, const QByteArray &bytes, const char *why)
{
    // The reason is passed without its full stop, which is added to the expected text below. The
    // whole message is compared, since this refusal is worded by the program and not by the
    // system.
    const QString path = s.named(name, ".jsd");
    writeFile(path, bytes);
    return Outcome{readJsdFile(path, s.programDir).message(),
                   QStringLiteral("Plik ") + native(path) + QStringLiteral(": ") + QLatin1String(why) + QLatin1Char('.')};
}

using Probe = std::function<Outcome(Scene &)>;

// One row's worth of checking: the name labels the row in the test output, and the probe does the
// work in a fresh scene and returns both texts.
struct Place
{
    const char *name;
    Probe probe;
};

const QList<Place> &places()
{
    static const QList<Place> all = {
        {"offset log: CSV and its file",
         [](Scene &s) {
             const QString name = QStringLiteral("walk") + s.marker + QStringLiteral(".png");
             OffsetLog log;
             log.record(name, {-2, 0, 4, 3, 7});
             const QString path = s.named("log", ".csv");
             const QString error = log.save(path).message();
             const Result<OffsetLog> back = loadOffsetLog(path);
             return Outcome{error + QString::fromUtf8(readBytes(path)) + (back ? back->rows().value(0).file : QString()),
                            QStringLiteral("file,image_dx,image_dy,shadow_dx,shadow_dy,type\n") + name +
                                QStringLiteral(",-2,0,4,3,7\n") + name};
         }},
        {"frame caption",
         [](Scene &s) {
             Workspace workspace(s.programDir);
             // Only the frames are looked at, with or without a cell.
             std::ignore = workspace.Form_Load();
             writeFile(s.named("set/walk", ".png"), picture());
             FrameSetDocument stepper(workspace);
             QStringList messages;
             QObject::connect(&stepper, &FrameSetDocument::frameShown, [&messages](const QStringList &said) { messages = said; });
             stepper.open(FrameSet::fromPaths({s.file(QStringLiteral("set"))}));
             return Outcome{messages.join(QLatin1Char('\n')) + stepper.caption(),
                            QStringLiteral("1/1 walk") + s.marker + QStringLiteral(".png")};
         }},
        {"frame that cannot be read",
         [](Scene &s) {
             Workspace workspace(s.programDir);
             // Only the frames are looked at, with or without a cell.
             std::ignore = workspace.Form_Load();
             const QString path = s.named("set/walk", ".png");
             writeFile(path, "not a picture");
             FrameSetDocument stepper(workspace);
             QStringList messages;
             QObject::connect(&stepper, &FrameSetDocument::frameShown, [&messages](const QStringList &said) { messages = said; });
             stepper.open(FrameSet::fromPaths({s.file(QStringLiteral("set"))}));
             return framed(messages.value(0), QStringLiteral("Nie mozna wczytac obrazu ") + native(path) + QStringLiteral(": "));
         }},
        {"list file's name in a refusal",
         [](Scene &s) {
             const QString name = QStringLiteral("moja") + s.marker + QStringLiteral(".txt");
             return Outcome{parseListFile("3\nx\n", name).message(),
                            QStringLiteral("Plik ") + name + QStringLiteral(", wiersz 2: \"x\" nie jest typem od 1 do 24.")};
         }},
        {"list file's line in a refusal",
         [](Scene &s) {
             return Outcome{parseListFile("x" + s.marker.toUtf8() + "\n", QStringLiteral("a.txt")).message(),
                            QStringLiteral("Plik a.txt, wiersz 1: \"x") + s.marker +
                                QStringLiteral("\" nie jest typem od 1 do 24.")};
         }},
        {"list file with a 256th entry",
         [](Scene &s) {
             const QString name = QStringLiteral("moja") + s.marker + QStringLiteral(".txt");
             return Outcome{parseListFile(QByteArray("1\n").repeated(256), name).message(),
                            QStringLiteral("Plik ") + name +
                                QStringLiteral(", wiersz 256: wpis 256, a plik JSD miesci najwyzej 255 wpisow.")};
         }},
        {"list file too big",
         [](Scene &s) {
             const QString path = s.named("moja", ".txt");
             writeFile(path, QByteArray(2 * 1024 * 1024, '\n'));
             return Outcome{loadListFile(path).message(), QStringLiteral("Nie mozna wczytac listy ") + native(path) +
                                                          QStringLiteral(": plik jest za duzy (2097152 bajtow, a "
                                                                         "lista najwyzej 1048576).")};
         }},
        {"list file missing",
         [](Scene &s) {
             const QString path = s.named("moja", ".txt");
             return framed(loadListFile(path).message(),
                           QStringLiteral("Nie mozna odczytac listy ") + native(path) + QStringLiteral(": "));
         }},
        {"list file saved and loaded",
         [](Scene &s) {
             const QString path = s.named("moja", ".txt");
             const QString error = saveListFile(path, {3, 12}).message();
             const Result<QList<int>> read = loadListFile(path);
             QStringList types;
             for (const int type : read ? read.value() : QList<int>())
                 types << QString::number(type);
             return Outcome{error + read.message() + types.join(QLatin1Char(',')), QStringLiteral("3,12")};
         }},
        {"list file not written",
         [](Scene &s) {
             const QString path = s.named("brak ", "/moja.txt");
             return framed(saveListFile(path, {3}).message(), QStringLiteral("Nie mozna zapisac ") + native(path) + QStringLiteral(": "));
         }},
        {"offset log not written",
         [](Scene &s) {
             const QString path = s.named("brak ", "/log.csv");
             OffsetLog log;
             log.record(QStringLiteral("a.png"), {});
             return framed(log.save(path).message(), QStringLiteral("Nie mozna zapisac ") + native(path) + QStringLiteral(": "));
         }},
        {"JSD file too big to read",
         [](Scene &s) { return jsdRefusal(s, "big", QByteArray(40000, 'J'), "ma 40000 bajtow, a plik JSD najwyzej 32783"); }},
        {"JSD file that is not one",
         [](Scene &s) { return jsdRefusal(s, "zly", QByteArray(20, 'x'), "brak podpisu J2SD, to nie jest plik JSD"); }},
        {"box picture in the program's folder",
         [](Scene &s) {
             Workspace workspace(s.programDir);
             std::ignore = workspace.Form_Load();
             const QString path = QDir(s.programDir).filePath(QStringLiteral("IMAGES/BOX_007.GIF"));
             return framed(workspace.boxChoice(6).picture.message(),
                           QStringLiteral("Nie mozna wczytac obrazka ") + native(path) + QStringLiteral(": "),
                           QStringLiteral(". Typ 7 wybrany bez obrazka."));
         }},
        {"cell in the program's folder",
         [](Scene &s) {
             Workspace workspace(s.programDir);
             const QString path = QDir(s.programDir).filePath(QStringLiteral("IMAGES/CELL.BMP"));
             return framed(workspace.Form_Load().message(),
                           QStringLiteral("Nie mozna wczytac kratki ") + native(path) + QStringLiteral(": "),
                           QStringLiteral(". Program dziala bez kratki."));
         }},
        {"template in the program's folder",
         [](Scene &s) {
             const QString path = QDir(s.programDir).filePath(jsdTemplateName(5));
             QFile::remove(path);
             return framed(buildJsd(s.programDir, {5}),
                           QStringLiteral("Nie mozna odczytac wzorca ") + native(path) + QStringLiteral(": "));
         }},
        {"build summary",
         [](Scene &s) {
             const QString path = s.named("paczka", ".jsd");
             const Result<qint64> written = writeJsdFileTo(s.programDir, {1}, path);
             return Outcome{written.message() + buildSummary(path, 1, written ? written.value() : 0),
                            QStringLiteral("Zapisano paczka") + s.marker +
                                QStringLiteral(".jsd: 1 wpis, 26 bajtow\nw ") + native(s.folder)};
         }},
        {"--build with a type that is none",
         [](Scene &s) {
             return Outcome{s.run({QStringLiteral("--build"), QStringLiteral("3,") + s.marker}).value(1).section(
                                QLatin1Char('\n'), 0, 0),
                            QStringLiteral("--build: \"") + s.marker + QStringLiteral("\" nie jest typem od 1 do 24.")};
         }},
        {"--read of a file too big",
         [](Scene &s) {
             const QString path = s.named("big", ".jsd");
             writeFile(path, QByteArray(40000, 'J'));
             return Outcome{s.run({QStringLiteral("--read"), path}).value(1),
                            QStringLiteral("Plik ") + native(path) + QStringLiteral(": ma 40000 bajtow, a plik JSD najwyzej 32783.")};
         }},
        {"--output named",
         [](Scene &s) {
             const QString path = s.named("paczka", ".jsd");
             const QStringList said = s.run({QStringLiteral("--build"), QStringLiteral("1"), QStringLiteral("--output"), path});
             return Outcome{said.value(1) + said.value(0) + QString::number(QFileInfo(path).size()),
                            QStringLiteral("Zapisano paczka") + s.marker + QStringLiteral(".jsd: 1 wpis, 26 bajtow\nw ") +
                                native(s.folder) + QStringLiteral("26")};
         }},
        {"an argument too many",
         [](Scene &s) {
             return Outcome{s.run({QStringLiteral("--build"), QStringLiteral("1"), QStringLiteral("x") + s.marker})
                                .value(1)
                                .section(QLatin1Char('\n'), 0, 0),
                            QStringLiteral("Nieznany argument \"x") + s.marker + QStringLiteral("\".")};
         }},
        {"window title and the saved log's note",
         [](Scene &s) {
             WindowDesk w;
             writeFile(s.named("set/walk", ".png"), picture());
             w.window->fileInput().openFrames({s.file(QStringLiteral("set"))});
             const QString title = w.window->windowTitle();
             w.window->fileInput().saveLog(s.named("log", ".csv"));
             const QString plain = windowTitle(VersionMajor, VersionMinor, VersionRevision);
             return Outcome{w.log.messages.join(QLatin1Char('\n')) + title + QLatin1Char('|') + w.window->windowTitle(),
                            plain + QStringLiteral(" - 1/1 walk") + s.marker + QStringLiteral(".png - bez cienia|") +
                                plain + QStringLiteral(" - 1/1 walk") + s.marker +
                                QStringLiteral(".png - zapisano log") + s.marker +
                                QStringLiteral(".csv - bez cienia")};
         }},
        {"folder without frames",
         [](Scene &s) {
             WindowDesk w;
             const QString empty = s.named("puste", "");
             QDir().mkpath(empty);
             w.window->fileInput().openFrames({empty});
             return Outcome{w.log.messages.join(QLatin1Char('\n')),
                            QStringLiteral("Brak obrazkow do otwarcia jako klatki: ") + native(empty) + QLatin1Char('.')};
         }},
        {"picture file opened",
         [](Scene &s) {
             WindowDesk w;
             const QString path = s.named("obraz", ".png");
             writeFile(path, "not a picture");
             w.window->fileInput().openImage(path);
             return framed(w.log.messages.join(QLatin1Char('\n')),
                           QStringLiteral("Nie mozna wczytac obrazu ") + native(path) + QStringLiteral(": "));
         }},
    };
    return all;
}

// Files whose names are bytes that are not UTF-8, which QFile can neither
// make nor remove (nor QTemporaryDir clear away).
struct ByteNamedFiles
{
    QList<QByteArray> made;

    // The name is appended as raw bytes, past any QString conversion. O_EXCL refuses a name that
    // already exists, so the destructor removes only files made here. The path is noted before the
    // close, so the file is removed even if closing fails. False also covers a file system that
    // does not accept such names.
    bool touch(const QString &folder, const QByteArray &name)
    {
        QDir().mkpath(folder);
        const QByteArray path = QFile::encodeName(folder) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return false;
        made << path;
        return ::close(fd) == 0;
    }
    ~ByteNamedFiles()
    {
        for (const QByteArray &path : made)
            ::unlink(path.constData());
    }
};


// The real program run with arguments that are bytes, as a shell passes
// them (QProcess takes text, which these are not), with no display; its
// standard output and error go to files in `logs`.
struct ByteRun
{
    int status = -1;
    QByteArray out, err;
};

ByteRun runWithBytes(const QList<QByteArray> &arguments, const QString &logs)
{
    const QByteArray program = QFile::encodeName(QStringLiteral(TARVELIN_BINARY));
    const QByteArray outFile = QFile::encodeName(logs) + "/out", errFile = QFile::encodeName(logs) + "/err";
    QList<QByteArray> words{program};
    words += arguments;
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    QList<QByteArray> variables;
    for (char **variable = environ; *variable; ++variable) {
        const QByteArray entry(*variable);
        if (!entry.startsWith("DISPLAY=") && !entry.startsWith("WAYLAND_DISPLAY=") &&
            !entry.startsWith("QT_QPA_PLATFORM=") && !entry.startsWith("XAUTHORITY="))
            variables << entry;
    }
    std::vector<char *> envp;
    for (QByteArray &entry : variables)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ByteRun run;
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return run;
    run.status = WEXITSTATUS(status);
    run.out = readBytes(QFile::decodeName(outFile));
    run.err = readBytes(QFile::decodeName(errFile));
    return run;
}

// The names in a folder as the bytes they are.
QList<QByteArray> namesIn(const QString &folder)
{
    QList<QByteArray> names;
    if (DIR *listing = opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = readdir(listing))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, ".."))
                names << QByteArray(entry->d_name);
        closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class TestUserText : public QObject
{
    Q_OBJECT

private slots:
    void comesOutAsItIs_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("marker");
        // These are the forms QString::arg() replaces. With the name "%1", QString("%1:
        // %2").arg(name).arg("b") gives "b: %2", because the second call fills the lowest number
        // it finds, the one inside the name. The last marker has several, to catch longer chains.
        // The marker is an argument of addRow and not part of its format, so its own percent signs
        // are left alone there.
        for (qsizetype i = 0; i < places().size(); ++i)
            for (const char *marker : {"%1", "%L2", "%99", "a%1b%2c%L3d%99"})
                QTest::addRow("%s: %s", places()[i].name, marker) << int(i) << QString::fromLatin1(marker);
    }
    void comesOutAsItIs()
    {
        QFETCH(int, place);
        QFETCH(QString, marker);
        // A new scene for each row, so no file from an earlier row can change the outcome of a
        // later one.
        Scene scene(marker);
        const Outcome outcome = places()[place].probe(scene);
        QCOMPARE(outcome.got, outcome.want);
    }

    // A message box shows a name with markup in it as the letters it is:
    // Qt would take a text whose first line holds a tag for rich text, and
    // show "<b>x</b>" as a bold x. What the box shows is what a screen
    // reader is given, the label's text as Qt renders it.
    void boxesShowMarkupAsText_data()
    {
        QTest::addColumn<bool>("question");
        QTest::newRow("message") << false;
        QTest::newRow("question before an empty build") << true;
    }
    void boxesShowMarkupAsText()
    {
        QFETCH(bool, question);
        // Read as rich text, the tags would vanish and "&amp;" would shrink to "&", so either
        // change is noticed. The "/" in "</b>" also splits the name into two nested folders, which
        // does no harm, as mkpath creates both.
        const QString marker = QStringLiteral("<b>walk</b> &amp; %1");
        Scene scene(marker);
        // With the cell in place, the message about a missing cell cannot come up in place of the
        // box under test.
        writeFile(QDir(scene.programDir).filePath(QStringLiteral("IMAGES/CELL.BMP")), encoded(testCell(), "BMP"));
        const QString output = QDir(scene.programDir).filePath(QStringLiteral("TARVELIN.JSD"));
        // The question appears only when an empty list is about to replace a file that holds
        // something, so the output file gets contents first.
        QVERIFY(writeFile(output, QByteArray(40, 'J')));
        // No feedback object is passed, unlike in the tooltip test below, so that the window puts
        // up its real message boxes.
        Tarvelin window(scene.programDir);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString path = scene.named("obraz ", ".png");
        // All the box says, or what it says before the system's reason.
        QString said;
        if (question) {
            control<QPushButton>(window, "Btn_BuildJSD")->click();
            said = QStringLiteral("Lista jest pusta, a ") + native(output) + QStringLiteral(" zawiera rekordy. Zapisac pusty plik?");
        } else {
            // No file was ever written at this path, so opening it must fail.
            window.fileInput().openImage(path);
            said = QStringLiteral("Nie mozna wczytac obrazu ") + native(path) + QStringLiteral(": ");
        }
        QMessageBox *box = nullptr;
        // The box is looked up again on each try until it exists and is visible, so the test does
        // not depend on its appearing before the call above returns.
        QTRY_VERIFY((box = window.findChild<QMessageBox *>()) && box->isVisible());
        // This is the object name Qt itself gives the text label inside a QMessageBox.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(label);
        QVERIFY(shown);
        // The question has no system reason after it, but framed also accepts an empty rest, so
        // one comparison serves both rows.
        const Outcome outcome = framed(shown->text(QAccessible::Name), said);
        QCOMPARE(outcome.got, outcome.want);
        box->close();
    }

    // The note after a file action and Buduj's tooltip show a name as the
    // letters it is, also one that holds what Qt takes for a tag: a tooltip
    // is rich text when its first line holds one.
    void toolTipsShowMarkupAsText()
    {
        // No "/" in a name: "</b>" would make folders of it.
        Scene scene(QStringLiteral("<b>walk &amp; %1"));
        writeFile(QDir(scene.programDir).filePath(QStringLiteral("IMAGES/CELL.BMP")), encoded(testCell(), "BMP"));
        FeedbackLog log;
        Tarvelin window(scene.programDir, feedbackTo(log));
        const QString list = scene.named("<i>moja ", ".txt");
        ListQuestions questions;
        questions.chooseFile = [&list](ListQuestions::FileRole, std::function<void(const QString &)> reply) {
            reply(list);
        };
        window.setListQuestions(questions);
        window.history().JSDImage_Click(2);
        control<QPushButton>(window, "Btn_AddItem")->click();
        const auto shown = [](const QString &tip) {
            if (!Qt::mightBeRichText(tip))
                return tip;
            QTextDocument document;
            document.setHtml(tip);
            return document.toPlainText();
        };
        window.findChild<QAction *>(QStringLiteral("saveList"))->trigger();
        QCOMPARE(shown(control<QLabel>(window, "note")->toolTip()),
                 QStringLiteral("Zapisano liste <i>moja ") + scene.marker + QStringLiteral(".txt: 1 wpis"));
        control<QPushButton>(window, "Btn_BuildJSD")->click();
        const QString summary = QStringLiteral("Zapisano TARVELIN.JSD: 1 wpis, 28 bajtow\nw ") + native(scene.programDir);
        QCOMPARE(shown(control<QLabel>(window, "note")->toolTip()), summary);
        QCOMPARE(shown(control<QPushButton>(window, "Btn_BuildJSD")->toolTip()), summary);
        QCOMPARE(log.messages, QStringList());
    }


    // On Linux an argument becomes a file's name through UTF-8, so one
    // whose bytes are not UTF-8 would name another file (n\xFF.sti would
    // become n\uFFFD.sti). Every form of the command line that takes a path
    // refuses it instead, before it reads or writes anything, naming it as
    // a file manager shows it, with the usage error's status.
    void argumentsNotInUtf8_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments"); // %D: the folder
        QTest::addColumn<QByteArray>("named");            // the refused argument as shown
        using Words = QList<QByteArray>;
        QTest::newRow("--build --output") << Words{"--build", "1", "--output", "%D/n\xFF\xFE.jsd"}
                                          << QByteArray("%D/n\\xFF\\xFE.jsd");
        QTest::newRow("--output=") << Words{"--build", "1", "--output=%D/n\xFF.jsd"}
                                   << QByteArray("--output=%D/n\\xFF.jsd");
        QTest::newRow("--read") << Words{"--read", "%D/n\xFF.jsd"} << QByteArray("%D/n\\xFF.jsd");
        QTest::newRow("--sti-info") << Words{"--sti-info", "%D/n\xFF.sti"} << QByteArray("%D/n\\xFF.sti");
        QTest::newRow("--sti-offsets") << Words{"--sti-offsets", "%D/n\xFF.sti", "--from", "%D/log.csv"}
                                       << QByteArray("%D/n\\xFF.sti");
        QTest::newRow("--shadow") << Words{"--sti-offsets", "%D/a.sti", "--shadow", "%D/a_\xE9.sti", "--from", "%D/log.csv"}
                                  << QByteArray("%D/a_\\xE9.sti");
        QTest::newRow("--from") << Words{"--sti-offsets", "%D/a.sti", "--from", "%D/log\xE9.csv"}
                                << QByteArray("%D/log\\xE9.csv");
        QTest::newRow("--make-sti") << Words{"--make-sti", "%D/n\xFF\xFE.sti", "%D/a.png"}
                                    << QByteArray("%D/n\\xFF\\xFE.sti");
        QTest::newRow("--make-sti, its shadow") << Words{"--make-sti", "%D/o.sti", "--shadow", "%D/o\xFF.sti", "%D/a.png"}
                                                << QByteArray("%D/o\\xFF.sti");
        QTest::newRow("--make-sti, a frame") << Words{"--make-sti", "%D/o.sti", "%D/a.png", "%D/b\xE9.png"}
                                             << QByteArray("%D/b\\xE9.png");
        QTest::newRow("the window's image") << Words{"%D/b\xE9.png"} << QByteArray("%D/b\\xE9.png");
        QTest::newRow("the window's shadow") << Words{"%D/a.png", "%D/b\xE9.png"} << QByteArray("%D/b\\xE9.png");
        QTest::newRow("--frames") << Words{"--frames", "%D/set\xFF"} << QByteArray("%D/set\\xFF");
    }
    void argumentsNotInUtf8()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QByteArray, named);
        QTemporaryDir dir, logs;
        ByteNamedFiles files;
        const QByteArray folder = QFile::encodeName(dir.path());
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a.png")), picture()));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("log.csv")), "file,image_dx,image_dy,shadow_dx,shadow_dy,type\n"));
        // Each name given is there as its bytes, and so is the other file,
        // the one its name as Qt reads it would have led to.
        QStringList others;
        for (QByteArray &argument : arguments) {
            argument.replace("%D", folder);
            const QByteArray name = argument.mid(argument.lastIndexOf('/') + 1);
            if (QFile::encodeName(QFile::decodeName(name)) != name) {
                QVERIFY(files.touch(dir.path(), name));
                others << dir.filePath(QFile::decodeName(name));
                QVERIFY(writeFile(others.last(), picture()));
            }
        }
        const QList<QByteArray> before = namesIn(dir.path());

        const ByteRun run = runWithBytes(arguments, logs.path());

        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QByteArray());
        const QByteArray message = "Nazwa spoza UTF-8, ktorej nie mozna otworzyc ani zapisac: " + named.replace("%D", folder) + ".\n";
        QVERIFY2(run.err.startsWith(message), run.err.constData());
        QCOMPARE(namesIn(dir.path()), before);
        for (const QString &other : others)
            QCOMPARE(readBytes(other), picture());
    }

    // A picture of a chosen folder whose name is not UTF-8 cannot be opened
    // by any name the program can give it; it is named in a message (its
    // other bytes as \xNN), never left out without a word. A file that
    // would be no frame anyway (another kind, a shadow) is not named.
    void namesNotInUtf8AreNamed()
    {
        WindowDesk w;
        // Declared after the desk, so it is destroyed first and its files are gone before the
        // desk's folder is cleared away.
        ByteNamedFiles files;
        const QString set = w.dir.file(QStringLiteral("set"));
        QVERIFY(writeFile(set + QStringLiteral("/walk_1.png"), picture()));
        // The byte E9 alone is not valid UTF-8. The second name mixes two invalid bytes with C5
        // 82, a valid letter, and has its ending in capitals. The last two names are equally
        // unreadable but would be no frames, so they must not be reported.
        for (const QByteArray &name : {QByteArray("walk_\xE9.png"), QByteArray("\xFF\xFEwalk_\xC5\x82_2.PNG"),
                                       QByteArray("notes\xE9.txt"), QByteArray("walk_\xE9_shadow.png")})
            QVERIFY(files.touch(set, name));
        w.window->fileInput().openFrames({set});
        QCOMPARE(w.window->fileInput().frames().count(), 1);
        // The names come out in sorted order, not in the order they were made: the one starting
        // with \xFF is first. Only the invalid bytes are written as \xNN; C5 82 appears as the
        // letter U+0142.
        QCOMPARE(w.log.messages,
                 QStringList(QStringLiteral("Pominieto pliki o nazwach spoza UTF-8, ktorych nie mozna otworzyc: ") +
                             native(set) + QStringLiteral("/\\xFF\\xFEwalk_\u0142_2.PNG, ") + native(set) +
                             QStringLiteral("/walk_\\xE9.png.")));

        // Nothing else in the folder: the set is empty, and says why; of
        // many such files the first five are named, and how many more.
        const QString only = w.dir.file(QStringLiteral("only"));
        // Seven files against a limit of five names leaves the "i jeszcze 2" at the end of the
        // message.
        for (char n = '1'; n <= '7'; ++n)
            QVERIFY(files.touch(only, QByteArray("\xE9") + n + ".png"));
        // Cleared so that the comparison below sees only what the second opening reports.
        w.log.messages.clear();
        w.window->fileInput().openFrames({only});
        QString named;
        for (char n = '1'; n <= '5'; ++n)
            named += (n > '1' ? QStringLiteral(", ") : QString()) + native(only) + QStringLiteral("/\\xE9") +
                     QLatin1Char(n) + QStringLiteral(".png");
        // The order counts: first that there is nothing to open, then which files were left out.
        QCOMPARE(w.log.messages,
                 QStringList({QStringLiteral("Brak obrazkow do otwarcia jako klatki: ") + native(only) + QLatin1Char('.'),
                              QStringLiteral("Pominieto pliki o nazwach spoza UTF-8, ktorych nie mozna otworzyc: ") +
                                  named + QStringLiteral(" i jeszcze 2.")}));
    }
};

// Windows, labels and accessibility need a full application object, which this macro creates
// before it runs the slots.
QTEST_MAIN(TestUserText)
#include "tst_usertext.moc"
