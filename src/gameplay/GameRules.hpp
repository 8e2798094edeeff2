#pragma once

#include "physics/ContactListener.hpp"

class PhysicsManager;

// What the physics step's findings mean in the game: a bullet kills a
// player, a dashing player hands its dash over to each player it runs into
// (once per dash), and a player off the arena is out.
class GameRules : public ContactListener
{
public:
    // From now on every step of that physics reports to the game's rules.
    static void registerWith(PhysicsManager& physics);

    void contact(const CollisionData& contact) override;
    void hitByBullet(RigidBodyComponent& player) override;
    void leftArena(RigidBodyComponent& player) override;
};
