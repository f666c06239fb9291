#pragma once

#include "workspacefixture.h"
#include "ui/tarvelin.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

#include <memory>

inline tarvelin::Tarvelin::Feedback feedbackTo(FeedbackLog &log)
{
    return {[&log](const QString &text) { log.messages << text; }, [&log] { ++log.beeps; }};
}

// A control of the window by its layout name.
template <typename T> T *control(const QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(found);
    return found;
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
