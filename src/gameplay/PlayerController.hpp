#pragma once

#include "core/SeatInput.hpp"
#include "gameplay/ControllerComponent.hpp"
#include "input/InputTypes.hpp"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

class GameObjectManager;
class InputManager;

// One player: the seat's keyboard keys or gamepad, noted as the input
// registry calls, and the movement and dash they make in the simulation.
// The two halves meet only in a SeatInput: takeInput gives the seat's input
// of a step, applyInput plays one in a step, whoever gave it (the seat, a
// replay, a bot). The keys held make the direction: opposite keys cancel, a
// diagonal is as fast as a straight line, and a key acts on the step it
// goes down.
class PlayerController : public ControllerComponent
{
public:
    // The dash impulse, also what a dash hands over to the player it hits.
    static constexpr float dashImpulse = 30000.0f;

    PlayerController(std::shared_ptr<GameObject> owner, unsigned playerIndex, float speed);

    // Finds the body and makes the input callbacks; binds nothing.
    bool init() override;
    // A new game: standing still, no key held, the dash ready. The play
    // screen binds the input afresh once every player is back.
    void reset() override;
    // Binds the player's keys or gamepad with the input registry, which the
    // play screen has emptied just before.
    void bindControls();
    // Dash timers, the movement impulse and the facing.
    void update(float deltaTime) override;

    // The input side: what the registry reports, noted for the next step.
    void handleKeyPressed(sf::Keyboard::Key key);
    void handleKeyReleased(sf::Keyboard::Key key);
    void handleKeyHeld(sf::Keyboard::Key key);
    void handleButtonPressed(Button button);
    void handleStickMoved(Joystick stick, sf::Vector2f value);
    // What the seat holds for this step; a dash pressed since the last call
    // is in it once.
    SeatInput takeInput();

    // The simulation side: the step's input steers the player and may dash.
    void applyInput(const SeatInput& input);

    // Out of the game: noted with the cause, and the object switched off.
    void die(const std::string& cause);
    // Whether the dash in progress has already shoved that player.
    bool hasShoved(const GameObject& victim) const;
    // The dash handed over to the victim: the impulse it started with.
    sf::Vector2f shove(const GameObject& victim);

    // The snapshot keeps the movement and the dash, not the keys held.
    void save(StateWriter& out) const override;
    void load(StateReader& in) override;

    // Whether the player of that index has an object in the game and it is
    // switched on; what the input registry asks before it calls a player.
    static bool isPlayerActive(int player);

    // 0-based; the player's name in settings and log lines is this + 1.
    unsigned playerIndex;
    float moveForce = 500.0f;
    float dashCooldown = 3.0f;
    // Starts full so that the first dash is available at once.
    float dashTimer = 3.0f;
    // Read by the collision report: a dash in progress is handed over.
    bool dashing = false;
    float dashDuration = 0.25f;
    // Set when a dash starts: its way (unit length) and impulse, which is
    // what it hands over, whatever the keys do afterwards.
    sf::Vector2f dashDirection;
    float dashStrength = 0;
    // The players the dash in progress has shoved.
    std::vector<const GameObject*> shoved;
    InputManager* inputManager;
    GameObjectManager* gameObjectManager;
    // Action name -> bound key code.
    std::unordered_map<std::string, int> actions;
    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;
    KeyCallback onKeyHeld;
    ButtonCallback onButtonPressed;
    StickCallback onStickMoved;

private:
    // The gamepad when one is free for a player who wants it, else the keys.
    void bindGamepad(int player);
    void bindKeyboard(int player);
    // A gamepad came or went: the registry forgets this player, who binds anew.
    void rebindControls();
    // Nothing held any more: no key, no stick, no dash pressed.
    void forgetHeldInput();
    bool isAction(const std::string& action, sf::Keyboard::Key key) const;
    // Which of "up", "left", "down", "right" the key is bound to, or -1.
    int movementOf(sf::Keyboard::Key key) const;
    void dash();
    std::string playerNumber() const;

    // Up, left, down and right, while their keys are down.
    std::array<bool, 4> movementHeld{};
    bool dashPressed = false;
    // A seat on a gamepad steers with its left stick, leaning as last reported.
    bool steersByStick = false;
    sf::Vector2f stickLean;
};
