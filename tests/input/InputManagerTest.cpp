/*
 * Drives the InputManager singleton with a scripted device and checks which callbacks run, in what
 * order and with what values. A typical test adds player objects, registers keys, buttons or
 * sticks, hooks recording callbacks, edits the device's state by hand and calls update() once per
 * poll. Registration decides what is polled, the player's object decides whether its callbacks
 * hear of it, and an optional focus check can make everything read as let go. A button or stick
 * can be registered only once its player has a gamepad, so such tests first list the connected
 * ids, detect them and assign them. The remaining tests cover the name tables, Escape, claims on
 * gamepads and rumble.
 */
#include "input/InputManager.hpp"

#include "gameplay/PlayerController.hpp"
#include "input/InputDevice.hpp"
#include "input/InputTypes.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "support/LogCapture.hpp"
#include "support/ScriptedDevice.hpp"

#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{

// Supplies the first word of the recorded strings, so the expected lists in the tests depend on
// these spellings. The switch has no default; the return after it answers for a value outside the
// four cases.
const char* eventName(InputEventType type)
{
    switch (type)
    {
    case InputEventType::Pressed:
        return "Pressed";
    case InputEventType::Released:
        return "Released";
    case InputEventType::Held:
        return "Held";
    case InputEventType::Idle:
        return "Idle";
    }
    return "?";
}

// The record helpers hook one callback for each entry, so a key polled once for an active player
// leaves one string, and each helper call causes four "Registered action" log lines, which some
// tests count.
const InputEventType allEvents[] = {InputEventType::Pressed, InputEventType::Released, InputEventType::Held,
                                    InputEventType::Idle};

// Shared setup: a fresh scripted device is handed to the singleton manager, and events are
// collected as readable strings. Members are initialised before the constructor body runs, so
// device and input are ready when they are joined there.
class InputManagerTest : public ::testing::Test
{
protected:
    InputManagerTest()
    {
        input->setDevice(device);
        // As the game asks: by the players' objects.
        input->setPlayerCheck(&PlayerController::isPlayerActive);
    }

    // The players' controllers hold their objects, which hold them back.
    ~InputManagerTest() override
    {
        // Clearing the component lists drops the objects' references to their controllers, which
        // breaks the ownership cycle; shared pointers alone would keep both sides alive.
        for (const auto& object : GameObjectManager::getInstance()->objects)
            object->components.clear();
    }

    // Player objects with the player indices 0 to count - 1, in the order
    // the map would add them; all switched on.
    void addPlayers(int count)
    {
        for (int i = 0; i < count; ++i)
            addPlayer(static_cast<unsigned>(i));
    }

    // The controller's index is the player number the registry goes by.
    void addPlayer(unsigned playerIndex)
    {
        auto player = std::make_shared<GameObject>("Player" + std::to_string(playerIndex),
                                                   ObjectType::Play | ObjectType::Player);
        // The controller takes its object as an argument, so the object has to exist before the
        // component can be made and attached.
        player->addComponent(std::make_shared<PlayerController>(player, playerIndex, 500.0f));
        player->setActive(true);
        GameObjectManager::getInstance()->addObject(player);
    }

    // Here player is a position in the manager's list, not the controller's index. The two agree
    // after addPlayers(), which adds 0, 1, 2 in order, but not when a test adds players in another
    // order. A position that does not exist makes at() throw.
    void setPlayerActive(int player, bool active)
    {
        GameObjectManager::getInstance()->players.at(player)->setActive(active);
    }

    // Records every keyboard event the player receives as "Held W".
    void recordKeys(int player)
    {
        for (InputEventType type : allEvents)
        {
            // Hooks callbacks only; the keys themselves are registered by the test, before or
            // after this call. The lambda copies type and player, since both change or end before
            // a poll runs it, and reaches keyEvents through this.
            input->addKeyboardAction(
                type,
                [this, type, player](sf::Keyboard::Key key) {
                    // Each player has a list of its own, so the order between two players is not
                    // recorded. A key code without a name would make at() throw inside the
                    // callback.
                    keyEvents[player].push_back(std::string(eventName(type)) + " " + keyCodeToName.at(key));
                },
                player);
        }
    }

    void recordButtons(int player)
    {
        for (InputEventType type : allEvents)
        {
            // Unlike the keyboard version, the player comes first in this call. All button events
            // go into one list whoever caused them, so a test that recorded two players could not
            // tell them apart.
            input->addButtonAction(player, type, [this, type](Button button) {
                buttonEvents.push_back(std::string(eventName(type)) + " " + buttonNames.at(button));
            });
        }
    }

    // Pops the events recorded since the last call.
    std::vector<std::string> takeKeyEvents(int player)
    {
        // The exchange hands out the list and leaves an empty one, so each check sees just what
        // happened since the one before. Asking for a player with no entry creates an empty list,
        // which reads as no events.
        return std::exchange(keyEvents[player], {});
    }

    // Declared first, so it is already constructed when the other members and the constructor body
    // run.
    LogCapture log;
    // The manager is given this same object, so changing its fields is how a test presses keys,
    // moves sticks or plugs in gamepads.
    std::shared_ptr<ScriptedDevice> device = std::make_shared<ScriptedDevice>();
    InputManager* input = InputManager::getInstance();
    std::map<int, std::vector<std::string>> keyEvents;
    std::vector<std::string> buttonEvents;
};

using Events = std::vector<std::string>;

// Not the hash map's order: the same on every standard library, so that a
// player's movement keys always come before its dash key.
TEST_F(InputManagerTest, KeysArePolledInTheOrderTheyWereRegistered)
{
    addPlayers(2);
    // The two players' keys are interleaved, so the expected order would fail both for polling
    // player by player and for polling by key code.
    const int keys[] = {sf::Keyboard::Up, sf::Keyboard::W, sf::Keyboard::Right, sf::Keyboard::RShift,
                        sf::Keyboard::A, sf::Keyboard::LShift};
    std::vector<std::string> order;
    for (int key : keys)
    {
        const int player = key == sf::Keyboard::W || key == sf::Keyboard::A || key == sf::Keyboard::LShift ? 0 : 1;
        input->registerKey(key, player);
    }
    for (int player : {0, 1})
    {
        // Both players' callbacks append to the one vector, which makes the order across players
        // visible; the fixture's separate lists would hide it.
        input->addKeyboardAction(
            InputEventType::Pressed, [&order](sf::Keyboard::Key key) { order.push_back(keyCodeToName.at(key)); },
            player);
    }
    // All six keys go down before a single update, so each gives one Pressed in that poll and the
    // recorded order is the polling order itself.
    device->keysDown.insert(std::begin(keys), std::end(keys));
    input->update();
    EXPECT_EQ(order, (Events{"Up", "W", "Right", "RShift", "A", "LShift"}));

    // A player bound anew goes to the end.
    input->forgetPlayer(1);
    // Up was first in the order. Forgetting player 1 removes Up, Right and RShift and leaves W, A
    // and LShift in their old order, so the new Up lands behind them.
    input->registerKey(sf::Keyboard::Up, 1);
    EXPECT_EQ(input->keyOrder, (std::vector<int>{sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::LShift,
                                                 sf::Keyboard::Up}));
}

