/*
 * Checks how a bullet's controller launches and retires it, and how a score component turns
 * elapsed time into points. The projectile tests build a bullet with makeBullet, call fire or
 * update on the controller, then read the outcome mainly from the rigid body and its owner. The
 * score tests feed time steps to update and read the component's public counters.
 */
#include "gameplay/ProjectileController.hpp"
#include "gameplay/ScoreComponent.hpp"

#include "objects/GameObject.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "support/PhysicsScene.hpp"

#include <gtest/gtest.h>

namespace
{
// Hands the body back through the reference because the tests inspect it, while the returned
// controller is what they drive. The controller is built from the body's owner, so the body has to
// exist first, and init runs once the component is attached.
std::shared_ptr<ProjectileController> makeBullet(std::shared_ptr<RigidBodyComponent>& body)
{
    body = scene::addBullet("Bullet", {0, 0});
    auto projectile =
        std::make_shared<ProjectileController>(body->owner, sf::Vector2f(0, -1), 1000.0f, sf::Vector2f(1920, 1080));
    body->owner->addComponent(projectile);
    projectile->init();
    return projectile;
}

TEST(ProjectileControllerTest, FireReplacesTheForceAlongTheNormalizedDirection)
{
    std::shared_ptr<RigidBodyComponent> body;
    auto projectile = makeBullet(body);
    // Leftovers in each motion field make a missed reset visible: a force appended instead of
    // replaced would leave three entries.
    body->forces = {{1, 1}, {2, 2}};
    body->impulses = {{7, 7}};
    body->acceleration = {5, 5};
    body->velocity = {40, 40};

    projectile->fire(3, 4);
    EXPECT_NEAR(projectile->direction.x, 0.6f, 1e-6f);
    EXPECT_NEAR(projectile->direction.y, 0.8f, 1e-6f);
    ASSERT_EQ(body->forces.size(), 1u);
    EXPECT_NEAR(body->forces[0].x, 600, 1e-3f);
    EXPECT_NEAR(body->forces[0].y, 800, 1e-3f);
    // A reused bullet starts from rest, as a new one does: nothing of its
    // old flight bends the new one.
    EXPECT_EQ(body->velocity, sf::Vector2f(0, 0));
    EXPECT_EQ(body->acceleration, sf::Vector2f(0, 0));
    EXPECT_TRUE(body->impulses.empty());

    // Squared length 0.25 truncates to 0: not normalised.
    projectile->fire(0.5f, 0);
    EXPECT_EQ(projectile->direction, sf::Vector2f(0.5f, 0));
    // Still one entry after a second launch, and the raw 0.5 scales the force: 0.5 * 1000 = 500.
    ASSERT_EQ(body->forces.size(), 1u);
    EXPECT_EQ(body->forces[0], sf::Vector2f(500, 0));
}

struct RetireCase
{
    sf::Vector2f position;
    bool staysActive;
};

class ProjectileRetireTest : public testing::TestWithParam<RetireCase>
{
};

TEST_P(ProjectileRetireTest, RetiresOnlyStrictlyBeyondFiftyPixelsOutside)
{
    std::shared_ptr<RigidBodyComponent> body;
    auto projectile = makeBullet(body);
    body->owner->setPosition(GetParam().position);

    projectile->update(0.016f);

    EXPECT_EQ(body->owner->active, GetParam().staysActive);
    EXPECT_EQ(body->owner->getPosition(), GetParam().position);
}

// The limits are the 1920 by 1080 bounds widened by 50: x from -50 to 1970, y from -50 to 1130. A
// position exactly on a limit stays active.
INSTANTIATE_TEST_SUITE_P(Positions, ProjectileRetireTest,
                         testing::Values(RetireCase{{-50, 500}, true}, RetireCase{{-50.01f, 500}, false},
                                         RetireCase{{1970, 500}, true}, RetireCase{{1970.01f, 500}, false},
                                         RetireCase{{900, -50}, true}, RetireCase{{900, -50.01f}, false},
                                         RetireCase{{900, 1130}, true}, RetireCase{{900, 1131}, false},
                                         RetireCase{{960, 540}, true}),
                         [](const testing::TestParamInfo<RetireCase>& info) {
                             // Test names cannot hold the dots and minus signs of the positions,
                             // so the index serves.
                             return "Case" + std::to_string(info.index);
                         });

struct ScoreCase
{
    int updates;
    int score;
    float pointInterval;
};

class ScoreComponentTest : public testing::TestWithParam<ScoreCase>
{
};

// Updates of 0.25 s: a point every 4 updates at first.
TEST_P(ScoreComponentTest, ScoresOnePointPerIntervalAndShortensItInEveryTenthSecond)
{
    auto object = std::make_shared<GameObject>("Player1", scene::playerType);
    ScoreComponent score(object);
    // 0.25 is exact in binary, so the sums reach 1.0 and 10.0 without rounding error and the edges
    // can be tested exactly.
    for (int i = 0; i < GetParam().updates; ++i)
        score.update(0.25f);

    EXPECT_EQ(score.score, GetParam().score);
    EXPECT_FLOAT_EQ(score.pointInterval, GetParam().pointInterval);
}

INSTANTIATE_TEST_SUITE_P(Updates, ScoreComponentTest,
                         testing::Values(ScoreCase{3, 0, 1.0f},
                                         // elapsed 1.0: the first point.
                                         ScoreCase{4, 1, 1.0f}, ScoreCase{39, 9, 1.0f},
                                         // elapsed 10.0: the point shortens the interval.
                                         ScoreCase{40, 10, 0.875f},
                                         // 0.875 needs four updates again; second 11 does not shorten.
                                         ScoreCase{43, 10, 0.875f}, ScoreCase{44, 11, 0.875f}),
                         [](const testing::TestParamInfo<ScoreCase>& info) {
                             return "Updates" + std::to_string(info.param.updates);
                         });

TEST(ScoreComponentIntervalTest, TwoPointsInTheSameTenthSecondShortenTwice)
{
    auto object = std::make_shared<GameObject>("Player1", scene::playerType);
    ScoreComponent score(object);
    // Updating by 0 holds elapsed at 10.0. The first 1.0 meets the interval of 1.0, the refilled
    // 1.0 exceeds 0.875, and the interval ends at 0.875 * 0.875 = 0.765625.
    score.elapsed = 10.0f;
    score.sinceLastPoint = 1.0f;
    score.update(0);
    score.sinceLastPoint = 1.0f;
    score.update(0);
    EXPECT_EQ(score.score, 2);
    EXPECT_FLOAT_EQ(score.pointInterval, 0.765625f);
}
} // namespace
