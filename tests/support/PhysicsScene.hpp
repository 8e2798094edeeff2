#pragma once

// Small builders for physics scenes: bodies made the way the factory makes
// them (player 0.25, bullet 1.0, blocker 1e30; restitution 0). The collision
// reports are read from the log once scene::logged has written what the
// steps noted.

#include "gameplay/WorldEffects.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "support/LogCapture.hpp"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace scene
{
// Logs what the steps so far noted, as the game does once a step is over,
// and gives the log to read.
inline const LogCapture& logged(const LogCapture& log)
{
    auto& events = GameObjectManager::getInstance()->events;
    for (const WorldEvent& event : events)
        WorldEffects::log(event);
    events.clear();
    return log;
}

constexpr int playerType = ObjectType::Play | ObjectType::Player;
constexpr int bulletType = ObjectType::Play | ObjectType::Bullet;
constexpr int blockerType = ObjectType::Play | ObjectType::Blocker;
constexpr float playerMass = 0.25f;
constexpr float bulletMass = 1.0f;
constexpr float blockerMass = 1e30f;

// Objects and their components hold each other, as in the game; like the
// game's shut-down, this breaks the cycles of every scene body and every
// registered object, then forgets the bodies.
inline void clearBodies()
{
    auto& bodies = PhysicsManager::getInstance()->bodies;
    for (const auto& body : bodies)
        body->owner->components.clear();
    for (const auto& object : GameObjectManager::getInstance()->objects)
        object->components.clear();
    bodies.clear();
}

inline std::shared_ptr<RigidBodyComponent> addBody(const std::shared_ptr<GameObject>& object, float mass)
{
    auto body = std::make_shared<RigidBodyComponent>(object, 0.0f, mass);
    object->addComponent(body);
    object->active = true;
    PhysicsManager::getInstance()->bodies.push_back(body);
    return body;
}

// A body with one circle collider whose position is the object's position.
inline std::shared_ptr<RigidBodyComponent> addCircleBody(const std::string& name, int type, sf::Vector2f position,
                                                         float radius, float mass)
{
    auto object = std::make_shared<GameObject>(name, type, position);
    auto body = addBody(object, mass);
    auto collider = std::make_shared<CircleCollisionComponent>(false, radius, object, body);
    body->colliders.push_back(collider);
    object->addComponent(collider);
    return body;
}

inline std::shared_ptr<RigidBodyComponent> addPlayer(const std::string& name, sf::Vector2f position,
                                                     float radius = 10)
{
    return addCircleBody(name, playerType, position, radius, playerMass);
}

inline std::shared_ptr<RigidBodyComponent> addBullet(const std::string& name, sf::Vector2f position,
                                                     float radius = 8)
{
    return addCircleBody(name, bulletType, position, radius, bulletMass);
}

// A blocker whose box has its top-left corner at topLeft.
inline std::shared_ptr<RigidBodyComponent> addBlocker(const std::string& name, sf::Vector2f topLeft, sf::Vector2f size)
{
    auto object = std::make_shared<GameObject>(name, blockerType, topLeft);
    auto body = addBody(object, blockerMass);
    auto collider = std::make_shared<BoxCollisionComponent>(false, size.x, size.y, object, body);
    collider->setPosition(topLeft);
    body->colliders.push_back(collider);
    object->addComponent(collider);
    return body;
}

} // namespace scene
