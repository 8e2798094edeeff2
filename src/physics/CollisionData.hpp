#pragma once

#include <SFML/System/Vector2.hpp>

class RigidBodyComponent;

// One contact found by the physics pass: a plain value, kept for the step
// that found it, while the bodies outlive every step.
struct CollisionData
{
    RigidBodyComponent* bodyA = nullptr;
    RigidBodyComponent* bodyB = nullptr;
    float penetration = 0;
    // Unit vector from bodyB towards bodyA: the way bodyA is pushed out.
    sf::Vector2f normal;
};
