#include "gameplay/GameRules.hpp"

#include "gameplay/PlayerController.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "support/PhysicsScene.hpp"

#include <gtest/gtest.h>

#include <map>

namespace
{
const std::string reportPrefix = "[INFO][RigidBodyComponent]Collision between ";

// A dashing player dashed along the direction and has let go of its keys
// since: what it hands over is the dash it started.
std::shared_ptr<PlayerController> addController(const std::shared_ptr<RigidBodyComponent>& body, bool dashing,
                                                sf::Vector2f direction)
{
    auto controller = std::make_shared<PlayerController>(body->owner, 0, 500.0f);
    controller->dashing = dashing;
    controller->direction = dashing ? sf::Vector2f(0, 0) : direction;
    if (dashing)
    {
        controller->dashDirection = direction;
        controller->dashStrength = PlayerController::dashImpulse;
    }
    controller->body = body;
    body->owner->addComponent(controller);
    return controller;
}

// The physics step with the game's rules, as the game registers them.
class CollisionRulesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GameRules::registerWith(*PhysicsManager::getInstance());
    }
};

TEST_F(CollisionRulesTest, ABulletKillsAPlayerFromEitherSideOfThePair)
{
    for (bool bulletFirst : {false, true})
    {
        scene::clearBodies();
        LogCapture log;
        std::shared_ptr<RigidBodyComponent> bullet;
        if (bulletFirst)
            bullet = scene::addBullet("Bullet", {103, 100});
        auto player = scene::addPlayer("Player", {100, 100});
        if (!bulletFirst)
            bullet = scene::addBullet("Bullet", {103, 100});
        bullet->forces.push_back({1000, 0});

        PhysicsManager::getInstance()->step(0.01f);

        const char* side = bulletFirst ? "bullet first" : "player first";
        EXPECT_FALSE(player->owner->active) << side;
        EXPECT_TRUE(bullet->owner->active) << side;
        EXPECT_TRUE(PhysicsManager::getInstance()->contacts.empty()) << side;
        // The dead player is frozen; the bullet flies on.
        EXPECT_EQ(player->owner->getPosition(), sf::Vector2f(100, 100)) << side;
        EXPECT_GT(bullet->owner->getPosition().x, 103) << side;
        std::vector<std::string> expected = {reportPrefix +
                                             (bulletFirst ? "Bullet and Player" : "Player and Bullet")};
        EXPECT_EQ(scene::logged(log).linesOf("RigidBodyComponent"), expected) << side;
    }
}

TEST_F(CollisionRulesTest, APlayerKilledAsBodyAIsStillTestedAgainstTheRestOfItsPairs)
{
    LogCapture log;
    auto player = scene::addPlayer("P1", {100, 100});
    scene::addBullet("Bullet", {100, 100});
    scene::addPlayer("P2", {105, 100});
    scene::addPlayer("P3", {95, 100});

    PhysicsManager::getInstance()->detectCollisions();

    // P1 dies at its first pair but still meets P2 and P3 in the same inner
    // loop; the bullet then kills P2 and P3, so P2 against P3 is never tested.
    std::vector<std::string> expected = {reportPrefix + "P1 and Bullet", reportPrefix + "P1 and P2",
                                         reportPrefix + "P1 and P3", reportPrefix + "Bullet and P2",
                                         reportPrefix + "Bullet and P3"};
    EXPECT_EQ(scene::logged(log).linesOf("RigidBodyComponent"), expected);
    EXPECT_FALSE(player->owner->active);
}

TEST_F(CollisionRulesTest, APlayerTouchingABlockerOnlyLogsTheNamesInPairOrder)
{
    LogCapture log;
    auto player = scene::addPlayer("Player", {95, 10});
    scene::addBlocker("Blocker", {100, 0}, {50, 50});
    player->velocity = {0, 5};

    PhysicsManager::getInstance()->detectCollisions();

    std::vector<std::string> expected = {reportPrefix + "Player and Blocker"};
    EXPECT_EQ(scene::logged(log).linesOf("RigidBodyComponent"), expected);
    EXPECT_TRUE(player->owner->active);
    EXPECT_TRUE(player->impulses.empty());
    EXPECT_EQ(player->velocity, sf::Vector2f(0, 5));
}

struct DashCase
{
    const char* name;
    bool firstHasController;
    bool firstDashing;
    bool secondHasController;
    bool secondDashing;
    std::vector<sf::Vector2f> firstImpulses;
    sf::Vector2f firstVelocity;
    std::vector<sf::Vector2f> secondImpulses;
    sf::Vector2f secondVelocity;
};

class DashHandOverTest : public testing::TestWithParam<DashCase>
{
protected:
    void SetUp() override
    {
        GameRules::registerWith(*PhysicsManager::getInstance());
    }
};

