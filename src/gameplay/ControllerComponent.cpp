/*
 * Keeps a behaviour's speed and direction and leaves the body lookup to init, which succeeds
 * without a body too, so code using it must test the pointer first.
 */
#include "gameplay/ControllerComponent.hpp"

#include "objects/GameObject.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <utility>

ControllerComponent::ControllerComponent(float speed, std::shared_ptr<GameObject> owner, sf::Vector2f direction)
    : Component(std::move(owner)), direction(direction), speed(speed)
{
}

bool ControllerComponent::init()
{
    body = owner->getComponent<RigidBodyComponent>();
    return true;
}
