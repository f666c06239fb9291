#include "ui/fileinput.h"

#include "core/workspace.h"
#include "ui/busycursor.h"
#include "ui/foldermemory.h"
#include "ui/keymap.h"

#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tarvelin {

namespace {

QString pictureFilter()
{
    QStringList patterns;
    for (const QString &suffix : pictureSuffixes())
        patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    return QStringLiteral("Obrazki (%1);;Wszystkie pliki (*)").arg(patterns.join(QLatin1Char(' ')));
}

// Short enough for the title bar of the window's fixed width to show it whole.
QString copiedNote() { return QStringLiteral("przesuniecia w schowku"); }

QStringList localFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

FileInput::Chooser fileDialogs(QWidget *window)
{
    return {
        [window](const QString &caption, const QString &folder, const QString &filter) {
            return QFileDialog::getOpenFileName(window, caption, folder, filter);
        },
        [window](const QString &caption, const QString &folder, const QString &filter) {
            return QFileDialog::getOpenFileNames(window, caption, folder, filter);
        },
        [window](const QString &caption, const QString &folder) {
            return QFileDialog::getExistingDirectory(window, caption, folder);
        },
        [window](const QString &caption, const QString &path, const QString &filter) {
            return QFileDialog::getSaveFileName(window, caption, path, filter);
        },
    };
}

} // namespace

FileInput::FileInput(QWidget *window, Workspace &workspace, FolderMemory &folders, QList<QWidget *> imageViews,
                     QWidget *shadowView, std::function<void(const QString &)> message, std::function<void()> beep)
    : QObject(window), m_window(window), m_workspace(workspace), m_folders(folders),
      m_imageViews(std::move(imageViews)), m_shadowView(shadowView), m_message(std::move(message)), m_beep(std::move(beep)),
      m_chooser(fileDialogs(window)), m_frames(workspace), m_plainTitle(window->windowTitle())
{
    setObjectName(QStringLiteral("FileInput"));
    onAction(m_window, "openImage", this, &FileInput::chooseImage);
    onAction(m_window, "openShadow", this, &FileInput::chooseShadow);
    onAction(m_window, "openFrames", this, &FileInput::chooseFrames);
    onAction(m_window, "openFrameFolder", this, &FileInput::chooseFrameFolder);
    onAction(m_window, "nextFrame", this, [this] { step(1); });
    onAction(m_window, "previousFrame", this, [this] { step(-1); });
    onAction(m_window, "copyOffsets", this, &FileInput::copyOffsets);
    onAction(m_window, "saveLog", this, &FileInput::chooseLogFile);

    for (QWidget *view : m_imageViews + QList<QWidget *>{m_shadowView}) {
        view->setAcceptDrops(true);
        view->installEventFilter(this);
    }

    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (!m_copied.isEmpty() && QGuiApplication::clipboard()->text() != m_copied) {
            m_copied.clear();
            setNote({});
        }
    });
}

void FileInput::openImage(const QString &path)
{
    const BusyCursor busy;
    const Offsets leftWith = currentOffsets(m_workspace);
    const QString error = pasteFile(m_workspace, Layer::Image, path);
    if (error.isEmpty())
        endFrames(leftWith);
    report({error});
}

void FileInput::endFrames(const Offsets &leftWith)
{
    if (!m_frames.isOpen())
        return;
    m_frames.close(leftWith);
    setNote(QStringLiteral("koniec klatek"));
}

bool FileInput::logChanged() const { return m_frames.log() != m_savedLog; }

void FileInput::openShadow(const QString &path)
{
    const BusyCursor busy;
    report({pasteFile(m_workspace, Layer::Shadow, path)});
}

void FileInput::openFrames(const QStringList &paths, const QString &first)
{
    FrameSet set;
    {
        const BusyCursor busy;
        set = FrameSet::fromPaths(paths);
    }
    if (set.isEmpty()) {
        m_message(QStringLiteral("Brak obrazkow do otwarcia jako klatki: %1.")
                      .arg(QDir::toNativeSeparators(paths.value(0))));
        report({set.leftOutReason()});
        return;
    }
    // Only once the new set is known to open: a choice of no pictures
    // leaves the log as it is, with nothing to ask.
    if (logChanged() && m_askLog)
        return m_askLog([this, set, first] { replaceFrames(set, first); });
    replaceFrames(set, first);
}

void FileInput::replaceFrames(const FrameSet &set, const QString &first)
{
    const BusyCursor busy;
    const QString leftOut = set.leftOutReason();
    const int start = first.isEmpty() ? 0 : qMax(0, set.indexOf(first));
    const QStringList messages = m_frames.open(set, start);
    // A set just opened holds nothing the user did yet.
    m_savedLog = m_frames.log();
    m_note = m_copied.isEmpty() ? QString() : copiedNote();
    showTitle();
    report(QStringList{leftOut} + messages);
}

