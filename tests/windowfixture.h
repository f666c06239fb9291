#pragma once

#include "workspacefixture.h"
#include "ui/requiredchild.h"
#include "ui/tarvelin.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QGuiApplication>
#include <QPushButton>

#include <memory>

inline tarvelin::Tarvelin::Feedback feedbackTo(FeedbackLog &log)
{
    return {[&log](const QString &text) { log.messages << text; }, [&log] { ++log.beeps; }};
}

// A control of the window by its layout name; a name the window lacks
// stops the suite, naming it, as the window itself would.
template <typename T> T *control(const QWidget &window, const char *name)
{
    return tarvelin::requiredChild<T>(&window, name);
}

// Files dropped on a view as a file manager drops them: whether the view
// took both the drag and the drop.
inline bool dropFiles(QWidget *target, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// The whole window on its own program directory with the test cell: what
// the user clicks, through to the models.
struct WindowDesk : DeskBase
{
    std::unique_ptr<tarvelin::Tarvelin> window;

    WindowDesk()
    {
        window = std::make_unique<tarvelin::Tarvelin>(dir.path(), feedbackTo(log));
        readModel = &window->workspace();
    }

    tarvelin::Workspace &model() const { return window->workspace(); }
    template <typename T> T *get(const char *name) const { return control<T>(*window, name); }

    void pasteImage(const QImage &picture)
    {
        QGuiApplication::clipboard()->setImage(picture);
        get<QPushButton>("btn_PasteImage")->click();
    }
    void pasteShadow(const QImage &picture)
    {
        QGuiApplication::clipboard()->setImage(picture);
        get<QPushButton>("Btn_PasteShadow")->click();
    }
};