// The first player runs right, the second up; both start moving with
// one pending movement impulse each.
TEST_P(DashHandOverTest, TheDashMovesToThePlayerThatWasHit)
{
    const DashCase& c = GetParam();
    LogCapture log;
    auto first = scene::addPlayer("Player1", {100, 100});
    auto second = scene::addPlayer("Player2", {110, 100});
    first->velocity = {50, 0};
    first->acceleration = {7, 7};
    first->impulses = {{500, 0}};
    second->velocity = {0, -50};
    second->acceleration = {8, 8};
    second->impulses = {{0, -500}};
    if (c.firstHasController)
        addController(first, c.firstDashing, {1, 0});
    if (c.secondHasController)
        addController(second, c.secondDashing, {0, -1});

    PhysicsManager::getInstance()->detectCollisions();

    EXPECT_EQ(first->impulses, c.firstImpulses);
    EXPECT_EQ(first->velocity, c.firstVelocity);
    EXPECT_EQ(second->impulses, c.secondImpulses);
    EXPECT_EQ(second->velocity, c.secondVelocity);
    // A stopped body also loses its acceleration.
    EXPECT_EQ(first->acceleration, c.firstVelocity == sf::Vector2f(0, 0) ? sf::Vector2f(0, 0) : sf::Vector2f(7, 7));
    EXPECT_EQ(second->acceleration,
              c.secondVelocity == sf::Vector2f(0, 0) ? sf::Vector2f(0, 0) : sf::Vector2f(8, 8));
    EXPECT_TRUE(first->owner->active);
    EXPECT_TRUE(second->owner->active);
    std::vector<std::string> expected = {reportPrefix + "Player1 and Player2"};
    EXPECT_EQ(scene::logged(log).linesOf("RigidBodyComponent"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, DashHandOverTest,
    testing::Values(
        DashCase{"BothDashing", true, true, true, true, {{0, -30000}}, {0, 0}, {{30000, 0}}, {0, 0}},
        DashCase{"OnlyFirstDashing", true, true, true, false, {}, {0, 0}, {{30000, 0}}, {0, -50}},
        DashCase{"OnlySecondDashing", true, false, true, true, {{0, -30000}}, {50, 0}, {}, {0, 0}},
        DashCase{"NeitherDashing", true, false, true, false, {{500, 0}}, {50, 0}, {{0, -500}}, {0, -50}},
        // A player object without a controller counts as not dashing.
        DashCase{"SecondWithoutController", true, true, false, false, {}, {0, 0}, {{30000, 0}}, {0, -50}},
        DashCase{"FirstWithoutController", false, false, true, true, {{0, -30000}}, {50, 0}, {}, {0, 0}},
        DashCase{"NeitherWithController", false, false, false, false, {{500, 0}}, {50, 0}, {{0, -500}}, {0, -50}}),
    [](const testing::TestParamInfo<DashCase>& info) { return std::string(info.param.name); });

TEST_F(CollisionRulesTest, DashingPlayersRunningIntoEachOtherInAStepSwapDirections)
{
    LogCapture log;
    auto first = scene::addPlayer("Player1", {100, 100});
    auto second = scene::addPlayer("Player2", {112, 100});
    addController(first, true, {1, 0});
    addController(second, true, {-1, 0});
    first->velocity = {300, 0};
    second->velocity = {-300, 0};

    PhysicsManager::getInstance()->step(0.01f);

    // Reported once; the contact then finds both at rest, and the swapped
    // impulses throw each back the way it came.
    EXPECT_EQ(scene::logged(log).linesOf("RigidBodyComponent").size(), 1u);
    EXPECT_LT(first->velocity.x, 0);
    EXPECT_GT(second->velocity.x, 0);
}

// However long the dasher and the one it hit stay in touch, the dash hands
// over once to each player it meets; the next dash shoves again.
TEST_F(CollisionRulesTest, ADashShovesEachPlayerItMeetsOnce)
{
    LogCapture log;
    auto dasher = scene::addPlayer("Dasher", {100, 100});
    auto first = scene::addPlayer("First", {112, 100});
    auto second = scene::addPlayer("Second", {100, 112});
    auto controller = addController(dasher, true, {1, 0});
    std::map<const RigidBodyComponent*, int> shoves;
    auto step = [&] {
        PhysicsManager& physics = *PhysicsManager::getInstance();
        physics.contacts.clear();
        physics.detectCollisions();
        for (const auto& body : {first, second})
        {
            for (const auto& impulse : body->impulses)
                shoves[body.get()] += impulse == sf::Vector2f(30000, 0) ? 1 : 0;
        }
        // Held in place, as if pinned against a wall.
        for (const auto& body : {dasher, first, second})
        {
            body->impulses.clear();
            body->velocity = {0, 0};
        }
    };

    for (int i = 0; i < 10; ++i)
        step();
    EXPECT_EQ(shoves[first.get()], 1);
    EXPECT_EQ(shoves[second.get()], 1);

    controller->shoved.clear();
    step();
    EXPECT_EQ(shoves[first.get()], 2);
    EXPECT_EQ(shoves[second.get()], 2);
}
} // namespace
