#include "app/Game.hpp"

#include "input/InputManager.hpp"
#include "objects/Component.hpp"
#include "objects/GameObject.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "render/SpriteComponent.hpp"
#include "states/GameState.hpp"
#include "states/GameStateManager.hpp"
#include "support/ProcessDisplay.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// Counts its updates. Cosmetic, so that every step the world runs updates
// it, with or without a game in play.
class CountingComponent : public Component
{
public:
    using Component::Component;

    bool isCosmetic() const override { return true; }
    void update(float deltaTime) override
    {
        ++updates;
        lastDeltaTime = deltaTime;
    }

    int updates = 0;
    float lastDeltaTime = 0;
};

// A frame time that floats represent exactly, so halves and doubles are exact too.
constexpr float frameTime = 0.25f;
constexpr float step = Game::stepTime;

// A Game holds a window, and even a closed SFML window needs a display.
class GameLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useProcessDisplay();
    }
};

// A Game reduced to what a simulation step reaches: the registries, a screen
// that does nothing, and one object whose updates count the steps.
class SimulationStepTest : public GameLoopTest
{
protected:
    void SetUp() override
    {
        GameLoopTest::SetUp();
        game = std::make_unique<Game>();
        game->inputManager = InputManager::getInstance();
        game->physicsManager = PhysicsManager::getInstance();
        game->updateManager = UpdateManager::getInstance();
        game->gameStateManager = GameStateManager::getInstance();
        game->gameStateManager->stack = {std::make_shared<GameState>()};
        game->physicsManager->accumulator = 0;

        object = std::make_shared<GameObject>("Counted", 0);
        object->active = true;
        counter = std::make_shared<CountingComponent>(object);
        object->addComponent(counter);
        game->updateManager->addObject(object);
    }

    void TearDown() override
    {
        for (const auto& updated : UpdateManager::getInstance()->objects)
            updated->components.clear();
        UpdateManager::getInstance()->objects.clear();
        GameStateManager::getInstance()->stack.clear();
    }

    std::unique_ptr<Game> game;
    std::shared_ptr<GameObject> object;
    std::shared_ptr<CountingComponent> counter;
};

// Moves its object 12 pixels to the right every step.
class WalkingComponent : public Component
{
public:
    using Component::Component;

    bool isCosmetic() const override { return true; }
    void update(float /*deltaTime*/) override
    {
        owner->move(12, 0);
    }
};

} // namespace

TEST_F(SimulationStepTest, FramesRunOneFixedStepPerWholeStepTheAccumulatorHolds)
{
    struct Case
    {
        const char* description;
        std::vector<float> frames;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"a steady 60 fps runs exactly one step a frame, the first frame too", {step, step, step, step}, {1, 1, 1, 1}},
        {"at 30 fps every frame runs two steps", {2 * step, 2 * step}, {2, 2}},
        {"at 120 fps every other frame runs one", {step / 2, step / 2, step / 2, step / 2}, {0, 1, 0, 1}},
        {"the part of a step left over counts in the next frame", {1.5f * step, 1.5f * step}, {1, 2}},
        {"a stall runs no more than the cap", {20 * step, step}, {Game::maxStepsPerFrame, 1}},
        {"a frame of no time runs nothing", {0, step}, {0, 1}},
        {"a frame a hair short of a step runs it, and the next one too", {step - 0.0005f, step + 0.0005f}, {1, 1}},
        {"at 59 fps every frame runs one step and keeps the rest", {1 / 59.0f, 1 / 59.0f}, {1, 1}},
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.description);
        game->physicsManager->accumulator = 0;
        for (std::size_t frame = 0; frame < testCase.frames.size(); ++frame)
        {
            int updatesBefore = counter->updates;
            int steps = game->advanceSimulation(testCase.frames[frame]);
            EXPECT_EQ(steps, testCase.steps[frame]) << "frame " << frame;
            EXPECT_EQ(counter->updates - updatesBefore, steps) << "frame " << frame;
            // What is left is less than a step: a stall's excess is dropped
            // rather than caught up later.
            EXPECT_GE(game->physicsManager->accumulator, -Game::stepTolerance);
            EXPECT_LT(game->physicsManager->accumulator, step);
        }
    }
    // Every step is the fixed step, whatever the frame time.
    EXPECT_EQ(counter->lastDeltaTime, step);
}

TEST_F(SimulationStepTest, TheAccumulatorStaysEmptyUnderASteady60Fps)
{
    for (int frame = 0; frame < 600; ++frame)
    {
        ASSERT_EQ(game->advanceSimulation(step), 1) << "frame " << frame;
        ASSERT_EQ(game->physicsManager->accumulator, 0) << "frame " << frame;
    }
}

TEST_F(SimulationStepTest, ManyFramesAddUpToTheStepsTheirTimeHolds)
{
    // Ten seconds at each rate: the world advances ten seconds, give or take
    // the one step still in the accumulator.
    for (float fps : {10.0f, 20.0f, 30.0f, 144.0f, 240.0f, 1000.0f})
    {
        SCOPED_TRACE(fps);
        int stepsBefore = counter->updates;
        game->physicsManager->accumulator = 0;
        for (int frame = 0; frame < static_cast<int>(10 * fps); ++frame)
            game->advanceSimulation(1 / fps);
        EXPECT_NEAR(counter->updates - stepsBefore, 600, 1);
    }
}

TEST_F(SimulationStepTest, SpritesAreDrawnBetweenTheLastTwoSteps)
{
    auto mover = std::make_shared<GameObject>("Mover", 0, sf::Vector2f(100, 50));
    mover->active = true;
    auto spriteComponent = std::make_shared<SpriteComponent>(0, mover);
    auto sprite = std::make_shared<sf::Sprite>();
    sprite->setTextureRect(sf::IntRect(0, 0, 16, 8));
    spriteComponent->setSprite(sprite);
    mover->addComponent(std::make_shared<WalkingComponent>(mover));
    mover->addComponent(spriteComponent);
    game->updateManager->addObject(mover);
    game->movingSprites.push_back(spriteComponent);

    game->advanceSimulation(step);
    // At 240 fps three of four frames run no step, yet every frame shows the
    // sprite a quarter step farther on, one step behind the object.
    for (int frame = 1; frame <= 12; ++frame)
    {
        game->advanceSimulation(step / 4);
        game->interpolateSprites();
        EXPECT_NEAR(sprite->getPosition().x - spriteComponent->spriteOffset.x, 100 + 3 * frame, 1e-3f)
            << "frame " << frame;
    }
    EXPECT_EQ(sprite->getPosition().y, 50 + spriteComponent->spriteOffset.y);

    // Switched on since the latest step began (a bullet fired, a new game),
    // a sprite shows where its object stands, never on the way from where it
    // was parked.
    mover->active = false;
    game->advanceSimulation(step);
    mover->setPosition(900, 50);
    mover->active = true;
    game->advanceSimulation(step / 2);
    game->interpolateSprites();
    EXPECT_EQ(sprite->getPosition().x - spriteComponent->spriteOffset.x, 900);
    game->advanceSimulation(step / 2);
    game->interpolateSprites();
    EXPECT_EQ(sprite->getPosition().x - spriteComponent->spriteOffset.x, 900);
}
