/*
 * Switches off the spawners, then overwrites every slot of the bullet pool in place, redrawing any
 * position too close to an active player.
 */
#include "FullArena.hpp"

#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "physics/PhysicsManager.hpp"

#include <SFML/System/Vector2.hpp>

#include <cmath>
#include <vector>

namespace
{
// Bullets keep this far from every player's start.
constexpr float playerClearance = 150;
} // namespace

// The world must be loaded first: the pool keeps its size, and only slots it already has are
// filled.
void fillArenaWithBullets()
{
    std::vector<sf::Vector2f> playerPositions;
    for (const auto& player : GameObjectManager::getInstance()->getPlayers())
    {
        if (player->active)
            playerPositions.push_back(player->getPosition());
    }

    unsigned seed = 12345;
    auto nextRandom = [&seed](float range) {
        seed = seed * 1103515245u + 12345u;
        // Drops the low eight bits, which repeat soonest in this kind of generator; the result
        // runs from 0 to just under range.
        return static_cast<float>((seed >> 8) % 100000) / 100000.0f * range;
    };
    for (const auto& object : GameObjectManager::getInstance()->objects)
    {
        if (object->type & ObjectType::Spawner)
            object->active = false;
    }
    BulletPool& bullets = PhysicsManager::getInstance()->bullets;
    for (std::size_t i = 0; i < bullets.size(); ++i)
    {
        sf::Vector2f position;
        bool clear = false;
        // With no active player the first draw is accepted.
        while (!clear)
        {
            position = sf::Vector2f(200 + nextRandom(1520), 150 + nextRandom(780));
            clear = true;
            for (const auto& player : playerPositions)
            {
                float dx = player.x - position.x;
                float dy = player.y - position.y;
                // Strictly greater: offsets of 90 and 120 give exactly 150, so that position is
                // drawn again.
                clear = clear && std::sqrt(dx * dx + dy * dy) > playerClearance;
            }
        }
        bullets.x[i] = position.x;
        bullets.y[i] = position.y;
        bullets.velocityX[i] = 0;
        bullets.velocityY[i] = 0;
        bullets.accelerationX[i] = 0;
        bullets.accelerationY[i] = 0;
        // Exactly 1, since benchmarks sum these flags to count bullets.
        bullets.active[i] = 1;
    }
    bullets.showOnObjects();
}
