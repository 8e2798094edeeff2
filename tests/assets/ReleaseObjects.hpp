#pragma once

#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"

// Objects and their components hold each other; the game breaks these
// cycles at shut-down, a test when it ends.
inline void releaseObjects()
{
    for (const auto& object : GameObjectManager::getInstance()->objects)
        object->components.clear();
}
