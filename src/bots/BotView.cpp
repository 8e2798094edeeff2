/*
 * Turns the live objects and the bullet pool into a plain snapshot that holds no pointers back
 * into the world. Players go into the slot of their controller's index, while bullets and walls
 * fill lists that are emptied on each look. Round bodies are stored by centre, walls as corner and
 * size. The pushes are worked out from the physics numbers, but dragPerStep is left as it stands.
 */
#include "bots/BotView.hpp"

#include "core/DesignSize.hpp"
#include "gameplay/PlayerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/BulletPool.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "simulation/Simulation.hpp"

namespace
{
// The body and its round collider, where a player has them.
bool seeBody(GameObject& object, SeenBody& seen, RigidBodyComponent*& body)
{
    auto rigidBody = object.getComponent<RigidBodyComponent>();
    if (!rigidBody || rigidBody->colliders.empty())
        return false;
    // Only the first collider counts: a body that starts with another shape is not seen.
    const CircleCollisionComponent* circle = rigidBody->colliders.front()->asCircle();
    if (!circle)
        return false;
    // The physics meets circles about their corner-based centre.
    seen.position = circle->position + sf::Vector2f(circle->radius, circle->radius);
    seen.velocity = rigidBody->velocity;
    seen.radius = circle->radius;
    body = rigidBody.get();
    return true;
}
} // namespace

void BotView::look(const GameObjectManager& objects, const BulletPool& pool)
{
    arena = sf::FloatRect(0, 0, static_cast<float>(designWidth), static_cast<float>(designHeight));
    // Cleared first, so a seat with no player or no round body reads as not alive.
    players = {};
    for (const auto& object : objects.players)
    {
        auto controller = object->getComponent<PlayerController>();
        if (!controller || controller->playerIndex >= seatCount)
            continue;
        SeenPlayer& seen = players[controller->playerIndex];
        RigidBodyComponent* body = nullptr;
        if (!seeBody(*object, seen.body, body))
            continue;
        seen.alive = object->active;
        seen.dashReady = controller->dashTimer >= controller->dashCooldown;
        seen.dashing = controller->dashing;
        // One value serves all seats: the last player read sets it, and with none read the earlier
        // value stays.
        walkAcceleration = controller->moveForce * body->inverseMass;
        // The impulse acts as a force lasting one step, so the step time turns it into a speed.
        dashSpeed = PlayerController::dashImpulse * body->inverseMass * Simulation::stepTime;
    }

    // The pool's speed is used as a force here, hence the inverse mass.
    bulletAcceleration = pool.speed * pool.inverseMass;
    bullets.clear();
    for (std::size_t i = 0; i < pool.size(); ++i)
    {
        // Free slots are skipped, so an index in this list is not a pool slot.
        if (pool.active[i])
            bullets.push_back({sf::Vector2f(pool.x[i] + pool.radius[i], pool.y[i] + pool.radius[i]),
                               sf::Vector2f(pool.velocityX[i], pool.velocityY[i]), pool.radius[i]});
    }

    walls.clear();
    for (const auto& object : objects.objects)
    {
        if (!(object->type & ObjectType::Blocker))
            continue;
        auto body = object->getComponent<RigidBodyComponent>();
        if (!body)
            continue;
        for (const auto& collider : body->colliders)
        {
            if (const BoxCollisionComponent* box = collider->asBox())
                walls.emplace_back(box->position, box->size);
        }
    }
}
