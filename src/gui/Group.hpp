#pragma once

#include "gui/Container.hpp"

#include <memory>

namespace gui
{

// A plain container for laying widgets out together; as large as its parent
// until given a size.
class Group : public Container
{
public:
    Group();

    static std::shared_ptr<Group> create();
};

} // namespace gui
