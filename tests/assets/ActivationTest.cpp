/*
 * Checks what activate() restores on objects made by the GameObjectFactory, and what the start of
 * a simulation does to the bullet pool. A typical test builds one object, takes it from the back
 * of GameObjectManager's list, spoils the state of its components as a finished game would, then
 * activates it and reads the state back. The spoiled values differ from the expected ones, since a
 * check on an untouched field would pass without any reset.
 */
#include "objects/GameObject.hpp"

#include "assets/GameObjectFactory.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gameplay/SpawnerController.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "render/SpriteComponent.hpp"
#include "simulation/Simulation.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{

class ActivationTest : public ::testing::Test
{
protected:
    // The tests find a new object as the newest entry of the manager's list. Call this right after
    // the creation: the list must not be empty, and a later object would take its place.
    std::shared_ptr<GameObject> last()
    {
        return GameObjectManager::getInstance()->objects.back();
    }

    // Only the texture rectangle is set, no texture: it gives the sprite a size of 64 x 64 without
    // a picture to load.
    std::shared_ptr<sf::Sprite> sprite()
    {
        auto result = std::make_shared<sf::Sprite>();
        result->setTextureRect(sf::IntRect(0, 0, 64, 64));
        return result;
    }

    GameObjectFactory factory;
};

} // namespace

TEST_F(ActivationTest, AnObjectBuiltWithoutAPositionGoesToTheOrigin)
{
    GameObject object("Thing", 0);
    object.setPosition(40, 50);
    object.setRotation(30);

    object.activate();

    EXPECT_TRUE(object.active);
    EXPECT_EQ(object.getPosition(), sf::Vector2f(0, 0));
    EXPECT_EQ(object.getRotation(), 0);
}

TEST_F(ActivationTest, ANewGameParksEveryBulletOffScreenAtRestAndOff)
{
    factory.createBullet(sf::Vector2f(16, 16), sf::Vector2f(1920, 1080), sprite());
    auto bullet = last();
    BulletPool& bullets = PhysicsManager::getInstance()->bullets;
    bullets.fire({500, 500}, {0, -1});
    // The one bullet has index 0 in the pool's arrays. The shot points straight up, so a sideways
    // speed is set by hand to leave something in x to clear.
    bullets.velocityX[0] = 30;
    // Carries the pool's state over to the game object, so that the switch-off checked later
    // starts from an object that is on.
    bullets.showOnObjects();
    ASSERT_TRUE(bullet->active);

    Simulation simulation;
    simulation.attach(*GameObjectManager::getInstance(), *UpdateManager::getInstance(), *PhysicsManager::getInstance());
    simulation.start(1);

    EXPECT_FALSE(bullet->active);
    EXPECT_EQ(bullet->getPosition(), sf::Vector2f(-200, -200));
    EXPECT_EQ(bullets.active[0], 0u);
    EXPECT_EQ(sf::Vector2f(bullets.x[0], bullets.y[0]), sf::Vector2f(-200, -200));
    EXPECT_EQ(sf::Vector2f(bullets.velocityX[0], bullets.velocityY[0]), sf::Vector2f(0, 0));
    EXPECT_EQ(sf::Vector2f(bullets.accelerationX[0], bullets.accelerationY[0]), sf::Vector2f(0, 0));
}

