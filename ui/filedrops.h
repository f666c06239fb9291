#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace tarvelin {

// Files dropped on the picture views. A shadow is one picture; on the
// image's views one file is the image, and several files or a folder a
// frame set.
class FileDrops : public QObject
{
    Q_OBJECT

public:
    struct Targets
    {
        std::function<void(const QString &path)> image, shadow;
        std::function<void(const QStringList &paths)> frames;
    };

    FileDrops(QList<QWidget *> imageViews, QWidget *shadowView, Targets targets, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_shadowView;
    Targets m_targets;
};

} // namespace tarvelin
