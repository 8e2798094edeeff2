#pragma once

struct CollisionData;
class RigidBodyComponent;

// What the game makes of what the physics step finds. The step knows no rule
// of the game: it reports to the listener registered with it.
class ContactListener
{
public:
    virtual ~ContactListener() = default;

    // A pair of colliders overlapping, once per step that finds them: bodyA
    // is the one the walk over the pairs reached first. Reported in the
    // walk's order once every pair has been tested, before the step
    // separates the bodies, and as if each report came the moment its pair
    // was tested: a pair the walk skips because a report before it switched
    // a body off is not reported.
    virtual void contact(const CollisionData& contact) = 0;
    // A bullet of the pool touching the player, reported as the pair
    // (bullet, player) would be: before every pair of bodies.
    virtual void hitByBullet(RigidBodyComponent& player) = 0;
    // A player whose centre has left the arena, once the step has moved
    // every body.
    virtual void leftArena(RigidBodyComponent& player) = 0;
};
