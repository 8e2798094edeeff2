/*
 * Pins down how a SpriteComponent ties a sprite to its owner. setSprite centres the origin and
 * derives an offset of half the shown size; update then copies the owner's rotation and places the
 * sprite at the owner's position plus that offset.
 */
#include "render/SpriteComponent.hpp"

#include "objects/GameObject.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// No texture is needed: the size of a sprite is that of its texture rectangle.
std::shared_ptr<sf::Sprite> spriteOfSize(int width, int height)
{
    auto sprite = std::make_shared<sf::Sprite>();
    sprite->setTextureRect(sf::IntRect(0, 0, width, height));
    return sprite;
}

} // namespace

TEST(SpriteComponentTest, HasNoSpriteAndNoOffsetBeforeSetSprite)
{
    auto object = std::make_shared<GameObject>("Thing", 0);
    SpriteComponent component(3, object);

    EXPECT_EQ(component.drawOrder, 3);
    EXPECT_EQ(component.sprite, nullptr);
    EXPECT_EQ(component.spriteOffset, sf::Vector2f(0, 0));
    // Neither may touch a sprite that was never set.
    component.update(0.1f);
}

TEST(SpriteComponentTest, SetSpriteCentresTheOriginAndPlacesTheSpriteOnTheOwner)
{
    auto object = std::make_shared<GameObject>("Thing", 0, sf::Vector2f(100, 200));
    auto sprite = spriteOfSize(64, 32);
    sprite->setScale(3, 3);
    SpriteComponent component(0, object);

    component.setSprite(sprite);

    EXPECT_EQ(component.sprite, sprite);
    // The origin at half of the unscaled size, the offset at half of the
    // shown size: a sprite scaled with its map still covers its collider.
    EXPECT_EQ(component.spriteOffset, sf::Vector2f(96, 48));
    EXPECT_EQ(sprite->getOrigin(), sf::Vector2f(32, 16));
    // Still the owner's bare position; the offset is added by update.
    EXPECT_EQ(sprite->getPosition(), sf::Vector2f(100, 200));
}

TEST(SpriteComponentTest, UpdateKeepsTheObjectPositionAtTheUnrotatedTopLeftCorner)
{
    auto object = std::make_shared<GameObject>("Thing", 0, sf::Vector2f(100, 200));
    auto sprite = spriteOfSize(64, 32);
    SpriteComponent component(0, object);
    component.setSprite(sprite);
    object->setRotation(90);

    component.update(0.016f);

    // (100, 200) plus the offset (32, 16). The sprite turns about its centre, so the rotation does
    // not move that point.
    EXPECT_EQ(sprite->getPosition(), sf::Vector2f(132, 216));
    EXPECT_EQ(sprite->getOrigin(), sf::Vector2f(32, 16));
    EXPECT_FLOAT_EQ(sprite->getRotation(), 90);

    object->move(10, -5);
    component.update(0.016f);
    // The owner is now at (110, 195), and the same offset is added again.
    EXPECT_EQ(sprite->getPosition(), sf::Vector2f(142, 211));
}
