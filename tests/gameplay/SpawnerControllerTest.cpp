/*
 * Checks which bullets a spawner launches, from where and at what angle, for its firing patterns
 * and its timed update. A test typically fills the bullet pool with addPool, builds a spawner with
 * makeSpawner, then calls a fire method directly or sets the timers and calls update. Results are
 * read back from the pool's parallel arrays through the fixture's static helpers. The pool and the
 * object list are reached through singletons, so spawner and test share them without passing them
 * around. Slots are taken in ring order, which is why tests can name bullets by index.
 */
#include "gameplay/SpawnerController.hpp"

#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "physics/PhysicsManager.hpp"
#include "support/PhysicsScene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
constexpr double radiansToDegrees = 180 / 3.14159265358979;

// A spawner at (100, 200) facing down, with a pool of bullets pushed as
// the game's are.
class SpawnerControllerTest : public testing::Test
{
protected:
    static BulletPool& pool()
    {
        return PhysicsManager::getInstance()->bullets;
    }

    // Has to run before direction is used, since it sets the speed divided by there. An inverse
    // mass of 1 keeps acceleration equal to force, so acceleration over speed gives the launch
    // direction. Bullets join inactive and parked at (-200, -200), away from the spawner, so a
    // launch shows in both flag and position.
    void addPool(int count)
    {
        pool().speed = 1000;
        pool().inverseMass = 1;
        pool().bounds = {1920, 1080};
        for (int i = 0; i < count; ++i)
        {
            auto object = std::make_shared<GameObject>("Bullet" + std::to_string(i),
                                                       ObjectType::Play | ObjectType::Bullet, sf::Vector2f(-200, -200));
            GameObjectManager::getInstance()->addObject(object);
            pool().add(*object, 8);
        }
    }

    // The returned spawner has a staggered fireTimer, so tests that depend on when update fires
    // set the timer themselves.
    std::shared_ptr<SpawnerController> makeSpawner(float fullAngle, sf::Vector2f facing = {0, 1})
    {
        auto object = std::make_shared<GameObject>("Spawner", ObjectType::Play | ObjectType::Spawner,
                                                   sf::Vector2f(100, 200));
        object->active = true;
        GameObjectManager::getInstance()->addObject(object);
        auto spawner = std::make_shared<SpawnerController>(0.0f, object, facing, fullAngle);
        object->addComponent(spawner);
        spawner->init();
        return spawner;
    }

    // Where the bullet was launched to: its push, which is the speed along it.
    static sf::Vector2f direction(std::size_t index)
    {
        // at throws for an index outside the pool, so a wrong index fails the test instead of
        // reading stray memory.
        return sf::Vector2f(pool().accelerationX.at(index), pool().accelerationY.at(index)) / pool().speed;
    }

    static sf::Vector2f position(std::size_t index)
    {
        return {pool().x.at(index), pool().y.at(index)};
    }

    // Degrees from the facing (0, 1), clockwise on screen.
    static double launchAngle(std::size_t index)
    {
        sf::Vector2f d = direction(index);
        // Negating x makes a turn towards screen left positive: (-1, 0) gives atan2(1, 0), which
        // is 90 degrees.
        return std::atan2(-d.x, d.y) * radiansToDegrees;
    }

    static int activeBullets()
    {
        int count = 0;
        // The flags are 0 or 1, so their sum is the count.
        for (std::uint32_t on : pool().active)
            count += static_cast<int>(on);
        return count;
    }
};

TEST_F(SpawnerControllerTest, StartsWithTheConstructionValuesAndAStaggeredFireTimer)
{
    auto spawner = makeSpawner(90);
    EXPECT_EQ(spawner->pattern, SpawnerPattern::Line);
    EXPECT_FLOAT_EQ(spawner->fireInterval, 10);
    EXPECT_FLOAT_EQ(spawner->baseFireInterval, 10);
    EXPECT_FLOAT_EQ(spawner->patternDuration, 10);
    EXPECT_FLOAT_EQ(spawner->halfAngle, 45);
    // The start is staggered, so a range is checked instead of one value.
    EXPECT_GE(spawner->fireTimer, 0);
    EXPECT_LE(spawner->fireTimer, 9.99f);
    EXPECT_EQ(spawner->direction, sf::Vector2f(0, 1));
    EXPECT_EQ(spawner->target, nullptr);
    EXPECT_EQ(patternNames.size(), 9u);
    EXPECT_EQ(patternNames.at(SpawnerPattern::Wave), "Wave");
    EXPECT_EQ(patternNames.at(SpawnerPattern::Multispiral), "Multispiral");
}

