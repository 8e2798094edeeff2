#pragma once

#include "objects/Component.hpp"

#include <SFML/System/Vector2.hpp>

#include <memory>

class BoxCollisionComponent;
class CircleCollisionComponent;
class GameObject;
class RigidBodyComponent;

// A collider that moves with its body.
class CollisionComponent : public Component
{
public:
    CollisionComponent(bool contactsDisabled, std::shared_ptr<GameObject> owner,
                       std::shared_ptr<RigidBodyComponent> body);

    // Places the collider at p + offset.
    virtual void setPosition(const sf::Vector2f& p) = 0;
    // Moves the collider by v.
    virtual void move(const sf::Vector2f& v) = 0;

    // The concrete shape, or null: cheaper than a dynamic_cast in the pair
    // tests, which run thousands of times a step.
    virtual const CircleCollisionComponent* asCircle() const;
    virtual const BoxCollisionComponent* asBox() const;

    // Weak because the body owns its colliders through `colliders`: a strong
    // reference both ways would keep the pair alive after shut-down clears
    // the object's components. The body lives as long as its object, so
    // lock() always succeeds while the collider is in use.
    std::weak_ptr<RigidBodyComponent> body;
    sf::Vector2f offset;
    // Either collider of a pair having this set drops the pair's overlaps.
    bool contactsDisabled;
};