TEST_F(InputManagerTest, KeyEdgesOverFivePolls)
{
    addPlayers(1);
    input->registerKey(sf::Keyboard::W, 0);
    recordKeys(0);

    // Three polls with the key down, then three with it up. The first poll of each run is the edge
    // (Pressed, Released); the rest repeat the state (Held, Idle).
    device->keysDown = {sf::Keyboard::W};
    for (int poll = 0; poll < 3; ++poll)
        input->update();
    device->keysDown.clear();
    input->update();
    input->update();
    input->update();

    EXPECT_EQ(takeKeyEvents(0), (Events{"Pressed W", "Held W", "Held W", "Released W", "Idle W", "Idle W"}));
    EXPECT_TRUE(log.contains("[INFO][InputManager]Registered key W"));
    EXPECT_EQ(log.count("[INFO][InputManager]Registered action for keyboard event"), 4u);
}

TEST_F(InputManagerTest, InactivePlayerGetsNothingButKeepsEdges)
{
    addPlayers(1);
    setPlayerActive(0, false);
    input->registerKey(sf::Keyboard::Up, 0);
    recordKeys(0);

    // The two silent polls still note that Up is down. When the player is switched on, the third
    // poll therefore finds nothing new and reports Held; a Pressed here would make a returning
    // player act on an old key press.
    device->keysDown = {sf::Keyboard::Up};
    input->update();
    input->update();
    EXPECT_TRUE(takeKeyEvents(0).empty());

    setPlayerActive(0, true);
    input->update();
    EXPECT_EQ(takeKeyEvents(0), (Events{"Held Up"}));
}

TEST_F(InputManagerTest, PlayerWithoutObjectGetsNothing)
{
    addPlayers(1);
    // Only index 0 has an object. The key and callbacks for index 2 are accepted, but the player
    // check finds no active player of that index, so nothing is delivered.
    input->registerKey(sf::Keyboard::I, 2);
    recordKeys(2);
    device->keysDown = {sf::Keyboard::I};
    input->update();
    EXPECT_TRUE(takeKeyEvents(2).empty());
}

// List positions and indices differ on purpose: position 0 holds index 2 and position 1 holds
// index 0. A lookup by position would deliver K to player 1, who has no object, and lose player
// 2's I.
TEST_F(InputManagerTest, PlayerNumberIsTheControllersIndexNotTheListPosition)
{
    // As a map with PlayerIDs 2 and 0, in that order, and none with 1.
    addPlayer(2);
    addPlayer(0);
    input->registerKey(sf::Keyboard::I, 2);
    input->registerKey(sf::Keyboard::J, 0);
    input->registerKey(sf::Keyboard::K, 1);
    recordKeys(0);
    recordKeys(1);
    recordKeys(2);
    device->keysDown = {sf::Keyboard::I, sf::Keyboard::J, sf::Keyboard::K};
    input->update();
    EXPECT_EQ(takeKeyEvents(2), (Events{"Pressed I"}));
    EXPECT_EQ(takeKeyEvents(0), (Events{"Pressed J"}));
    EXPECT_TRUE(takeKeyEvents(1).empty());

    // Switching off the first object in the list silences player 3 only.
    setPlayerActive(0, false);
    input->update();
    EXPECT_TRUE(takeKeyEvents(2).empty());
    EXPECT_EQ(takeKeyEvents(0), (Events{"Held J"}));
}

TEST_F(InputManagerTest, FirstOwnerKeepsASharedKey)
{
    addPlayers(2);
    input->registerKey(sf::Keyboard::LShift, 0);
    // The second registration is refused with a warning and changes nothing: the owner stays 0,
    // and player 1's callbacks do not hear the key although they are hooked.
    input->registerKey(sf::Keyboard::LShift, 1);
    recordKeys(0);
    recordKeys(1);

    device->keysDown = {sf::Keyboard::LShift};
    input->update();

    EXPECT_EQ(takeKeyEvents(0), (Events{"Pressed LShift"}));
    EXPECT_TRUE(takeKeyEvents(1).empty());
    EXPECT_EQ(input->keyOwners.at(sf::Keyboard::LShift), 0);
    EXPECT_TRUE(log.contains("[WARNING][InputManager]Can't register already registered key LShift"));
}

