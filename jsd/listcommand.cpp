/*
 * Runs an edit once, then only swaps between the snapshots taken before and after it.
 */
#include "jsd/listcommand.h"

#include <QCoreApplication>

#include <utility>

namespace tarvelin {

ListCommand::ListCommand(BuildList &list, std::function<void(BuildList &)> edit)
    //: an undo step: an edit of the build list
    : Step(QCoreApplication::translate("ListCommand", "Lista")), m_list(list), m_edit(std::move(edit)),
      m_before(list.snapshot())
{
}

void ListCommand::apply()
{
    if (m_edit) {
        // Taking the function out leaves m_edit empty, which sends every later apply to the
        // snapshot taken below.
        const std::function<void(BuildList &)> edit = std::exchange(m_edit, {});
        edit(m_list);
        m_after = m_list.snapshot();
    } else {
        m_list.restore(m_after);
    }
}

void ListCommand::revert() { m_list.restore(m_before); }

} // namespace tarvelin
