/*
 * Turns the state of keyboard and gamepads into callbacks. Registration fills tables of keys,
 * buttons and sticks; update() compares the device's state with that of the previous poll and
 * calls what the tables hold for each change. Events feed the same path: presses are noted as
 * taps, which the next update() merges in and then drops. Gamepads pass from freeControllers to
 * controllerOf, and claims steer who gets which. assignController has to come before
 * registerButton and registerStick, which look the gamepad up in controllerOf. Callbacks may
 * change the tables during a poll, so the loops walk copies and check ownership again.
 */
#include "input/InputManager.hpp"

#include "core/Debug.hpp"
#include "input/SdlInputDevice.hpp"
#include "input/SettingsManager.hpp"
#include "input/SfmlInputDevice.hpp"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace
{

// A stick at rest inside the dead zone, wherever it leans; pushed past the
// axes' range (a square pad's corners) it counts as pushed all the way, so
// no stick walks faster than the keys.
sf::Vector2f stickPosition(float x, float y)
{
    // The length of the push decides, not each axis alone: (20, 10) has length 22.4 and gives (0,
    // 0), (60, 80) has length 100 and passes unchanged, and (100, 100) has length 141.4 and
    // shrinks to about (70.7, 70.7), keeping its direction.
    const float distance = std::sqrt(x * x + y * y);
    if (distance < InputManager::deadZone)
        return sf::Vector2f(0, 0);
    if (distance > InputManager::axisRange)
        return sf::Vector2f(x, y) * (InputManager::axisRange / distance);
    return sf::Vector2f(x, y);
}

// Players may bring their own mappings, beside their settings.
std::string mappingFilePath()
{
    const std::string& settings = SettingsManager::getInstance()->settingsPath;
    // Keeps the slash: "conf/settings.txt" gives "conf/gamecontrollerdb.txt", while a path without
    // a slash gives the bare file name, looked up in the working directory.
    const std::size_t slash = settings.rfind('/');
    return (slash == std::string::npos ? std::string() : settings.substr(0, slash + 1)) + "gamecontrollerdb.txt";
}

// Idle is an event like the other three: callbacks added for it run on every poll that finds the
// key up twice in a row.
InputEventType edge(bool downNow, bool downBefore)
{
    if (downNow)
        return downBefore ? InputEventType::Held : InputEventType::Pressed;
    return downBefore ? InputEventType::Released : InputEventType::Idle;
}

// The events of one poll: a tap that began and ended since the last poll is
// a Pressed and a Released; otherwise the one edge between the two polls.
std::vector<InputEventType> edges(bool downNow, bool downBefore, bool tapped)
{
    // A tap matters only if both polls saw the key up. If it was down at either one, the plain
    // edge already tells of the press: down before, up now and tapped gives just Released.
    if (tapped && !downNow && !downBefore)
        return {InputEventType::Pressed, InputEventType::Released};
    return {edge(downNow, downBefore)};
}

} // namespace

bool InputManager::ownsController(int player, unsigned id) const
{
    auto controller = controllerOf.find(player);
    return controller != controllerOf.end() && controller->second == id;
}

// Puts a device in place from the start, so that calls made before init() have one to ask.
InputManager::InputManager() : device(std::make_shared<SfmlInputDevice>())
{
    Debug::log<InputManager>("Constructed", LogLevel::Info);
}

InputManager* InputManager::getInstance()
{
    // Made at the first call and kept until the program ends, so the pointer may be stored.
    static InputManager instance;
    return &instance;
}

void InputManager::clear()
{
    // Has to come before reset(), which asks the device for its gamepads.
    device = std::make_shared<SfmlInputDevice>();
    deviceChosen = false;
    focusCheck = nullptr;
    playerCheck = nullptr;
    quitAction = nullptr;
    focused = true;
    escapeHeld = 0;
    escapeQuit = false;
    reset();
    // reset() has just filled this set from the device and leaves the claims alone, so both are
    // emptied here.
    freeControllers.clear();
    claims.clear();
    menuInput = MenuInput();
}