TEST_F(InputManagerTest, CallbacksRunInRegistrationOrderAndEmptyOnesAreSkipped)
{
    addPlayers(1);
    input->registerKey(sf::Keyboard::D, 0);
    std::vector<int> calls;
    EXPECT_EQ(input->addKeyboardAction(InputEventType::Pressed, [&](sf::Keyboard::Key) { calls.push_back(1); }, 0), 0u);
    // The returned number is the callback's place in the list for that player and event. The empty
    // one still takes place 1, so the next gets 2, and the poll has to step over it.
    EXPECT_EQ(input->addKeyboardAction(InputEventType::Pressed, KeyCallback(), 0), 1u);
    EXPECT_EQ(input->addKeyboardAction(InputEventType::Pressed, [&](sf::Keyboard::Key) { calls.push_back(3); }, 0), 2u);

    device->keysDown = {sf::Keyboard::D};
    input->update();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(InputManagerTest, CallbackMayRegisterAndResetDuringAPoll)
{
    addPlayers(1);
    for (int key = 0; key < 10; ++key)
        input->registerKey(key, 0);
    // The callback changes the very containers the poll is working through: it adds keys, then
    // empties everything, including the list this callback is stored in. Update must therefore not
    // rely on iterators or references into them across a call.
    input->addKeyboardAction(
        InputEventType::Pressed,
        [this](sf::Keyboard::Key) {
            // Codes 20 to 59 do not overlap the registered 0 to 9, so forty new entries go in and
            // the key containers have to grow in the middle of the poll.
            for (int key = 20; key < 60; ++key)
                input->registerKey(key, 0);
            input->reset();
        },
        0);

    device->keysDown = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    input->update();
    // The reset wins: keys polled after it are not counted as held.
    EXPECT_TRUE(input->keyOwners.empty());
    EXPECT_TRUE(input->pressedKeys.empty());
}

TEST_F(InputManagerTest, GamepadsGoToTheFirstPlayersWhoAsk)
{
    device->connected = {1, 3};
    ASSERT_TRUE(input->init());
    // The set holds the gamepads' own ids, not a count, so gaps are fine. It is ordered, and the
    // lowest id is handed out first: player 0 gets 1 and player 1 gets 3.
    EXPECT_EQ(input->freeControllers, (std::set<unsigned>{1, 3}));

    EXPECT_TRUE(input->assignController(0));
    EXPECT_TRUE(input->assignController(1));
    // Two gamepads for three askers: the third gets false and no entry in controllerOf, and the
    // two registrations below it are then refused.
    EXPECT_FALSE(input->assignController(2));
    input->registerStick(Joystick::LeftStick, 2);
    input->registerButton(Button::X, 2);

    EXPECT_EQ(input->controllerOf.at(0), 1u);
    EXPECT_EQ(input->controllerOf.at(1), 3u);
    EXPECT_EQ(input->controllerOf.count(2), 0u);
    EXPECT_TRUE(input->freeControllers.empty());
    EXPECT_TRUE(input->registeredSticks.empty());
    EXPECT_TRUE(input->registeredButtons.empty());
    EXPECT_TRUE(log.contains("[INFO][InputManager]Initialized!"));
    EXPECT_TRUE(log.contains("[INFO][InputManager]Assigned Controller 1 to player 1"));
    EXPECT_TRUE(log.contains("[INFO][InputManager]Assigned Controller 3 to player 2"));
    // One warning comes from registerStick and one from registerButton. The log counts players
    // from one, so index 2 appears as player 3, while controller ids are printed unchanged.
    EXPECT_EQ(log.count("[WARNING][InputManager]Player 3 doesn't have a controller assigned!"), 2u);
}

TEST_F(InputManagerTest, ResetForgetsEverythingAndDetectsAgain)
{
    addPlayers(1);
    // Everything up to the update gives the containers something to lose: a key, a button and a
    // stick with their callbacks, all three in use when reset() comes.
    device->connected = {0};
    input->init();
    input->registerKey(sf::Keyboard::W, 0);
    recordKeys(0);
    input->assignController(0);
    input->registerButton(Button::A, 0);
    input->registerStick(Joystick::LeftStick, 0);
    input->setStickAction(0, [](Joystick, sf::Vector2f) {});
    recordButtons(0);
    device->keysDown = {sf::Keyboard::W};
    device->buttonsDown = {{0, 0}};
    device->axes[{0, sf::Joystick::X}] = 50;
    input->update();

    // The connected set changes before the reset, so finding exactly 2 free afterwards proves that
    // reset() asks the device again and does not just hand back gamepad 0.
    device->connected = {2};
    input->reset();
    EXPECT_TRUE(input->keyOwners.empty());
    EXPECT_TRUE(input->pressedKeys.empty());
    EXPECT_TRUE(input->keyActions.empty());
    EXPECT_EQ(input->freeControllers, (std::set<unsigned>{2}));
    EXPECT_TRUE(input->controllerOf.empty());
    EXPECT_TRUE(input->registeredSticks.empty());
    EXPECT_TRUE(input->stickPositions.empty());
    EXPECT_TRUE(input->registeredButtons.empty());
    EXPECT_TRUE(input->pressedButtons.empty());
    EXPECT_TRUE(input->stickActions.empty());
    EXPECT_TRUE(input->buttonActions.empty());
}

TEST_F(InputManagerTest, ButtonEdgesAndDuplicates)
{
    addPlayers(1);
    device->connected = {2};
    input->init();
    input->assignController(0);
    input->registerButton(Button::X, 0);
    recordButtons(0);
    EXPECT_EQ(log.count("[INFO][InputManager]Registered action for controller event"), 4u);

    // The pair is gamepad id, then button index: here gamepad 2 and button 2, which is X. The two
    // numbers are equal only by chance.
    device->buttonsDown = {{2, 2}};
    input->update();
    input->update();
    device->buttonsDown.clear();
    input->update();
    input->update();
    EXPECT_EQ(buttonEvents, (Events{"Pressed X", "Held X", "Released X", "Idle X"}));

    // A button registered twice is polled twice in one update.
    buttonEvents.clear();
    input->registerButton(Button::X, 0);
    device->buttonsDown = {{2, 2}};
    input->update();
    // The first of the two polls marks the button as down, so the second, in the same update,
    // already finds it held. Unlike keys and sticks, a repeated button registration is not
    // refused.
    EXPECT_EQ(buttonEvents, (Events{"Pressed X", "Held X"}));
}

TEST_F(InputManagerTest, InactivePlayerGetsNoButtonsButKeepsEdges)
{
    addPlayers(1);
    setPlayerActive(0, false);
    device->connected = {0};
    input->init();
    input->assignController(0);
    input->registerButton(Button::Start, 0);
    recordButtons(0);

    // Button index 7 is Start. Both polls see it down, but only the second may report, and by then
    // the press is old, so it arrives as Held, just as with keys.
    device->buttonsDown = {{0, 7}};
    input->update();
    EXPECT_TRUE(buttonEvents.empty());
    setPlayerActive(0, true);
    input->update();
    EXPECT_EQ(buttonEvents, (Events{"Held Start"}));
}

// Adds a ready player 0 with gamepad 0 and a callback that stores each reported stick position. No
// stick is registered here; each test picks its own, since an unregistered stick is not polled.
class StickTest : public InputManagerTest
{
protected:
    void SetUp() override
    {
        addPlayers(1);
        device->connected = {0};
        input->init();
        input->assignController(0);
        input->setStickAction(0, [this](Joystick stick, sf::Vector2f value) {
            calls.emplace_back(stick, value);
        });
    }

    // Moves a stick to a raw position and polls once.
    void moveTo(sf::Joystick::Axis horizontal, sf::Joystick::Axis vertical, float x, float y)
    {
        // Raw axes run from -100 to 100 and the callback gets them divided by 100. Both axes are
        // set before the one update, so a diagonal move arrives as one report and not as two.
        device->axes[{0, horizontal}] = x;
        device->axes[{0, vertical}] = y;
        input->update();
    }

    // Grows over the whole test and is not emptied between moves, so checks compare its size with
    // a running total.
    std::vector<std::pair<Joystick, sf::Vector2f>> calls;
};

// The dead zone is a circle, and a stick pushed into the corners of a
// square pad reads as pushed all the way, never further: no stick walks
// faster than the keys. Only changes are reported.
TEST_F(StickTest, ReportsChangesOutsideARoundDeadZoneNoFurtherThanAllTheWay)
{
    input->registerStick(Joystick::LeftStick, 0);
    struct Move
    {
        // Printed when a row fails, as the rows have no other label.
        const char* what;
        sf::Vector2f raw;
        bool reported;
        // Only read when reported is true; rows that expect silence leave it at zero.
        sf::Vector2f value;
    };
    // The rows build on each other, as only changes are reported. Inside or outside goes by
    // length: (10, -20) is about 22.4 and counts as the middle, (-15, 20) is exactly 25 and is
    // reported. From (90, 90) comes (0.9, 0.9), about 1.27 long, which is scaled back to length 1,
    // or 0.7071 each way; (100, 100) ends at the same value, so it is no change.
    const Move moves[] = {
        {"resting a little off the middle", {10, -20}, false, {}},
        {"pushed", {60, -10}, true, {0.6f, -0.1f}},
        {"held still", {60, -10}, false, {}},
        {"pushed further", {70, -10}, true, {0.7f, -0.1f}},
        {"back inside the circle", {15, 15}, true, {0, 0}},
        {"resting elsewhere inside", {-5, 0}, false, {}},
        {"at the circle's edge", {-15, 20}, true, {-0.15f, 0.2f}},
        {"into a corner", {90, 90}, true, {0.70710678f, 0.70710678f}},
        {"further into it", {100, 100}, false, {}},
        {"along an axis", {0, -100}, true, {0, -1}},
    };
    std::size_t reported = 0;
    for (const Move& move : moves)
    {
        moveTo(sf::Joystick::X, sf::Joystick::Y, move.raw.x, move.raw.y);
        reported += move.reported ? 1 : 0;
        // Has to stop the test on failure: back() on an empty vector is undefined, and a count
        // that is off once would fail all later rows too.
        ASSERT_EQ(calls.size(), reported) << move.what;
        if (!move.reported)
            continue;
        EXPECT_EQ(calls.back().first, Joystick::LeftStick) << move.what;
        EXPECT_NEAR(calls.back().second.x, move.value.x, 1e-6f) << move.what;
        EXPECT_NEAR(calls.back().second.y, move.value.y, 1e-6f) << move.what;
        const sf::Vector2f v = calls.back().second;
        // Compares the squared length with 1, which needs no square root; the small allowance
        // covers float rounding in the scaled corner value.
        EXPECT_LE(v.x * v.x + v.y * v.y, 1.0f + 1e-6f) << move.what;
    }
}

TEST_F(StickTest, RightStickReadsVerticalAxisFirst)
{
    input->registerStick(Joystick::RightStick, 0);
    input->registerStick(Joystick::RightStick, 0);
    EXPECT_TRUE(log.contains("[WARNING][InputManager]Axis is already registered!"));

    // Forgets the axes read so far, so that the comparison below covers this one poll.
    device->axesRead.clear();
    moveTo(sf::Joystick::U, sf::Joystick::V, -80, 40);
    // Comparing the whole list shows two things: V is read before U, and the stick is read once
    // although it was registered twice.
    EXPECT_EQ(device->axesRead, (std::vector<sf::Joystick::Axis>{sf::Joystick::V, sf::Joystick::U}));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, Joystick::RightStick);
    // (-0.8, 0.4) is about 0.89 long, within the circle of length 1, so the values come through
    // without being scaled back.
    EXPECT_FLOAT_EQ(calls[0].second.x, -0.8f);
    EXPECT_FLOAT_EQ(calls[0].second.y, 0.4f);
}

