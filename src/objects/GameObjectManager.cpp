/*
 * Holds the world's objects in one shared instance, with players and bullets also listed apart for
 * direct access. Objects join through addObject, and clear() empties the lists together.
 */
#include "objects/GameObjectManager.hpp"

#include "core/Debug.hpp"
#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"

#include <utility>

GameObjectManager::GameObjectManager()
{
    Debug::log<GameObjectManager>("Constructed", LogLevel::Info);
}

GameObjectManager* GameObjectManager::getInstance()
{
    static GameObjectManager instance;
    return &instance;
}

void GameObjectManager::clear()
{
    objects.clear();
    players.clear();
    bullets.clear();
    gameRandom = RandomGenerator();
    events.clear();
}

void GameObjectManager::addObject(std::shared_ptr<GameObject> object)
{
    objects.push_back(object);
    // The player test comes first: type 0x14 carries both flags and goes only into players.
    if (object->type & ObjectType::Player)
        players.push_back(std::move(object));
    else if (object->type & ObjectType::Bullet)
        bullets.push_back(std::move(object));
}

std::shared_ptr<GameObject> GameObjectManager::findObject(const std::string& name)
{
    for (const auto& object : objects)
    {
        if (object->name == name)
            return object;
    }
    return nullptr;
}

// The caller gets a copy of the list, so changing it leaves players untouched.
std::vector<std::shared_ptr<GameObject>> GameObjectManager::getPlayers()
{
    return players;
}