bool InputManager::init()
{
    // A device given to setDevice() must be set before this point to be used instead of SDL's.
    if (!deviceChosen)
        device = std::make_shared<SdlInputDevice>(mappingFilePath());
    // The gamepads already plugged in arrive as events.
    pollGamepadEvents();
    detectControllers();
    Debug::log<InputManager>("Initialized!", LogLevel::Info);
    return true;
}

// Looks only at the device, not at controllerOf, so a gamepad some player already has would be
// listed as free too. reset() therefore empties controllerOf along with it.
void InputManager::detectControllers()
{
    freeControllers.clear();
    for (unsigned id = 0; id < controllerCount; ++id)
    {
        if (device->isJoystickConnected(id))
            freeControllers.insert(id);
    }
}

// Leaves the device, focusCheck, playerCheck, quitAction, menuInput and the Escape hold as they
// are; only clear() drops those. A callback may call this in the middle of a poll.
void InputManager::reset()
{
    keyOwners.clear();
    keyOrder.clear();
    pressedKeys.clear();
    keyActions.clear();
    detectControllers();
    controllerOf.clear();
    registeredSticks.clear();
    stickPositions.clear();
    registeredButtons.clear();
    pressedButtons.clear();
    // Taps go as well, or a press made before the reset would reach a binding made after it.
    tappedKeys.clear();
    tappedButtons.clear();
    stickActions.clear();
    buttonActions.clear();
    controllerChangeActions.clear();
}

void InputManager::controllerConnected(unsigned id)
{
    if (id >= controllerCount)
        return;
    Debug::log<InputManager>("Controller " + std::to_string(id) + " connected", LogLevel::Info);
    // A gamepad that already has a player must not become free, or assignController could give it
    // to a second one.
    for (const auto& owned : controllerOf)
    {
        if (owned.second == id)
            return;
    }
    freeControllers.insert(id);

    // The actions bind anew and may change the registry: walk a copy, and
    // only hand out what is still free.
    const std::map<int, std::function<void()>> actions = controllerChangeActions;
    // The map is ordered, so the lowest player index is asked first. With players 0 and 2 waiting
    // for one gamepad, player 0's action takes it through assignController, the free set is empty
    // and the loop ends before player 2.
    for (const auto& [player, action] : actions)
    {
        if (freeControllers.empty())
            break;
        // Reads the live controllerOf, not a copy, because an earlier action may have given this
        // player a gamepad.
        if (controllerOf.count(player) == 0 && action)
            action();
    }
}

// Clears all traces of the gamepad before telling its player, so the player's action sees the
// registry without it and can bind the keys or another free gamepad.
void InputManager::controllerDisconnected(unsigned id)
{
    if (id >= controllerCount)
        return;
    Debug::log<InputManager>("Controller " + std::to_string(id) + " disconnected", LogLevel::Info);
    freeControllers.erase(id);
    // Whatever is plugged in next may be another pad.
    const int claimer = claimingPlayer(id);
    if (claimer >= 0)
        claims.erase(claimer);
    menuInput.forget(id);
    registeredSticks.erase(id);
    stickPositions.erase(id);
    registeredButtons.erase(id);
    pressedButtons.erase(id);

    // The owner is only noted in the loop and erased after it, since erasing inside would
    // invalidate the iterator the loop stands on.
    int owner = -1;
    for (const auto& [player, controller] : controllerOf)
    {
        if (controller == id)
            owner = player;
    }
    if (owner < 0)
        return;
    controllerOf.erase(owner);
    auto action = controllerChangeActions.find(owner);
    if (action != controllerChangeActions.end() && action->second)
    {
        // The action may replace or forget its own entry, which would destroy the function while
        // it runs, so a copy is called.
        std::function<void()> call = action->second;
        call();
    }
}

