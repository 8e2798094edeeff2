// A bullet kills exactly when what is drawn overlaps: the player and the
// bullet are built as the game builds them, with sprites of the game's sizes
// (64 and 16 pixels), and the bullet is walked pixel by pixel across the
// player from every side at every offset from -64 to +64 pixels.

#include "assets/GameObjectFactory.hpp"
#include "core/DesignSize.hpp"
#include "gameplay/GameRules.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "physics/CollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "render/SpriteComponent.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

std::shared_ptr<sf::Sprite> spriteOfSize(int size)
{
    auto sprite = std::make_shared<sf::Sprite>();
    sprite->setTextureRect(sf::IntRect(0, 0, size, size));
    return sprite;
}

// Puts the object and its colliders at the position, and its sprite where
// the frame draws it.
void place(GameObject& object, sf::Vector2f position)
{
    object.setPosition(position);
    for (const auto& component : object.components)
        component->update(0);
}

// The drawn discs: each sprite's centre (its origin is its centre) and half
// its width.
bool drawnDiscsOverlap(GameObject& a, GameObject& b)
{
    auto spriteA = a.getComponent<SpriteComponent>()->sprite;
    auto spriteB = b.getComponent<SpriteComponent>()->sprite;
    sf::Vector2f d = spriteA->getPosition() - spriteB->getPosition();
    float reach = (spriteA->getLocalBounds().width + spriteB->getLocalBounds().width) / 2;
    return std::sqrt(d.x * d.x + d.y * d.y) < reach;
}

} // namespace

TEST(BulletHitTest, KillsExactlyWhenTheDrawnShapesOverlapFromEverySide)
{
    GameObjectFactory factory;
    const sf::Vector2f playerAt(500, 500);
    factory.createPlayer(playerAt, {64, 64}, 0, 500, 1, spriteOfSize(64));
    factory.createBullet({16, 16}, {designWidth, designHeight}, spriteOfSize(16));
    auto* objects = GameObjectManager::getInstance();
    auto player = objects->players.at(0);
    auto bullet = objects->bullets.at(0);
    auto* physics = PhysicsManager::getInstance();
    GameRules::registerWith(*physics);

    struct Side
    {
        const char* name;
        // Where the bullet's path starts, relative to the player's top-left
        // corner, and the way it goes; the offset moves the path sideways.
        sf::Vector2f start;
        sf::Vector2f along;
        sf::Vector2f across;
    };
    const Side sides[] = {
        {"from the left", {-100, 24}, {1, 0}, {0, 1}},
        {"from the right", {150, 24}, {-1, 0}, {0, 1}},
        {"from above", {24, -100}, {0, 1}, {1, 0}},
        {"from below", {24, 150}, {0, -1}, {1, 0}},
    };

    for (const Side& side : sides)
    {
        std::vector<int> mismatches;
        int kills = 0;
        for (int offset = -64; offset <= 64; ++offset)
        {
            player->active = true;
            physics->bullets.active[0] = 1;
            place(*player, playerAt);
            bool overlapped = false;
            for (int pixel = 0; pixel <= 250 && player->active; ++pixel)
            {
                const sf::Vector2f at = playerAt + side.start + side.along * static_cast<float>(pixel) +
                                        side.across * static_cast<float>(offset);
                physics->bullets.x[0] = at.x;
                physics->bullets.y[0] = at.y;
                place(*bullet, at);
                overlapped = overlapped || drawnDiscsOverlap(*player, *bullet);
                physics->detectCollisions();
            }
            bool killed = !player->active;
            kills += killed ? 1 : 0;
            if (killed != overlapped)
                mismatches.push_back(offset);
        }
        EXPECT_TRUE(mismatches.empty()) << side.name << ": first wrong offset " << mismatches.front();
        // The discs of radius 32 and 8 overlap on 79 whole offsets, -39 to 39.
        EXPECT_EQ(kills, 79) << side.name;
    }
}
