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
    // The pool is used round robin: a bullet still in flight is handed out
    // again when its turn comes. Empty when the pool is empty.
    std::shared_ptr<GameObject> takeBullet();

    std::vector<std::shared_ptr<GameObject>> objects;
    // In the order the map added them; a player's number is its controller's
    // index, not its position here.
    std::vector<std::shared_ptr<GameObject>> players;
    std::vector<std::shared_ptr<GameObject>> bullets;
    unsigned int nextBullet = 0;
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