void InputManager::setControllerChangeAction(int player, std::function<void()> action)
{
    controllerChangeActions[player] = std::move(action);
}

// The player's claim and its controllerChangeActions entry stay, so it can get its claimed gamepad
// later and still hears of gamepads coming and going.
void InputManager::forgetPlayer(int player)
{
    for (auto it = keyOwners.begin(); it != keyOwners.end();)
    {
        if (it->second == player)
        {
            pressedKeys.erase(it->first);
            // keyOrder and keyOwners must hold the same keys: pollKeys looks each key of the first
            // up in the second with at(), which throws for a missing one.
            keyOrder.erase(std::remove(keyOrder.begin(), keyOrder.end(), it->first), keyOrder.end());
            it = keyOwners.erase(it);
        }
        else
        {
            ++it;
        }
    }
    keyActions.erase(player);

    // These tables are filed under the gamepad's id, so they are cleared while controllerOf can
    // still tell it; that entry goes last.
    auto controller = controllerOf.find(player);
    if (controller != controllerOf.end())
    {
        registeredSticks.erase(controller->second);
        stickPositions.erase(controller->second);
        registeredButtons.erase(controller->second);
        pressedButtons.erase(controller->second);
        controllerOf.erase(controller);
    }
    stickActions.erase(player);
    buttonActions.erase(player);
}

// Asks the device directly, so gamepads that players already have are included, unlike in
// freeControllers.
std::vector<unsigned> InputManager::connectedControllers()
{
    std::vector<unsigned> connected;
    for (unsigned id = 0; id < controllerCount; ++id)
    {
        if (device->isJoystickConnected(id))
            connected.push_back(id);
    }
    return connected;
}

// Keeps claims one to one. If player 0 holds gamepad 1 and player 2 claims it, player 0 is left
// with none; a gamepad player 2 had claimed before becomes unclaimed. controllerOf is not touched,
// so a claim takes effect at the next assignController.
void InputManager::claimController(int player, unsigned id)
{
    const int previous = claimingPlayer(id);
    if (previous == player)
        return;
    if (previous >= 0)
        claims.erase(previous);
    claims[player] = id;
    Debug::log<InputManager>("Player " + std::to_string(player + 1) + " claimed controller " + std::to_string(id),
                             LogLevel::Info);
}

void InputManager::releaseClaim(int player)
{
    claims.erase(player);
}

std::optional<unsigned> InputManager::claimedController(int player) const
{
    auto claim = claims.find(player);
    if (claim == claims.end())
        return std::nullopt;
    return claim->second;
}

// Claims are filed by player, hence the search; claimController sees to it that at most one entry
// matches.
int InputManager::claimingPlayer(unsigned id) const
{
    for (const auto& [player, claimed] : claims)
    {
        if (claimed == id)
            return player;
    }
    return -1;
}

int InputManager::claimByPress(const MenuInput::Press& press, const std::vector<bool>& waiting)
{
    const bool claimingButton =
        press.button == static_cast<int>(Button::A) || press.button == static_cast<int>(Button::Start);
    if (!claimingButton || claimingPlayer(press.gamepad) >= 0)
        return -1;
    // With waiting {false, true, true} and player 1 already holding a claim, the press goes to
    // player 2.
    for (std::size_t player = 0; player < waiting.size(); ++player)
    {
        if (waiting[player] && claims.count(static_cast<int>(player)) == 0)
        {
            claimController(static_cast<int>(player), press.gamepad);
            return static_cast<int>(player);
        }
    }
    return -1;
}

GamepadStyle InputManager::gamepadStyle(unsigned id)
{
    return device->getGamepadStyle(id);
}

std::string InputManager::gamepadName(unsigned id)
{
    return device->getGamepadName(id);
}

// The setting is read at each call, so switching rumble off works at once. The device's answer is
// dropped: a gamepad without motors just stays still.
void InputManager::rumble(int player, const Rumble& rumble)
{
    auto controller = controllerOf.find(player);
    if (controller == controllerOf.end() || !SettingsManager::getInstance()->getRumble())
        return;
    device->rumble(controller->second, rumble);
}

