/*
 * Checks what a rigid body and its box and circle colliders hold once constructed, and how the
 * colliders follow their owner afterwards. Some tests build the components by hand and read their
 * public fields, while others take a body from the scene helpers, and one of those steps the
 * shared PhysicsManager. A collider keeps its own position beside that of an SFML shape, so
 * several tests check both.
 */
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"

#include "objects/GameObject.hpp"
#include "support/PhysicsScene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
TEST(RigidBodyComponentTest, InverseMassIsInfiniteForZeroAndTinyForABlocker)
{
    auto object = std::make_shared<GameObject>("Body", scene::playerType);
    RigidBodyComponent massless(object, 0, 0);
    // A blocker is a body of huge mass, not a special case: 1 / 1e30 leaves an inverse mass that
    // is tiny but still above zero. The mass is the last argument, so 0.25 gives the player 1 /
    // 0.25 = 4.
    RigidBodyComponent blocker(object, 0, 1e30f);
    RigidBodyComponent player(object, 0.5f, 0.25f);

    EXPECT_EQ(massless.inverseMass, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(blocker.inverseMass, 1e-30f);
    EXPECT_FLOAT_EQ(player.inverseMass, 4.0f);
    EXPECT_FLOAT_EQ(player.restitution, 0.5f);
    EXPECT_TRUE(player.forces.empty());
    EXPECT_TRUE(player.impulses.empty());
    EXPECT_EQ(player.velocity, sf::Vector2f(0, 0));
    EXPECT_EQ(player.acceleration, sf::Vector2f(0, 0));
}

TEST(RigidBodyComponentTest, ABlockerDoesNotMoveWhenPushed)
{
    auto blocker = scene::addBlocker("Blocker", {100, 100}, {50, 50});
    // The impulse contributes 30000 * 1e-30 = 3e-26 to the acceleration, far below the spacing of
    // floats near 100 (about 8e-6), so the movement is rounded away. The force stays for all 60
    // steps and is just as negligible.
    blocker->impulses.push_back({30000, 30000});
    blocker->forces.push_back({1000, 0});
    for (int i = 0; i < 60; ++i)
        PhysicsManager::getInstance()->step(1.0f / 60);

    EXPECT_FLOAT_EQ(blocker->owner->getPosition().x, 100);
    EXPECT_FLOAT_EQ(blocker->owner->getPosition().y, 100);
}

TEST(RigidBodyComponentTest, UpdatePutsEveryColliderBackOnTheOwner)
{
    auto body = scene::addPlayer("Player", {10, 20});
    auto second = std::make_shared<BoxCollisionComponent>(false, 4, 4, body->owner, body);
    // The body shares ownership of its colliders, while a collider refers back through a weak
    // pointer, so this makes no ownership cycle.
    body->colliders.push_back(second);

    body->owner->setPosition(300, 400);
    // Calling update directly, without a physics step, keeps velocity and collisions out of the
    // result.
    body->update(0.016f);

    auto circle = std::dynamic_pointer_cast<CircleCollisionComponent>(body->colliders[0]);
    EXPECT_EQ(circle->position, sf::Vector2f(300, 400));
    EXPECT_EQ(second->position, sf::Vector2f(300, 400));
}

TEST(BoxCollisionComponentTest, StartsCentredOnTheOwnerThenTakesTheOwnerAsTopLeft)
{
    auto object = std::make_shared<GameObject>("Blocker", scene::blockerType, sf::Vector2f(100, 50));
    auto body = std::make_shared<RigidBodyComponent>(object, 0, 1e30f);
    BoxCollisionComponent box(false, 40, 20, object, body);

    // The constructor subtracts half the size, 100 - 40 / 2 = 80 and 50 - 20 / 2 = 40, while the
    // shape starts at the owner's own position. setPosition applies no such shift, so the first
    // call moves the box by half its size.
    EXPECT_EQ(box.position, sf::Vector2f(80, 40));
    EXPECT_EQ(box.size, sf::Vector2f(40, 20));
    EXPECT_EQ(box.shape.getPosition(), sf::Vector2f(100, 50));
    EXPECT_EQ(box.shape.getSize(), sf::Vector2f(40, 20));
    EXPECT_EQ(box.shape.getFillColor(), sf::Color::Transparent);
    EXPECT_FLOAT_EQ(box.shape.getOutlineThickness(), 1);
    EXPECT_EQ(box.offset, sf::Vector2f(0, 0));
    EXPECT_FALSE(box.contactsDisabled);
    EXPECT_EQ(box.body.lock(), body);

    box.setPosition(object->getPosition());
    EXPECT_EQ(box.position, sf::Vector2f(100, 50));
}

TEST(BoxCollisionComponentTest, SetPositionAfterMoveEndsAtThePositionPlusOffset)
{
    auto object = std::make_shared<GameObject>("Blocker", scene::blockerType);
    auto body = std::make_shared<RigidBodyComponent>(object, 0, 1e30f);
    BoxCollisionComponent box(false, 10, 10, object, body);
    box.offset = sf::Vector2f(2, 3);

    box.move({7, -9});
    // setPosition is absolute: it discards the earlier move and adds the offset, 50 + 2 and 60 +
    // 3. The later move is relative and does not add the offset again.
    box.setPosition({50, 60});

    EXPECT_EQ(box.position, sf::Vector2f(52, 63));
    EXPECT_EQ(box.shape.getPosition(), sf::Vector2f(52, 63));

    box.move({1, 1});
    EXPECT_EQ(box.position, sf::Vector2f(53, 64));
    EXPECT_EQ(box.shape.getPosition(), sf::Vector2f(53, 64));
}

TEST(CircleCollisionComponentTest, StartsOnTheOwnerWithItsRadiusAndFortyPoints)
{
    auto object = std::make_shared<GameObject>("Player", scene::playerType, sf::Vector2f(30, 40));
    auto body = std::make_shared<RigidBodyComponent>(object, 0, 0.25f);
    CircleCollisionComponent circle(false, 12, object, body);

    EXPECT_EQ(circle.position, sf::Vector2f(30, 40));
    EXPECT_FLOAT_EQ(circle.radius, 12);
    EXPECT_FLOAT_EQ(circle.shape.getRadius(), 12);
    EXPECT_EQ(circle.shape.getPointCount(), 40u);
    EXPECT_EQ(circle.shape.getPosition(), sf::Vector2f(30, 40));

    circle.move({5, 5});
    circle.setPosition({1, 2});
    EXPECT_EQ(circle.position, sf::Vector2f(1, 2));
    EXPECT_EQ(circle.shape.getPosition(), sf::Vector2f(1, 2));
}

struct OutlineCase
{
    int type;
    sf::Color expected;
};

class OutlineColourTest : public testing::TestWithParam<OutlineCase>
{
};

TEST_P(OutlineColourTest, BothShapesTakeTheColourOfTheOwnerType)
{
    auto object = std::make_shared<GameObject>("Object", GetParam().type);
    auto body = std::make_shared<RigidBodyComponent>(object, 0, 1);
    BoxCollisionComponent box(false, 10, 10, object, body);
    CircleCollisionComponent circle(false, 5, object, body);
    EXPECT_EQ(box.shape.getOutlineColor(), GetParam().expected);
    EXPECT_EQ(circle.shape.getOutlineColor(), GetParam().expected);
}

// 0x0C contains the 0x08 of the red case and the 0x04 it shares with 0x06, so green must win when
// both bits are set. 0x42 and 0x12 share 0x02 with 0x06 yet expect yellow, so that bit alone must
// not give green.
INSTANTIATE_TEST_SUITE_P(Types, OutlineColourTest,
                         testing::Values(OutlineCase{0x06, sf::Color::Green}, OutlineCase{0x42, sf::Color::Yellow},
                                         OutlineCase{0x12, sf::Color::Yellow}, OutlineCase{0x08, sf::Color::Red},
                                         OutlineCase{0x0C, sf::Color::Green}),
                         [](const testing::TestParamInfo<OutlineCase>& info) {
                             // GoogleTest needs unique names within a suite. to_string writes
                             // decimal, so 0x42 shows up as Type66.
                             return "Type" + std::to_string(info.param.type);
                         });
} // namespace
