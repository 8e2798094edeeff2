#pragma once

#include "objects/WorldEvent.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

class GameObject;
class GameObjectManager;
class InputManager;
class ParticleComponent;
class PlayerController;
class SoundManager;
class SpriteComponent;

// What the players see, hear, feel and find in the log of the simulation's
// steps: the sound, the sparks, the gamepad's rumble and the log line of each
// event, and the trail of every dash in progress. The game plays each real step's events once,
// after the step, so a step simulated again shows nothing twice.
class WorldEffects
{
public:
    // Finds the game's particles and its players in the registry; without
    // particles (a headless world, a test) only sounds, rumble and log lines
    // remain.
    void attach(GameObjectManager& objects, SoundManager& sounds, InputManager& input);
    // The events of one step, in the order they happened, then the trails.
    void play(const std::vector<WorldEvent>& events);
    // A new game: no trail goes on from the last one.
    void restart();

    // The log line of an event, as the class that made it reports it.
    static void log(const WorldEvent& event);
    // The player's colour in effects: black, white, green and red players,
    // lightened where they would vanish on the dark floor.
    static sf::Color playerColor(unsigned playerIndex);

private:
    struct Player
    {
        GameObject* object = nullptr;
        std::shared_ptr<PlayerController> controller;
        std::shared_ptr<SpriteComponent> sprite;
        // Where the trail of the dash in progress last reached.
        sf::Vector2f trailEnd;
        bool wasDashing = false;
    };

    void show(const WorldEvent& event);
    void showDash(const WorldEvent& event);
    void showDeath(const WorldEvent& event);
    void showShove(const WorldEvent& event);
    void showShot(const WorldEvent& event);
    // Puffs along the way from the trail's end to the player's centre.
    void leaveTrail(Player& player);
    Player* playerOf(const GameObject* object);
    // The centre of the object's sprite, where an object at `position`
    // shows it.
    static sf::Vector2f centreOf(GameObject* object, sf::Vector2f position);

    std::shared_ptr<ParticleComponent> particles;
    SoundManager* sounds = nullptr;
    InputManager* input = nullptr;
    std::vector<Player> players;
};
