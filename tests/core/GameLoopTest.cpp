/*
 * Calls Game::stepPhysics() and Game::updateObjects() directly with chosen frame times, so no real
 * clock takes part. The physics tests work out the number of steps from how the accumulator
 * changes, and the update tests count the calls that reach their components. The physics and
 * update managers are singletons that outlive each test, so state left in them has to be reset or
 * be harmless to the next one.
 */
#include "core/Game.hpp"

#include "objects/Component.hpp"
#include "objects/GameObject.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "support/ProcessDisplay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// Counts its updates; can switch its own object off, as game rules do.
class CountingComponent : public Component
{
public:
    CountingComponent(std::shared_ptr<GameObject> owner, bool deactivatesOwner = false)
        : Component(std::move(owner)), deactivatesOwner(deactivatesOwner)
    {
    }

    void update(float deltaTime) override
    {
        ++updates;
        // Kept so that a test can tell which frame time arrived, not just that an update came.
        lastDeltaTime = deltaTime;
        if (deactivatesOwner)
            owner->active = false;
    }

    bool deactivatesOwner;
    int updates = 0;
    float lastDeltaTime = 0;
};

// A frame time that floats represent exactly, so halves and doubles are exact too.
constexpr float frameTime = 0.25f;

// A Game holds a window, and even a closed SFML window needs a display.
class GameLoopTest : public ::testing::Test
{
protected:
    // Runs before the test body, and so before a Game is constructed there.
    void SetUp() override
    {
        useProcessDisplay();
    }
};

} // namespace

TEST_F(GameLoopTest, PhysicsRunsOneStepPerFrameTimeTheAccumulatorHolds)
{
    struct Case
    {
        const char* description;
        std::vector<float> frames;
        std::vector<int> steps;
    };
    // A step runs while the accumulator holds more than one frame time; exactly one is not enough,
    // so a first frame of any length runs none. After two full frames 0.25 is left: a half frame
    // makes it 0.375, which gives two steps of 0.125 and leaves 0.125. A double frame makes it
    // 0.75, which gives one step of 0.5 and leaves 0.25.
    const Case cases[] = {
        {"the first frame runs no step", {frameTime}, {0}},
        {"a long first frame runs no step either", {4 * frameTime}, {0}},
        {"a steady frame time runs one step a frame", {frameTime, frameTime, frameTime, frameTime}, {0, 1, 1, 1}},
        {"a half frame after full ones runs two", {frameTime, frameTime, frameTime / 2}, {0, 1, 2}},
        {"a double frame after full ones runs one", {frameTime, frameTime, 2 * frameTime}, {0, 1, 1}},
    };

    Game game;
    game.physicsManager = PhysicsManager::getInstance();
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.description);
        // The manager is shared, so without this a case would start with the time left by the one
        // before and its first frame could run a step.
        game.physicsManager->accumulator = 0;
        for (std::size_t frame = 0; frame < testCase.frames.size(); ++frame)
        {
            float length = testCase.frames[frame];
            float before = game.physicsManager->accumulator;
            game.stepPhysics(length);
            float after = game.physicsManager->accumulator;
            // Every step is one frame length taken out of the accumulator,
            // which keeps at least none and at most one frame length.
            EXPECT_EQ(std::lround((before + length - after) / length), testCase.steps[frame]) << "frame " << frame;
            EXPECT_GT(after, 0);
            EXPECT_LE(after, length);
        }
    }
}

TEST_F(GameLoopTest, TheAccumulatorKeepsOneFrameTimeUnderASteadyFrameRate)
{
    // The accumulator is not reset here, and both 0 and a leftover 0.25 work. From 0 the first
    // frame leaves 0.25; after that each frame raises it to 0.5 and one step takes it back.
    Game game;
    game.physicsManager = PhysicsManager::getInstance();
    for (int frame = 0; frame < 10; ++frame)
    {
        game.stepPhysics(frameTime);
        EXPECT_EQ(game.physicsManager->accumulator, frameTime);
    }
}

class GameUpdateTest : public GameLoopTest
{
protected:
    void TearDown() override
    {
        // Components hold their objects: break the cycles as shut-down does.
        for (const auto& object : UpdateManager::getInstance()->objects)
            object->components.clear();
    }

    std::shared_ptr<GameObject> addObject(bool active)
    {
        auto object = std::make_shared<GameObject>("Object", 0);
        object->active = active;
        UpdateManager::getInstance()->addObject(object);
        return object;
    }

    std::shared_ptr<CountingComponent> addCounter(const std::shared_ptr<GameObject>& object,
                                                  bool deactivatesOwner = false)
    {
        auto component = std::make_shared<CountingComponent>(object, deactivatesOwner);
        object->addComponent(component);
        return component;
    }
};

TEST_F(GameUpdateTest, OnlyActiveObjectsAreUpdated)
{
    auto active = addObject(true);
    auto inactive = addObject(false);
    auto activeFirst = addCounter(active);
    auto activeSecond = addCounter(active);
    auto inactiveCounter = addCounter(inactive);

    Game game;
    game.updateManager = UpdateManager::getInstance();
    game.updateObjects(frameTime);
    // A different length from the first call, so that lastDeltaTime proves the value comes from
    // the latest frame.
    game.updateObjects(frameTime / 2);

    EXPECT_EQ(activeFirst->updates, 2);
    EXPECT_EQ(activeSecond->updates, 2);
    EXPECT_EQ(activeSecond->lastDeltaTime, frameTime / 2);
    EXPECT_EQ(inactiveCounter->updates, 0);
}

TEST_F(GameUpdateTest, AnObjectSwitchedOffByItsComponentFinishesTheFrame)
{
    auto object = addObject(true);
    auto before = addCounter(object);
    // Sits between two plain counters: the one added after it must still be updated, so the active
    // flag may not be checked again between the components of one object.
    auto switcher = addCounter(object, true);
    auto after = addCounter(object);
    // Holds the counter of a second object, not the object itself; it shows that the frame goes on
    // past the one switched off.
    auto laterObject = addCounter(addObject(true));

    Game game;
    game.updateManager = UpdateManager::getInstance();
    game.updateObjects(frameTime);

    EXPECT_FALSE(object->active);
    EXPECT_EQ(before->updates, 1);
    EXPECT_EQ(switcher->updates, 1);
    EXPECT_EQ(after->updates, 1);
    EXPECT_EQ(laterObject->updates, 1);

    // From the next frame on the object is skipped.
    game.updateObjects(frameTime);
    EXPECT_EQ(before->updates, 1);
    EXPECT_EQ(after->updates, 1);
    EXPECT_EQ(laterObject->updates, 2);
}

TEST_F(GameUpdateTest, AComponentListedTwiceIsUpdatedTwice)
{
    auto object = addObject(true);
    auto counter = addCounter(object);
    // Adds the same pointer again. The list keeps both entries, and neither adding nor updating
    // filters out the duplicate.
    object->addComponent(counter);

    Game game;
    game.updateManager = UpdateManager::getInstance();
    game.updateObjects(frameTime);

    EXPECT_EQ(counter->updates, 2);
}
