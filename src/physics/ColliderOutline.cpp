/*
 * Draws collider outlines for the debug view. A body's colliders carry their own shapes, coloured
 * when they were constructed, while the pool's bullets are plain numbers, so a single outline is
 * moved from bullet to bullet.
 */
#include "physics/ColliderOutline.hpp"

#include "objects/ObjectType.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/BulletPool.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <memory>

namespace
{
// No object kind of its own: the bit only picks the red outline.
constexpr int redOutlineBit = 0x08;
} // namespace

sf::Color colliderOutlineColor(int ownerType)
{
    // Tested first, so a player that also has the red bit stays green.
    if (ownerType & ObjectType::Player)
        return sf::Color::Green;
    if (ownerType & redOutlineBit)
        return sf::Color::Red;
    return sf::Color::Yellow;
}

void drawColliderOutlines(sf::RenderTarget& target, const RigidBodyComponent& body)
{
    // The owner's active flag is not consulted, so an inactive body is outlined too.
    for (const auto& collider : body.colliders)
    {
        if (auto box = std::dynamic_pointer_cast<BoxCollisionComponent>(collider))
            target.draw(box->shape, sf::RenderStates::Default);
        else if (auto circle = std::dynamic_pointer_cast<CircleCollisionComponent>(collider))
            target.draw(circle->shape, sf::RenderStates::Default);
    }
}

void drawBulletOutlines(sf::RenderTarget& target, const BulletPool& bullets)
{
    sf::CircleShape outline;
    outline.setPointCount(40);
    outline.setFillColor(sf::Color::Transparent);
    outline.setOutlineThickness(1);
    outline.setOutlineColor(colliderOutlineColor(ObjectType::Play | ObjectType::Bullet));
    for (std::size_t i = 0; i < bullets.size(); ++i)
    {
        if (!bullets.active[i])
            continue;
        outline.setRadius(bullets.radius[i]);
        // The pool stores the top-left corner of the bullet's bounds, which is also where a
        // CircleShape with no origin set begins, so no radius is added.
        outline.setPosition(bullets.x[i], bullets.y[i]);
        target.draw(outline);
    }
}
