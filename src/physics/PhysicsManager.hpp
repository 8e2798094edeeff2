#pragma once

// Placeholder until the physics pass lands.
class PhysicsManager
{
public:
    static PhysicsManager* getInstance()
    {
        static PhysicsManager instance;
        return &instance;
    }
    void step(float /*deltaTime*/) {}

    float accumulator = 0;
};
