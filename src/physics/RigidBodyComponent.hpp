#pragma once

#include "objects/Component.hpp"

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

class CollisionComponent;
class GameObject;

// Mass, velocity and forces of an object, and the colliders that move with it.
class RigidBodyComponent : public Component
{
public:
    RigidBodyComponent(std::shared_ptr<GameObject> owner, float restitution, float mass);

    // Puts the colliders back on the owner after anything else moved it.
    void update(float deltaTime) override;
    // At rest on the spawn position: whatever was pushed while the object was
    // off must never be applied.
    void reset() override;
    // The motion and the forces; mass and colliders never change.
    void save(StateWriter& out) const override;
    void load(StateReader& in) override;

    // Persistent: stay until their owner removes them.
    std::vector<sf::Vector2f> forces;
    // One step only: the next physics step applies and clears them.
    std::vector<sf::Vector2f> impulses;
    sf::Vector2f acceleration;
    sf::Vector2f velocity;
    std::vector<std::shared_ptr<CollisionComponent>> colliders;
    // Used when this body is the first body of a contact.
    float restitution;
    float mass;
    // Infinite for a mass of exactly 0.
    float inverseMass;
};
