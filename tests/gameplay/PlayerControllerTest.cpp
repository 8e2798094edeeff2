#include "gameplay/PlayerController.hpp"

#include "input/InputManager.hpp"
#include "support/ScriptedDevice.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "support/PhysicsScene.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float diagonal = 0.70710678f;

// Player 1 on the keyboard with W A S D and Left Shift, in the play screen.
class PlayerControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SettingsManager* settings = SettingsManager::getInstance();
        settings->useController = {false, false, false, false};
        settings->keyBindings["player1"] = {{"up", sf::Keyboard::W},
                                            {"left", sf::Keyboard::A},
                                            {"down", sf::Keyboard::S},
                                            {"right", sf::Keyboard::D},
                                            {"dash", sf::Keyboard::LShift}};
        body = scene::addPlayer("Player1", {0, 0});
        controller = std::make_shared<PlayerController>(body->owner, 0, 500.0f);
        body->owner->addComponent(controller);
        ASSERT_TRUE(controller->init());
        controller->control = PlayerController::Control::Play;
    }

    void expectDirection(sf::Vector2f expected, const std::string& step)
    {
        EXPECT_NEAR(controller->direction.x, expected.x, 1e-5f) << step;
        EXPECT_NEAR(controller->direction.y, expected.y, 1e-5f) << step;
    }

    std::shared_ptr<RigidBodyComponent> body;
    std::shared_ptr<PlayerController> controller;
};

TEST_F(PlayerControllerTest, KeyboardInitBindsTheFiveActionsAndReservesSpaceAndEscape)
{
    EXPECT_EQ(controller->body, body);
    EXPECT_EQ(controller->actions.at("up"), sf::Keyboard::W);
    EXPECT_EQ(controller->actions.at("dash"), sf::Keyboard::LShift);
    EXPECT_EQ(controller->actions.at("switch state"), 57);
    EXPECT_EQ(controller->actions.at("close game"), 36);
    InputManager* input = InputManager::getInstance();
    for (int key : {sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D, sf::Keyboard::LShift,
                    sf::Keyboard::Space, sf::Keyboard::Escape})
        EXPECT_EQ(input->keyOwners.at(key), 0) << key;
}

TEST_F(PlayerControllerTest, KeyboardDiagonalFollowsTheTruncatingNormalize)
{
    struct Step
    {
        const char* what;
        bool held;
        sf::Keyboard::Key key;
        sf::Vector2f expected;
    };
    const Step steps[] = {
        {"hold up", true, sf::Keyboard::W, {0, -1}},
        {"hold right", true, sf::Keyboard::D, {diagonal, -diagonal}},
        // Squared length 1.5 truncates to 1: left as it is.
        {"hold up again", true, sf::Keyboard::W, {diagonal, -1}},
        {"hold right again", true, sf::Keyboard::D, {diagonal, -diagonal}},
    };
    for (const Step& step : steps)
    {
        if (step.held)
            controller->handleKeyHeld(step.key);
        else
            controller->handleKeyReleased(step.key);
        expectDirection(step.expected, step.what);
    }
}

TEST_F(PlayerControllerTest, ReleasingOneAxisOfADiagonalKeepsTheOtherUnscaled)
{
    controller->handleKeyHeld(sf::Keyboard::W);
    controller->handleKeyHeld(sf::Keyboard::D);
    controller->handleKeyReleased(sf::Keyboard::D);
    expectDirection({0, -diagonal}, "release right");

    controller->handleKeyHeld(sf::Keyboard::A);
    controller->handleKeyReleased(sf::Keyboard::W);
    expectDirection({-1, 0}, "hold left, release up");
    controller->handleKeyReleased(sf::Keyboard::A);
    expectDirection({0, 0}, "release left");
}

TEST_F(PlayerControllerTest, EventsOutsideThePlayScreenChangeNothingButHeldKeysAreLogged)
{
    LogCapture log;
    controller->control = PlayerController::Control::None;
    controller->direction = {1, 0};

    controller->handleKeyHeld(sf::Keyboard::W);
    controller->handleKeyReleased(sf::Keyboard::D);
    controller->handleKeyPressed(sf::Keyboard::LShift);
    controller->handleButtonPressed(Button::X);
    controller->handleStickMoved(Joystick::LeftStick, {0, 1});

    EXPECT_EQ(controller->direction, sf::Vector2f(1, 0));
    EXPECT_FALSE(controller->dashing);
    EXPECT_TRUE(body->impulses.empty());
    std::vector<std::string> expected = {"[INFO][PlayerController]Player 1 held key W",
                                         "[INFO][PlayerController]Player 1 pressed key X"};
    EXPECT_EQ(log.linesOf("PlayerController"), expected);
}

