/*
 * Tests a pool that keeps its bullets in parallel arrays, where one index names the same bullet in
 * every array. The Pool fixture fills such a pool, by default the shared PhysicsManager's, because
 * that is the one PhysicsManager::step moves. A test then fires bullets, moves them with step or
 * integrate, and reads or sets the arrays directly; the save test also has showOnObjects carry the
 * arrays over to the objects. Shots are expected to start at index 0, so the shared pool has to be
 * empty when a test begins.
 */
#include "physics/BulletPool.hpp"

#include "objects/GameObject.hpp"
#include "objects/StateReader.hpp"
#include "objects/StateWriter.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "support/PhysicsScene.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr float stepTime = 1.0f / 60;

// A pool of `count` bullets pushed as the game's are, each shown by an
// object of its own.
struct Pool
{
    explicit Pool(std::size_t count, BulletPool& bullets = PhysicsManager::getInstance()->bullets) : bullets(bullets)
    {
        bullets.speed = 1000;
        bullets.inverseMass = 1;
        bullets.bounds = {1920, 1080};
        for (std::size_t i = 0; i < count; ++i)
        {
            // Held by pointer so that each object keeps its address while the vector grows: the
            // pool still reaches them later, in showOnObjects.
            objects.push_back(std::make_unique<GameObject>("Bullet" + std::to_string(i), scene::bulletType));
            bullets.add(*objects.back(), 8);
        }
    }

    BulletPool& bullets;
    std::vector<std::unique_ptr<GameObject>> objects;
};