std::vector<MenuInput::Press> InputManager::pollMenu()
{
    return menuInput.poll(*device);
}

// key must be in keyCodeToName (0 to 100), as at() throws for any other code, such as
// sf::Keyboard::Unknown (-1). A player who registers its own key again gets the warning too, and
// keyOrder gains no second entry.
void InputManager::registerKey(int key, int player)
{
    if (keyOwners.emplace(key, player).second)
    {
        keyOrder.push_back(key);
        Debug::log<InputManager>("Registered key " + keyCodeToName.at(key), LogLevel::Info);
    }
    else
        Debug::log<InputManager>("Can't register already registered key " + keyCodeToName.at(key), LogLevel::Warning);
}

// Callbacks belong to a player and an event type, not to one key: each runs for all the player's
// keys and tells them apart by its argument.
std::size_t InputManager::addKeyboardAction(InputEventType type, KeyCallback callback, int player)
{
    std::vector<KeyCallback>& callbacks = keyActions[player][type];
    callbacks.push_back(std::move(callback));
    Debug::log<InputManager>("Registered action for keyboard event", LogLevel::Info);
    return callbacks.size() - 1;
}

bool InputManager::assignController(int player)
{
    unsigned id = 0;
    auto claim = claims.find(player);
    // A claim counts only while its gamepad is free; otherwise the player falls back to an
    // unclaimed one. With 0, 1 and 2 free and 0 claimed by player 1, player 0 gets 1, the lowest
    // in the ordered set that nobody claimed.
    if (claim != claims.end() && freeControllers.count(claim->second) > 0)
    {
        id = claim->second;
    }
    else
    {
        // Another player's claim is kept for that player, whether it plays or not.
        auto unclaimed = std::find_if(freeControllers.begin(), freeControllers.end(),
                                      [this](unsigned candidate) { return claimingPlayer(candidate) < 0; });
        if (unclaimed == freeControllers.end())
            return false;
        id = *unclaimed;
    }

    // A gamepad the player had before is not handed back: it stays unused until the next reset.
    freeControllers.erase(id);
    controllerOf[player] = id;
    Debug::log<InputManager>("Assigned Controller " + std::to_string(id) + " to player " + std::to_string(player + 1),
                             LogLevel::Info);
    return true;
}

void InputManager::registerStick(Joystick stick, int player)
{
    // Sticks are filed under the gamepad's id, so they are lost when it is pulled out and must be
    // registered again on the next one.
    auto controller = controllerOf.find(player);
    if (controller == controllerOf.end())
    {
        Debug::log<InputManager>("Player " + std::to_string(player + 1) + " doesn't have a controller assigned!",
                                 LogLevel::Warning);
        return;
    }
    if (!registeredSticks[controller->second].insert(stick).second)
        Debug::log<InputManager>("Axis is already registered!", LogLevel::Warning);
}

void InputManager::registerButton(Button button, int player)
{
    auto controller = controllerOf.find(player);
    if (controller == controllerOf.end())
    {
        Debug::log<InputManager>("Player " + std::to_string(player + 1) + " doesn't have a controller assigned!",
                                 LogLevel::Warning);
        return;
    }
    registeredButtons[controller->second].push_back(button);
}

// There is one action per player for both sticks; a second call replaces the first.
void InputManager::setStickAction(int player, StickCallback callback)
{
    stickActions[player] = std::move(callback);
    Debug::log<InputManager>("Registered action for controller event", LogLevel::Info);
}

std::size_t InputManager::addButtonAction(int player, InputEventType type, ButtonCallback callback)
{
    std::vector<ButtonCallback>& callbacks = buttonActions[player][type];
    callbacks.push_back(std::move(callback));
    Debug::log<InputManager>("Registered action for controller event", LogLevel::Info);
    return callbacks.size() - 1;
}