TEST_F(PlayerControllerTest, DashWithNoDirectionIsIgnoredAndKeepsTheCooldownReady)
{
    controller->handleKeyPressed(sf::Keyboard::LShift);
    controller->handleButtonPressed(Button::X);

    EXPECT_FALSE(controller->dashing);
    EXPECT_FLOAT_EQ(controller->dashTimer, 3.0f);
    EXPECT_TRUE(body->impulses.empty());
}

TEST_F(PlayerControllerTest, KeyboardDashPushesTheDirectionTimesTheDashImpulse)
{
    controller->handleKeyHeld(sf::Keyboard::S);
    controller->handleKeyPressed(sf::Keyboard::LShift);

    EXPECT_TRUE(controller->dashing);
    EXPECT_FLOAT_EQ(controller->dashTimer, 0);
    ASSERT_EQ(body->impulses.size(), 1u);
    EXPECT_EQ(body->impulses[0], sf::Vector2f(0, 30000));
}

TEST_F(PlayerControllerTest, GamepadDashNormalizesTheImpulseButNotTheDirection)
{
    controller->handleStickMoved(Joystick::LeftStick, {1, 1});
    controller->handleStickMoved(Joystick::RightStick, {-1, 0});
    controller->handleButtonPressed(Button::X);

    EXPECT_EQ(controller->direction, sf::Vector2f(1, 1));
    ASSERT_EQ(body->impulses.size(), 1u);
    EXPECT_NEAR(body->impulses[0].x, 30000 * diagonal, 0.05f);
    EXPECT_NEAR(body->impulses[0].y, 30000 * diagonal, 0.05f);
}

TEST_F(PlayerControllerTest, ASecondDashIsRefusedJustBeforeTheCooldownAndAcceptedAtIt)
{
    struct Case
    {
        float wait;
        bool accepted;
    };
    for (Case c : {Case{2.99f, false}, Case{3.0f, true}})
    {
        controller->dashTimer = 3.0f;
        body->impulses.clear();
        controller->direction = {1, 0};
        controller->handleKeyPressed(sf::Keyboard::LShift);
        ASSERT_FLOAT_EQ(controller->dashTimer, 0);

        controller->update(c.wait);
        body->impulses.clear();
        controller->handleKeyPressed(sf::Keyboard::LShift);

        EXPECT_EQ(body->impulses.size(), c.accepted ? 1u : 0u) << "after " << c.wait;
        EXPECT_EQ(controller->dashTimer == 0, c.accepted) << "after " << c.wait;
    }
}

TEST_F(PlayerControllerTest, DashingEndsAtTheFirstUpdateThatReachesTheDashDuration)
{
    controller->direction = {0, -1};
    controller->handleKeyPressed(sf::Keyboard::LShift);
    const bool expected[] = {true, false, false};
    for (bool dashing : expected)
    {
        controller->update(0.125f);
        EXPECT_EQ(controller->dashing, dashing) << "dash timer " << controller->dashTimer;
    }
}

TEST_F(PlayerControllerTest, UpdatePushesTheMoveImpulseAndFacesTheMovement)
{
    struct Case
    {
        sf::Vector2f direction;
        float rotation;
    };
    // Rotation is kept in 0 ... 360: -90 reads 270, -180 (a hair past it with
    // the 3.14159 constant) reads just under 180.
    const Case cases[] = {{{1, 0}, 90}, {{-1, 0}, 270}, {{0, 1}, 179.9995f}, {{0, -1}, 0}, {{diagonal, -diagonal}, 45}};
    for (const Case& c : cases)
    {
        body->impulses.clear();
        controller->direction = c.direction;
        controller->update(0.016f);
        ASSERT_EQ(body->impulses.size(), 1u);
        EXPECT_EQ(body->impulses[0], c.direction * 500.0f);
        EXPECT_NEAR(body->owner->getRotation(), c.rotation, 1e-3f) << c.direction.x << "," << c.direction.y;
    }

    body->impulses.clear();
    body->owner->setRotation(33);
    controller->direction = {0, 0};
    controller->update(0.016f);
    EXPECT_TRUE(body->impulses.empty());
    EXPECT_FLOAT_EQ(body->owner->getRotation(), 33);
}

