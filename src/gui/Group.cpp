/*
 * Makes shared groups whose relative size fills their parent by default.
 */
#include "gui/Group.hpp"

namespace gui
{

Group::Group()
{
    setSize("100%", "100%");
}

std::shared_ptr<Group> Group::create()
{
    return std::make_shared<Group>();
}

} // namespace gui
