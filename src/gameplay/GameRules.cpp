#include "gameplay/GameRules.hpp"

#include "gameplay/PlayerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "physics/CollisionData.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <string>

namespace
{
void stopBody(RigidBodyComponent& body)
{
    body.impulses.clear();
    body.acceleration = sf::Vector2f(0, 0);
    body.velocity = sf::Vector2f(0, 0);
}

// The shoved player flies off: shown once the step is over.
void noteShove(GameObject& shoved, GameObject& dasher)
{
    WorldEvent shove;
    shove.kind = WorldEvent::Kind::Shove;
    shove.object = &shoved;
    shove.other = &dasher;
    shove.position = shoved.getPosition();
    GameObjectManager::getInstance()->events.push_back(shove);
}

// Out of the game: a player is shown dying, and says why, once, on the step
// its object goes off.
void kill(RigidBodyComponent& body, const std::string& cause)
{
    GameObject& owner = *body.owner;
    if (!owner.active)
        return;
    if (auto controller = owner.getComponent<PlayerController>())
        controller->die(cause);
    owner.active = false;
}
} // namespace

void GameRules::registerWith(PhysicsManager& physics)
{
    // The rules keep nothing of their own: one set serves every game.
    static GameRules rules;
    physics.contactListener = &rules;
}

void GameRules::contact(const CollisionData& contact)
{
    RigidBodyComponent& first = *contact.bodyA;
    RigidBodyComponent& second = *contact.bodyB;
    const bool firstIsPlayer = first.owner->type & ObjectType::Player;
    const bool secondIsPlayer = second.owner->type & ObjectType::Player;
    const bool firstIsBullet = first.owner->type & ObjectType::Bullet;
    const bool secondIsBullet = second.owner->type & ObjectType::Bullet;

    if (firstIsPlayer && secondIsBullet)
    {
        kill(first, "hit by a bullet");
        return;
    }
    if (firstIsBullet && secondIsPlayer)
    {
        kill(second, "hit by a bullet");
        return;
    }
    if (!firstIsPlayer || !secondIsPlayer)
        return;

    // A player object without a controller cannot be dashing. A dash shoves
    // each player it meets once, however long they stay in touch.
    auto firstController = first.owner->getComponent<PlayerController>();
    auto secondController = second.owner->getComponent<PlayerController>();
    const bool firstShoves =
        firstController && firstController->dashing && !firstController->hasShoved(*second.owner);
    const bool secondShoves =
        secondController && secondController->dashing && !secondController->hasShoved(*first.owner);

    // The dasher stops dead and hands its dash over.
    if (firstShoves)
    {
        stopBody(first);
        second.impulses.clear();
    }
    if (secondShoves)
    {
        stopBody(second);
        first.impulses.clear();
    }
    if (firstShoves)
    {
        second.impulses.push_back(firstController->shove(*second.owner));
        noteShove(*second.owner, *first.owner);
    }
    if (secondShoves)
    {
        first.impulses.push_back(secondController->shove(*first.owner));
        noteShove(*first.owner, *second.owner);
    }
}

void GameRules::hitByBullet(RigidBodyComponent& player)
{
    kill(player, "hit by a bullet");
}

void GameRules::leftArena(RigidBodyComponent& player)
{
    // Only a map without walls lets a player get off the screen: out of the
    // game, not alive where nobody sees it.
    kill(player, "left the arena");
}
