#pragma once

#include "gameplay/ControllerComponent.hpp"

// Drives a pooled bullet: one constant force along its launch direction, and
// switched off once it leaves the play area.
class ProjectileController : public ControllerComponent
{
public:
    ProjectileController(std::shared_ptr<GameObject> owner, sf::Vector2f direction, float speed, sf::Vector2f bounds);

    // Starts the bullet from rest, with its colliders where it stands and
    // normalize(x, y) * speed as its only force, so that it flies along
    // (x, y) whatever it did before.
    void fire(float x, float y);
    // Retires the bullet more than 50 pixels outside the play area.
    void update(float deltaTime) override;
    // Parked off screen and off; spawners switch bullets on when they fire.
    void reset() override;

    // Outside the visible field.
    inline static const sf::Vector2f parkingPosition{-200, -200};

    // The play area size in pixels.
    sf::Vector2f bounds;
};