TEST_F(ActivationTest, APlayerStartsAtItsSpawnWithNothingPendingAndTheDashReady)
{
    factory.createPlayer(sf::Vector2f(100, 200), sf::Vector2f(64, 64), 0, 500, 1, sprite());
    auto player = last();
    auto body = player->getComponent<RigidBodyComponent>();
    auto collider = player->getComponent<CircleCollisionComponent>();
    auto score = player->getComponent<ScoreComponent>();
    auto controller = player->getComponent<PlayerController>();
    auto spriteComponent = player->getComponent<SpriteComponent>();
    // Left over from a game that ended, and pushed while switched off.
    player->setPosition(700, 300);
    player->setRotation(45);
    collider->setPosition(sf::Vector2f(700, 300));
    // The sprite is left 32 away from the object, at 700 + 32 and 300 + 32, so it has to be moved
    // as well; activation is expected to put it on the spawn point itself.
    spriteComponent->sprite->setPosition(732, 332);
    body->impulses.push_back(sf::Vector2f(30000, 0));
    body->forces.push_back(sf::Vector2f(5, 5));
    body->acceleration = sf::Vector2f(1, 2);
    body->velocity = sf::Vector2f(3, 4);
    score->score = 42;
    score->pointInterval = 0.5f;
    score->elapsed = 61.5f;
    score->sinceLastPoint = 0.25f;
    // The same moment as elapsed at 60 steps a second: 61.5 * 60 = 3690.
    score->stepsSurvived = 3690;
    controller->direction = sf::Vector2f(1, 0);
    controller->dashing = true;
    controller->dashTimer = 0.1f;
    controller->dashDirection = sf::Vector2f(1, 0);
    controller->shoved.push_back(player.get());

    player->activate();

    EXPECT_TRUE(player->active);
    EXPECT_EQ(player->getPosition(), sf::Vector2f(100, 200));
    EXPECT_EQ(player->getRotation(), 0);
    EXPECT_EQ(collider->position, sf::Vector2f(100, 200));
    EXPECT_EQ(spriteComponent->sprite->getPosition(), sf::Vector2f(100, 200));
    EXPECT_TRUE(body->impulses.empty());
    EXPECT_TRUE(body->forces.empty());
    EXPECT_EQ(body->acceleration, sf::Vector2f(0, 0));
    EXPECT_EQ(body->velocity, sf::Vector2f(0, 0));
    // Every game scores alike: the shortened interval starts over.
    EXPECT_EQ(score->score, 0);
    EXPECT_EQ(score->pointInterval, 1.0f);
    EXPECT_EQ(score->elapsed, 0);
    EXPECT_EQ(score->sinceLastPoint, 0);
    EXPECT_EQ(score->stepsSurvived, 0);
    // Standing still with the dash ready, whatever the last game ended with.
    EXPECT_EQ(controller->direction, sf::Vector2f(0, 0));
    EXPECT_FALSE(controller->dashing);
    EXPECT_EQ(controller->dashTimer, controller->dashCooldown);
    EXPECT_EQ(controller->dashDirection, sf::Vector2f(0, 0));
    EXPECT_TRUE(controller->shoved.empty());
}

TEST_F(ActivationTest, ASpawnerGetsAPatternFromOneToEightItsBaseIntervalAndItsTimersAsAtTheStart)
{
    factory.createSpawner(sf::Vector2f(10, 10), sf::Vector2f(0, 1), 90);
    auto spawner = last();
    auto controller = spawner->getComponent<SpawnerController>();
    controller->baseFireInterval = 2.5f;
    auto somePlayer = std::make_shared<GameObject>("Player", ObjectType::Player);

    // Indexed by the pattern itself, 1 to 8, so index 0 stays unused. The two ASSERTs before the
    // write keep the index inside the array.
    bool seen[9] = {};
    std::set<float> fireTimers;
    for (int i = 0; i < 400; ++i)
    {
        controller->fireInterval = 0.1f;
        controller->patternTimer = 7;
        controller->target = somePlayer;
        spawner->activate();
        ASSERT_GE(controller->pattern, 1);
        ASSERT_LE(controller->pattern, 8);
        seen[controller->pattern] = true;
        EXPECT_EQ(controller->fireInterval, 2.5f);
        // Staggered again, as at construction: 0.00 ... 9.99 s for the 10 s interval.
        EXPECT_GE(controller->fireTimer, 0);
        EXPECT_LT(controller->fireTimer, 10);
        fireTimers.insert(controller->fireTimer);
        EXPECT_EQ(controller->patternTimer, 0);
        EXPECT_FALSE(controller->target);
    }
    // Steps of a hundredth below 10 s give 1000 values, of which 400 even draws would hit about
    // 330. Asking for more than 100 leaves ample room for chance, yet fails if the timer comes
    // from a few fixed values.
    EXPECT_GT(fireTimers.size(), 100u);
    for (int pattern = 1; pattern <= 8; ++pattern)
        EXPECT_TRUE(seen[pattern]) << pattern;
    EXPECT_TRUE(spawner->active);
}

TEST_F(ActivationTest, ABlockerPutsItsBoxAtTheSpawnPositionAndStaysOn)
{
    factory.createBlocker(sf::Vector2f(64, 128), sf::Vector2f(32, 16));
    auto blocker = last();
    auto box = blocker->getComponent<BoxCollisionComponent>();
    // A new box is not yet at the spawn, so the equal position below can only come from
    // activate().
    ASSERT_NE(box->position, sf::Vector2f(64, 128));

    blocker->activate();

    EXPECT_TRUE(blocker->active);
    EXPECT_EQ(box->position, sf::Vector2f(64, 128));
    EXPECT_EQ(box->shape.getPosition(), sf::Vector2f(64, 128));
}
