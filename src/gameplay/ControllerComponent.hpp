#pragma once

#include "objects/Component.hpp"

#include <SFML/System/Vector2.hpp>

#include <memory>

class GameObject;
class RigidBodyComponent;

// Base of the behaviour components of players, bullets and spawners.
class ControllerComponent : public Component
{
public:
    ControllerComponent(float speed, std::shared_ptr<GameObject> owner, sf::Vector2f direction);

    // Finds the owner's rigid body (empty when it has none).
    bool init() override;
    void update(float deltaTime) override = 0;

    std::shared_ptr<RigidBodyComponent> body;
    // Movement (player), flight (bullet) or facing (spawner).
    sf::Vector2f direction;
    float speed;
};
