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
constexpr float dashImpulse = PlayerController::dashImpulse;

// A player is shown dying once, on the step its object goes off.
void kill(GameObject& player)
{
    if (!player.active)
        return;
    if (auto controller = player.getComponent<PlayerController>())
        controller->showDeath();
    player.active = false;
}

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

void RigidBodyComponent::onCollision(std::shared_ptr<RigidBodyComponent> other)
{
    Debug::log<RigidBodyComponent>("Collision between " + owner->name + " and " + other->owner->name,
                                   LogLevel::Info);

    bool thisIsPlayer = owner->type & ObjectType::Player;
    bool otherIsPlayer = other->owner->type & ObjectType::Player;
    bool thisIsBullet = owner->type & ObjectType::Bullet;
    bool otherIsBullet = other->owner->type & ObjectType::Bullet;

    if (thisIsPlayer && otherIsBullet)
    {
        kill(*owner);
        return;
    }
    if (thisIsBullet && otherIsPlayer)
    {
        kill(*other->owner);
        return;
    }
    if (!thisIsPlayer || !otherIsPlayer)
        return;

    // A player object without a controller cannot be dashing.
    auto thisController = owner->getComponent<PlayerController>();
    auto otherController = other->owner->getComponent<PlayerController>();
    bool thisDashing = thisController && thisController->dashing;
    bool otherDashing = otherController && otherController->dashing;

    if (thisDashing && otherDashing)
    {
        stopBody(*this);
        stopBody(*other);
        impulses.push_back(otherController->direction * dashImpulse);
        other->impulses.push_back(thisController->direction * dashImpulse);
        thisController->showShove();
        otherController->showShove();
    }
    else if (thisDashing)
    {
        stopBody(*this);
        other->impulses.clear();
        other->impulses.push_back(thisController->direction * dashImpulse);
        if (otherController)
            otherController->showShove();
    }
    else if (otherDashing)
    {
        impulses.clear();
        stopBody(*other);
        impulses.push_back(otherController->direction * dashImpulse);
        if (thisController)
            thisController->showShove();
    }
}
