/*
 * Tests how a player's controls turn into movement and dashes. Key, button and stick handlers only
 * note what is held; takeInput packs that into one SeatInput, applyInput sets the direction and
 * starts a dash, and update advances the dash timer, pushes the move impulse and turns the object.
 * The tests enter this chain at different points: through the handlers, with a ready-made
 * SeatInput, or through a scripted device polled by the InputManager. Results are read from the
 * controller's fields and from the list of impulses its body records. The settings have to be
 * filled before init and bindControls, which take the bindings from them.
 */
#include "gameplay/PlayerController.hpp"

#include "input/InputManager.hpp"
#include "support/ScriptedDevice.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "support/PhysicsScene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// One over the square root of two: a direction with this value on both axes has length 1, as 0.5 +
// 0.5 = 1.
constexpr float diagonal = 0.70710678f;

// Player 1 on the keyboard with W A S D and Left Shift, in the play screen.
class PlayerControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The bindings are looked up under the player's name in lower case with a number from 1,
        // while the controller gets an index from 0: index 0 goes with "player1".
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
        // The body is already on the owner at this point, and init picks it up from there; a test
        // below checks that both pointers are the same.
        ASSERT_TRUE(controller->init());
        controller->bindControls();
    }

    // What a step does with the seat: takes its input and plays it.
    void playStep()
    {
        // Taking the input also uses up a noted dash, so a second call without a new press plays
        // the held directions alone.
        controller->applyInput(controller->takeInput());
    }

    // Skips the handlers and plays the given bits directly, for tests about dashing and timing
    // that do not care which key was used. Whatever the seat has noted stays as it was.
    void playInput(std::uint8_t bits)
    {
        SeatInput input;
        input.bits = bits;
        controller->applyInput(input);
    }

    void expectDirection(sf::Vector2f expected, const std::string& step)
    {
        // The tolerance covers the rounding of a diagonal's normalised length.
        EXPECT_NEAR(controller->direction.x, expected.x, 1e-5f) << step;
        EXPECT_NEAR(controller->direction.y, expected.y, 1e-5f) << step;
    }

    std::shared_ptr<RigidBodyComponent> body;
    std::shared_ptr<PlayerController> controller;
};

TEST_F(PlayerControllerTest, KeyboardBindingTakesTheFiveActionsAndReservesSpaceAndEscape)
{
    EXPECT_EQ(controller->body, body);
    EXPECT_EQ(controller->actions.at("up"), sf::Keyboard::W);
    EXPECT_EQ(controller->actions.at("dash"), sf::Keyboard::LShift);
    // 57 and 36 are the codes SFML 2 gives Space and Escape. They are not among the settings' five
    // keys; the controller adds them itself, and the loop below finds them registered to player
    // index 0 like the rest.
    EXPECT_EQ(controller->actions.at("switch state"), 57);
    EXPECT_EQ(controller->actions.at("close game"), 36);
    InputManager* input = InputManager::getInstance();
    for (int key : {sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D, sf::Keyboard::LShift,
                    sf::Keyboard::Space, sf::Keyboard::Escape})
        EXPECT_EQ(input->keyOwners.at(key), 0) << key;
}

// Whatever order the keys come in: opposite keys cancel, a diagonal is as
// long as a straight line, and letting go of one key of a diagonal leaves
// the other at full length.
TEST_F(PlayerControllerTest, TheHeldKeysMakeTheDirection)
{
    struct Step
    {
        const char* what;
        bool down;
        sf::Keyboard::Key key;
        sf::Vector2f expected;
    };
    // Screen coordinates: up is -y. After the fourth row all four keys are down and the sum is
    // zero. Letting go of up then leaves left, right and down, where left and right still cancel,
    // so the result is (0, 1); a rule where the latest key wins would fail here.
    const Step steps[] = {
        {"press up", true, sf::Keyboard::W, {0, -1}},
        {"press right", true, sf::Keyboard::D, {diagonal, -diagonal}},
        {"press left too", true, sf::Keyboard::A, {0, -1}},
        {"press down too", true, sf::Keyboard::S, {0, 0}},
        {"let go of up", false, sf::Keyboard::W, {0, 1}},
        {"let go of left", false, sf::Keyboard::A, {diagonal, diagonal}},
        {"let go of down", false, sf::Keyboard::S, {1, 0}},
        {"let go of right", false, sf::Keyboard::D, {0, 0}},
    };
    for (const Step& step : steps)
    {
        if (step.down)
            controller->handleKeyPressed(step.key);
        else
            controller->handleKeyReleased(step.key);
        playStep();
        expectDirection(step.expected, step.what);
    }

    // A key seen first as held (it went down before the player was switched
    // on) counts as well, once.
    controller->handleKeyHeld(sf::Keyboard::A);
    // Held is reported repeatedly while a key stays down. The single release further on must bring
    // the player to rest, which it would not if the two reports had been counted as two presses.
    controller->handleKeyHeld(sf::Keyboard::A);
    playStep();
    expectDirection({-1, 0}, "held left");
    controller->handleKeyReleased(sf::Keyboard::A);
    playStep();
    expectDirection({0, 0}, "let go of left after holding it");
}