// patternTimer is a point within the pattern duration of 10, and angle is in the degrees that
// launchAngle returns.
struct AngleCase
{
    const char* pattern;
    float fullAngle;
    float patternTimer;
    double angle;
};

class PatternAngleTest : public SpawnerControllerTest, public testing::WithParamInterface<AngleCase>
{
};

TEST_P(PatternAngleTest, LaunchesAlongTheFacingRotatedByThePatternAngle)
{
    const AngleCase& c = GetParam();
    addPool(1);
    auto spawner = makeSpawner(c.fullAngle);
    spawner->patternTimer = c.patternTimer;
    std::string name = c.pattern;
    // A new pattern needs its own branch here: a name other than Wave or Sweep runs fireSpiral.
    if (name == "Wave")
        spawner->fireWave();
    else if (name == "Sweep")
        spawner->fireSweep();
    else
        spawner->fireSpiral();

    EXPECT_EQ(pool().active[0], 1u);
    EXPECT_EQ(position(0), sf::Vector2f(100, 200));
    EXPECT_NEAR(launchAngle(0), c.angle, 1e-3);
}

// Wave swings from -45 to 45 by the middle of the duration and then back. Sweep rises evenly: -45
// + 90 * 9.9 / 10 = 44.1. Spiral makes a full turn per duration, less the half angle: 360 * 5 / 10
// - 45 = 135.
INSTANTIATE_TEST_SUITE_P(Patterns, PatternAngleTest,
                         testing::Values(AngleCase{"Wave", 90, 0, -45}, AngleCase{"Wave", 90, 2.5f, 0},
                                         AngleCase{"Wave", 90, 5, 45}, AngleCase{"Wave", 90, 7.5f, 0},
                                         AngleCase{"Sweep", 90, 0, -45}, AngleCase{"Sweep", 90, 5, 0},
                                         AngleCase{"Sweep", 90, 9.9f, 44.1},
                                         // Facing (0, 1) turned by 90 degrees is (-1, 0).
                                         AngleCase{"Spiral", 0, 2.5f, 90}, AngleCase{"Spiral", 90, 5, 135}),
                         [](const testing::TestParamInfo<AngleCase>& info) {
                             return std::string(info.param.pattern) + std::to_string(info.index);
                         });

TEST_F(SpawnerControllerTest, MultilineFiresAQuarterOfTheFullAngleEitherSide)
{
    addPool(3);
    makeSpawner(60)->fireMultiline();

    EXPECT_NEAR(launchAngle(0), -15, 1e-3);
    EXPECT_NEAR(launchAngle(1), 0, 1e-3);
    EXPECT_NEAR(launchAngle(2), 15, 1e-3);
    EXPECT_EQ(activeBullets(), 3);
}

TEST_F(SpawnerControllerTest, MultisweepFiresAroundTheSweepAngle)
{
    addPool(3);
    auto spawner = makeSpawner(60);
    // Halfway through the duration the sweep angle is -30 + 60 * 5 / 10 = 0, with the side bullets
    // a quarter of 60 away. The centre bullet takes the first slot here, unlike in fireMultiline.
    spawner->patternTimer = 5;
    spawner->fireMultisweep();

    EXPECT_NEAR(launchAngle(0), 0, 1e-3);
    EXPECT_NEAR(launchAngle(1), -15, 1e-3);
    EXPECT_NEAR(launchAngle(2), 15, 1e-3);
}

TEST_F(SpawnerControllerTest, MultispiralLaunchesFourBulletsThatOverlapExactly)
{
    // Five slots for four bullets: none is reused, and a fifth launch would show in the count.
    addPool(5);
    auto spawner = makeSpawner(90);
    spawner->patternTimer = 1;
    spawner->fireMultispiral();

    EXPECT_EQ(activeBullets(), 4);
    // A tenth of the duration is 36 degrees of turn, less the half angle of 45.
    EXPECT_NEAR(launchAngle(0), 36 - 45, 1e-3);
    for (std::size_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ(direction(i), direction(0));
        EXPECT_EQ(position(i), position(0));
    }
}

