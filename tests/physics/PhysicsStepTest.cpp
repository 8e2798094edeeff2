#include "physics/PhysicsManager.hpp"

#include "gameplay/GameRules.hpp"
#include "gameplay/PlayerController.hpp"
#include "physics/CollisionData.hpp"
#include "physics/ContactListener.hpp"
#include "support/PhysicsScene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
PhysicsManager& physics()
{
    return *PhysicsManager::getInstance();
}

struct CircleCase
{
    float distance;
    bool hit;
    float penetration;
};

class CircleAgainstCircleTest : public testing::TestWithParam<CircleCase>
{
};

// Two radius-10 circles hit when 200 > distance squared.
TEST_P(CircleAgainstCircleTest, ComparesTheSumOfTheSquaredRadii)
{
    const CircleCase& c = GetParam();
    auto a = scene::addPlayer("A", {100, 100});
    auto b = scene::addPlayer("B", {100 + c.distance, 100});

    physics().detectCollisions();

    ASSERT_EQ(physics().contacts.size(), c.hit ? 1u : 0u);
    if (!c.hit)
        return;
    const CollisionData& contact = physics().contacts[0];
    EXPECT_EQ(contact.bodyA, a.get());
    EXPECT_EQ(contact.bodyB, b.get());
    EXPECT_NEAR(contact.penetration, c.penetration, 1e-4f);
    EXPECT_NEAR(contact.normal.x, -1, 1e-5f);
    EXPECT_NEAR(contact.normal.y, 0, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Distances, CircleAgainstCircleTest,
                         testing::Values(CircleCase{15, false, 0}, CircleCase{14.2f, false, 0},
                                         CircleCase{14, true, 6}, CircleCase{1, true, 19}),
                         [](const testing::TestParamInfo<CircleCase>& info) {
                             return "Apart" + std::to_string(static_cast<int>(info.param.distance * 10));
                         });

TEST(CircleAgainstCircleTest, IdenticalCentresHitWithAZeroNormalAndResolveChangesNothing)
{
    // A collider's position is the top-left of the circle's bounds: both
    // centres are (60, 60).
    auto a = scene::addPlayer("A", {50, 50}, 10);
    auto b = scene::addPlayer("B", {53, 53}, 7);
    a->velocity = {3, -4};
    b->velocity = {-1, 2};

    physics().detectCollisions();
    ASSERT_EQ(physics().contacts.size(), 1u);
    EXPECT_EQ(physics().contacts[0].normal, sf::Vector2f(0, 0));
    EXPECT_FLOAT_EQ(physics().contacts[0].penetration, 17);

    physics().resolveCollisions();
    EXPECT_EQ(a->velocity, sf::Vector2f(3, -4));
    EXPECT_EQ(b->velocity, sf::Vector2f(-1, 2));
    EXPECT_EQ(a->owner->getPosition(), sf::Vector2f(50, 50));
    EXPECT_EQ(b->owner->getPosition(), sf::Vector2f(53, 53));
}

struct BoxCase
{
    const char* where;
    // The circle's centre; the collider position is this minus (r, r).
    sf::Vector2f centre;
    bool hit;
    // From the box towards the circle.
    sf::Vector2f normal;
    float penetration;
};

class CircleAgainstBoxTest : public testing::TestWithParam<std::tuple<BoxCase, bool>>
{
};

// The box covers (0, 0) to (100, 100); the circle has radius 10.
TEST_P(CircleAgainstBoxTest, NormalPointsFromBodyBTowardsBodyA)
{
    const BoxCase& c = std::get<0>(GetParam());
    bool blockerFirst = std::get<1>(GetParam());
    const float radius = 10;
    sf::Vector2f colliderPosition = c.centre - sf::Vector2f(radius, radius);

    std::shared_ptr<RigidBodyComponent> player;
    std::shared_ptr<RigidBodyComponent> blocker;
    if (blockerFirst)
    {
        blocker = scene::addBlocker("Blocker", {0, 0}, {100, 100});
        player = scene::addPlayer("Player", colliderPosition, radius);
    }
    else
    {
        player = scene::addPlayer("Player", colliderPosition, radius);
        blocker = scene::addBlocker("Blocker", {0, 0}, {100, 100});
    }

    physics().detectCollisions();

    ASSERT_EQ(physics().contacts.size(), c.hit ? 1u : 0u) << c.where;
    if (!c.hit)
        return;
    const CollisionData& contact = physics().contacts[0];
    sf::Vector2f expectedNormal = blockerFirst ? -c.normal : c.normal;
    EXPECT_EQ(contact.bodyA, (blockerFirst ? blocker : player).get());
    EXPECT_EQ(contact.normal, expectedNormal) << c.where;
    EXPECT_NEAR(contact.penetration, c.penetration, 1e-5f) << c.where;

    // Either way the player is pushed out along the box-to-circle normal, by
    // 20 % of the overlap beyond 0.01 pixels (the blocker's inverse mass is
    // negligible).
    sf::Vector2f before = player->owner->getPosition();
    physics().resolveCollisions();
    sf::Vector2f push = player->owner->getPosition() - before;
    float expectedPush = (c.penetration - 0.01f) * 0.2f;
    EXPECT_NEAR(push.x, c.normal.x * expectedPush, 1e-4f) << c.where;
    EXPECT_NEAR(push.y, c.normal.y * expectedPush, 1e-4f) << c.where;
    EXPECT_NEAR(blocker->owner->getPosition().x, 0, 1e-20f);
    EXPECT_NEAR(blocker->owner->getPosition().y, 0, 1e-20f);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, CircleAgainstBoxTest,
    // A centre inside leaves through the nearest face, far enough to clear
    // it; equal distances prefer left, right, top, bottom.
    testing::Combine(testing::Values(BoxCase{"inside", {50, 50}, true, {-1, 0}, 60},
                                     BoxCase{"insideByTheRight", {95, 50}, true, {1, 0}, 15},
                                     BoxCase{"insideByTheTop", {50, 3}, true, {0, -1}, 13},
                                     BoxCase{"insideByTheBottom", {40, 96}, true, {0, 1}, 14},
                                     BoxCase{"insideByTheLeft", {1, 50}, true, {-1, 0}, 11},
                                     BoxCase{"left", {-6, 50}, true, {-1, 0}, 4},
                                     BoxCase{"right", {104, 50}, true, {1, 0}, 6},
                                     BoxCase{"above", {50, -3}, true, {0, -1}, 7},
                                     BoxCase{"below", {50, 108}, true, {0, 1}, 2},
                                     // Equal distances on both axes choose the x axis.
                                     BoxCase{"corner", {-3, -3}, true, {-1, 0}, 10 - std::sqrt(18.0f)},
                                     BoxCase{"touching", {-10, 50}, false, {0, 0}, 0},
                                     BoxCase{"far", {300, 300}, false, {0, 0}, 0}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<BoxCase, bool>>& info) {
        return std::string(std::get<0>(info.param).where) + (std::get<1>(info.param) ? "BlockerFirst" : "PlayerFirst");
    });

// A player that touches two walls at once (a corner) must be held by both,
// whichever contact comes first: a separating contact is left alone, and the
// others are still resolved.
TEST(ResolveCollisionsTest, ASeparatingContactIsLeftAloneAndTheOthersAreStillResolved)
{
    auto a = scene::addPlayer("A", {0, 0});
    auto b = scene::addPlayer("B", {100, 0});
    auto c = scene::addPlayer("C", {200, 0});
    auto contact = [](std::shared_ptr<RigidBodyComponent> first, std::shared_ptr<RigidBodyComponent> second) {
        return CollisionData{first.get(), second.get(), 5, {-1, 0}};
    };
    for (bool separatingFirst : {true, false})
    {
        SCOPED_TRACE(separatingFirst ? "separating contact first" : "separating contact last");
        a->owner->setPosition(0, 0);
        b->owner->setPosition(100, 0);
        c->owner->setPosition(200, 0);
        // A moves away from B along the normal: vn = (-40) * (-1) = 40 > 0.
        a->velocity = {-40, 0};
        b->velocity = {0, 0};
        c->velocity = {-50, 0};
        if (separatingFirst)
            physics().contacts = {contact(a, b), contact(b, c)};
        else
            physics().contacts = {contact(b, c), contact(a, b)};

        physics().resolveCollisions();

        // B-C approaches: j = -(0 - 50) / 8 = 6.25, and each body takes
        // 4 * 6.25 = 25 along the normal.
        EXPECT_FLOAT_EQ(b->velocity.x, -25);
        EXPECT_FLOAT_EQ(c->velocity.x, -25);
        // Correction (5 - 0.01) / 8 * 0.2 along the normal, times each inverse mass.
        EXPECT_NEAR(b->owner->getPosition().x, 100 - 4 * 4.99f / 8 * 0.2f, 1e-4f);
        EXPECT_NEAR(c->owner->getPosition().x, 200 + 4 * 4.99f / 8 * 0.2f, 1e-4f);
        // A-B separates ((-40 - -25) * -1 = 15 > 0 when it comes last): A
        // keeps its velocity and is not moved.
        EXPECT_EQ(a->velocity, sf::Vector2f(-40, 0));
        EXPECT_EQ(a->owner->getPosition(), sf::Vector2f(0, 0));
    }
}

struct DampingCase
{
    int steps;
    float velocity;
};

class DampingTest : public testing::TestWithParam<DampingCase>
{
};

TEST_P(DampingTest, WithoutForcesAMovingBodySlowsByTheFactorEachStep)
{
    auto body = scene::addBullet("Bullet", {0, 0});
    body->velocity = {100, -200};
    float expectedX = 0;
    float velocity = 100;
    for (int i = 0; i < GetParam().steps; ++i)
    {
        physics().step(0.5f);
        velocity *= 0.95f;
        expectedX += 0.5f * velocity;
    }
    EXPECT_NEAR(body->velocity.x, GetParam().velocity, 1e-3f);
    EXPECT_NEAR(body->velocity.y, -2 * GetParam().velocity, 2e-3f);
    EXPECT_NEAR(body->owner->getPosition().x, expectedX, 1e-3f);
    EXPECT_EQ(body->acceleration, sf::Vector2f(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Steps, DampingTest,
                         testing::Values(DampingCase{1, 95}, DampingCase{2, 90.25f}, DampingCase{3, 85.7375f}),
                         [](const testing::TestParamInfo<DampingCase>& info) {
                             return "Steps" + std::to_string(info.param.steps);
                         });

TEST(IntegrateTest, ForcesStayImpulsesApplyOnceAndCollidersFollow)
{
    auto body = scene::addPlayer("Player", {0, 0});
    body->forces.push_back({100, 0});
    body->impulses.push_back({0, 400});
    body->impulses.push_back({0, 100});

    physics().step(0.1f);

    // (100, 500) * 4 = (400, 2000); * 0.1 then * 0.95.
    EXPECT_EQ(body->acceleration, sf::Vector2f(400, 2000));
    EXPECT_NEAR(body->velocity.x, 38, 1e-4f);
    EXPECT_NEAR(body->velocity.y, 190, 1e-3f);
    EXPECT_TRUE(body->impulses.empty());
    EXPECT_EQ(body->forces.size(), 1u);
    sf::Vector2f position = body->owner->getPosition();
    EXPECT_NEAR(position.y, 19, 1e-4f);
    auto circle = std::dynamic_pointer_cast<CircleCollisionComponent>(body->colliders[0]);
    EXPECT_EQ(circle->position, position);
    EXPECT_EQ(circle->shape.getPosition(), position);

    physics().step(0.1f);
    EXPECT_EQ(body->acceleration, sf::Vector2f(400, 0));
}

TEST(IntegrateTest, AnInactiveBodyKeepsItsImpulsesUntilItIsActiveAgain)
{
    auto body = scene::addPlayer("Player", {10, 10});
    body->impulses.push_back({1000, 0});
    body->owner->active = false;

    physics().step(0.1f);
    EXPECT_EQ(body->impulses.size(), 1u);
    EXPECT_EQ(body->velocity, sf::Vector2f(0, 0));
    EXPECT_EQ(body->owner->getPosition(), sf::Vector2f(10, 10));

    body->owner->active = true;
    physics().step(0.1f);
    EXPECT_TRUE(body->impulses.empty());
    EXPECT_NEAR(body->velocity.x, 380, 1e-3f);
}

TEST(DetectCollisionsTest, APlayerAgainstABlockerIsStoppedFromEitherSide)
{
    for (bool blockerFirst : {false, true})
    {
        scene::clearBodies();
        std::shared_ptr<RigidBodyComponent> player;
        if (blockerFirst)
            scene::addBlocker("Wall", {100, 0}, {50, 200});
        player = scene::addPlayer("Player", {70, 50});
        if (!blockerFirst)
            scene::addBlocker("Wall", {100, 0}, {50, 200});

        // Walk right into the wall for two seconds.
        for (int i = 0; i < 120; ++i)
        {
            player->impulses.push_back({500, 0});
            physics().step(1.0f / 60);
        }
        // Held just touching the wall, overlapping it by the slop.
        float centreX = player->owner->getPosition().x + 10;
        EXPECT_NEAR(centreX, 90.01f, 1e-3f) << (blockerFirst ? "blocker first" : "player first");
        EXPECT_EQ(player->velocity.x, 0) << (blockerFirst ? "blocker first" : "player first");
    }
}

TEST(DetectCollisionsTest, ContactsDisabledOnEitherColliderDropsTheOverlap)
{
    for (int disabled = 0; disabled < 2; ++disabled)
    {
        scene::clearBodies();
        auto a = scene::addPlayer("A", {0, 0});
        auto b = scene::addPlayer("B", {5, 0});
        (disabled == 0 ? a : b)->colliders[0]->contactsDisabled = true;
        LogCapture log;
        physics().detectCollisions();
        EXPECT_TRUE(physics().contacts.empty());
        EXPECT_TRUE(scene::logged(log).linesOf("RigidBodyComponent").empty());
    }
}

TEST(DetectCollisionsTest, SkipsPairsOfBulletsOfBlockersAndOfInactiveBodies)
{
    LogCapture log;
    scene::addBullet("Bullet1", {0, 0});
    scene::addBullet("Bullet2", {0, 0});
    scene::addBlocker("Wall1", {0, 0}, {50, 50});
    scene::addBlocker("Wall2", {0, 0}, {50, 50});
    auto sleeper = scene::addPlayer("Sleeper", {0, 0});
    sleeper->owner->active = false;
    scene::addPlayer("Far", {500, 500});

    physics().step(0.01f);

    EXPECT_TRUE(physics().contacts.empty());
    EXPECT_TRUE(scene::logged(log).linesOf("RigidBodyComponent").empty());
    EXPECT_TRUE(sleeper->owner->getPosition() == sf::Vector2f(0, 0));
}

TEST(DetectCollisionsTest, ABulletOverlappingABlockerProducesNothing)
{
    LogCapture log;
    auto bullet = scene::addBullet("Bullet", {20, 20});
    scene::addBlocker("Wall", {0, 0}, {50, 50});
    bullet->velocity = {100, 0};

    physics().step(0.1f);

    EXPECT_TRUE(physics().contacts.empty());
    EXPECT_TRUE(scene::logged(log).linesOf("RigidBodyComponent").empty());
    EXPECT_NEAR(bullet->owner->getPosition().x, 20 + 9.5f, 1e-4f);
}

struct SweepCase
{
    const char* name;
    sf::Vector2f velocity;
};

class SweepTest : public testing::TestWithParam<SweepCase>
{
};

// A wall 8 pixels thick and a player of radius 10 running at it from 30
// pixels away, from each side, at a walk and at speeds no dash reaches: the
// centre never gets into the wall, and the player ends on the side it came
// from, touching the wall with nothing left of its speed into it.
TEST_P(SweepTest, AFastPlayerStopsAtTheFaceItComesTo)
{
    const SweepCase& c = GetParam();
    const sf::Vector2f wallTopLeft(200, 200);
    const sf::Vector2f wallSize(8, 8);
    scene::addBlocker("Wall", wallTopLeft, {wallSize.x, 300});
    scene::addBlocker("Floor", wallTopLeft, {300, wallSize.y});
    const sf::Vector2f way = c.velocity / std::sqrt(c.velocity.x * c.velocity.x + c.velocity.y * c.velocity.y);
    // Aimed at the middle of the wall's near face, or of the floor's.
    const sf::Vector2f target = way.x != 0 ? sf::Vector2f(way.x > 0 ? 200 : 208, 350)
                                           : sf::Vector2f(350, way.y > 0 ? 200 : 208);
    const sf::Vector2f startCentre = target - way * 40.0f;
    auto player = scene::addPlayer("Player", startCentre - sf::Vector2f(10, 10));
    player->velocity = c.velocity;

    for (int step = 0; step < 30; ++step)
    {
        physics().step(1.0f / 60);
        const sf::Vector2f centre = player->owner->getPosition() + sf::Vector2f(10, 10);
        const bool inWall = centre.x > 200 && centre.x < 208 && centre.y > 200 && centre.y < 500;
        const bool inFloor = centre.x > 200 && centre.x < 500 && centre.y > 200 && centre.y < 208;
        ASSERT_FALSE(inWall || inFloor) << c.name << " step " << step << " at " << centre.x << "," << centre.y;
    }
    const sf::Vector2f centre = player->owner->getPosition() + sf::Vector2f(10, 10);
    const float distance = way.x != 0 ? (centre.x - target.x) * -way.x : (centre.y - target.y) * -way.y;
    EXPECT_NEAR(distance, 10 - 0.01f, 1e-3f) << c.name;
    EXPECT_NEAR(player->velocity.x * way.x + player->velocity.y * way.y, 0, 1e-3f) << c.name;
    EXPECT_TRUE(player->owner->active) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Speeds, SweepTest,
                         testing::Values(SweepCase{"WalkingRight", {600, 0}}, SweepCase{"DashingRight", {2500, 0}},
                                         SweepCase{"FarTooFastRight", {30000, 0}},
                                         SweepCase{"FarTooFastLeft", {-30000, 0}},
                                         SweepCase{"DashingDown", {0, 2500}}, SweepCase{"FarTooFastUp", {0, -30000}}),
                         [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

// Into a corner diagonally at dash speed: held by both walls at once.
TEST(SweepTest, ADashIntoACornerIsHeldByBothWalls)
{
    scene::addBlocker("Right wall", {300, 0}, {32, 400});
    scene::addBlocker("Bottom wall", {0, 300}, {400, 32});
    auto player = scene::addPlayer("Player", {200, 200});
    player->velocity = {2500, 2500};
    for (int step = 0; step < 30; ++step)
        physics().step(1.0f / 60);
    const sf::Vector2f centre = player->owner->getPosition() + sf::Vector2f(10, 10);
    EXPECT_NEAR(centre.x, 290.01f, 1e-2f);
    EXPECT_NEAR(centre.y, 290.01f, 1e-2f);
}

// Only a map without walls lets a player off the screen: it is out of the
// game, not alive where nobody sees it. Other bodies are not the arena's.
TEST(SweepTest, APlayerWhoseCentreLeavesTheScreenIsCountedOut)
{
    LogCapture log;
    auto leaving = scene::addPlayer("Leaving", {1900, 500});
    auto controller = std::make_shared<PlayerController>(leaving->owner, 2, 500.0f);
    leaving->owner->addComponent(controller);
    auto staying = scene::addPlayer("Staying", {1880, 600});
    auto bullet = scene::addBullet("Bullet", {1900, 900});
    leaving->velocity = {1200, 0};
    bullet->velocity = {1200, 0};
    GameRules::registerWith(physics());

    physics().step(1.0f / 60);

    EXPECT_FALSE(leaving->owner->active);
    EXPECT_TRUE(staying->owner->active);
    EXPECT_TRUE(bullet->owner->active);
    EXPECT_TRUE(scene::logged(log).contains("[INFO][PlayerController]Player 3 died: left the arena"));
}

// A lasting contact is one event: logged when it starts, again only after
// the pair has been apart for a while.
TEST(DetectCollisionsTest, AContactIsLoggedWhenItStarts)
{
    LogCapture log;
    auto player = scene::addPlayer("Player", {370, 50});
    scene::addBlocker("Wall", {400, 0}, {50, 200});
    auto walk = [&](sf::Vector2f impulse, int steps) {
        for (int i = 0; i < steps; ++i)
        {
            player->impulses.push_back(impulse);
            physics().step(1.0f / 60);
        }
    };
    walk({500, 0}, 120);
    EXPECT_EQ(scene::logged(log).linesOf("RigidBodyComponent").size(), 1u);
    // A step or two off the wall and back is the same contact...
    player->velocity = {-120, 0};
    walk({500, 0}, 60);
    EXPECT_EQ(scene::logged(log).linesOf("RigidBodyComponent").size(), 1u);
    // ...a walk away and back is a new one.
    player->velocity = {0, 0};
    walk({-500, 0}, 30);
    walk({500, 0}, 120);
    EXPECT_EQ(scene::logged(log).linesOf("RigidBodyComponent").size(), 2u);
}

// Writes down what the step reports, and where the bodies stand then.
class ReportRecorder : public ContactListener
{
public:
    void contact(const CollisionData& contact) override
    {
        reports.push_back(contact.bodyA->owner->name + " / " + contact.bodyB->owner->name + ", bullet at " +
                          std::to_string(bullet->owner->getPosition().x));
    }
    void hitByBullet(RigidBodyComponent& player) override
    {
        reports.push_back(player.owner->name + " hit by the pool's bullet at " +
                          std::to_string(PhysicsManager::getInstance()->bullets.x.at(0)) + ", bullet at " +
                          std::to_string(bullet->owner->getPosition().x));
    }
    void leftArena(RigidBodyComponent& player) override
    {
        reports.push_back(player.owner->name + " off the arena, late bullet at " +
                          std::to_string(lateBullet->owner->getPosition().x));
    }

    std::shared_ptr<RigidBodyComponent> bullet;
    std::shared_ptr<RigidBodyComponent> lateBullet;
    std::vector<std::string> reports;
};

// The step reports contacts before anything moves (the pool's bullets
// first, as they come first in the walk) and a player off the arena once
// everything has; it applies no rule of its own.
TEST(ContactReportTest, TheStepReportsToItsListenerAndAppliesNoRuleOfItsOwn)
{
    ReportRecorder recorder;
    GameObject pooledBullet("Pooled bullet", scene::bulletType);
    BulletPool& pool = physics().bullets;
    pool.add(pooledBullet, 8);
    pool.fire({96, 100}, {1, 0});
    pool.velocityX[0] = 1200;
    auto hit = scene::addPlayer("Hit", {100, 100});
    recorder.bullet = scene::addBullet("Bullet", {103, 100});
    auto leaving = scene::addPlayer("Leaving", {1900, 500});
    recorder.lateBullet = scene::addBullet("Late bullet", {500, 900});
    recorder.bullet->velocity = {1200, 0};
    leaving->velocity = {1200, 0};
    recorder.lateBullet->velocity = {1200, 0};
    physics().contactListener = &recorder;

    physics().step(1.0f / 60);

    const std::vector<std::string> expected = {
        "Hit hit by the pool's bullet at " + std::to_string(96.0f) + ", bullet at " + std::to_string(103.0f),
        "Hit / Bullet, bullet at " + std::to_string(103.0f),
        "Leaving off the arena, late bullet at " + std::to_string(519.0f)};
    EXPECT_EQ(recorder.reports, expected);
    EXPECT_TRUE(hit->owner->active);
    EXPECT_TRUE(leaving->owner->active);
}
} // namespace
