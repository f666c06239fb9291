/*
 * Turns typed and pasted offsets into steps of the history. Both ways end in apply(), which tests
 * the type, then the numbers, and calls the history only when both pass. A failure at any stage
 * goes to the message callback instead.
 */
#include "ui/offsetsinput.h"

#include "core/coremessages.h"
#include "core/offsetsline.h"
#include "core/workspace.h"
#include "history/edithistory.h"
#include "ui/keymap.h"
#include "ui/offsetsdialog.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

namespace tarvelin {

OffsetsInput::OffsetsInput(QWidget *window, const Workspace &workspace, EditHistory &history,
                           std::function<void(const QString &)> message)
    : QObject(window), m_workspace(workspace), m_history(history), m_message(std::move(message)),
      m_dialog(new OffsetsDialog(workspace, window))
{
    onAction(window, "typeOffsets", this, &OffsetsInput::typeOffsets);
    onAction(window, "pasteOffsets", this, &OffsetsInput::pasteOffsets);
    // openAt() returns at once, so typed numbers arrive later, through this signal and only after
    // OK.
    connect(m_dialog, &OffsetsDialog::chosen, this, &OffsetsInput::apply);
}

void OffsetsInput::typeOffsets() { m_dialog->openAt(); }

void OffsetsInput::pasteOffsets()
{
    const Result<Offsets> read = readOffsetsLine(QGuiApplication::clipboard()->text());
    if (!read)
        return m_message(read.message());
    apply(read.value());
}

void OffsetsInput::apply(const Offsets &offsets)
{
    // Types count from 1 and box choices from 0: type 5 asks for choice 4. Type 0 skips the test,
    // so choice -1 is never asked for.
    if (offsets.type != 0 && m_workspace.boxChoice(qint16(offsets.type - 1)).refused)
        return m_message(offsetTypeCrossedOut(offsets.type));
    const Result<OffsetBars> bars = storableBars(offsets);
    if (!bars)
        return m_message(bars.message());
    m_history.placeOffsets(bars.value(), offsets.type);
}

} // namespace tarvelin
