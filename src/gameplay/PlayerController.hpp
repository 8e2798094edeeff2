#pragma once

#include "gameplay/ControllerComponent.hpp"
#include "input/InputTypes.hpp"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

class InputManager;
class ParticleComponent;
class SpriteComponent;

// One player's keyboard keys or gamepad turned into movement and a dash.
// Events only act while the play screen lets the player play; while it holds
// the game only let-go keys and the stick change the direction (nothing moves
// until play goes on). The keys held make the direction: opposite keys
// cancel, a diagonal is as fast as a straight line, and a key acts on the
// step it goes down.
class PlayerController : public ControllerComponent
{
public:
    // What the play screen lets the player do.
    enum class Control
    {
        None,
        Play,
        Hold
    };

    // The dash impulse, also what a dash hands over to the player it hits.
    static constexpr float dashImpulse = 30000.0f;

    PlayerController(std::shared_ptr<GameObject> owner, unsigned playerIndex, float speed);

    // Binds the player's keys or gamepad with the input registry; runs again
    // at every activation, on a registry emptied just before.
    bool init() override;
    // Restarted, with its input bound afresh: the play screen empties the
    // input registry just before.
    void reset() override;
    // Dash timers, the movement impulse and the facing.
    void update(float deltaTime) override;
    // A new game: standing still, no key held, the dash ready.
    void restart();

    void handleKeyPressed(sf::Keyboard::Key key);
    void handleKeyReleased(sf::Keyboard::Key key);
    void handleKeyHeld(sf::Keyboard::Key key);
    void handleButtonPressed(Button button);
    void handleStickMoved(Joystick stick, sf::Vector2f value);

    // Out of the game: logged with the cause, shown, and the object switched off.
    void die(const std::string& cause);
    // Whether the dash in progress has already shoved that player.
    bool hasShoved(const GameObject& victim) const;
    // The dash handed over to the victim: the impulse it started with.
    sf::Vector2f shove(const GameObject& victim);

    // What the player sees and hears when it dies and when another
    // player's dash shoves it.
    void showDeath();
    void showShove();
    // The player's colour in effects: black, white, green and red players,
    // lightened where they would vanish on the dark floor.
    sf::Color effectColor() const;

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
    // Set by the play screen as a game starts, pauses, goes on and ends.
    Control control = Control::None;
    // Action name -> bound key code.
    std::unordered_map<std::string, int> actions;
    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;
    KeyCallback onKeyHeld;
    ButtonCallback onButtonPressed;
    StickCallback onStickMoved;
    // Found at init; either may be empty (a player built without them in tests).
    std::shared_ptr<SpriteComponent> spriteComponent;
    std::shared_ptr<ParticleComponent> particles;

private:
    // The gamepad when one is free for a player who wants it, else the keys.
    void bindControls();
    void bindGamepad(int player);
    void bindKeyboard(int player);
    // A gamepad came or went: the registry forgets this player, who binds anew.
    void rebindControls();
    bool inPlay();
    bool inPause();
    bool isAction(const std::string& action, sf::Keyboard::Key key) const;
    // Which of "up", "left", "down", "right" the key is bound to, or -1.
    int movementOf(sf::Keyboard::Key key) const;
    // The direction the held movement keys give.
    void steerByKeys();
    void dash();
    // Puffs along the way from the last trail point to the sprite's centre.
    void leaveTrail();
    sf::Vector2f centre() const;
    std::string playerNumber() const;

    sf::Vector2f lastTrailPoint;
    // Up, left, down and right, while their keys are down.
    std::array<bool, 4> movementHeld{};
};
