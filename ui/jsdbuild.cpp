/*
 * Hands the list's texts, top to bottom, to the JSD writer and shows the error text if one comes
 * back.
 */
#include "ui/tarvelin.h"

#include "jsd/jsdwriter.h"

#include <QListWidget>

namespace tarvelin {

void Tarvelin::Btn_BuildJSD_Click()
{
    QStringList entries;
    entries.reserve(JSDList->count());
    for (int i = 0; i < JSDList->count(); ++i)
        entries << JSDList->item(i)->text();
    if (const QString error = writeJsdFile(m_programDir, entries); !error.isEmpty())
        message(error);
}

} // namespace tarvelin
