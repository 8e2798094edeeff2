/*
 * Checks component lookup by type and the state a game object has right after construction. The
 * small component classes form a family with one subclass chain and two unrelated types, so a
 * lookup can meet an exact type, a subclass or no match at all.
 */
#include "objects/GameObject.hpp"

#include "objects/Component.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class BaseComponent : public Component
{
public:
    using Component::Component;
};

class DerivedComponent : public BaseComponent
{
public:
    using BaseComponent::BaseComponent;
};

class OtherComponent : public Component
{
public:
    using Component::Component;
};

class UnusedComponent : public Component
{
public:
    using Component::Component;
};

} // namespace

TEST(GameObjectTest, GetComponentFindsTheFirstOfTheTypeOrItsSubclasses)
{
    auto object = std::make_shared<GameObject>("Object", 0);
    auto other = std::make_shared<OtherComponent>(object);
    auto firstDerived = std::make_shared<DerivedComponent>(object);
    auto secondDerived = std::make_shared<DerivedComponent>(object);
    auto base = std::make_shared<BaseComponent>(object);
    // The order of adding decides the results. A derived component comes before the plain base
    // one, so asking for the base type returns the derived one; asking for Component returns
    // `other`, the first entry.
    object->addComponent(other);
    object->addComponent(firstDerived);
    object->addComponent(secondDerived);
    object->addComponent(base);

    // Kept in a variable so that it counts as an owner below; the lookups inside the checks return
    // temporaries that are gone by then.
    std::shared_ptr<BaseComponent> found = object->getComponent<BaseComponent>();
    EXPECT_EQ(found, firstDerived);
    EXPECT_EQ(object->getComponent<DerivedComponent>(), firstDerived);
    EXPECT_EQ(object->getComponent<OtherComponent>(), other);
    EXPECT_EQ(object->getComponent<Component>(), other);
    EXPECT_EQ(object->getComponent<UnusedComponent>(), nullptr);
    // The result shares ownership with the list entry and the test's own.
    EXPECT_EQ(found.use_count(), 3);

    object->components.clear();
}

TEST(GameObjectTest, StartsInactiveAtItsSpawnPosition)
{
    GameObject plain("Plain", 0x02);
    EXPECT_FALSE(plain.active);
    EXPECT_EQ(plain.spawnPosition, sf::Vector2f(0, 0));
    EXPECT_EQ(plain.getPosition(), sf::Vector2f(0, 0));
    EXPECT_GE(plain.components.capacity(), 5u);

    GameObject placed("Placed", 0x06, sf::Vector2f(12.5f, -3));
    EXPECT_FALSE(placed.active);
    EXPECT_EQ(placed.type, 0x06);
    EXPECT_EQ(placed.name, "Placed");
    // 12.5 and -3 are exact in a float, so comparing with == is reliable here.
    EXPECT_EQ(placed.spawnPosition, sf::Vector2f(12.5f, -3));
    EXPECT_EQ(placed.getPosition(), sf::Vector2f(12.5f, -3));
}
