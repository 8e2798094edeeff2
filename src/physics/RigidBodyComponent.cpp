#include "physics/RigidBodyComponent.hpp"

#include "core/Debug.hpp"
#include "gameplay/PlayerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "physics/CollisionComponent.hpp"

#include <limits>
#include <utility>

namespace
{
void stopBody(RigidBodyComponent& body)
{
    body.impulses.clear();
    body.acceleration = sf::Vector2f(0, 0);
    body.velocity = sf::Vector2f(0, 0);
}
} // namespace

RigidBodyComponent::RigidBodyComponent(std::shared_ptr<GameObject> owner, float restitution, float mass)
    : Component(std::move(owner)), restitution(restitution), mass(mass),
      inverseMass(mass == 0 ? std::numeric_limits<float>::infinity() : 1 / mass)
{
}

void RigidBodyComponent::update(float /*deltaTime*/)
{
    for (const auto& collider : colliders)
        collider->setPosition(owner->getPosition());
}

void RigidBodyComponent::reset()
{
    for (const auto& collider : colliders)
        collider->setPosition(owner->spawnPosition);
    forces.clear();
    impulses.clear();
    acceleration = sf::Vector2f(0, 0);
    velocity = sf::Vector2f(0, 0);
}

void RigidBodyComponent::killOwner(const std::string& cause)
{
    // A player dies once, on the step its object goes off.
    if (!owner->active)
        return;
    if (auto controller = owner->getComponent<PlayerController>())
        controller->die(cause);
    owner->active = false;
}

void RigidBodyComponent::onCollision(std::shared_ptr<RigidBodyComponent> other, bool contactStarts)
{
    if (contactStarts)
        Debug::log<RigidBodyComponent>("Collision between " + owner->name + " and " + other->owner->name,
                                       LogLevel::Info);

    bool thisIsPlayer = owner->type & ObjectType::Player;
    bool otherIsPlayer = other->owner->type & ObjectType::Player;
    bool thisIsBullet = owner->type & ObjectType::Bullet;
    bool otherIsBullet = other->owner->type & ObjectType::Bullet;

    if (thisIsPlayer && otherIsBullet)
    {
        killOwner("hit by a bullet");
        return;
    }
    if (thisIsBullet && otherIsPlayer)
    {
        other->killOwner("hit by a bullet");
        return;
    }
    if (!thisIsPlayer || !otherIsPlayer)
        return;

    // A player object without a controller cannot be dashing. A dash shoves
    // each player it meets once, however long they stay in touch.
    auto thisController = owner->getComponent<PlayerController>();
    auto otherController = other->owner->getComponent<PlayerController>();
    const bool thisShoves = thisController && thisController->dashing && !thisController->hasShoved(*other->owner);
    const bool otherShoves = otherController && otherController->dashing && !otherController->hasShoved(*owner);

    // The dasher stops dead and hands its dash over.
    if (thisShoves)
    {
        stopBody(*this);
        other->impulses.clear();
    }
    if (otherShoves)
    {
        stopBody(*other);
        impulses.clear();
    }
    if (thisShoves)
    {
        other->impulses.push_back(thisController->shove(*other->owner));
        if (otherController)
            otherController->showShove();
    }
    if (otherShoves)
    {
        impulses.push_back(otherController->shove(*owner));
        if (thisController)
            thisController->showShove();
    }
}
