#pragma once

#include "render/RenderComponent.hpp"

#include <SFML/System/Vector2.hpp>

#include <memory>

namespace sf
{
class Sprite;
}

// One sprite that follows its object: players, bullets, screen pictures.
class SpriteComponent : public RenderComponent
{
public:
    SpriteComponent(int drawOrder, std::shared_ptr<GameObject> owner);

    // Centres the sprite's origin on its local bounds and places it on the
    // owner.
    void setSprite(std::shared_ptr<sf::Sprite> sprite);

    // The owner's position is the top-left corner of the unrotated sprite,
    // which turns about its centre with the owner.
    void update(float deltaTime) override;
    void draw(sf::RenderTarget& target) override;

    // Shared with the asset table; empty until setSprite.
    std::shared_ptr<sf::Sprite> sprite;
    // Half of the sprite's local size.
    sf::Vector2f spriteOffset;
};
