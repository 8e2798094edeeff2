/*
 * Keeps one program-wide list of game objects, made on the first getInstance call; addObject
 * appends without checking for duplicates and shares ownership until clear.
 */
#include "objects/UpdateManager.hpp"

#include "core/Debug.hpp"
#include "objects/GameObject.hpp"

#include <utility>

UpdateManager::UpdateManager()
{
    objects.reserve(5);
    Debug::log<UpdateManager>("Constructed", LogLevel::Info);
}

UpdateManager* UpdateManager::getInstance()
{
    static UpdateManager instance;
    return &instance;
}

void UpdateManager::clear()
{
    objects.clear();
}

void UpdateManager::addObject(std::shared_ptr<GameObject> object)
{
    objects.push_back(std::move(object));
}