// The device must not be null, as it is used unchecked. Its gamepads become free only with the
// next init(), reset() or detectControllers().
void InputManager::setDevice(std::shared_ptr<InputDevice> newDevice)
{
    device = std::move(newDevice);
    deviceChosen = true;
}

void InputManager::setFocusCheck(std::function<bool()> check)
{
    focusCheck = std::move(check);
}

void InputManager::setPlayerCheck(std::function<bool(int player)> check)
{
    playerCheck = std::move(check);
}

void InputManager::setQuitAction(std::function<void()> action)
{
    quitAction = std::move(action);
}

bool InputManager::isActive(int player) const
{
    return !playerCheck || playerCheck(player);
}

// Several presses between two polls count as one, since the set holds a key once. Repeated events
// from a held key do no harm, because edges() ignores a tap when either poll sees the key down.
void InputManager::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::KeyPressed && keyOwners.count(event.key.code) > 0)
        tappedKeys.insert(event.key.code);
}

bool InputManager::pollGamepadEvents()
{
    const std::vector<GamepadEvent> events = device->pollGamepadEvents();
    // Taken in order, so a gamepad that leaves and returns under the same number within one call
    // ends up connected.
    for (const GamepadEvent& event : events)
    {
        switch (event.kind)
        {
        case GamepadEvent::Kind::Connected:
            controllerConnected(event.gamepad);
            break;
        case GamepadEvent::Kind::Disconnected:
            controllerDisconnected(event.gamepad);
            break;
        case GamepadEvent::Kind::ButtonPressed:
            // SDL hears the pads whichever window has the focus.
            if (!focusCheck || focusCheck())
                tappedButtons[event.gamepad].insert(event.button);
            break;
        }
    }
    // Also true for events that changed nothing, such as a button pressed without the focus.
    return !events.empty();
}

void InputManager::checkEscape(float elapsed)
{
    // Keys pressed for another window are not the players'.
    if ((focusCheck && !focusCheck()) || !device->isKeyPressed(escapeKey))
    {
        // escapeQuit is left set, so that the release following a quit is not taken for a tap by
        // escapeTapped().
        escapeHeld = 0;
        return;
    }
    escapeHeld += elapsed;
    // Held times add up: four checks of 0.25 seconds reach 1 and quit. escapeQuit then keeps the
    // rest of the same hold from quitting again.
    if (escapeHeld >= escapeHoldToQuit && !escapeQuit)
    {
        escapeQuit = true;
        if (quitAction)
            quitAction();
    }
}

float InputManager::escapeProgress() const
{
    return std::min(escapeHeld / escapeHoldToQuit, 1.0f);
}

bool InputManager::escapeTapped()
{
    // Read before the flags are cleared. Ask once per release, since a second call finds no quit
    // and answers true.
    const bool tapped = !escapeQuit;
    escapeHeld = 0;
    escapeQuit = false;
    return tapped;
}

void InputManager::update()
{
    // Keys pressed for another window are not the players'.
    focused = !focusCheck || focusCheck();

    // Needs the focus read above: when the window loses it, a held key reads as up here and gets
    // its Released.
    pollKeys();

    // Callbacks may register or reset, so the walk goes over a copy.
    const std::unordered_map<int, unsigned> controllers = controllerOf;
    for (const auto& [player, id] : controllers)
    {
        // Asked once for the whole gamepad, whereas pollKeys asks again for each key.
        bool active = isActive(player);
        // The stick first: a dash pressed as the stick moves goes the new way.
        pollSticks(player, id, active);
        pollButtons(player, id, active);
    }
    // Each tap counts in one poll only.
    tappedKeys.clear();
    tappedButtons.clear();
}

