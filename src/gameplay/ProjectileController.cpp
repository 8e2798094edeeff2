#include "gameplay/ProjectileController.hpp"

#include "objects/GameObject.hpp"
#include "physics/CollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "physics/VectorMath.hpp"

#include <utility>

namespace
{
constexpr float retireMargin = 50.0f;
} // namespace

ProjectileController::ProjectileController(std::shared_ptr<GameObject> owner, sf::Vector2f direction, float speed,
                                           sf::Vector2f bounds)
    : ControllerComponent(speed, std::move(owner), direction), bounds(bounds)
{
}

void ProjectileController::fire(float x, float y)
{
    direction = normalize(sf::Vector2f(x, y));
    // Every pooled bullet has a body; a bare object only takes the direction.
    if (!body)
        return;
    // A reused bullet may still be flying: whatever it did before must not
    // bend its new path, nor its collider, left where it was, hit anyone
    // there on the next step.
    body->forces.clear();
    body->impulses.clear();
    body->acceleration = sf::Vector2f(0, 0);
    body->velocity = sf::Vector2f(0, 0);
    body->forces.push_back(direction * speed);
    for (const auto& collider : body->colliders)
        collider->setPosition(owner->getPosition());
}

void ProjectileController::reset()
{
    owner->setPosition(parkingPosition);
    owner->active = false;
}

void ProjectileController::update(float /*deltaTime*/)
{
    sf::Vector2f p = owner->getPosition();
    if (p.x < -retireMargin || p.x > bounds.x + retireMargin || p.y < -retireMargin || p.y > bounds.y + retireMargin)
        owner->active = false;
}
