/*
 * Starts a Game on objects registered beforehand and counts what happens to them. addTestObject
 * gives an object one component and one drawable that record their calls, so a test can compare
 * the counts after init(), a frame and shutdown(). One test follows that path to the end with an
 * active and an inactive object, the other makes init() fail on a missing map. The managers are
 * reached through getInstance() and not owned by the Game, so the objects must be registered
 * before init() and stripped after each test.
 */
#include "app/Game.hpp"

#include "objects/Component.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "render/RenderComponent.hpp"
#include "render/RenderManager.hpp"
#include "states/GameStateManager.hpp"
#include "support/GameTree.hpp"
#include "support/ProcessAudio.hpp"
#include "support/ProcessDisplay.hpp"
#include "support/XvfbDisplay.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

class CountingComponent : public Component
{
public:
    using Component::Component;

    // Like the jukebox, updated on every screen, not only in a game.
    bool isCosmetic() const override { return true; }
    bool init() override
    {
        ++inits;
        return true;
    }
    void update(float /*deltaTime*/) override
    {
        ++updates;
    }

    int inits = 0;
    int updates = 0;
};

class CountingDrawable : public RenderComponent
{
public:
    explicit CountingDrawable(std::shared_ptr<GameObject> owner) : RenderComponent(0, std::move(owner)) {}

    void draw(sf::RenderTarget& /*target*/) override
    {
        ++draws;
    }

    int draws = 0;
};

// Shares ownership of the parts, so the counts stay readable after the object's own component list
// is cleared.
struct TestObject
{
    std::shared_ptr<GameObject> object;
    std::shared_ptr<CountingComponent> counter;
    std::shared_ptr<CountingDrawable> drawable;
};

// Registered before start-up, as the asset loading registers the game's own.
TestObject addTestObject(const std::string& name)
{
    TestObject test;
    test.object = std::make_shared<GameObject>(name, 0);
    test.counter = std::make_shared<CountingComponent>(test.object);
    test.drawable = std::make_shared<CountingDrawable>(test.object);
    test.object->addComponent(test.counter);
    test.object->addComponent(test.drawable);
    GameObjectManager::getInstance()->addObject(test.object);
    UpdateManager::getInstance()->addObject(test.object);
    return test;
}

// The real start-up runs in this process, in a runtime tree and on a display
// of the test's own.
class GameStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useProcessDisplay();
        useProcessAudio();
        // Relative paths resolve from here, so this has to come before a Game is initialised.
        ASSERT_EQ(chdir(tree.binDirectory().c_str()), 0);
    }

    void TearDown() override
    {
        for (const auto& object : GameObjectManager::getInstance()->objects)
            object->components.clear();
        // The tree member is destroyed only after TearDown, so the process leaves its directory
        // first.
        ASSERT_EQ(chdir("/"), 0);
    }

    GameTree tree;
};

} // namespace

TEST_F(GameStartupTest, InactiveObjectsAreInitialisedButNeitherUpdatedNorDrawn)
{
    TestObject inactive = addTestObject("Inactive");
    TestObject active = addTestObject("Active");

    Game game;
    ASSERT_TRUE(game.init());
    EXPECT_EQ(inactive.counter->inits, 1);
    EXPECT_EQ(active.counter->inits, 1);

    // After start-up, since the first screen switches objects on and off itself.
    inactive.object->active = false;
    active.object->active = true;
    // Both drawables go into the list by hand, so a draw count of 0 comes from the inactive
    // object, not from a missing entry.
    game.renderManager->drawList.push_back(inactive.drawable);
    game.renderManager->drawList.push_back(active.drawable);
    // One step's time, so that the frame runs exactly one step.
    game.frameTimer = [] { return sf::microseconds(16667); };
    // 16667 microseconds is just over 1/60 s: enough for one step, with far too little left for a
    // second.
    game.runFrame();

    EXPECT_EQ(inactive.counter->updates, 0);
    EXPECT_EQ(inactive.drawable->draws, 0);
    EXPECT_EQ(active.counter->updates, 1);
    EXPECT_EQ(active.drawable->draws, 1);

    game.shutdown();
    EXPECT_TRUE(inactive.object->components.empty());
    EXPECT_TRUE(active.object->components.empty());
    std::string log = tree.readLog();
    ASSERT_GE(log.size(), std::string("[Game]Shutdown\n").size());
    EXPECT_EQ(log.substr(log.size() - std::string("[INFO][Game]Shutdown\n").size()), "[INFO][Game]Shutdown\n");
}

TEST_F(GameStartupTest, AFailedAssetLoadStopsBeforeComponentsAndStates)
{
    tree.removeAsset("Maps/topdowntest01.tmx");
    // Registered although init() is to fail: without an object to initialise, a count of 0 would
    // prove nothing.
    TestObject object = addTestObject("Object");

    Game game;
    EXPECT_FALSE(game.init());
    EXPECT_EQ(object.counter->inits, 0);
    EXPECT_EQ(GameStateManager::getInstance()->current(), nullptr);
}