void InputManager::pollKeys()
{
    // Callbacks may register or reset, so the walk goes over a copy.
    const std::unordered_map<int, int> owners = keyOwners;
    const std::vector<int> keys = keyOrder;
    for (int key : keys)
    {
        const int player = owners.at(key);
        // A callback may have reset the registry since the copy was taken.
        auto owner = keyOwners.find(key);
        // The key may also have gone to another player in the meantime, so the owner has to match
        // the copy.
        if (owner == keyOwners.end() || owner->second != player)
            continue;

        bool down = focused && device->isKeyPressed(key);
        bool wasDown = pressedKeys.count(key) > 0;
        bool tapped = tappedKeys.count(key) > 0;
        // Stored before any callback runs; a later write could put a key back into a registry that
        // a callback has just reset.
        if (down)
            pressedKeys.insert(key);
        else
            pressedKeys.erase(key);

        // Edges are tracked for inactive players too, so a player switched on
        // with its key still down sees Held, not Pressed.
        if (!isActive(player))
            continue;
        for (InputEventType type : edges(down, wasDown, tapped))
        {
            // Copied because a callback may add to the list or reset it. The list is looked up for
            // each type, so after a tap whose Pressed callback reset the registry, Released finds
            // nothing to call.
            const std::vector<KeyCallback> callbacks = keyActions[player][type];
            for (const KeyCallback& callback : callbacks)
            {
                if (callback)
                    callback(static_cast<sf::Keyboard::Key>(key));
            }
        }
    }
}

void InputManager::pollButtons(int player, unsigned id, bool active)
{
    const std::vector<Button> buttons = registeredButtons[id];
    for (Button button : buttons)
    {
        // Checked before each button, as the callback of the one before may have reset the
        // registry or taken the gamepad away.
        if (!ownsController(player, id))
            return;
        bool down = focused && device->isButtonPressed(id, static_cast<unsigned>(button));
        // This reference is used only until the callbacks start, since a reset in one of them
        // would destroy the set.
        std::unordered_set<Button>& pressed = pressedButtons[id];
        bool wasDown = pressed.count(button) > 0;
        bool tapped = tappedButtons[id].count(button) > 0;
        if (down)
            pressed.insert(button);
        else
            pressed.erase(button);

        // The state above is stored even for an inactive player, so a button still down when the
        // player joins gives Held, not Pressed.
        if (!active)
            continue;
        for (InputEventType type : edges(down, wasDown, tapped))
        {
            const std::vector<ButtonCallback> callbacks = buttonActions[player][type];
            for (const ButtonCallback& callback : callbacks)
            {
                if (callback)
                    callback(button);
            }
        }
    }
}

void InputManager::pollSticks(int player, unsigned id, bool active)
{
    const std::unordered_set<Joystick> sticks = registeredSticks[id];
    for (Joystick stick : sticks)
    {
        if (!ownsController(player, id))
            return;
        bool left = stick == Joystick::LeftStick;
        // The vertical axis is read first.
        float y = focused ? device->getAxisPosition(id, left ? sf::Joystick::Y : sf::Joystick::V) : 0;
        // Without the focus both axes read 0, so a stick that was leaning reports the centre once
        // and then stays quiet.
        float x = focused ? device->getAxisPosition(id, left ? sf::Joystick::X : sf::Joystick::U) : 0;
        const sf::Vector2f position = stickPosition(x, y);

        // Only changes are reported, so a stick held still stays quiet.
        if (position == stickPositions[id][stick])
            continue;
        // A stick not seen before starts at (0, 0), so one at rest reports nothing at first. The
        // position is stored for inactive players too: one who joins with the stick already
        // leaning hears of it only when it moves.
        stickPositions[id][stick] = position;
        if (!active)
            continue;
        auto action = stickActions.find(player);
        if (action != stickActions.end() && action->second)
        {
            // Copied because the callback may replace its own entry. It receives -1 to 1 instead
            // of raw units: (0, -50) arrives as (0, -0.5), half way up.
            StickCallback callback = action->second;
            callback(stick, position / axisRange);
        }
    }
}
