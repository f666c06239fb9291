#include "ui/tarvelin.h"

#include "core/textformat.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>

namespace tarvelin {

namespace {

QString countCaption(int count) { return QStringLiteral("Total JSD = ") + numberText(count); }

} // namespace

void Tarvelin::Btn_AddItem_Click()
{
    JSDList->addItem(QString::number(state.JSDType));
    IloscJSD->setText(countCaption(JSDList->count()));
    setListIndex(JSDList->count() - 1);
}

// The caption is refreshed from the list after the removal, never from the
// list's own signals: taking the current row reports a count that still
// includes the entry being removed.
void Tarvelin::btn_RemoveItem_Click()
{
    const int index = listIndex();
    if (index >= 0) {
        delete JSDList->takeItem(index);
        IloscJSD->setText(countCaption(JSDList->count()));
    }
    setListIndex(JSDList->count() - 1);
}

// The selected entry is the one whose selection mark is set. The current row
// alone does not count: it stays on an entry the user has deselected.
int Tarvelin::listIndex() const
{
    const QModelIndexList selected = JSDList->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void Tarvelin::setListIndex(int index)
{
    if (index < 0 || index >= JSDList->count()) {
        JSDList->selectionModel()->clear();
        return;
    }
    JSDList->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

} // namespace tarvelin
