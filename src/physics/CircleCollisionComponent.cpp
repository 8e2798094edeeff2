/*
 * Keeps a circle collider's position and its debug outline together: setPosition, move and load
 * each change both. The physics step reads the position as the top-left corner of the circle's
 * bounds and adds the radius to get the centre, so radius 8 at (100, 50) is centred on (108, 58).
 */
#include "physics/CircleCollisionComponent.hpp"

#include "objects/GameObject.hpp"
#include "objects/StateReader.hpp"
#include "objects/StateWriter.hpp"
#include "physics/ColliderOutline.hpp"

#include <utility>

namespace
{
constexpr std::size_t outlinePoints = 40;
} // namespace

CircleCollisionComponent::CircleCollisionComponent(bool contactsDisabled, float radius,
                                                   std::shared_ptr<GameObject> owner,
                                                   std::shared_ptr<RigidBodyComponent> body)
    : CollisionComponent(contactsDisabled, std::move(owner), std::move(body)), radius(radius), shape(0, 30)
{
    position = this->owner->getPosition();

    shape.setPosition(this->owner->getPosition());
    shape.setOrigin(this->owner->getOrigin());
    shape.setRadius(radius);
    // Replaces the 30 points given in the initializer list.
    shape.setPointCount(outlinePoints);
    shape.setFillColor(sf::Color::Transparent);
    shape.setOutlineThickness(1);
    shape.setOutlineColor(colliderOutlineColor(this->owner->type));
}

void CircleCollisionComponent::setPosition(const sf::Vector2f& p)
{
    // With offset (4, 0), a p of (100, 50) gives (104, 50).
    position = p + offset;
    shape.setPosition(p + offset);
}

void CircleCollisionComponent::move(const sf::Vector2f& v)
{
    position += v;
    shape.move(v);
}

const CircleCollisionComponent* CircleCollisionComponent::asCircle() const
{
    return this;
}

void CircleCollisionComponent::save(StateWriter& out) const
{
    out.write(position);
}

void CircleCollisionComponent::load(StateReader& in)
{
    in.read(position);
    // The saved position already includes offset, so none is added.
    shape.setPosition(position);
}