TEST_F(SpawnerControllerTest, ThePoolIsTakenRoundRobinAndAFlyingBulletIsReused)
{
    addPool(3);
    auto spawner = makeSpawner(60);
    spawner->fireMultiline();
    // The volley took slots 0 to 2, so the ring is back at 0. Moving that bullet away shows
    // whether a relaunch returns it to the spawner.
    pool().x[0] = 500;
    pool().y[0] = 500;

    spawner->pattern = SpawnerPattern::Line;
    spawner->fireTimer = 9.5f;
    spawner->update(0.5f);

    EXPECT_EQ(pool().next, 1u);
    EXPECT_EQ(position(0), sf::Vector2f(100, 200));
    EXPECT_NEAR(launchAngle(0), 0, 1e-6);
    EXPECT_FLOAT_EQ(spawner->fireTimer, 0);
}

TEST_F(SpawnerControllerTest, AVolleyWaitsForTheFullFireInterval)
{
    addPool(2);
    auto spawner = makeSpawner(60);
    // Replaces the staggered start, which could otherwise reach the interval during the first
    // update.
    spawner->fireTimer = 0;
    // No pattern change on the way: the volley is the one bullet of "Line".
    spawner->patternDuration = 20;
    spawner->update(9.5f);
    EXPECT_EQ(activeBullets(), 0);
    spawner->update(0.5f);
    EXPECT_EQ(activeBullets(), 1);
}

TEST_F(SpawnerControllerTest, AimingShootsAtTheTargetAndChoosesOneWhenItHasNone)
{
    addPool(2);
    auto player = scene::addPlayer("Player1", {400, 600});
    GameObjectManager::getInstance()->addObject(player->owner);
    auto spawner = makeSpawner(60);

    spawner->fireAiming();

    EXPECT_EQ(spawner->target, player->owner);
    // From (100, 200) to (400, 600) is (300, 400) with length 500, hence (0.6, 0.8).
    EXPECT_NEAR(direction(0).x, 0.6f, 1e-5f);
    EXPECT_NEAR(direction(0).y, 0.8f, 1e-5f);

    // A dead target is still aimed at.
    player->owner->active = false;
    player->owner->setPosition(100, 100);
    spawner->fireAiming();
    EXPECT_NEAR(direction(1).y, -1, 1e-5f);
}

TEST_F(SpawnerControllerTest, PatternRerollDrawsZeroToSevenAndPicksAnAimingTarget)
{
    addPool(1);
    auto first = scene::addPlayer("Player1", {0, 0});
    auto second = scene::addPlayer("Player2", {0, 0});
    GameObjectManager::getInstance()->addObject(first->owner);
    GameObjectManager::getInstance()->addObject(second->owner);
    auto spawner = makeSpawner(60);
    // Keeps the fire timer far below the interval through all 200 updates, so patterns change
    // without a volley.
    spawner->fireTimer = -1e9f;

    bool sawAiming = false;
    for (int i = 0; i < 200; ++i)
    {
        // A step of 10 fills the whole pattern duration, so each pass draws again and resets
        // patternTimer.
        spawner->update(10);
        EXPECT_GE(spawner->pattern, 0);
        EXPECT_LE(spawner->pattern, 7);
        EXPECT_FLOAT_EQ(spawner->patternTimer, 0);
        if (spawner->pattern == SpawnerPattern::Aiming)
        {
            sawAiming = true;
            EXPECT_TRUE(spawner->target == first->owner || spawner->target == second->owner);
        }
    }
    // If the eight patterns are equally likely, 200 draws without Aiming have a chance of about
    // 2.5e-12.
    EXPECT_TRUE(sawAiming);
}

TEST_F(SpawnerControllerTest, RandomStaysWithinTheFullAngle)
{
    addPool(1);
    auto spawner = makeSpawner(60);
    for (int i = 0; i < 50; ++i)
    {
        spawner->fireRandom();
        // With a single slot, each shot lands in index 0. A whole number of degrees from 0 to 59
        // less the half angle of 30 gives -30 to 29, so 30 itself is not reached.
        double angle = launchAngle(0);
        EXPECT_GE(angle, -30 - 1e-3);
        EXPECT_LE(angle, 29 + 1e-3);
        EXPECT_NEAR(angle, std::round(angle), 1e-3);
    }
}

