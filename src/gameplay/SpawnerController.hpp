#pragma once

#include "gameplay/ControllerComponent.hpp"

#include <map>
#include <memory>
#include <string>

class GameObjectManager;
class ParticleComponent;

// Ids of the firing patterns; `SpawnerController::pattern` holds one.
namespace SpawnerPattern
{
constexpr int Wave = 0;
constexpr int Line = 1;
constexpr int Sweep = 2;
constexpr int Aiming = 3;
constexpr int Multiline = 4;
constexpr int Multisweep = 5;
constexpr int Random = 6;
constexpr int Spiral = 7;
constexpr int Multispiral = 8;
} // namespace SpawnerPattern

// Pattern id -> name.
extern const std::map<int, std::string> patternNames;

// Fires volleys of pooled bullets from its object in one of nine patterns,
// switching pattern at random every pattern period.
class SpawnerController : public ControllerComponent
{
public:
    // `facing` is kept as the map gives it, without normalising.
    SpawnerController(float speed, std::shared_ptr<GameObject> owner, sf::Vector2f facing, float fullAngle);

    // Finds the game's particles as well as the (absent) body.
    bool init() override;
    // A new game: a pattern other than the wave, the timers as at the start
    // (the first volley staggered at random again) and no target.
    void reset() override;
    void update(float deltaTime) override;

    void fireWave();
    void fireSweep();
    void fireAiming();
    void fireMultiline();
    void fireMultisweep();
    void fireRandom();
    void fireSpiral();
    void fireMultispiral();

    GameObjectManager* gameObjectManager;
    float baseFireInterval = 10.0f;
    float fireInterval = 10.0f;
    // Random start so that the spawners fire at different moments.
    float fireTimer;
    float patternDuration = 10.0f;
    float patternTimer = 0;
    float fullAngle;
    float halfAngle;
    std::shared_ptr<GameObject> target;
    int pattern = SpawnerPattern::Line;
    std::shared_ptr<ParticleComponent> particles;

private:
    // A random time since the last volley, 0.00 ... 9.99 s for the 10 s
    // interval, so that the spawners fire at different moments.
    float staggeredFireTimer() const;
    void fireVolley();
    void fireOnePattern();
    // The shot's sound and the flash at the muzzle.
    void showShot();
    // Chooses a random player (dead ones too); none when there are no players.
    void chooseTarget();
    // Takes the next pooled bullet, puts it on the spawner and launches it along d.
    void launch(sf::Vector2f d);
    // The facing rotated clockwise (on screen) by the angle in degrees.
    sf::Vector2f facingRotatedBy(float degrees) const;
    float sweepAngle() const;
    float spiralAngle() const;

    // Bullets the current volley launched, and where the last one left along which way.
    unsigned launched = 0;
    sf::Vector2f muzzle;
    sf::Vector2f muzzleDirection;
};
