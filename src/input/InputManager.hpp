#pragma once

#include "input/InputTypes.hpp"
#include "input/MenuInput.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class InputDevice;

namespace sf
{
class Event;
}

// Turns the polled keyboard and gamepad state into per-player callbacks.
// Players own keys, or one gamepad with some of its buttons and sticks; only
// players the game says are active get called. Holding Escape for a second
// quits; a shorter tap is the screens' to use.
// Keys are polled in the order they were registered, and a gamepad's sticks
// before its buttons, so one poll means the same on every standard library.
// The game polls once per simulation step; presses that come and go between
// two polls are caught from the window's events, so a short tap still counts.
class InputManager
{
public:
    static InputManager* getInstance();
    // Forgets every binding, callback and gamepad, and reads the real devices
    // again: the state it was made in.
    void clear();

    // Opens the gamepads (through SDL, unless a test has set a device of its
    // own) and detects those connected; always succeeds: without gamepads
    // the keys still play.
    bool init();
    // Rebuilds the free gamepads from those connected now (ids 0 to 3).
    void detectControllers();
    // Forgets every key, gamepad and callback, and detects the gamepads
    // again; the gamepads the players claimed stay theirs.
    void reset();
    // One poll of every registered key, button and stick, with the presses
    // seen in events since the last poll.
    void update();
    // Notes key presses, for the next poll.
    void handleEvent(const sf::Event& event);
    // Gamepads plugged in or pulled out, and gamepad buttons pressed (for
    // the next poll), since the last call; true when there was any. Called
    // once per frame with the window's events.
    bool pollGamepadEvents();
    // Counts how long Escape has been down, `elapsed` more seconds since the
    // last check, and quits once it reaches escapeHoldToQuit.
    void checkEscape(float elapsed);
    // How far the hold of Escape has come towards quitting, 0 to 1.
    float escapeProgress() const;
    // Escape let go (from the window's event) before it quit: a tap, which
    // the screens take as Back or Pause. Forgets the hold.
    bool escapeTapped();

    // The first player to ask keeps the key.
    void registerKey(int key, int player);
    // Returns the position of the callback in the player's list for that type.
    std::size_t addKeyboardAction(InputEventType type, KeyCallback callback, int player);
    // Gives the player the gamepad it claimed, or else, for this game, the
    // lowest free one no player has claimed; false when there is none.
    bool assignController(int player);
    void registerStick(Joystick stick, int player);
    void registerButton(Button button, int player);
    void setStickAction(int player, StickCallback callback);
    // Returns the position of the callback in the player's list for that type.
    std::size_t addButtonAction(int player, InputEventType type, ButtonCallback callback);

    // Where the key, button and axis states come from: until init the
    // keyboard alone; a device set here stays instead of SDL's.
    void setDevice(std::shared_ptr<InputDevice> device);
    // Whether the game's window has the focus; while it has not, every key
    // and button reads as up and every stick as centred, Escape included.
    // Without a check the devices always count.
    void setFocusCheck(std::function<bool()> check);
    // Whether a player (by index) is in the game now; only those get their
    // callbacks. Without a check every player is.
    void setPlayerCheck(std::function<bool(int player)> check);
    // What holding Escape does; without an action nothing.
    void setQuitAction(std::function<void()> action);

    // Gamepads plugged in or pulled out while the game runs. A new gamepad
    // becomes free and goes to the first player waiting for one; a player
    // whose gamepad goes away is told, so that it can bind the keyboard.
    void controllerConnected(unsigned id);
    void controllerDisconnected(unsigned id);
    // Called when a gamepad the player waits for arrives, or when the
    // player's gamepad goes away. Forgotten by reset.
    void setControllerChangeAction(int player, std::function<void()> action);
    // Drops the player's keys, gamepad and callbacks (its gamepad is not
    // freed), so that it can bind itself anew.
    void forgetPlayer(int player);
    // The gamepads connected now, ascending.
    std::vector<unsigned> connectedControllers();

