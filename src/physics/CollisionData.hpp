#pragma once

#include <SFML/System/Vector2.hpp>

#include <memory>

class RigidBodyComponent;

// One contact found by the physics pass.
struct CollisionData
{
    std::shared_ptr<RigidBodyComponent> bodyA;
    std::shared_ptr<RigidBodyComponent> bodyB;
    float penetration = 0;
    // Unit vector from bodyB towards bodyA: the way bodyA is pushed out.
    sf::Vector2f normal;
};