std::uint32_t bitsOf(float value)
{
    // Comparing bits is stricter than ==, which takes 0 and -0 for equal. memcpy reads them
    // without an undefined pointer cast.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(BulletPoolTest, FiresInTurnFromRestPushedAlongTheNormalizedDirection)
{
    BulletPool empty;
    EXPECT_EQ(empty.fire({1, 2}, {1, 0}), 0u);

    Pool pool(3);
    BulletPool& bullets = pool.bullets;
    bullets.velocityX[1] = 40;
    bullets.velocityY[1] = 40;
    EXPECT_EQ(bullets.fire({10, 20}, {1, 0}), 0u);
    EXPECT_EQ(bullets.fire({30, 40}, {3, 4}), 1u);
    // A reused bullet starts from rest, as a new one does.
    EXPECT_EQ(sf::Vector2f(bullets.velocityX[1], bullets.velocityY[1]), sf::Vector2f(0, 0));
    EXPECT_EQ(sf::Vector2f(bullets.x[1], bullets.y[1]), sf::Vector2f(30, 40));
    // {3, 4} has length 5 and becomes {0.6, 0.8}; times speed 1000 and inverse mass 1 that is 600
    // and 800, within rounding.
    EXPECT_NEAR(bullets.accelerationX[1], 600, 1e-3f);
    EXPECT_NEAR(bullets.accelerationY[1], 800, 1e-3f);
    EXPECT_EQ(bullets.active[1], 1u);
    EXPECT_EQ(bullets.active[2], 0u);
    // Squared length 0.25 truncates to 0: not normalised.
    EXPECT_EQ(bullets.fire({0, 0}, {0.5f, 0}), 2u);
    EXPECT_EQ(sf::Vector2f(bullets.accelerationX[2], bullets.accelerationY[2]), sf::Vector2f(500, 0));

    // Round robin: a bullet in flight is fired again when its turn comes,
    // and a turn past the end, whoever set it, starts from the first.
    EXPECT_EQ(bullets.fire({50, 60}, {0, 1}), 0u);
    EXPECT_EQ(bullets.next, 1u);
    bullets.next = 7;
    EXPECT_EQ(bullets.fire({50, 60}, {0, 1}), 0u);
    EXPECT_EQ(bullets.next, 1u);

    bullets.park();
    for (std::size_t i = 0; i < bullets.size(); ++i)
    {
        EXPECT_EQ(bullets.active[i], 0u);
        EXPECT_EQ(sf::Vector2f(bullets.x[i], bullets.y[i]), BulletPool::parkingPosition);
        EXPECT_EQ(bullets.accelerationX[i], 0);
    }
    EXPECT_EQ(bullets.next, 0u);
}

// A bullet flies exactly as a body pushed by the same force does, to the
// bit, at every step; one off among them does not move at all.
TEST(BulletPoolTest, FliesBitForBitAsABodyPushedByTheSameForce)
{
    Pool pool(9);
    BulletPool& bullets = pool.bullets;
    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
    // Both ways through fire are flown: the squared lengths of {-0.3, 0.7} and {0.2, -0.9}, 0.58
    // and 0.85, truncate to 0 and leave them as they are, while the others are normalised.
    const sf::Vector2f directions[] = {{1, 0}, {0, -1}, {3, 4}, {-0.3f, 0.7f}, {1, 1}, {-5, -2}, {0.2f, -0.9f},
                                       {-1, 0}};
    for (const sf::Vector2f& direction : directions)
    {
        const sf::Vector2f start(900.5f, 500.25f);
        // Bullets are fired in turn from 0, so bodies[i] is the partner of bullet i, on which the
        // loop below relies.
        const std::size_t bullet = bullets.fire(start, direction);
        auto body = scene::addBullet("Body" + std::to_string(bullet), start);
        // With an inverse mass of 1, force and acceleration are the same number, so the body can
        // take the one for the other.
        body->forces.push_back(sf::Vector2f(bullets.accelerationX[bullet], bullets.accelerationY[bullet]));
        bodies.push_back(body);
    }
    bullets.x[8] = 123.25f;
    bullets.y[8] = 456.5f;
    // Bullet 8 is never fired. If its flag were ignored, this speed would give it away, moving it
    // about 1.28 pixels in one step.
    bullets.velocityX[8] = 77;

    for (int step = 0; step < 600; ++step)
    {
        PhysicsManager::getInstance()->step(stepTime);
        for (std::size_t i = 0; i < bodies.size(); ++i)
        {
            // A bullet gone off the field stays where it was taken off.
            if (!bullets.active[i])
                continue;
            const sf::Vector2f position = bodies[i]->owner->getPosition();
            ASSERT_EQ(bitsOf(bullets.x[i]), bitsOf(position.x)) << "bullet " << i << ", step " << step;
            ASSERT_EQ(bitsOf(bullets.y[i]), bitsOf(position.y)) << "bullet " << i << ", step " << step;
            ASSERT_EQ(bitsOf(bullets.velocityX[i]), bitsOf(bodies[i]->velocity.x)) << "bullet " << i;
            ASSERT_EQ(bitsOf(bullets.velocityY[i]), bitsOf(bodies[i]->velocity.y)) << "bullet " << i;
        }
        EXPECT_EQ(bullets.x[8], 123.25f);
        EXPECT_EQ(bullets.y[8], 456.5f);
        EXPECT_EQ(bullets.velocityX[8], 77);
    }
    // Ten seconds at over 300 pixels a second: every bullet has left the
    // field and is off.
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(bullets.active[i], 0u) << "bullet " << i;
}

struct RetireCase
{
    sf::Vector2f position;
    bool staysOn;
};

class BulletRetireTest : public testing::TestWithParam<RetireCase>
{
};

TEST_P(BulletRetireTest, IsOffOnlyStrictlyBeyondFiftyPixelsOutside)
{
    Pool pool(1);
    BulletPool& bullets = pool.bullets;
    // No direction means no push: the bullet stays where it was put, and the bounds alone decide
    // whether it is still on.
    bullets.fire(GetParam().position, {0, 0});

    bullets.integrate(stepTime, 0.95f);

    EXPECT_EQ(bullets.active[0] == 1, GetParam().staysOn);
    EXPECT_EQ(sf::Vector2f(bullets.x[0], bullets.y[0]), GetParam().position);
}

// On a field of 1920 by 1080 the limits are -50 and 1970 across, -50 and 1130 down. A bullet
// exactly on a limit stays on.
INSTANTIATE_TEST_SUITE_P(Positions, BulletRetireTest,
                         testing::Values(RetireCase{{-50, 500}, true}, RetireCase{{-50.01f, 500}, false},
                                         RetireCase{{1970, 500}, true}, RetireCase{{1970.01f, 500}, false},
                                         RetireCase{{900, -50}, true}, RetireCase{{900, -50.01f}, false},
                                         RetireCase{{900, 1130}, true}, RetireCase{{900, 1131}, false},
                                         RetireCase{{960, 540}, true}),
                         [](const testing::TestParamInfo<RetireCase>& info) {
                             // GoogleTest wants unique names without signs or dots, so a case is
                             // named by its index and not by its position.
                             return "Case" + std::to_string(info.index);
                         });

// The hits, by bullet and then by circle, of every bullet on whose circle
// reaches a circle: against a walk over all pairs, on more circles than
// one pass takes.
TEST(BulletPoolTest, FindsTheHitsOfEveryBulletOnAndOnlyThose)
{
    Pool pool(400);
    BulletPool& bullets = pool.bullets;
    std::vector<Circle> circles;
    for (int c = 0; c < 6; ++c)
        circles.push_back({{200.0f + 230 * c, 300.0f + 37 * c}, 32});
    unsigned seed = 99;
    auto nextRandom = [&seed](float range) {
        // The fixed seed gives the same scene on every run, and unsigned overflow wraps by
        // definition. The shift below drops the low bits, which repeat soonest in such a
        // generator.
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) % 100000) / 100000.0f * range;
    };
    for (std::size_t i = 0; i < bullets.size(); ++i)
    {
        bullets.fire({150 + nextRandom(1450), 250 + nextRandom(300)}, {1, 0});
        // Has to follow fire, which switches the bullet on. Bullets 3, 10, 17 and so on are off,
        // 57 of the 400.
        bullets.active[i] = i % 7 == 3 ? 0 : 1;
    }

    std::vector<BulletPool::Hit> hits;
    bullets.findHits(circles, hits);

    std::vector<BulletPool::Hit> expected;
    for (std::size_t i = 0; i < bullets.size(); ++i)
    {
        for (std::size_t c = 0; c < circles.size(); ++c)
        {
            const float dx = circles[c].center.x - (bullets.x[i] + 8);
            const float dy = circles[c].center.y - (bullets.y[i] + 8);
            // A bullet's x and y are its top-left corner, hence the 8 added to reach its centre.
            // The comparison is strict: at a distance of exactly 40, 1600 against 1600, circles
            // only touch and do not hit.
            if (bullets.active[i] && (8 + 32) * (8 + 32) > dx * dx + dy * dy)
                expected.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(c)});
        }
    }
    // Without enough hits in the scene the comparison would prove little.
    ASSERT_GT(expected.size(), 10u);
    ASSERT_EQ(hits.size(), expected.size());
    for (std::size_t h = 0; h < hits.size(); ++h)
    {
        EXPECT_EQ(hits[h].bullet, expected[h].bullet) << "hit " << h;
        EXPECT_EQ(hits[h].circle, expected[h].circle) << "hit " << h;
    }
}