TEST_F(StickTest, InactivePlayerMovesAreStoredNotReported)
{
    input->registerStick(Joystick::LeftStick, 0);
    setPlayerActive(0, false);
    // The position is stored as the last known one even though the player is off. Without that,
    // the same position after switching on would count as a change and be reported late.
    moveTo(sf::Joystick::X, sf::Joystick::Y, 60, 0);
    EXPECT_TRUE(calls.empty());

    // Held still after coming back: nothing new to report.
    setPlayerActive(0, true);
    moveTo(sf::Joystick::X, sf::Joystick::Y, 60, 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(InputManagerTest, EscapeWithoutAGameIsHarmless)
{
    addPlayers(1);
    input->registerKey(sf::Keyboard::Escape, 0);
    recordKeys(0);
    device->keysDown = {sf::Keyboard::Escape};
    // This test sets neither a quit action nor a focus check, and half a second is short of the
    // quit time. The check does not use up the key either: the update after it still reports a
    // normal press.
    input->checkEscape(0.5f);
    input->update();
    EXPECT_EQ(takeKeyEvents(0), (Events{"Pressed Escape"}));
}

TEST_F(InputManagerTest, HoldingEscapeASecondQuitsOnlyWhileTheWindowHasTheFocus)
{
    int quits = 0;
    bool focus = false;
    input->setQuitAction([&quits] { ++quits; });
    input->setFocusCheck([&focus] { return focus; });
    device->keysDown = {sf::Keyboard::Escape};
    // Two seconds would be long enough to quit, but without the focus no time is counted, so the
    // progress stays at zero and the hold starts only when the focus is there.
    input->checkEscape(2.0f);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(input->escapeProgress(), 0);

    focus = true;
    input->checkEscape(0.6f);
    EXPECT_EQ(quits, 0);
    // Progress is the share of the one second held so far: 0.6 after 0.6 seconds. The next 0.4
    // fills it and triggers the quit action.
    EXPECT_FLOAT_EQ(input->escapeProgress(), 0.6f);
    input->checkEscape(0.4f);
    EXPECT_EQ(quits, 1);
    // Held on, it quits once; let go after quitting, it was no tap.
    input->checkEscape(0.5f);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(input->escapeTapped());
}

TEST_F(InputManagerTest, EscapeLetGoBeforeASecondIsATapAndStartsTheNextHoldAfresh)
{
    int quits = 0;
    input->setQuitAction([&quits] { ++quits; });
    device->keysDown = {sf::Keyboard::Escape};
    input->checkEscape(0.9f);
    device->keysDown.clear();
    // The key is already up in this call, so its 0.1 seconds do not complete the hold: 0.9 counts
    // as a tap and the progress falls back to zero.
    input->checkEscape(0.1f);
    EXPECT_EQ(input->escapeProgress(), 0);
    EXPECT_TRUE(input->escapeTapped());

    device->keysDown = {sf::Keyboard::Escape};
    // This hold adds up to 0.9 on its own and does not quit. Were the first 0.9 still counted, the
    // total would pass one second already in this call.
    input->checkEscape(0.5f);
    input->checkEscape(0.4f);
    EXPECT_EQ(quits, 0);
}

// The window loses the focus while keys, a button and a stick are held, and
// gets it back with them still held.
TEST_F(StickTest, WithoutTheFocusEverythingReadsAsLetGoAndComesBackAsNewPresses)
{
    bool focused = true;
    input->setFocusCheck([&focused] { return focused; });
    // Escape goes to a second player, so that each player's events keep their order.
    addPlayer(1);
    input->registerKey(sf::Keyboard::W, 0);
    input->registerKey(sf::Keyboard::Escape, 1);
    recordKeys(0);
    recordKeys(1);
    input->registerButton(Button::X, 0);
    recordButtons(0);
    input->registerStick(Joystick::LeftStick, 0);

    device->keysDown = {sf::Keyboard::W};
    device->buttonsDown = {{0, 2}};
    moveTo(sf::Joystick::X, sf::Joystick::Y, 60, 0);
    EXPECT_EQ(takeKeyEvents(0), (Events{"Pressed W"}));
    EXPECT_EQ(std::exchange(buttonEvents, {}), (Events{"Pressed X"}));
    ASSERT_EQ(calls.size(), 1u);

    // Only the focus flag changes for W, X and the stick; the device goes on reporting them as
    // held. The Released events and the zero position below come from the manager.
    focused = false;
    device->keysDown = {sf::Keyboard::W, sf::Keyboard::Escape};
    // A gamepad's press heard meanwhile is not the players' either.
    device->gamepadEvents = {{GamepadEvent::Kind::ButtonPressed, 0, Button::X}};
    input->pollGamepadEvents();
    input->update();
    input->update();
    EXPECT_EQ(takeKeyEvents(0), (Events{"Released W", "Idle W"}));
    // The first Idle belongs to the focused poll above, whose events for player 1 were not taken.
    // The other two are the polls without focus, which read Escape as up although the device has
    // it down.
    EXPECT_EQ(takeKeyEvents(1), (Events{"Idle Escape", "Idle Escape", "Idle Escape"}));
    // No Pressed X appears, so the press heard through pollGamepadEvents() while the window was
    // out of focus was dropped, not saved for the next poll.
    EXPECT_EQ(std::exchange(buttonEvents, {}), (Events{"Released X", "Idle X"}));
    ASSERT_EQ(calls.size(), 2u);
    // Losing the focus is one change, from 0.6 to the middle. The second poll without focus finds
    // the stick still there and reports nothing, which keeps the count at two.
    EXPECT_EQ(calls[1].second, sf::Vector2f(0, 0));

    focused = true;
    input->update();
    EXPECT_EQ(takeKeyEvents(0), (Events{"Pressed W"}));
    EXPECT_EQ(takeKeyEvents(1), (Events{"Pressed Escape"}));
    EXPECT_EQ(buttonEvents, (Events{"Pressed X"}));
    ASSERT_EQ(calls.size(), 3u);
    // The last known position is now zero, so the unmoved stick counts as a change and its real
    // value is reported again.
    EXPECT_FLOAT_EQ(calls[2].second.x, 0.6f);
}

namespace
{

sf::Event keyPressedEvent(sf::Keyboard::Key key)
{
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    // In sf::Event the key data shares storage with the data of other event kinds, so type and key
    // have to be set to match. The flags say that no modifier key is down.
    event.key = sf::Event::KeyEvent{key, false, false, false, false};
    return event;
}

GamepadEvent buttonPressedEvent(unsigned id, Button button)
{
    return {GamepadEvent::Kind::ButtonPressed, id, button};
}

} // namespace

// The game polls once per step, and a frame may run none: what the keys did
// between two polls arrives as the events of the frames in between.
TEST_F(InputManagerTest, EveryPressBetweenTwoPollsCountsOnceAndOnlyOnce)
{
    // One row describes the key at the poll before, whether a press event came in between, the key
    // at the poll now, and what that second poll must report.
    struct Case
    {
        const char* description;
        bool downBefore;
        bool pressEvent;
        bool downNow;
        Events events;
    };
    // The event matters only when the key was up before. Up, event, up gives Pressed and Released
    // in a single poll, so a quick tap is not lost; with the key still down the same event gives
    // one Pressed, not two. If the key was down before, the event is the keyboard repeating itself
    // and adds nothing.
    const Case cases[] = {
        {"a tap that came and went between the polls", false, true, false, {"Pressed W", "Released W"}},
        {"a press still held at the poll", false, true, true, {"Pressed W"}},
        {"a press the poll sees without its event", false, false, true, {"Pressed W"}},
        {"a held key's repeated press events", true, true, true, {"Held W"}},
        {"a release after a repeated press event", true, true, false, {"Released W"}},
        {"nothing at all", false, false, false, {"Idle W"}},
    };

    addPlayers(1);
    input->registerKey(sf::Keyboard::W, 0);
    recordKeys(0);
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.description);
        device->keysDown.clear();
        if (testCase.downBefore)
            device->keysDown.insert(sf::Keyboard::W);
        // Sets the state the row starts from. Its own events depend on the row before, so they are
        // thrown away.
        input->update();
        takeKeyEvents(0);

        if (testCase.pressEvent)
            input->handleEvent(keyPressedEvent(sf::Keyboard::W));
        device->keysDown.clear();
        if (testCase.downNow)
            device->keysDown.insert(sf::Keyboard::W);
        input->update();
        EXPECT_EQ(takeKeyEvents(0), testCase.events);
        // The tap is used up: the next poll sees only the keyboard.
        input->update();
        takeKeyEvents(0);
    }

    // A press of a key nobody owns is not kept for later.
    device->keysDown.clear();
    // Q has no owner when the event arrives, so the press is dropped at once. Registering Q
    // afterwards must not bring it back as a Pressed.
    input->handleEvent(keyPressedEvent(sf::Keyboard::Q));
    input->registerKey(sf::Keyboard::Q, 0);
    input->update();
    const Events events = takeKeyEvents(0);
    // Compared as a set, since the order of the two keys is not the point here.
    EXPECT_EQ(std::set<std::string>(events.begin(), events.end()), (std::set<std::string>{"Idle Q", "Idle W"}));
}

