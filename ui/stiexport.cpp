#include "ui/stiexport.h"

#include "core/framesetdocument.h"
#include "core/stiframes.h"
#include "base/basemessages.h"
#include "ui/longwork.h"
#include "ui/fileinput.h"
#include "ui/keymap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace tarvelin {

namespace {

QString noSetMessage()
{
    return QCoreApplication::translate("StiExport", "Brak klatek do eksportu: najpierw otworz klatki (Ctrl+F).");
}

} // namespace

StiExport::StiExport(QWidget *window, const FileInput &files, FolderMemory &folders,
                     std::function<void(const QString &)> message, std::function<void(const QStringList &)> note,
                     std::function<void()> beep)
    : QObject(window), m_window(window), m_files(files), m_dialogs(window, folders), m_message(std::move(message)),
      m_note(std::move(note)), m_beep(std::move(beep))
{
    setObjectName(QStringLiteral("StiExport"));
    onAction(window, "exportSti", this, &StiExport::chooseFile);
}

void StiExport::chooseFile()
{
    const FrameSetDocument &frames = m_files.frames();
    if (!frames.isOpen()) {
        m_beep();
        m_message(noSetMessage());
        return;
    }
    const QDir folder = QFileInfo(frames.frames().frame(0).image).absoluteDir();
    const QString name =
        (folder.dirName().isEmpty() ? QStringLiteral("KLATKI") : folder.dirName().toUpper()) + QStringLiteral(".STI");
    const FileDialogs::StiTarget target = m_dialogs.chooseStiFile(folder.path(), name, m_framesPerDirection);
    m_framesPerDirection = target.framesPerDirection;
    if (!target.path.isEmpty())
        exportTo(target.path, target.framesPerDirection);
}

bool StiExport::exportTo(const QString &path, int framesPerDirection)
{
    const FrameSetDocument &frames = m_files.frames();
    // The set may have ended while the dialog was up.
    if (!frames.isOpen()) {
        m_beep();
        m_message(noSetMessage());
        return false;
    }
    // A row for every frame, one not visited yet where a step would start it.
    const OffsetLog log = frames.everyFrameShifted(PictureLayer::Image, {});
    QList<Offsets> offsets;
    for (int i = 0; i < frames.count(); ++i)
        offsets << *log.find(frames.rowName(i));
    const FrameSet &set = frames.frames();
    bool shadows = false;
    for (int i = 0; i < set.count(); ++i)
        shadows = shadows || !set.frame(i).shadow.isEmpty();
    const QString shadowPath = stiShadowPath(path);
    Result<QStringList> notes = [&] {
        // Every picture of the set is read again, and the wait for the disk.
        LongWork work(m_window, QCoreApplication::translate("StiExport", "Eksportowanie STI"), true);
        const Result<MadeSti> made =
            makeFrameSetSti(set, offsets, shadows, path, shadowPath, framesPerDirection, work.progress());
        if (!made)
            return Result<QStringList>(made.refusal());
        Result<QStringList> written = writeMadeSti(made.value(), path, shadowPath);
        // Whatever was written: a file that holds the bytes made is taken.
        takeWrittenSti(set, path, made->image);
        if (shadows)
            takeWrittenSti(set, shadowPath, made->shadow);
        return written;
    }();
    if (!notes) {
        // Stopped by the user, nothing was written: a note says so.
        if (notes.detail() == stoppedNote())
            m_note({notes.message()});
        else
            m_message(notes.message());
        return false;
    }
    m_note(notes.value());
    return true;
}

} // namespace tarvelin
