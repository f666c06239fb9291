/*
 * Watches the picture views as an event filter, accepts drags that carry at least one local file
 * and, on the drop, passes the paths to one of three callbacks. The view dropped on and the number
 * and kind of paths pick the callback. Events without local files go on to the view itself.
 */
#include "ui/filedrops.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tarvelin {

namespace {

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

} // namespace

FileDrops::FileDrops(QList<QWidget *> imageViews, QWidget *shadowView, Targets targets, QObject *parent)
    : QObject(parent), m_shadowView(shadowView), m_targets(std::move(targets))
{
    for (QWidget *view : imageViews + QList<QWidget *>{shadowView}) {
        view->setAcceptDrops(true);
        view->installEventFilter(this);
    }
}

bool FileDrops::eventFilter(QObject *watched, QEvent *event)
{
    const bool shadow = watched == m_shadowView;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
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
        // The shadow view uses the first path of several. Elsewhere a single folder goes to
        // frames, as several files do.
        if (shadow)
            m_targets.shadow(paths.first());
        else if (paths.size() == 1 && !QFileInfo(paths.first()).isDir())
            m_targets.image(paths.first());
        else
            m_targets.frames(paths);
        return true;
    }
    default:
        return false;
    }
}

} // namespace tarvelin
