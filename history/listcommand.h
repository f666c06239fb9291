#pragma once

#include "jsd/buildlist.h"

#include <QUndoCommand>

#include <functional>

namespace tarvelin {

// One edit of the build list. Its first redo makes the edit through the
// list's own operation; later ones put back the list the edit left, whatever
// was selected meanwhile, and undo the list as the edit found it.
class ListCommand : public QUndoCommand
{
public:
    ListCommand(BuildList &list, std::function<void(BuildList &)> edit);

    void redo() override;
    void undo() override;

private:
    BuildList &m_list;
    std::function<void(BuildList &)> m_edit;
    ListSnapshot m_before, m_after;
};

} // namespace tarvelin
