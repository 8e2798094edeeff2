/*
 * Keeps a body's colliders placed on its owner, and clears, stores and restores its motion;
 * turning forces into motion is left to PhysicsManager.
 */
#include "physics/RigidBodyComponent.hpp"

#include "objects/GameObject.hpp"
#include "objects/StateReader.hpp"
#include "objects/StateWriter.hpp"
#include "physics/CollisionComponent.hpp"

#include <limits>
#include <utility>

// A mass of 2 gives an inverse of 0.5; 0 is caught first, so nothing divides by zero.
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
    // Takes the spawn position itself, so the result is the same whether or not the owner has been
    // moved back yet.
    for (const auto& collider : colliders)
        collider->setPosition(owner->spawnPosition);
    forces.clear();
    impulses.clear();
    acceleration = sf::Vector2f(0, 0);
    velocity = sf::Vector2f(0, 0);
}

void RigidBodyComponent::save(StateWriter& out) const
{
    out.write(forces);
    out.write(impulses);
    out.write(acceleration);
    out.write(velocity);
}

void RigidBodyComponent::load(StateReader& in)
{
    // Same order as save writes them.
    in.read(forces);
    in.read(impulses);
    in.read(acceleration);
    in.read(velocity);
}