TEST_F(PlayerControllerTest, APlayerBindingSpaceAfterPlayerOneGetsTheRegistryWarning)
{
    LogCapture log;
    SettingsManager::getInstance()->keyBindings["player2"] = {{"up", sf::Keyboard::Space},
                                                              {"left", sf::Keyboard::Left},
                                                              {"down", sf::Keyboard::Down},
                                                              {"right", sf::Keyboard::Right},
                                                              {"dash", sf::Keyboard::RControl}};
    auto secondBody = scene::addPlayer("Player2", {0, 0});
    auto second = std::make_shared<PlayerController>(secondBody->owner, 1, 500.0f);
    secondBody->owner->addComponent(second);
    second->init();

    EXPECT_EQ(InputManager::getInstance()->keyOwners.at(sf::Keyboard::Space), 0);
    EXPECT_EQ(InputManager::getInstance()->keyOwners.at(sf::Keyboard::Left), 1);
    // The five keys in action order, then the held, released and pressed actions.
    std::vector<std::string> expected = {"[WARNING][InputManager]Can't register already registered key Space",
                                         "[INFO][InputManager]Registered key Left",
                                         "[INFO][InputManager]Registered key Down",
                                         "[INFO][InputManager]Registered key Right",
                                         "[INFO][InputManager]Registered key RControl",
                                         "[INFO][InputManager]Registered action for keyboard event",
                                         "[INFO][InputManager]Registered action for keyboard event",
                                         "[INFO][InputManager]Registered action for keyboard event"};
    EXPECT_EQ(log.linesOf("InputManager"), expected);
    const auto& actions = InputManager::getInstance()->keyActions.at(1);
    EXPECT_EQ(actions.at(InputEventType::Held).size(), 1u);
    EXPECT_EQ(actions.at(InputEventType::Released).size(), 1u);
    EXPECT_EQ(actions.at(InputEventType::Pressed).size(), 1u);
}

TEST(PlayerControllerGamepadTest, GamepadInitBindsTheStickAndButtonXAndNoKeys)
{
    auto device = std::make_shared<ScriptedDevice>();
    device->connected = {0};
    InputManager::getInstance()->setDevice(device);
    InputManager::getInstance()->detectControllers();
    SettingsManager* settings = SettingsManager::getInstance();
    settings->useController = {false, true};
    auto body = scene::addPlayer("Player2", {0, 0});
    auto controller = std::make_shared<PlayerController>(body->owner, 1, 500.0f);
    body->owner->addComponent(controller);

    EXPECT_TRUE(controller->init());

    InputManager* input = InputManager::getInstance();
    EXPECT_TRUE(controller->actions.empty());
    EXPECT_TRUE(input->keyOwners.empty());
    EXPECT_EQ(input->stickActions.count(1), 1u);
    EXPECT_EQ(input->buttonActions.at(1).at(InputEventType::Pressed).size(), 1u);
    EXPECT_EQ(input->registeredButtons.at(0), std::vector<Button>{Button::X});
}

TEST(PlayerControllerGamepadTest, TheDashButtonOfTheSettingsIsTheOneRegistered)
{
    auto device = std::make_shared<ScriptedDevice>();
    device->connected = {2};
    InputManager::getInstance()->setDevice(device);
    InputManager::getInstance()->detectControllers();
    SettingsManager* settings = SettingsManager::getInstance();
    settings->useController = {true};
    settings->getDashButton("player1") = Button::A;
    auto body = scene::addPlayer("Player1", {0, 0});
    auto controller = std::make_shared<PlayerController>(body->owner, 0, 500.0f);
    body->owner->addComponent(controller);

    EXPECT_TRUE(controller->init());
    EXPECT_EQ(InputManager::getInstance()->registeredButtons.at(2), std::vector<Button>{Button::A});
}
} // namespace
