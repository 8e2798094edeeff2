#pragma once

#include <memory>
#include <vector>

class RigidBodyComponent;
struct CollisionData;

// The physics pass: finds overlapping colliders, separates contacting bodies,
// reports collisions and integrates forces into motion.
class PhysicsManager
{
public:
    static PhysicsManager* getInstance();
    // Forgets everything it holds, back to the state it was made in.
    void clear();

    // One step of deltaTime seconds: detect, resolve, integrate.
    void step(float deltaTime);
    // Tests every pair (i < j) of active bodies that contains a player.
    void detectCollisions();
    // Separates the contacts in order, leaving alone those already moving apart.
    void resolveCollisions();
    // Forces and impulses into velocity, velocity into position, for active bodies.
    void integrate(float deltaTime);
    // The tests of one pair: bodyA's owner has been found active; bodyB's
    // active flag is read here. Records contacts and calls bodyA's report.
    void detectPair(const std::shared_ptr<RigidBodyComponent>& bodyA,
                    const std::shared_ptr<RigidBodyComponent>& bodyB);

    // In the order the factory added them; never reordered.
    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
    // The contacts of the latest step.
    std::vector<std::shared_ptr<CollisionData>> contacts;
    // Owned by the frame loop: real time not yet simulated, taken out in
    // whole steps of the game's fixed step.
    float accumulator = 0;

private:
    PhysicsManager();
};