// The seat's side only notes what is held: nothing moves until a step plays
// it, and what the seat gives for a step is one value.
TEST_F(PlayerControllerTest, KeysAreNotedForTheNextStepAndLoggedWhenTheyGoDownAndUp)
{
    LogCapture log;
    // A direction that none of the keys below would give, so a handler that steered at once would
    // show in the check after them.
    controller->direction = {1, 0};

    controller->handleKeyPressed(sf::Keyboard::W);
    controller->handleKeyHeld(sf::Keyboard::W);
    controller->handleKeyPressed(sf::Keyboard::D);
    // Right goes down and up again before the input is taken, so it leaves two log lines but no
    // bit in the input.
    controller->handleKeyReleased(sf::Keyboard::D);
    controller->handleKeyPressed(sf::Keyboard::LShift);
    // The dash key and the dash button both ask for a dash before the same step; the input has one
    // dash bit, so they merge into one.
    controller->handleButtonPressed(Button::X);

    EXPECT_EQ(controller->direction, sf::Vector2f(1, 0));
    EXPECT_FALSE(controller->dashing);
    EXPECT_TRUE(body->impulses.empty());
    SeatInput expectedInput;
    expectedInput.bits = PlayerInput::Up | PlayerInput::Dash;
    EXPECT_EQ(controller->takeInput(), expectedInput);
    // A dash is in one step's input only; a key held is in every one.
    expectedInput.bits = PlayerInput::Up;
    // LShift has not been released, yet the dash bit is gone: a dash needs a new press, while Up
    // stays for as long as W is held.
    EXPECT_EQ(controller->takeInput(), expectedInput);
    // A key going down and coming up is logged, not every step it is held.
    std::vector<std::string> expected = {"[INFO][PlayerController]Player 1 held key W",
                                         "[INFO][PlayerController]Player 1 held key D",
                                         "[INFO][PlayerController]Player 1 released key D",
                                         "[INFO][PlayerController]Player 1 held key LShift",
                                         "[INFO][PlayerController]Player 1 pressed key X"};
    EXPECT_EQ(log.linesOf("PlayerController"), expected);
}

TEST_F(PlayerControllerTest, DashWithNoDirectionIsIgnoredAndKeepsTheCooldownReady)
{
    controller->handleKeyPressed(sf::Keyboard::LShift);
    playStep();
    controller->handleButtonPressed(Button::X);
    playStep();

    EXPECT_FALSE(controller->dashing);
    // 3 seconds is the full cooldown, so the timer reads ready. Had a refused dash reset it to 0,
    // the player would wait out a cooldown for nothing.
    EXPECT_FLOAT_EQ(controller->dashTimer, 3.0f);
    EXPECT_TRUE(body->impulses.empty());
}

