#include "gameplay/PlayerController.hpp"

#include "audio/SoundManager.hpp"
#include "core/Constants.hpp"
#include "core/Debug.hpp"
#include "input/InputManager.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "physics/VectorMath.hpp"
#include "render/ParticleComponent.hpp"
#include "render/SpriteComponent.hpp"

#include <SFML/Graphics/Sprite.hpp>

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

const std::array<sf::Color, 4> playerColors = {sf::Color(170, 160, 255), sf::Color(255, 255, 255),
                                               sf::Color(90, 230, 110), sf::Color(255, 90, 70)};
// Trail puffs this far apart make a solid streak at dash speed.
constexpr float trailSpacing = 7.0f;
constexpr unsigned maximumTrailPuffs = 12;
// A death shakes the pad hard and long, a shove briefly and sharply.
const Rumble deathRumble{1.0f, 0.6f, 450};
const Rumble shoveRumble{0.35f, 0.8f, 180};
} // namespace

PlayerController::PlayerController(std::shared_ptr<GameObject> owner, unsigned playerIndex, float speed)
    : ControllerComponent(speed, std::move(owner), sf::Vector2f(0, 0)), playerIndex(playerIndex),
      inputManager(InputManager::getInstance())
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
    spriteComponent = owner->getComponent<SpriteComponent>();
    particles = ParticleComponent::findEffects();

    bindControls();
    return true;
}

void PlayerController::reset()
{
    restart();
    init();
}

void PlayerController::bindControls()
{
    int player = static_cast<int>(playerIndex);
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
    actions.clear();
    // Whatever the old device was steering stops with it.
    direction = sf::Vector2f(0, 0);
    movementHeld = {};
    bindControls();
}

void PlayerController::restart()
{
    direction = sf::Vector2f(0, 0);
    movementHeld = {};
    dashTimer = dashCooldown;
    dashing = false;
    dashDirection = sf::Vector2f(0, 0);
    dashStrength = 0;
    shoved.clear();
}

void PlayerController::update(float deltaTime)
{
    dashTimer += deltaTime;
    if (dashing)
        leaveTrail();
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
    if (!inPlay())
        return;
    if (int movement = movementOf(key); movement >= 0)
    {
        movementHeld[static_cast<std::size_t>(movement)] = true;
        steerByKeys();
    }
    // Movement keys come before the dash in every poll, so a dash pressed
    // together with a direction goes that way.
    if (isAction("dash", key))
        dash();
}

void PlayerController::handleKeyReleased(sf::Keyboard::Key key)
{
    Debug::log<PlayerController>("Player " + playerNumber() + " released key " + keyCodeToName.at(key),
                                 LogLevel::Info);
    // A key let go during the pause still ends the move it made, or the
    // player would drift on after the game resumes.
    if (!inPlay() && !inPause())
        return;
    if (int movement = movementOf(key); movement >= 0)
    {
        movementHeld[static_cast<std::size_t>(movement)] = false;
        steerByKeys();
    }
}

void PlayerController::handleKeyHeld(sf::Keyboard::Key key)
{
    // A key that went down while the game was paused, or before the player
    // was switched on, counts from the first step of play that sees it.
    if (!inPlay())
        return;
    if (int movement = movementOf(key); movement >= 0 && !movementHeld[static_cast<std::size_t>(movement)])
    {
        movementHeld[static_cast<std::size_t>(movement)] = true;
        steerByKeys();
    }
}

void PlayerController::handleButtonPressed(Button button)
{
    Debug::log<PlayerController>("Player " + playerNumber() + " pressed key " + buttonNames.at(button),
                                 LogLevel::Info);
    if (!inPlay())
        return;
    dash();
}

void PlayerController::handleStickMoved(Joystick stick, sf::Vector2f value)
{
    // The stick only reports changes: one that came to rest during the pause
    // must be heard then.
    if (!inPlay() && !inPause())
        return;
    // Already dead-zoned and no longer than 1: the registry's.
    if (stick == Joystick::LeftStick)
        direction = value;
}

bool PlayerController::inPlay()
{
    return control == Control::Play;
}

bool PlayerController::inPause()
{
    return control == Control::Hold;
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

void PlayerController::steerByKeys()
{
    const float x = (movementHeld[right] ? 1.0f : 0.0f) - (movementHeld[left] ? 1.0f : 0.0f);
    const float y = (movementHeld[down] ? 1.0f : 0.0f) - (movementHeld[up] ? 1.0f : 0.0f);
    direction = unitVector(sf::Vector2f(x, y));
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
    Debug::log<PlayerController>("Player " + playerNumber() + " dashed", LogLevel::Info);

    SoundManager::getInstance()->play(SoundEffect::Dash);
    lastTrailPoint = centre();
    if (particles)
        particles->spray(lastTrailPoint, -dashDirection, 70, effectColor(), 10, 260, 14, 0.3f);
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

void PlayerController::leaveTrail()
{
    if (!particles)
        return;
    const sf::Vector2f to = centre();
    const sf::Vector2f way = to - lastTrailPoint;
    const float distance = length(way);
    unsigned puffs = std::min(static_cast<unsigned>(distance / trailSpacing), maximumTrailPuffs);
    for (unsigned i = 1; i <= puffs; ++i)
    {
        Particle puff;
        puff.position = lastTrailPoint + way * (static_cast<float>(i) / static_cast<float>(puffs));
        puff.color = effectColor();
        puff.color.a = 150;
        puff.startSize = 40;
        puff.endSize = 6;
        puff.life = 0.28f;
        particles->emit(puff);
    }
    if (puffs > 0)
        lastTrailPoint = to;
}

void PlayerController::die(const std::string& cause)
{
    Debug::log<PlayerController>("Player " + playerNumber() + " died: " + cause, LogLevel::Info);
    showDeath();
    owner->active = false;
}

void PlayerController::showDeath()
{
    SoundManager::getInstance()->play(SoundEffect::Hit);
    inputManager->rumble(static_cast<int>(playerIndex), deathRumble);
    if (!particles)
        return;
    const sf::Vector2f at = centre();
    particles->flash(at, sf::Color(255, 255, 255, 230), 150, 40, 0.25f);
    particles->burst(at, effectColor(), 48, 520, 18, 0.75f);
    particles->burst(at, sf::Color(255, 230, 160), 24, 760, 10, 0.45f);
}

void PlayerController::showShove()
{
    SoundManager::getInstance()->play(SoundEffect::Shove);
    inputManager->rumble(static_cast<int>(playerIndex), shoveRumble);
    if (!particles || !spriteComponent || !spriteComponent->sprite)
        return;
    // The flash rides on the shoved player's sprite as it flies off.
    particles->flash({0, 0}, sf::Color(255, 255, 255, 255), 130, 80, 0.35f, spriteComponent->sprite.get());
    particles->burst(centre(), sf::Color(255, 255, 200), 14, 420, 10, 0.3f);
}

sf::Color PlayerController::effectColor() const
{
    return playerColors[playerIndex % playerColors.size()];
}

sf::Vector2f PlayerController::centre() const
{
    if (spriteComponent && spriteComponent->sprite)
        return spriteComponent->sprite->getPosition();
    return owner->getPosition();
}

std::string PlayerController::playerNumber() const
{
    return std::to_string(playerIndex + 1);
}
