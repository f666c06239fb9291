#pragma once

#include "base/step.h"
#include "jsd/buildlist.h"

#include <functional>

namespace tarvelin {

// One edit of the build list, with the list as the edit found it taken
// when the edit is made. Its first redo makes the edit through the list's
// own operation; later ones put back the list the edit left, whatever was
// selected meanwhile, and undo the list as the edit found it.
class ListCommand : public Step
{
public:
    ListCommand(BuildList &list, std::function<void(BuildList &)> edit);

private:
    void apply() override;
    void revert() override;

    BuildList &m_list;
    std::function<void(BuildList &)> m_edit;
    ListSnapshot m_before, m_after;
};

} // namespace tarvelin