void FileInput::step(int delta)
{
    if (!m_frames.isOpen()) {
        m_beep();
        return;
    }
    QStringList messages;
    {
        const BusyCursor busy;
        if (!m_frames.step(delta, &messages)) {
            m_beep();
            return;
        }
    }
    // What the clipboard holds is still true of it; "saved" was of the
    // frame before.
    m_note = m_copied.isEmpty() ? QString() : copiedNote();
    showTitle();
    report(messages);
}

void FileInput::copyOffsets()
{
    m_copied = offsetsLine(currentOffsets(m_workspace));
    QGuiApplication::clipboard()->setText(m_copied);
    setNote(copiedNote());
}

bool FileInput::saveLog(const QString &path)
{
    const OffsetLog log = m_frames.log();
    if (log.isEmpty()) {
        m_message(QStringLiteral("Dziennik przesuniec jest pusty: najpierw otworz klatki (Ctrl+F)."));
        return false;
    }
    QString error;
    {
        // Thousands of rows, and the wait for the disk.
        const BusyCursor busy;
        error = log.save(path);
    }
    if (!error.isEmpty()) {
        m_message(error);
        return false;
    }
    m_savedLog = log;
    setNote(QStringLiteral("zapisano %1").arg(QFileInfo(path).fileName()));
    return true;
}

void FileInput::chooseImage()
{
    const QString path = m_chooser.openFile(QStringLiteral("Otworz obraz"), folder("image"), pictureFilter());
    if (path.isEmpty())
        return;
    remember("image", QFileInfo(path).absolutePath());
    openImage(path);
}

void FileInput::chooseShadow()
{
    const QString path = m_chooser.openFile(QStringLiteral("Otworz cien"), folder("shadow"), pictureFilter());
    if (path.isEmpty())
        return;
    remember("shadow", QFileInfo(path).absolutePath());
    openShadow(path);
}

void FileInput::chooseFrames()
{
    const QStringList paths =
        m_chooser.openFiles(QStringLiteral("Otworz klatki (jeden plik: caly jego folder)"), folder("frames"),
                            pictureFilter());
    if (paths.isEmpty())
        return;
    const QString at = QFileInfo(paths.first()).absolutePath();
    remember("frames", at);
    if (paths.size() == 1)
        openFrames({at}, paths.first());
    else
        openFrames(paths);
}

void FileInput::chooseFrameFolder()
{
    const QString path = m_chooser.openFolder(QStringLiteral("Otworz folder klatek"), folder("frames"));
    if (path.isEmpty())
        return;
    remember("frames", path);
    openFrames({path});
}

bool FileInput::chooseLogFile()
{
    if (m_frames.log().isEmpty())
        return saveLog({});
    // Always beside the set's own frames: a folder remembered from another
    // set would offer that set's log to be replaced.
    const QString at = QFileInfo(m_frames.frames().frame(0).image).absolutePath();
    const QString path = m_chooser.saveFile(QStringLiteral("Zapisz dziennik przesuniec"),
                                            QDir(at).filePath(QStringLiteral("offsets.csv")),
                                            QStringLiteral("CSV (*.csv);;Wszystkie pliki (*)"));
    return !path.isEmpty() && saveLog(path);
}

bool FileInput::eventFilter(QObject *watched, QEvent *event)
{
    const bool shadow = watched == m_shadowView;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (localFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = localFiles(drop->mimeData());
        if (paths.isEmpty())
            return false;
        drop->acceptProposedAction();
        // A shadow is one picture; on the image's views several files or a
        // folder make a frame set.
        if (shadow)
            openShadow(paths.first());
        else if (paths.size() == 1 && !QFileInfo(paths.first()).isDir())
            openImage(paths.first());
        else
            openFrames(paths);
        return true;
    }
    default:
        return false;
    }
}

void FileInput::report(const QStringList &messages)
{
    for (const QString &text : messages)
        if (!text.isEmpty())
            m_message(text);
}

void FileInput::setNote(const QString &note)
{
    m_note = note;
    showTitle();
}

void FileInput::showTitle()
{
    QString title = m_plainTitle;
    if (m_frames.isOpen())
        title += QStringLiteral(" - ") + m_frames.caption();
    if (!m_note.isEmpty())
        title += QStringLiteral(" - ") + m_note;
    m_window->setWindowTitle(title);
}

QString FileInput::folder(const char *purpose) const
{
    return m_folders.folder(QLatin1String(purpose));
}

void FileInput::remember(const char *purpose, const QString &folder)
{
    m_folders.remember(QLatin1String(purpose), folder);
}

} // namespace tarvelin
