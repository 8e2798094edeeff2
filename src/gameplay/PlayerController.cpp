#include "gameplay/PlayerController.hpp"

#include "audio/SoundManager.hpp"
#include "core/Constants.hpp"
#include "core/Debug.hpp"
#include "input/InputManager.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/StateReader.hpp"
#include "objects/StateWriter.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "physics/VectorMath.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace
{
constexpr int spaceKey = sf::Keyboard::Space;
constexpr int escapeKey = sf::Keyboard::Escape;
// In the order of movementHeld.
const char* const movementActions[] = {"up", "left", "down", "right"};
constexpr int up = 0;
constexpr int left = 1;
constexpr int down = 2;
constexpr int right = 3;

float length(sf::Vector2f v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

PlayerController::PlayerController(std::shared_ptr<GameObject> owner, unsigned playerIndex, float speed)
    : ControllerComponent(speed, std::move(owner), sf::Vector2f(0, 0)), playerIndex(playerIndex),
      inputManager(InputManager::getInstance()), gameObjectManager(GameObjectManager::getInstance())
{
}

bool PlayerController::init()
{
    if (!ControllerComponent::init())
        return false;

    onKeyPressed = [this](sf::Keyboard::Key key) { handleKeyPressed(key); };
    onKeyReleased = [this](sf::Keyboard::Key key) { handleKeyReleased(key); };
    onKeyHeld = [this](sf::Keyboard::Key key) { handleKeyHeld(key); };
    onButtonPressed = [this](Button button) { handleButtonPressed(button); };
    onStickMoved = [this](Joystick stick, sf::Vector2f value) { handleStickMoved(stick, value); };
    return true;
}

void PlayerController::bindControls()
{
    int player = static_cast<int>(playerIndex);
    actions.clear();
    forgetHeldInput();
    SettingsManager* settings = SettingsManager::getInstance();
    // The settings hold flags for four players; any other number plays on the keyboard.
    if (playerIndex >= settings->useController.size() || !settings->usesController(playerIndex))
    {
        bindKeyboard(player);
        return;
    }

    // Told when a gamepad arrives for it, or when its own goes away.
    inputManager->setControllerChangeAction(player, [this] { rebindControls(); });
    if (inputManager->assignController(player))
    {
        bindGamepad(player);
        return;
    }
    Debug::log<PlayerController>("Player " + playerNumber() +
                                     " has no gamepad: plays with the keyboard until one is connected",
                                 LogLevel::Warning);
    bindKeyboard(player);
}

void PlayerController::bindGamepad(int player)
{
    steersByStick = true;
    inputManager->registerStick(Joystick::LeftStick, player);
    inputManager->registerButton(SettingsManager::getInstance()->getDashButton("player" + playerNumber()), player);
    inputManager->setStickAction(player, onStickMoved);
    inputManager->addButtonAction(player, InputEventType::Pressed, onButtonPressed);
    // Player 1 has no keys here, so this action is never called.
    if (playerIndex == 0)
        inputManager->addKeyboardAction(InputEventType::Pressed, onKeyPressed, 0);
}

void PlayerController::bindKeyboard(int player)
{
    std::string playerName = "player" + playerNumber();
    SettingsManager* settings = SettingsManager::getInstance();
    for (const char* action : {movementActions[up], movementActions[left], movementActions[down],
                               movementActions[right], "dash"})
    {
        int key = settings->getKeyBinding(playerName, action);
        actions[action] = key;
        inputManager->registerKey(key, player);
    }
    inputManager->addKeyboardAction(InputEventType::Held, onKeyHeld, player);
    inputManager->addKeyboardAction(InputEventType::Released, onKeyReleased, player);
    inputManager->addKeyboardAction(InputEventType::Pressed, onKeyPressed, player);

    // Nothing here reacts to these two; binding them reserves Space and
    // Escape for player 1 in the registry.
    if (playerIndex == 0)
    {
        actions["switch state"] = spaceKey;
        inputManager->registerKey(spaceKey, 0);
        actions["close game"] = escapeKey;
        inputManager->registerKey(escapeKey, 0);
    }
}

void PlayerController::rebindControls()
{
    inputManager->forgetPlayer(static_cast<int>(playerIndex));
    // Whatever the old device was steering stops with it.
    bindControls();
}

void PlayerController::forgetHeldInput()
{
    movementHeld = {};
    dashPressed = false;
    steersByStick = false;
    stickLean = sf::Vector2f(0, 0);
}

void PlayerController::reset()
{
    direction = sf::Vector2f(0, 0);
    forgetHeldInput();
    dashTimer = dashCooldown;
    dashing = false;
    dashDirection = sf::Vector2f(0, 0);
    dashStrength = 0;
    shoved.clear();
}

void PlayerController::update(float deltaTime)
{
    dashTimer += deltaTime;
    if (dashing && dashTimer >= dashDuration)
        dashing = false;

    if (length(direction) == 0)
        return;

    if (body)
        body->impulses.push_back(direction * moveForce);

    // Degrees from straight up, clockwise for a rightward direction. Clamped
    // so that a stick reading a hair beyond -1 ... 1 cannot give NaN.
    double cosine = std::min(std::max(-static_cast<double>(direction.y), -1.0), 1.0);
    float angle = static_cast<float>(std::acos(cosine) * degreesPerRadian);
    owner->setRotation(direction.x > 0 ? angle : -angle);
}

void PlayerController::handleKeyPressed(sf::Keyboard::Key key)
{
    Debug::log<PlayerController>("Player " + playerNumber() + " held key " + keyCodeToName.at(key), LogLevel::Info);
    if (int movement = movementOf(key); movement >= 0)
        movementHeld[static_cast<std::size_t>(movement)] = true;
    if (isAction("dash", key))
        dashPressed = true;
}

void PlayerController::handleKeyReleased(sf::Keyboard::Key key)
{
    Debug::log<PlayerController>("Player " + playerNumber() + " released key " + keyCodeToName.at(key),
                                 LogLevel::Info);
    if (int movement = movementOf(key); movement >= 0)
        movementHeld[static_cast<std::size_t>(movement)] = false;
}

void PlayerController::handleKeyHeld(sf::Keyboard::Key key)
{
    // A key that went down before the player was switched on counts from
    // the first step that sees it.
    if (int movement = movementOf(key); movement >= 0)
        movementHeld[static_cast<std::size_t>(movement)] = true;
}

void PlayerController::handleButtonPressed(Button button)
{
    Debug::log<PlayerController>("Player " + playerNumber() + " pressed key " + buttonNames.at(button),
                                 LogLevel::Info);
    dashPressed = true;
}

void PlayerController::handleStickMoved(Joystick stick, sf::Vector2f value)
{
    // Already dead-zoned and no longer than 1: the registry's.
    if (stick == Joystick::LeftStick)
        stickLean = value;
}

SeatInput PlayerController::takeInput()
{
    const bool dashNow = dashPressed;
    // Taken on every step, whether the world moves or not: a dash pressed
    // during the pause is gone when play goes on.
    dashPressed = false;
    if (steersByStick)
        return SeatInput::fromStick(stickLean, dashNow);
    SeatInput input;
    input.bits = static_cast<std::uint8_t>((movementHeld[up] ? PlayerInput::Up : 0) |
                                           (movementHeld[down] ? PlayerInput::Down : 0) |
                                           (movementHeld[left] ? PlayerInput::Left : 0) |
                                           (movementHeld[right] ? PlayerInput::Right : 0) |
                                           (dashNow ? PlayerInput::Dash : 0));
    return input;
}

void PlayerController::applyInput(const SeatInput& input)
{
    if (input.has(PlayerInput::Stick))
    {
        // The kept lean of a stick pushed all the way may reach a hair past
        // 1: no stick walks faster than the keys.
        const sf::Vector2f lean = input.stickLean();
        direction = lean.x * lean.x + lean.y * lean.y > 1 ? unitVector(lean) : lean;
    }
    else
    {
        const float x = (input.has(PlayerInput::Right) ? 1.0f : 0.0f) - (input.has(PlayerInput::Left) ? 1.0f : 0.0f);
        const float y = (input.has(PlayerInput::Down) ? 1.0f : 0.0f) - (input.has(PlayerInput::Up) ? 1.0f : 0.0f);
        direction = unitVector(sf::Vector2f(x, y));
    }
    // The direction first, so a dash pressed together with a direction goes that way.
    if (input.has(PlayerInput::Dash))
        dash();
}

bool PlayerController::isAction(const std::string& action, sf::Keyboard::Key key) const
{
    auto found = actions.find(action);
    return found != actions.end() && found->second == key;
}

int PlayerController::movementOf(sf::Keyboard::Key key) const
{
    for (int movement = up; movement <= right; ++movement)
    {
        if (isAction(movementActions[movement], key))
            return movement;
    }
    return -1;
}

void PlayerController::dash()
{
    if (dashTimer < dashCooldown || length(direction) == 0)
        return;
    // Always a whole dash, however far a stick is pushed.
    dashing = true;
    dashDirection = unitVector(direction);
    dashStrength = dashImpulse;
    shoved.clear();
    if (body)
        body->impulses.push_back(dashDirection * dashStrength);
    dashTimer = 0;

    WorldEvent dashed;
    dashed.kind = WorldEvent::Kind::Dash;
    dashed.object = owner.get();
    dashed.playerNumber = playerIndex + 1;
    dashed.position = owner->getPosition();
    dashed.direction = dashDirection;
    gameObjectManager->events.push_back(dashed);
}

bool PlayerController::hasShoved(const GameObject& victim) const
{
    return std::find(shoved.begin(), shoved.end(), &victim) != shoved.end();
}

sf::Vector2f PlayerController::shove(const GameObject& victim)
{
    shoved.push_back(&victim);
    return dashDirection * dashStrength;
}

void PlayerController::die(const std::string& cause)
{
    WorldEvent death;
    death.kind = WorldEvent::Kind::Death;
    death.object = owner.get();
    death.playerNumber = playerIndex + 1;
    death.position = owner->getPosition();
    death.cause = cause;
    gameObjectManager->events.push_back(death);
    owner->active = false;
}

void PlayerController::save(StateWriter& out) const
{
    out.write(direction);
    out.write(dashTimer);
    out.write(dashing);
    out.write(dashDirection);
    out.write(dashStrength);
    out.write(static_cast<std::uint32_t>(shoved.size()));
    for (const GameObject* victim : shoved)
        out.writeObject(victim);
}

void PlayerController::load(StateReader& in)
{
    in.read(direction);
    in.read(dashTimer);
    in.read(dashing);
    in.read(dashDirection);
    in.read(dashStrength);
    std::uint32_t count = 0;
    in.read(count);
    // No dash shoves more players than the game has.
    if (count > gameObjectManager->players.size())
        in.fail();
    shoved.resize(in.failed() ? 0 : count);
    for (const GameObject*& victim : shoved)
        in.readObject(victim);
}

bool PlayerController::isPlayerActive(int player)
{
    // Player N is the object whose controller has index N - 1 (the map's
    // PlayerID), wherever the map put it and whatever numbers it skipped.
    for (const auto& object : GameObjectManager::getInstance()->getPlayers())
    {
        auto controller = object->getComponent<PlayerController>();
        if (controller && static_cast<int>(controller->playerIndex) == player)
            return object->active;
    }
    return false;
}

std::string PlayerController::playerNumber() const
{
    return std::to_string(playerIndex + 1);
}
