#pragma once

// The plain all-pairs walk the physics pass must match: every pair i < j of
// bodies, A's active flag read once before its pairs, after the pass's own
// start (which tells new contacts from lasting ones) and before its reports.
// Kept here as the reference for the equivalence test and the benchmark.

#include "objects/GameObject.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"

inline void detectCollisionsAllPairs(PhysicsManager& physics)
{
    physics.beginDetection();
    for (std::size_t i = 0; i < physics.bodies.size(); ++i)
    {
        const auto& bodyA = physics.bodies[i];
        if (!bodyA->owner->active)
            continue;
        for (std::size_t j = i + 1; j < physics.bodies.size(); ++j)
            physics.detectPair(bodyA, physics.bodies[j]);
    }
    physics.reportContacts();
}

inline void stepAllPairs(PhysicsManager& physics, float deltaTime)
{
    physics.contacts.clear();
    detectCollisionsAllPairs(physics);
    physics.resolveCollisions();
    physics.integrate(deltaTime);
}