TEST(BulletPoolTest, ASavedPoolLoadsBackExactlyAndOnlyIntoOneOfItsSize)
{
    Pool pool(5);
    BulletPool& bullets = pool.bullets;
    bullets.fire({10, 20}, {1, 2});
    bullets.fire({30, 40}, {-1, 0});
    // Fired bullets start at rest; one step gives them speeds, so that the saved velocities are
    // not all zero.
    bullets.integrate(stepTime, 0.95f);
    const std::unordered_map<const GameObject*, std::uint32_t> places;
    std::vector<std::uint8_t> bytes;
    StateWriter out(bytes, places);
    bullets.save(out);
    // Cut to what was written, so that atEnd below can show that load consumed all of it.
    bytes.resize(out.written());

    BulletPool copy;
    Pool copied(5, copy);
    const std::vector<std::shared_ptr<GameObject>> noObjects;
    StateReader in(bytes, noObjects);
    ASSERT_TRUE(copy.load(in));
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(copy.next, bullets.next);
    EXPECT_EQ(copy.active, bullets.active);
    EXPECT_EQ(copy.x, bullets.x);
    EXPECT_EQ(copy.velocityY, bullets.velocityY);
    EXPECT_EQ(copy.accelerationX, bullets.accelerationX);

    // The objects show where the bullets are.
    copy.showOnObjects();
    EXPECT_TRUE(copied.objects[1]->active);
    EXPECT_FALSE(copied.objects[2]->active);
    EXPECT_EQ(copied.objects[1]->getPosition(), sf::Vector2f(copy.x[1], copy.y[1]));

    // Four bullets cannot take the state of five: load returns false and leaves the reader failed.
    // It gets a reader of its own because the first is already at its end.
    BulletPool smaller;
    Pool fewer(4, smaller);
    StateReader again(bytes, noObjects);
    EXPECT_FALSE(smaller.load(again));
    EXPECT_TRUE(again.failed());
}
} // namespace
