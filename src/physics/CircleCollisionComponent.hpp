#pragma once

#include "physics/CollisionComponent.hpp"

#include <SFML/Graphics/CircleShape.hpp>

// A circle collider. The circle test against another circle takes `position`
// as the centre; the test against a box takes `position` + (radius, radius).
class CircleCollisionComponent : public CollisionComponent
{
public:
    CircleCollisionComponent(bool contactsDisabled, float radius, std::shared_ptr<GameObject> owner,
                             std::shared_ptr<RigidBodyComponent> body);

    void setPosition(const sf::Vector2f& p) override;
    void move(const sf::Vector2f& v) override;
    void save(StateWriter& out) const override;
    void load(StateReader& in) override;
    const CircleCollisionComponent* asCircle() const override;

    sf::Vector2f position;
    float radius;
    // The outline drawn in the debug view.
    sf::CircleShape shape;
};