// What must fire nothing, or fire safely, instead of dividing by zero or
// indexing an empty list.
TEST_F(SpawnerControllerTest, AimingWithNoPlayersFiresNothing)
{
    addPool(2);
    auto spawner = makeSpawner(60);
    spawner->fireAiming();
    spawner->pattern = SpawnerPattern::Aiming;
    // Covers the same case through update: the timer already equals the interval, so a zero step
    // is enough to fire.
    spawner->fireTimer = 10;
    spawner->update(0);

    EXPECT_EQ(spawner->target, nullptr);
    EXPECT_EQ(activeBullets(), 0);
    EXPECT_EQ(pool().next, 0u);
}

TEST_F(SpawnerControllerTest, RandomWithAFullAngleBelowOneDegreeFiresAtMinusTheHalfAngle)
{
    addPool(1);
    auto spawner = makeSpawner(0.5f);
    // 0.5 holds no whole degree to draw from, so the offset is 0 and the angle is 0 - 0.25.
    spawner->fireRandom();
    EXPECT_EQ(activeBullets(), 1);
    EXPECT_NEAR(launchAngle(0), -0.25, 1e-4);
}

TEST_F(SpawnerControllerTest, AnEmptyPoolFiresNothing)
{
    auto spawner = makeSpawner(60);
    spawner->patternTimer = 3;
    spawner->fireMultispiral();
    spawner->fireMultiline();
    spawner->fireRandom();
    // There is no slot to take, so the ring position must not advance.
    EXPECT_EQ(pool().next, 0u);
}

TEST_F(SpawnerControllerTest, AZeroFacingGivesAZeroForce)
{
    addPool(1);
    auto spawner = makeSpawner(60, {0, 0});
    // The sweep angle is -30 + 60 * 4 / 10 = -6, so the zero vector goes through a real rotation.
    // The bullet is still activated, just without a push.
    spawner->patternTimer = 4;
    spawner->fireSweep();
    EXPECT_EQ(pool().active[0], 1u);
    EXPECT_EQ(direction(0), sf::Vector2f(0, 0));
}
} // namespace

TEST_F(SpawnerControllerTest, ABulletReusedAfterThePoolWrapsFliesAlongItsPattern)
{
    // Two bullets: the third volley takes the first one again while it is
    // still flying sideways at full speed.
    addPool(2);
    auto spawner = makeSpawner(0, {0, 1});
    spawner->pattern = SpawnerPattern::Line;
    auto* physics = PhysicsManager::getInstance();
    // Filling the timer and stepping by 0 fires one volley without advancing the pattern timer, so
    // the pattern stays Line.
    auto volley = [&spawner] {
        spawner->fireTimer = spawner->fireInterval;
        spawner->update(0);
    };

    volley();
    volley();
    pool().accelerationX[0] = 1000;
    pool().accelerationY[0] = 0;
    pool().velocityX[0] = 316;
    pool().velocityY[0] = 0;
    // Half a second of this motion covers under 300 pixels, so the bullet is still within the
    // bounds, and active, when it is taken again.
    for (int step = 0; step < 30; ++step)
        physics->step(1.0f / 60);
    ASSERT_EQ(pool().active[0], 1u);

    volley();
    ASSERT_EQ(position(0), sf::Vector2f(100, 200));
    // Every step of its first half second goes straight down the facing.
    sf::Vector2f before = position(0);
    for (int step = 0; step < 30; ++step)
    {
        physics->step(1.0f / 60);
        sf::Vector2f moved = position(0) - before;
        before = position(0);
        // A leftover velocity of 316 would carry the bullet about 5 pixels sideways in the first
        // step against less than 1 down, far from 0 degrees.
        EXPECT_NEAR(std::atan2(moved.x, moved.y) * radiansToDegrees, 0, 1e-3) << "step " << step;
        // Needed beside the angle check: atan2(0, 0) is 0, so a bullet that stood still would pass
        // that one.
        EXPECT_GT(moved.y, 0) << "step " << step;
    }
}
