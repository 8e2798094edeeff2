#pragma once

#include "core/RandomGenerator.hpp"
#include "objects/WorldEvent.hpp"

#include <memory>
#include <string>
#include <vector>

class GameObject;

// Every object of the game, plus the players and the bullet pool.
class GameObjectManager
{
public:
    static GameObjectManager* getInstance();
    // Forgets everything it holds, back to the state it was made in.
    void clear();

    void addObject(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> findObject(const std::string& name);
    std::vector<std::shared_ptr<GameObject>> getPlayers();

    std::vector<std::shared_ptr<GameObject>> objects;
    // In the order the map added them; a player's number is its controller's
    // index, not its position here.
    std::vector<std::shared_ptr<GameObject>> players;
    // The objects that show the physics pass's bullets, in the pool's order.
    std::vector<std::shared_ptr<GameObject>> bullets;
    // The world's only source of chance, seeded at the start of every game:
    // music and effects draw from generators of their own, so nothing
    // outside the game changes it.
    RandomGenerator gameRandom;
    // What the latest simulation step did that shows: the game plays these
    // once the step is over.
    std::vector<WorldEvent> events;

private:
    GameObjectManager();
};