TEST_F(PlayerControllerTest, KeyboardDashPushesTheDirectionTimesTheDashImpulseAndKeepsIt)
{
    LogCapture log;
    controller->handleKeyPressed(sf::Keyboard::S);
    controller->handleKeyPressed(sf::Keyboard::LShift);
    playStep();

    EXPECT_TRUE(controller->dashing);
    // The timer counts up from the last dash: 0 means one has just started, and the next is
    // possible once it reaches the cooldown.
    EXPECT_FLOAT_EQ(controller->dashTimer, 0);
    ASSERT_EQ(body->impulses.size(), 1u);
    // S gives (0, 1), and the dash multiplies it by 30000. No move impulse is mixed in, because
    // those come from update, which this test does not call.
    EXPECT_EQ(body->impulses[0], sf::Vector2f(0, 30000));
    EXPECT_EQ(scene::logged(log).count("[INFO][PlayerController]Player 1 dashed"), 1u);

    // Letting go of the key does not change what the dash hands over.
    controller->handleKeyReleased(sf::Keyboard::S);
    playStep();
    // With S up the steering direction is back to zero, so the dash has to keep its own copy of
    // direction and strength from the moment it began.
    EXPECT_EQ(controller->dashDirection, sf::Vector2f(0, 1));
    EXPECT_FLOAT_EQ(controller->dashStrength, 30000);
}

// However far the stick leans, a dash is a whole dash along it; the stick
// itself steers as far as its kept lean, which is what a replay records.
TEST_F(PlayerControllerTest, AGamepadDashIsWholeAlongTheStick)
{
    // The leans cover short and full ones, one axis and both, and a last one slightly longer than
    // 1. For (0.4, 0.3) the length is 0.5, so the unit direction is (0.8, 0.6) and the impulse
    // about (24000, 18000), not half of that.
    const sf::Vector2f leans[] = {{0.3f, 0}, {0, -0.5f}, {diagonal, diagonal}, {0.4f, 0.3f}, {-1, 0.02f}};
    for (const sf::Vector2f& lean : leans)
    {
        // The dash of the previous lean set the timer to 0; without this the next one would be
        // refused and the impulse count below would be 0.
        controller->dashTimer = controller->dashCooldown;
        body->impulses.clear();
        const SeatInput input = SeatInput::fromStick(lean, true);
        controller->applyInput(input);

        const sf::Vector2f kept = input.stickLean();
        // A kept lean inside the unit circle must steer exactly as stored. A longer one is
        // shortened to length 1, so it is left to the looser checks that follow.
        if (kept.x * kept.x + kept.y * kept.y <= 1)
        {
            EXPECT_EQ(controller->direction, kept) << lean.x << "," << lean.y;
        }
        // Keeping the lean rounds it to whole steps, and rounding to the nearest is off by half a
        // step at most.
        EXPECT_NEAR(controller->direction.x, lean.x, 0.5f / SeatInput::stickSteps);
        EXPECT_NEAR(controller->direction.y, lean.y, 0.5f / SeatInput::stickSteps);
        ASSERT_EQ(body->impulses.size(), 1u);
        const sf::Vector2f impulse = body->impulses[0];
        EXPECT_NEAR(std::sqrt(impulse.x * impulse.x + impulse.y * impulse.y), 30000, 0.05f);
        const float leanLength = std::sqrt(lean.x * lean.x + lean.y * lean.y);
        // The direction comes from the rounded lean, so its angle can differ slightly from the
        // stick's; 0.01 here allows 300 of the 30000.
        EXPECT_NEAR(impulse.x / 30000, lean.x / leanLength, 0.01f) << lean.x << "," << lean.y;
        EXPECT_NEAR(impulse.y / 30000, lean.y / leanLength, 0.01f) << lean.x << "," << lean.y;
    }

    // Pushed all the way on a diagonal, the kept lean is a hair longer than
    // 1; the player walks no faster than on the keys all the same.
    controller->applyInput(SeatInput::fromStick({diagonal, diagonal}, false));
    const sf::Vector2f walk = controller->direction;
    EXPECT_NEAR(walk.x * walk.x + walk.y * walk.y, 1.0f, 1e-6f);
}

