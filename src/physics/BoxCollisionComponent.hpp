#pragma once

#include "physics/CollisionComponent.hpp"

#include <SFML/Graphics/RectangleShape.hpp>

// An axis-aligned box collider; `position` is its top-left corner.
class BoxCollisionComponent : public CollisionComponent
{
public:
    BoxCollisionComponent(bool contactsDisabled, float width, float height, std::shared_ptr<GameObject> owner,
                          std::shared_ptr<RigidBodyComponent> body);

    void setPosition(const sf::Vector2f& p) override;
    void move(const sf::Vector2f& v) override;
    void save(StateWriter& out) const override;
    void load(StateReader& in) override;
    const BoxCollisionComponent* asBox() const override;

    sf::Vector2f position;
    sf::Vector2f size;
    // The outline drawn in the debug view.
    sf::RectangleShape shape;
};