TEST_F(InputManagerTest, AButtonTapBetweenTwoPollsCountsOnce)
{
    addPlayers(1);
    device->connected = {2};
    input->detectControllers();
    ASSERT_TRUE(input->assignController(0));
    input->registerButton(Button::X, 0);
    recordButtons(0);

    input->update();
    // Another gamepad's press is not this player's.
    device->gamepadEvents = {buttonPressedEvent(2, Button::X), buttonPressedEvent(1, Button::X)};
    EXPECT_TRUE(input->pollGamepadEvents());
    // The first call drained the queue and returned true because there were events; with nothing
    // left it returns false.
    EXPECT_FALSE(input->pollGamepadEvents());
    input->update();
    input->update();
    // The first update gives Idle, the second gives both Pressed and Released for the tap, and the
    // third is Idle again, so the tap is not repeated.
    EXPECT_EQ(buttonEvents, (std::vector<std::string>{"Idle X", "Pressed X", "Released X", "Idle X"}));
}

TEST_F(InputManagerTest, ResetForgetsTheTapsToo)
{
    addPlayers(1);
    input->registerKey(sf::Keyboard::W, 0);
    input->handleEvent(keyPressedEvent(sf::Keyboard::W));
    input->reset();
    // The reset dropped the key's owner along with the tap, so the key has to be registered again
    // before a poll can say anything about it.
    input->registerKey(sf::Keyboard::W, 0);
    recordKeys(0);
    input->update();
    EXPECT_EQ(takeKeyEvents(0), (Events{"Idle W"}));
}