TEST_F(PlayerControllerTest, ASecondDashIsRefusedJustBeforeTheCooldownAndAcceptedAtIt)
{
    struct Case
    {
        float wait;
        bool accepted;
    };
    // The limit belongs to the accepted side: at 2.99 the dash is refused, at exactly 3.0 it goes
    // through.
    for (Case c : {Case{2.99f, false}, Case{3.0f, true}})
    {
        // Makes the first dash of the round certain to be accepted, whatever the previous round
        // left. The assertion on 0 confirms it, so the wait is measured from a real dash.
        controller->dashTimer = 3.0f;
        body->impulses.clear();
        playInput(PlayerInput::Right | PlayerInput::Dash);
        ASSERT_FLOAT_EQ(controller->dashTimer, 0);

        controller->update(c.wait);
        // Right is still the direction, so update can push a move impulse of its own. Clearing
        // after it leaves the second dash as the sole possible entry.
        body->impulses.clear();
        playInput(PlayerInput::Right | PlayerInput::Dash);

        EXPECT_EQ(body->impulses.size(), c.accepted ? 1u : 0u) << "after " << c.wait;
        // An accepted dash sets the timer back to 0; a refused one leaves the time already waited
        // untouched, here 2.99.
        EXPECT_EQ(controller->dashTimer == 0, c.accepted) << "after " << c.wait;
    }
}

TEST_F(PlayerControllerTest, DashingEndsAtTheFirstUpdateThatReachesTheDashDuration)
{
    playInput(PlayerInput::Up | PlayerInput::Dash);
    // The sums are 0.125, 0.25 and 0.375, all exact in a float. The dash is still on after the
    // first and over after the second, so its duration lies above 0.125 and no higher than 0.25.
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
        // The 500 given to the constructor is the impulse per update and is not scaled by the
        // 0.016 seconds. The diagonal gets about (354, -354), which again has length 500.
        EXPECT_EQ(body->impulses[0], c.direction * 500.0f);
        EXPECT_NEAR(body->owner->getRotation(), c.rotation, 1e-3f) << c.direction.x << "," << c.direction.y;
    }

    body->impulses.clear();
    // An angle no direction above produces: standing still must neither push the body nor turn it
    // back to a default, so the player keeps facing the way it last moved.
    body->owner->setRotation(33);
    controller->direction = {0, 0};
    controller->update(0.016f);
    EXPECT_TRUE(body->impulses.empty());
    EXPECT_FLOAT_EQ(body->owner->getRotation(), 33);
}

TEST_F(PlayerControllerTest, APlayerBindingSpaceAfterPlayerOneGetsTheRegistryWarning)
{
    // Capturing starts after SetUp has bound player 1, so the list below holds the second player's
    // registrations alone.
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
    second->bindControls();

    // The first registration wins: Space stays with index 0, which reserved it in SetUp, and the
    // refusal does not stop the second player's other keys from being registered.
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
    // The actions are stored under the player's index, one for each kind of event rather than one
    // for each key, so the refused Space changes nothing here.
    const auto& actions = InputManager::getInstance()->keyActions.at(1);
    EXPECT_EQ(actions.at(InputEventType::Held).size(), 1u);
    EXPECT_EQ(actions.at(InputEventType::Released).size(), 1u);
    EXPECT_EQ(actions.at(InputEventType::Pressed).size(), 1u);
}

// Four players with the shipped keys, polled by the registry as the game
// does once a step.
class FourPlayersTest : public testing::Test
{
protected:
    // One poll, and each seat's input played as a step plays it.
    void pollAndStep()
    {
        // The poll has to come before the inputs are taken. The other way round, a key would not
        // steer until the step after the one that saw it go down.
        InputManager::getInstance()->update();
        for (const auto& controller : controllers)
            controller->applyInput(controller->takeInput());
    }

    void SetUp() override
    {
        InputManager::getInstance()->setDevice(device);
        // As the game asks it.
        InputManager::getInstance()->setPlayerCheck(&PlayerController::isPlayerActive);
        SettingsManager* settings = SettingsManager::getInstance();
        settings->useController = {false, false, false, false};
        for (unsigned index = 0; index < 4; ++index)
        {
            const auto& keys = shippedKeys[index];
            settings->keyBindings["player" + std::to_string(index + 1)] = {
                {"up", keys[0]}, {"left", keys[1]}, {"down", keys[2]}, {"right", keys[3]}, {"dash", keys[4]}};
            // The players stand 400 apart, so they do not overlap.
            auto body = scene::addPlayer("Player" + std::to_string(index + 1), {400.0f * index, 0});
            auto controller = std::make_shared<PlayerController>(body->owner, index, 500.0f);
            body->owner->addComponent(controller);
            GameObjectManager::getInstance()->addObject(body->owner);
            ASSERT_TRUE(controller->init());
            controller->bindControls();
            // Both lists are filled in index order, so bodies[i], controllers[i] and
            // shippedKeys[i] belong to the same player.
            bodies.push_back(body);
            controllers.push_back(controller);
        }
    }

