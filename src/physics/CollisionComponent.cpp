/*
 * Holds what colliders share and answers null to both shape queries, so a concrete collider
 * overrides only its own and the pair tests skip shapes they cannot use.
 */
#include "physics/CollisionComponent.hpp"

#include "objects/GameObject.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <utility>

CollisionComponent::CollisionComponent(bool contactsDisabled, std::shared_ptr<GameObject> owner,
                                       std::shared_ptr<RigidBodyComponent> body)
    : Component(std::move(owner)), body(body), contactsDisabled(contactsDisabled)
{
}

const CircleCollisionComponent* CollisionComponent::asCircle() const
{
    return nullptr;
}

const BoxCollisionComponent* CollisionComponent::asBox() const
{
    return nullptr;
}