TEST(InputNameTablesTest, KeyNamesMatchSfmlCodes)
{
    ASSERT_EQ(keyNameToCode.size(), 101u);
    ASSERT_EQ(keyCodeToName.size(), 101u);
    // With 101 entries in each table and each code from 0 to 100 leading to a name and back to
    // itself, the two tables are exact inverses. A duplicate or missing name would break the round
    // trip.
    for (int code = 0; code <= 100; ++code)
        EXPECT_EQ(keyNameToCode.at(keyCodeToName.at(code)), code);

    // The round trip would also pass if two names were swapped in both tables, so these samples
    // tie names to SFML's own codes, some of them as plain numbers.
    const std::pair<const char*, int> samples[] = {
        {"A", sf::Keyboard::A},           {"Z", sf::Keyboard::Z},
        {"Num0", sf::Keyboard::Num0},     {"Num9", sf::Keyboard::Num9},
        {"Escape", 36},                   {"LShift", 38},
        {"RSystem", sf::Keyboard::RSystem}, {"Hyphen", sf::Keyboard::Hyphen},
        {"Space", 57},                    {"Backspace", sf::Keyboard::Backspace},
        {"Divide", sf::Keyboard::Divide}, {"Down", sf::Keyboard::Down},
        {"Numpad0", sf::Keyboard::Numpad0}, {"Numpad9", sf::Keyboard::Numpad9},
        {"F1", sf::Keyboard::F1},         {"F15", sf::Keyboard::F15},
        {"Pause", 100},
    };
    for (const auto& [name, code] : samples)
    {
        EXPECT_EQ(keyNameToCode.at(name), code) << name;
        EXPECT_EQ(keyCodeToName.at(code), name) << code;
    }
    // Names are matched with their case: "lshift" is not found although "LShift" is.
    EXPECT_EQ(keyNameToCode.count("lshift"), 0u);
    EXPECT_THROW(keyCodeToName.at(101), std::out_of_range);
    // SFML uses -1 for an unknown key, so code that looks up a name has to deal with that value
    // before calling at().
    EXPECT_THROW(keyCodeToName.at(-1), std::out_of_range);
}

TEST(InputNameTablesTest, ButtonAndStickNames)
{
    // Listed in the order of the Button values, as the loop casts the position to a Button:
    // position 2 must be X and 7 must be Start. Reordering the enumeration would fail here.
    const std::vector<std::string> expected = {"A",           "B",          "X",           "Y",
                                               "LeftButton",  "RightButton", "Back",        "Start",
                                               "LeftStick",   "RightStick",  "LeftTrigger", "RightTrigger"};
    ASSERT_EQ(buttonNames.size(), expected.size());
    for (unsigned index = 0; index < expected.size(); ++index)
        EXPECT_EQ(buttonNames.at(static_cast<Button>(index)), expected[index]);
    ASSERT_EQ(stickNames.size(), 2u);
    EXPECT_EQ(stickNames.at(Joystick::LeftStick), "LeftStick");
    EXPECT_EQ(stickNames.at(Joystick::RightStick), "RightStick");
}

} // namespace

TEST(InputNameTablesTest, EveryPadStyleNamesEveryButtonAndTellsTheFaceButtonsApart)
{
    for (GamepadStyle style : {GamepadStyle::Xbox, GamepadStyle::PlayStation, GamepadStyle::Nintendo})
    {
        // New sets for each style: names must differ within one pad style, while two styles may
        // share a name.
        std::set<std::string> faceNames;
        std::set<std::string> faceGlyphs;
        for (unsigned index = 0; index < buttonCount; ++index)
        {
            const Button button = static_cast<Button>(index);
            EXPECT_FALSE(padButtonName(button, style).empty());
            EXPECT_FALSE(padButtonGlyph(button, style).empty());
            // The first four button values are A, B, X and Y. A set drops repeats, so a size of 4
            // afterwards means that all four are distinct.
            if (index <= static_cast<unsigned>(Button::Y))
            {
                faceNames.insert(padButtonName(button, style));
                faceGlyphs.insert(padButtonGlyph(button, style));
            }
        }
        EXPECT_EQ(faceNames.size(), 4u);
        EXPECT_EQ(faceGlyphs.size(), 4u);
    }
    // By place: the bottom button is Cross on a PlayStation pad, South on a
    // Nintendo pad (which prints B there); the left one Square and West.
    EXPECT_EQ(padButtonName(Button::A, GamepadStyle::PlayStation), "Cross");
    EXPECT_EQ(padButtonName(Button::X, GamepadStyle::PlayStation), "Square");
    // The escape is the hollow square character, the sign on that button.
    EXPECT_EQ(padButtonGlyph(Button::X, GamepadStyle::PlayStation), "\u25A1");
    EXPECT_EQ(padButtonName(Button::A, GamepadStyle::Nintendo), "South");
    EXPECT_EQ(padButtonName(Button::X, GamepadStyle::Nintendo), "West");
    EXPECT_EQ(padButtonName(Button::Start, GamepadStyle::PlayStation), "Options");
    EXPECT_EQ(padButtonName(Button::X, GamepadStyle::Xbox), "X");
}

