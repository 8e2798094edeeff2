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
    // On the spawn position; the next update moves the sprite onto the
    // object plus its offset.
    void reset() override;
    bool drawnBounds(sf::FloatRect& bounds) const override;

    // Remembers where the owner stands as a simulation step begins. An owner
    // that is off has no such place, so a sprite switched on during the step
    // (a fired bullet, a new game) is drawn where it lands, never on the way
    // from where it was parked.
    void beginStep();
    // Places the sprite the fraction alpha (0 ... 1) of the way from the
    // latest step's start to where the owner stands now.
    void interpolate(float alpha);

    // Shared with the asset table; empty until setSprite.
    std::shared_ptr<sf::Sprite> sprite;
    // Half of the sprite's local size.
    sf::Vector2f spriteOffset;
    sf::Vector2f stepStartPosition;
    bool hasStepStart = false;
};
