// Every test process ends by breaking the object/component cycles its scene
// built, so the leak checker sees only real leaks.

#include "physics/PhysicsScene.hpp"

#include <gtest/gtest.h>

namespace
{
class SceneCleanup : public testing::Environment
{
public:
    void TearDown() override
    {
        scene::clearBodies();
    }
};

[[maybe_unused]] testing::Environment* const sceneCleanup = testing::AddGlobalTestEnvironment(new SceneCleanup);
} // namespace