    // Up, left, down, right and dash of each player.
    const sf::Keyboard::Key shippedKeys[4][5] = {
        {sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D, sf::Keyboard::LShift},
        {sf::Keyboard::Up, sf::Keyboard::Left, sf::Keyboard::Down, sf::Keyboard::Right, sf::Keyboard::RShift},
        {sf::Keyboard::I, sf::Keyboard::J, sf::Keyboard::K, sf::Keyboard::L, sf::Keyboard::U},
        {sf::Keyboard::Numpad8, sf::Keyboard::Numpad4, sf::Keyboard::Numpad5, sf::Keyboard::Numpad6,
         sf::Keyboard::Numpad0}};
    std::shared_ptr<ScriptedDevice> device = std::make_shared<ScriptedDevice>();
    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
    std::vector<std::shared_ptr<PlayerController>> controllers;
};

TEST_F(FourPlayersTest, OppositeKeysCancelForEveryPlayerWhateverTheOrder)
{
    struct Hold
    {
        const char* what;
        // Columns of shippedKeys: 0 up, 1 left, 2 down, 3 right. {1, 3, 0} presses left, right and
        // then up, and the first two cancel to leave (0, -1).
        std::vector<int> actions;
        sf::Vector2f direction;
    };
    const Hold holds[] = {
        {"left and right", {1, 3}, {0, 0}},
        {"up and down", {0, 2}, {0, 0}},
        {"all four", {0, 1, 2, 3}, {0, 0}},
        {"left, right and up", {1, 3, 0}, {0, -1}},
        {"up, down and right", {0, 2, 3}, {1, 0}},
        {"up and left", {0, 1}, {-diagonal, -diagonal}},
    };
    for (const Hold& hold : holds)
    {
        // Pressed one after another, a poll apart, in both orders.
        for (bool reversed : {false, true})
        {
            // An empty poll releases the keys of the previous case, so the next ones are seen
            // going down anew and no direction carries over.
            device->keysDown.clear();
            pollAndStep();
            std::vector<int> actions = hold.actions;
            if (reversed)
                std::reverse(actions.begin(), actions.end());
            for (int action : actions)
            {
                // The same action goes down for all four players in one poll, so a key acting on
                // the wrong seat would show up as a wrong direction.
                for (const auto& keys : shippedKeys)
                    device->keysDown.insert(keys[action]);
                pollAndStep();
            }
            for (const auto& controller : controllers)
            {
                EXPECT_NEAR(controller->direction.x, hold.direction.x, 1e-6f)
                    << hold.what << (reversed ? " reversed" : "") << ", player " << controller->playerIndex + 1;
                EXPECT_NEAR(controller->direction.y, hold.direction.y, 1e-6f)
                    << hold.what << (reversed ? " reversed" : "") << ", player " << controller->playerIndex + 1;
            }
        }
    }
}

// The poll that sees a key go down steers; a dash pressed in the same poll
// goes the new way, for player 2 too, whose dash key has the lower code.
TEST_F(FourPlayersTest, AKeyActsOnThePollItGoesDown)
{
    for (std::size_t player = 0; player < 4; ++player)
    {
        // Replacing the set also lets go of the previous player's keys. Player 4 is like player 2
        // here: Numpad0 comes before Numpad6 in SFML's key codes, so polling in code order would
        // meet the dash before the direction.
        device->keysDown = {shippedKeys[player][3], shippedKeys[player][4]};
        pollAndStep();
        const PlayerController& controller = *controllers[player];
        EXPECT_EQ(controller.direction, sf::Vector2f(1, 0)) << "player " << player + 1;
        EXPECT_TRUE(controller.dashing) << "player " << player + 1;
        // One impulse, not two: update is not called, so the dash is the only thing that pushes.
        ASSERT_EQ(bodies[player]->impulses.size(), 1u) << "player " << player + 1;
        EXPECT_EQ(bodies[player]->impulses[0], sf::Vector2f(30000, 0)) << "player " << player + 1;
    }
}

