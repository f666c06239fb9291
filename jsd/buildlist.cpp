#include "jsd/buildlist.h"

#include "core/layout.h"
#include "core/textformat.h"
#include "jsd/jsdwriter.h"

namespace tarvelin {

BuildList::BuildList(QObject *parent) : QObject(parent)
{
    const std::string_view text = layout::control("IloscJSD").text;
    m_countCaption = QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void BuildList::setSelection(int index)
{
    if (index < 0 || index >= count())
        index = -1;
    if (index == m_selection)
        return;
    m_selection = index;
    emit selectionChanged(index);
}

void BuildList::add(qint16 type)
{
    m_entries << QString::number(type);
    emit entriesChanged();
    setCountCaption();
    setSelection(count() - 1);
}

void BuildList::remove()
{
    if (m_selection >= 0) {
        m_entries.removeAt(m_selection);
        // The entry is gone: nothing is selected until the last one is.
        m_selection = -1;
        emit entriesChanged();
        setCountCaption();
    }
    setSelection(count() - 1);
}

void BuildList::setCountCaption()
{
    m_countCaption = QStringLiteral("Total JSD = ") + numberText(count());
    emit countCaptionChanged(m_countCaption);
}

QString BuildList::build(const QString &programDir) const { return writeJsdFile(programDir, m_entries); }

} // namespace tarvelin