// --- Gamepads plugged in and pulled out while the game runs ----------------------

TEST_F(InputManagerTest, ANewGamepadGoesToTheFirstWaitingPlayerOnly)
{
    addPlayers(3);
    device->connected = {0};
    input->detectControllers();
    ASSERT_TRUE(input->assignController(0));
    // Players 2 and 3 wait; each binds itself again when told.
    std::vector<int> told;
    // The actions are set in the order 2, 1, 0, so that being told first cannot come from having
    // been set first: the lowest waiting index has to win.
    for (int player : {2, 1, 0})
    {
        input->setControllerChangeAction(player, [this, player, &told] {
            told.push_back(player);
            // Binding happens inside the notification. Once player 1 has taken gamepad 2 none is
            // free, so player 2 is not told.
            input->assignController(player);
        });
    }

    device->connected = {0, 2};
    input->controllerConnected(2);
    EXPECT_EQ(told, std::vector<int>{1});
    EXPECT_EQ(input->controllerOf.at(1), 2u);
    EXPECT_TRUE(input->freeControllers.empty());

    // The gamepad a player has already, reported again, changes nothing; ids
    // past the fourth are no gamepads of ours.
    input->controllerConnected(0);
    input->controllerConnected(7);
    EXPECT_EQ(told, std::vector<int>{1});
    EXPECT_TRUE(input->freeControllers.empty());

    // Gamepad 3 is not in the device's connected set, yet it is handed out: the id passed in is
    // what counts. Players 0 and 1 have gamepads by now, so only player 2 is told.
    input->controllerConnected(3);
    EXPECT_EQ(told, (std::vector<int>{1, 2}));
    EXPECT_EQ(input->controllerOf.at(2), 3u);
}

TEST_F(InputManagerTest, APulledGamepadTellsOnlyItsPlayerAndIsPolledNoMore)
{
    addPlayers(2);
    device->connected = {0, 1};
    input->detectControllers();
    input->assignController(0);
    input->assignController(1);
    input->registerButton(Button::X, 0);
    input->registerStick(Joystick::LeftStick, 0);
    recordButtons(0);
    std::vector<int> told;
    // These callbacks only note the call and bind nothing, so the state checked below is what the
    // manager does by itself.
    for (int player : {0, 1})
        input->setControllerChangeAction(player, [player, &told] { told.push_back(player); });

    device->connected = {1};
    // The pulled gamepad is made to report X as down. The poll must still stay silent, because the
    // player's button and stick registrations went with the gamepad.
    device->buttonsDown = {{0, static_cast<unsigned>(Button::X)}};
    input->controllerDisconnected(0);
    EXPECT_EQ(told, std::vector<int>{0});
    EXPECT_EQ(input->controllerOf.count(0), 0u);
    EXPECT_EQ(input->controllerOf.at(1), 1u);
    EXPECT_EQ(input->registeredButtons.count(0), 0u);
    EXPECT_EQ(input->registeredSticks.count(0), 0u);
    input->update();
    EXPECT_TRUE(buttonEvents.empty());
    EXPECT_TRUE(log.contains("[INFO][InputManager]Controller 0 disconnected"));
}

TEST_F(InputManagerTest, AForgottenPlayerLosesItsKeysEdgesAndCallbacksAndOthersKeepTheirs)
{
    addPlayers(2);
    input->registerKey(sf::Keyboard::W, 0);
    input->registerKey(sf::Keyboard::Up, 1);
    recordKeys(0);
    recordKeys(1);
    device->keysDown = {sf::Keyboard::W, sf::Keyboard::Up};
    input->update();

    input->forgetPlayer(0);
    EXPECT_EQ(input->keyOwners.count(sf::Keyboard::W), 0u);
    EXPECT_EQ(input->pressedKeys.count(sf::Keyboard::W), 0u);
    EXPECT_EQ(input->keyActions.count(0), 0u);
    // Both players' events from the first update are dropped, so that the lists below hold only
    // what comes after player 0 was forgotten.
    takeKeyEvents(0);
    takeKeyEvents(1);
    input->update();
    EXPECT_TRUE(takeKeyEvents(0).empty());
    // Held, not Pressed: forgetting player 0 left the other player's record of pressed keys alone.
    EXPECT_EQ(takeKeyEvents(1), Events{"Held Up"});

    // Its key can now go to someone else, who sees it go down afresh.
    input->registerKey(sf::Keyboard::W, 1);
    input->update();
    Events events = takeKeyEvents(1);
    // Sorting makes the comparison independent of the polling order, which is tested elsewhere.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (Events{"Held Up", "Pressed W"}));
}

// --- Which gamepad plays which player -------------------------------------------

namespace
{

// Fills in a press the way the claim tests need it: the gamepad, the menu command that belongs to
// the button, and the button's number.
MenuInput::Press pressOf(unsigned gamepad, Button button)
{
    return {gamepad, MenuInput::commandForButton(static_cast<unsigned>(button)), static_cast<int>(button)};
}

} // namespace

