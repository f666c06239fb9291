#pragma once

#include <QObject>
#include <QString>

namespace tarvelin {

// The offsets put on the system clipboard as one line of text, and whether
// the clipboard still holds that line.
class OffsetsClipboard : public QObject
{
    Q_OBJECT

public:
    explicit OffsetsClipboard(QObject *parent = nullptr);

    void copy(const QString &line);
    bool holdsCopy() const { return !m_copied.isEmpty(); }

signals:
    // Something else took the line's place on the clipboard.
    void copyReplaced();

private:
    QString m_copied; // the line the clipboard was given, while it holds it
};

} // namespace tarvelin
