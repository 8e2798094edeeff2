// The simulation's step on scenes of the test's own: which components a
// step updates and in which order, and what it makes of the seats' inputs.

#include "simulation/Simulation.hpp"

#include "objects/Component.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Counts its updates; can switch its own object off, as game rules do.
class CountingComponent : public Component
{
public:
    // Both flags default to false, which makes a plain simulated component that leaves its owner
    // alone.
    CountingComponent(std::shared_ptr<GameObject> owner, bool deactivatesOwner = false, bool cosmetic = false)
        : Component(std::move(owner)), deactivatesOwner(deactivatesOwner), cosmetic(cosmetic)
    {
    }

    bool isCosmetic() const override { return cosmetic; }
    void update(float deltaTime) override
    {
        ++updates;
        lastDeltaTime = deltaTime;
        // The switch happens inside update, while the step is still under way, so components
        // listed after this one show whether the step looks at active again.
        if (deactivatesOwner)
            owner->active = false;
    }

    bool deactivatesOwner;
    bool cosmetic;
    int updates = 0;
    float lastDeltaTime = 0;
};

class SimulationUpdateTest : public testing::Test
{
protected:
    std::shared_ptr<GameObject> addObject(bool active)
    {
        auto object = std::make_shared<GameObject>("Object", 0);
        object->active = active;
        // The step finds objects through the UpdateManager, so an inactive object is registered
        // too: its counter staying at 0 then comes from the flag and not from being unknown.
        UpdateManager::getInstance()->addObject(object);
        return object;
    }

    std::shared_ptr<CountingComponent> addCounter(const std::shared_ptr<GameObject>& object,
                                                  bool deactivatesOwner = false, bool cosmetic = false)
    {
        auto component = std::make_shared<CountingComponent>(object, deactivatesOwner, cosmetic);
        object->addComponent(component);
        return component;
    }

    // The world as it stands now, stepped with nobody at the seats.
    void step(int steps = 1)
    {
        // Attached once per call and not once per step: step(2) is one attach followed by two
        // advances.
        simulation.attach(*GameObjectManager::getInstance(), *UpdateManager::getInstance(),
                          *PhysicsManager::getInstance());
        for (int i = 0; i < steps; ++i)
            simulation.advance(StepInputs{});
    }

    // gtest builds a new fixture for every test, so the step count starts afresh each time.
    Simulation simulation;
};

} // namespace

TEST_F(SimulationUpdateTest, OnlyTheSimulatedComponentsOfActiveObjectsAreUpdatedWithTheFixedStep)
{
    auto active = addObject(true);
    auto inactive = addObject(false);
    auto activeFirst = addCounter(active);
    auto activeSecond = addCounter(active);
    // Sits on the active object, so only its being cosmetic can keep it from being updated.
    auto cosmetic = addCounter(active, false, true);
    auto inactiveCounter = addCounter(inactive);

    step(2);

    EXPECT_EQ(activeFirst->updates, 2);
    EXPECT_EQ(activeSecond->updates, 2);
    // Compared exactly, since the step time must reach the component unchanged, with no measured
    // frame time mixed in.
    EXPECT_EQ(activeSecond->lastDeltaTime, Simulation::stepTime);
    EXPECT_EQ(cosmetic->updates, 0) << "what only shows moves outside the steps";
    EXPECT_EQ(inactiveCounter->updates, 0);
    // Counts advances and not updates: two steps, though the two plain counters were updated four
    // times between them.
    EXPECT_EQ(simulation.steps, 2u);
}

TEST_F(SimulationUpdateTest, AnObjectSwitchedOffByItsComponentFinishesTheStep)
{
    auto object = addObject(true);
    auto before = addCounter(object);
    // Placed between two plain counters, so the test sees the components on both sides of the one
    // that switches the object off.
    auto switcher = addCounter(object, true);
    auto after = addCounter(object);
    // On an object of its own, to show that one object going inactive doesn't end the step for
    // those registered after it.
    auto laterObject = addCounter(addObject(true));

    step();

    EXPECT_FALSE(object->active);
    EXPECT_EQ(before->updates, 1);
    EXPECT_EQ(switcher->updates, 1);
    EXPECT_EQ(after->updates, 1);
    EXPECT_EQ(laterObject->updates, 1);

    // From the next step on the object is skipped.
    step();
    EXPECT_EQ(before->updates, 1);
    EXPECT_EQ(after->updates, 1);
    EXPECT_EQ(laterObject->updates, 2);
}

TEST_F(SimulationUpdateTest, AComponentListedTwiceIsUpdatedTwice)
{
    auto object = addObject(true);
    auto counter = addCounter(object);
    // addCounter has already added it once, so the object now lists the same component twice. Each
    // entry counts: one step brings updates to 2, with no check for duplicates.
    object->addComponent(counter);

    step();

    EXPECT_EQ(counter->updates, 2);
}
