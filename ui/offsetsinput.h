#pragma once

#include "core/offsetlog.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace tarvelin {

class EditHistory;
class OffsetsDialog;
class Workspace;

// Offsets typed (Ctrl+G) or pasted as the line Ctrl+Shift+C copies
// (Ctrl+Shift+V), each applied as one step through the history. A pasted
// type selects its box type as a click on its palette member does.
class OffsetsInput : public QObject
{
    Q_OBJECT

public:
    OffsetsInput(QWidget *window, const Workspace &workspace, EditHistory &history,
                 std::function<void(const QString &)> message);

    void typeOffsets();
    void pasteOffsets();
    // The offsets applied, or the reason they cannot be said; nothing
    // changes then.
    void apply(const Offsets &offsets);

    OffsetsDialog *dialog() const { return m_dialog; }

private:
    const Workspace &m_workspace;
    EditHistory &m_history;
    std::function<void(const QString &)> m_message;
    OffsetsDialog *m_dialog;
};

} // namespace tarvelin