TEST_F(InputManagerTest, APressOfAOrStartClaimsAnUnclaimedGamepadForTheFirstWaitingPlayer)
{
    device->connected = {0, 1, 2};
    input->detectControllers();
    // The position is the player index, so players 1 and 2 wait. The list stays the same for all
    // calls below; a player who already has a claim is passed over even though it is still marked
    // here.
    const std::vector<bool> waiting = {false, true, true, false};

    // Only A and Start claim; B, a direction and the other buttons do not.
    EXPECT_EQ(input->claimByPress(pressOf(2, Button::B), waiting), -1);
    EXPECT_EQ(input->claimByPress(pressOf(2, Button::X), waiting), -1);
    // A direction comes with no button, which is written as -1, so it can match neither A nor
    // Start.
    EXPECT_EQ(input->claimByPress({2, MenuCommand::Down, -1}, waiting), -1);
    EXPECT_TRUE(input->claims.empty());

    EXPECT_EQ(input->claimByPress(pressOf(2, Button::A), waiting), 1);
    // The same gamepad again claims nothing more; the next gamepad goes to
    // the next waiting player, and then no one waits.
    EXPECT_EQ(input->claimByPress(pressOf(2, Button::Start), waiting), -1);
    EXPECT_EQ(input->claimByPress(pressOf(0, Button::Start), waiting), 2);
    // Gamepad 1 is still unclaimed, but both waiting players have claims by now, so the answer is
    // -1 for lack of a player.
    EXPECT_EQ(input->claimByPress(pressOf(1, Button::A), waiting), -1);
    // Claims go from player to gamepad: player 1 has gamepad 2 and player 2 has gamepad 0. The
    // next call looks the same thing up from the gamepad's side.
    EXPECT_EQ(input->claims, (std::map<int, unsigned>{{1, 2}, {2, 0}}));
    EXPECT_EQ(input->claimingPlayer(2), 1);
    EXPECT_EQ(input->claimingPlayer(1), -1);
    EXPECT_TRUE(log.contains("[INFO][InputManager]Player 2 claimed controller 2"));
}

TEST_F(InputManagerTest, ClaimedGamepadsGoToTheirPlayersInEveryGameAndTheOthersLowestFirst)
{
    addPlayers(3);
    device->connected = {0, 1, 2};
    input->detectControllers();
    // The player comes first, then the gamepad. Both claims go against the lowest-first rule, so
    // they cannot be met by accident.
    input->claimController(2, 0);
    input->claimController(0, 2);

    for (int game = 0; game < 2; ++game)
    {
        SCOPED_TRACE(game);
        // A reset ends the assignments and detects the gamepads again, but keeps the claims; the
        // second round shows that they last.
        input->reset();
        // Player 2 has no claim: it takes the lowest gamepad no one claimed,
        // whatever the order the players ask in.
        for (int player : {1, 2, 0})
            ASSERT_TRUE(input->assignController(player));
        EXPECT_EQ(input->controllerOf, (std::unordered_map<int, unsigned>{{0, 2}, {1, 1}, {2, 0}}));
        // Being assigned a gamepad must not create a claim, or the next game would treat a chance
        // assignment as a choice.
        EXPECT_EQ(input->claimedController(1), std::nullopt) << "a gamepad given out is not claimed";
    }

    // A claim moves a gamepad from one player to another (and lets go of the
    // claimer's old one); a player that lets its gamepad go takes the lowest
    // free one no one claimed.
    input->claimController(1, 1);
    input->claimController(1, 2);
    EXPECT_EQ(input->claimedController(0), std::nullopt);
    input->releaseClaim(2);
    input->reset();
    ASSERT_TRUE(input->assignController(1));
    ASSERT_TRUE(input->assignController(0));
    EXPECT_EQ(input->controllerOf.at(1), 2u);
    EXPECT_EQ(input->controllerOf.at(0), 0u);
    // Player 2 let go of its old gamepad when it claimed another: player 3 takes it.
    ASSERT_TRUE(input->assignController(2));
    EXPECT_EQ(input->controllerOf.at(2), 1u);
}

TEST_F(InputManagerTest, APulledGamepadLosesItsClaimAndComesBackAsANewGamepad)
{
    addPlayers(2);
    device->connected = {0, 1};
    input->detectControllers();
    // Player 1 claims and gets gamepad 0, while player 0 gets none. Gamepad 1 stays free as the
    // replacement used below.
    input->claimController(1, 0);
    ASSERT_TRUE(input->assignController(1));
    std::vector<int> told;
    for (int player : {0, 1})
        input->setControllerChangeAction(player, [this, player, &told] {
            told.push_back(player);
            // The old bindings are cleared before a new gamepad is taken. Both calls go back into
            // the manager while it is still handling the gamepad event.
            input->forgetPlayer(player);
            input->assignController(player);
        });

    device->connected = {1};
    device->gamepadEvents = {{GamepadEvent::Kind::Disconnected, 0, Button::A}};
    EXPECT_TRUE(input->pollGamepadEvents());
    // Only the player who lost the gamepad is told. Player 0 was waiting too, but no new gamepad
    // arrived for it.
    EXPECT_EQ(told, std::vector<int>{1});
    EXPECT_EQ(input->controllerOf.at(1), 1u) << "player 2 took the other gamepad, which no one had claimed";
    EXPECT_TRUE(input->claims.empty());

    // Plugged in again it is a new gamepad: it goes to the player waiting.
    told.clear();
    device->connected = {0, 1};
    device->gamepadEvents = {{GamepadEvent::Kind::Connected, 0, Button::A}};
    EXPECT_TRUE(input->pollGamepadEvents());
    // The dropped claim is not restored: player 1 already plays with gamepad 1, so the returning
    // gamepad 0 goes to player 0, who has none.
    EXPECT_EQ(told, std::vector<int>{0});
    EXPECT_EQ(input->controllerOf.at(0), 0u);
}

TEST_F(InputManagerTest, RumbleShakesThePlayersOwnGamepadWhileTheSettingsAllowIt)
{
    addPlayers(3);
    device->connected = {0, 3};
    input->detectControllers();
    // Claimed before anything is assigned, so player 1 gets gamepad 3. Player and gamepad numbers
    // then differ, and a rumble sent to the player's number instead of its gamepad would show.
    input->claimController(1, 3);
    ASSERT_TRUE(input->assignController(1));
    ASSERT_TRUE(input->assignController(0));
    const Rumble shake{0.5f, 1.0f, 200};

    input->rumble(1, shake);
    // Player 3 plays with the keys: nothing shakes.
    input->rumble(2, shake);
    ASSERT_EQ(device->rumbles.size(), 1u);
    EXPECT_EQ(device->rumbles[0].first, 3u);
    EXPECT_EQ(device->rumbles[0].second.milliseconds, 200u);

    // getRumble() hands out a reference, so this assignment changes the setting itself.
    SettingsManager::getInstance()->getRumble() = false;
    input->rumble(0, shake);
    input->rumble(1, shake);
    // Both players have gamepads, so the setting alone holds back these two calls, and the count
    // stays at the one rumble from before.
    EXPECT_EQ(device->rumbles.size(), 1u);
}
