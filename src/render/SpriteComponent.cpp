/*
 * Keeps one sprite lined up with its owner, whose position is a corner while the sprite turns
 * about its centre. setSprite works out the offset between the two; update and interpolate add it.
 * For smooth drawing, beginStep runs before the owner moves and interpolate after it.
 */
#include "render/SpriteComponent.hpp"

#include "objects/GameObject.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <utility>

SpriteComponent::SpriteComponent(int drawOrder, std::shared_ptr<GameObject> owner)
    : RenderComponent(drawOrder, std::move(owner))
{
}

void SpriteComponent::setSprite(std::shared_ptr<sf::Sprite> newSprite)
{
    // Must not be null, as it is used at once.
    sprite = std::move(newSprite);
    sf::FloatRect bounds = sprite->getLocalBounds();
    // A sprite scaled with its map still covers its object's collider.
    const sf::Vector2f scale = sprite->getScale();
    sprite->setOrigin(bounds.width * 0.5f, bounds.height * 0.5f);
    // The origin is in unscaled units, the offset in the owner's: a 32 by 16 sprite at scale 2
    // gets origin (16, 8) and offset (32, 16).
    spriteOffset = sf::Vector2f(bounds.width * 0.5f * scale.x, bounds.height * 0.5f * scale.y);
    sprite->setPosition(owner->getPosition());
}

void SpriteComponent::reset()
{
    if (sprite)
        sprite->setPosition(owner->spawnPosition);
}

void SpriteComponent::update(float /*deltaTime*/)
{
    if (!sprite)
        return;
    sprite->setPosition(owner->getPosition() + spriteOffset);
    sprite->setRotation(owner->getRotation());
}

void SpriteComponent::draw(sf::RenderTarget& target)
{
    if (sprite)
        target.draw(*sprite, sf::RenderStates::Default);
}

bool SpriteComponent::drawnBounds(sf::FloatRect& bounds) const
{
    bounds = sprite ? sprite->getGlobalBounds() : sf::FloatRect();
    return true;
}

void SpriteComponent::beginStep()
{
    hasStepStart = owner->active;
    stepStartPosition = owner->getPosition();
}

void SpriteComponent::interpolate(float alpha)
{
    if (!sprite)
        return;
    sf::Vector2f position = owner->getPosition();
    // From 10 to 18 with alpha 0.25 this gives 12.
    if (hasStepStart)
        position = stepStartPosition + (position - stepStartPosition) * alpha;
    sprite->setPosition(position + spriteOffset);
    sprite->setRotation(owner->getRotation());
}