    // A player claims a gamepad, which then plays that player in every game
    // until the player lets it go or it is pulled out; any gamepad can play
    // any player. A gamepad another player had claimed moves over.
    void claimController(int player, unsigned id);
    void releaseClaim(int player);
    std::optional<unsigned> claimedController(int player) const;
    // The player who claimed the gamepad, or -1.
    int claimingPlayer(unsigned id) const;
    // For a screen's every gamepad press: A or Start on a gamepad no player
    // has claimed claims it for the lowest player index whose `waiting`
    // entry is true and who has no gamepad claimed yet. `waiting` has one
    // entry per player: the empty seats on the join screen, the ticked
    // Controller boxes on Options. Returns that player, or -1 when the press
    // claims nothing and is the screen's to use as any other press.
    int claimByPress(const MenuInput::Press& press, const std::vector<bool>& waiting);
    // How the gamepad names its buttons, and its own name.
    GamepadStyle gamepadStyle(unsigned id);
    std::string gamepadName(unsigned id);
    // Shakes the player's gamepad where it has motors, unless the settings
    // turn rumble off; nothing for a player on the keys.
    void rumble(int player, const Rumble& rumble);

    // What the menu controls of every gamepad did since the last call.
    std::vector<MenuInput::Press> pollMenu();

    static constexpr unsigned controllerCount = 4;
    // SFML axes run from -100 to 100; a stick pushed less far than this from
    // the middle, in any direction, is at rest.
    static constexpr float deadZone = 25.0f;
    static constexpr float axisRange = 100.0f;
    static constexpr int escapeKey = 36;
    static constexpr float escapeHoldToQuit = 1.0f;

    std::unordered_map<int, int> keyOwners;
    // The keys of keyOwners in the order they were registered.
    std::vector<int> keyOrder;
    // Registered keys that were down at the previous poll.
    std::unordered_set<int> pressedKeys;
    std::unordered_map<int, std::unordered_map<InputEventType, std::vector<KeyCallback>>> keyActions;
    // Connected gamepads no player has yet.
    std::set<unsigned> freeControllers;
    std::unordered_map<int, unsigned> controllerOf;
    std::unordered_map<unsigned, std::unordered_set<Joystick>> registeredSticks;
    // Last reported position per gamepad and stick, raw units after the dead
    // zone, no further from the middle than the axes' range.
    std::unordered_map<unsigned, std::unordered_map<Joystick, sf::Vector2f>> stickPositions;
    // Duplicates are kept: a button registered twice is polled twice.
    std::unordered_map<unsigned, std::vector<Button>> registeredButtons;
    std::unordered_map<unsigned, std::unordered_set<Button>> pressedButtons;
    // Pressed in an event since the last poll: a key or button that is up
    // again by the poll still gets its Pressed and Released.
    std::unordered_set<int> tappedKeys;
    std::unordered_map<unsigned, std::unordered_set<Button>> tappedButtons;
    std::unordered_map<int, StickCallback> stickActions;
    std::unordered_map<int, std::unordered_map<InputEventType, std::vector<ButtonCallback>>> buttonActions;
    // Players that want to hear of gamepads coming and going, by player index.
    std::map<int, std::function<void()>> controllerChangeActions;
    // Player index to the gamepad it claimed; unlike controllerOf, kept from
    // one game to the next.
    std::map<int, unsigned> claims;
    MenuInput menuInput;

private:
    InputManager();

    void pollKeys();
    void pollButtons(int player, unsigned id, bool active);
    void pollSticks(int player, unsigned id, bool active);
    // False once a callback has reset the registry or moved the gamepad.
    bool ownsController(int player, unsigned id) const;
    bool isActive(int player) const;

    std::shared_ptr<InputDevice> device;
    // Set by setDevice: init then keeps that device.
    bool deviceChosen = false;
    std::function<bool()> focusCheck;
    std::function<bool(int player)> playerCheck;
    std::function<void()> quitAction;
    // The focus as read at the start of the current poll.
    bool focused = true;
    // Seconds Escape has been held, and whether that hold has quit.
    float escapeHeld = 0;
    bool escapeQuit = false;
};