TEST(PlayerControllerGamepadTest, GamepadInitBindsTheStickAndButtonXAndNoKeys)
{
    auto device = std::make_shared<ScriptedDevice>();
    device->connected = {0};
    InputManager::getInstance()->setDevice(device);
    // Detection asks the current device, so the scripted one has to be set first.
    InputManager::getInstance()->detectControllers();
    SettingsManager* settings = SettingsManager::getInstance();
    // Player 1 stays on the keyboard, so the one connected gamepad goes to player 2.
    settings->useController = {false, true};
    auto body = scene::addPlayer("Player2", {0, 0});
    auto controller = std::make_shared<PlayerController>(body->owner, 1, 500.0f);
    body->owner->addComponent(controller);

    EXPECT_TRUE(controller->init());
    controller->bindControls();

    InputManager* input = InputManager::getInstance();
    EXPECT_TRUE(controller->actions.empty());
    EXPECT_TRUE(input->keyOwners.empty());
    // The two kinds of key differ here: stick and button actions are stored under the player's
    // index, 1, while registered buttons are stored under the gamepad's own number, 0.
    EXPECT_EQ(input->stickActions.count(1), 1u);
    EXPECT_EQ(input->buttonActions.at(1).at(InputEventType::Pressed).size(), 1u);
    EXPECT_EQ(input->registeredButtons.at(0), std::vector<Button>{Button::X});
}

// A seat on a gamepad gives the stick's lean as it keeps it, and the dash
// button's press in one step's input.
TEST(PlayerControllerGamepadTest, AGamepadSeatGivesItsKeptLeanAndOneDash)
{
    auto device = std::make_shared<ScriptedDevice>();
    device->connected = {0};
    InputManager::getInstance()->setDevice(device);
    InputManager::getInstance()->detectControllers();
    SettingsManager::getInstance()->useController = {true};
    auto body = scene::addPlayer("Player1", {0, 0});
    auto controller = std::make_shared<PlayerController>(body->owner, 0, 500.0f);
    body->owner->addComponent(controller);
    ASSERT_TRUE(controller->init());
    controller->bindControls();

    controller->handleStickMoved(Joystick::LeftStick, {0.5f, -0.25f});
    // Comes after the left stick on purpose of the check: had the right stick counted for
    // steering, its (-1, 0) would have replaced the lean expected below.
    controller->handleStickMoved(Joystick::RightStick, {-1, 0});
    controller->handleButtonPressed(Button::X);
    const SeatInput first = controller->takeInput();
    EXPECT_EQ(first, SeatInput::fromStick({0.5f, -0.25f}, true));
    // Half a lean is kept as 64 and a quarter the other way as -32: whole steps with the sign
    // preserved, negative y being up as on the keys.
    EXPECT_EQ(first.stickX, 64);
    EXPECT_EQ(first.stickY, -32);
    // The lean stays until the stick moves again, while the dash went out with the first input.
    EXPECT_EQ(controller->takeInput(), SeatInput::fromStick({0.5f, -0.25f}, false));
}

TEST(PlayerControllerGamepadTest, TheDashButtonOfTheSettingsIsTheOneRegistered)
{
    auto device = std::make_shared<ScriptedDevice>();
    device->connected = {2};
    InputManager::getInstance()->setDevice(device);
    InputManager::getInstance()->detectControllers();
    SettingsManager* settings = SettingsManager::getInstance();
    settings->useController = {true};
    // getDashButton hands back a reference into the settings, so this assignment changes the
    // stored button. It has to happen before bindControls registers it.
    settings->getDashButton("player1") = Button::A;
    auto body = scene::addPlayer("Player1", {0, 0});
    auto controller = std::make_shared<PlayerController>(body->owner, 0, 500.0f);
    body->owner->addComponent(controller);

    EXPECT_TRUE(controller->init());
    controller->bindControls();
    // The connected gamepad is number 2, so the entry is found under 2 although the player's index
    // is 0. The list holds A alone, so the default X is replaced, not joined.
    EXPECT_EQ(InputManager::getInstance()->registeredButtons.at(2), std::vector<Button>{Button::A});
}
} // namespace
