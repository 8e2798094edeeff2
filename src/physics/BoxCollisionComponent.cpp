/*
 * Keeps a box collider's position, which the overlap tests read, and its debug outline in step:
 * setPosition, move and load each change both. Only the position is saved, so the size stays as
 * constructed.
 */
#include "physics/BoxCollisionComponent.hpp"

#include "objects/GameObject.hpp"
#include "objects/StateReader.hpp"
#include "objects/StateWriter.hpp"
#include "physics/ColliderOutline.hpp"

#include <utility>

BoxCollisionComponent::BoxCollisionComponent(bool contactsDisabled, float width, float height,
                                             std::shared_ptr<GameObject> owner,
                                             std::shared_ptr<RigidBodyComponent> body)
    : CollisionComponent(contactsDisabled, std::move(owner), std::move(body))
{
    // Centred on the owner until the first setPosition, which makes the owner
    // position the top-left corner.
    position = this->owner->getPosition() - sf::Vector2f(width / 2, height / 2);
    size = sf::Vector2f(width, height);

    // The parameter owner was moved into the base above and is now empty, hence this->owner.
    shape.setPosition(this->owner->getPosition());
    shape.setOrigin(this->owner->getOrigin());
    shape.setSize(size);
    shape.setFillColor(sf::Color::Transparent);
    shape.setOutlineThickness(1);
    shape.setOutlineColor(colliderOutlineColor(this->owner->type));
}

void BoxCollisionComponent::setPosition(const sf::Vector2f& p)
{
    // Only here is offset added: move and load work on a position that already contains it.
    position = p + offset;
    shape.setPosition(p + offset);
}

void BoxCollisionComponent::move(const sf::Vector2f& v)
{
    position += v;
    shape.move(v);
}

const BoxCollisionComponent* BoxCollisionComponent::asBox() const
{
    return this;
}

void BoxCollisionComponent::save(StateWriter& out) const
{
    out.write(position);
}

void BoxCollisionComponent::load(StateReader& in)
{
    in.read(position);
    // The outline is not saved, so it follows the position just read.
    shape.setPosition(position);
}
