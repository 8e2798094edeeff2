#pragma once

#include "gameplay/ControllerComponent.hpp"

#include <map>
#include <memory>
#include <string>

class GameObjectManager;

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

    // A new game: a pattern other than the wave, the timers as at the start
    // (the first volley staggered at random again) and no target.
    void reset() override;
    void update(float deltaTime) override;
    // The timers, the pattern and the target.
    void save(StateWriter& out) const override;
    void load(StateReader& in) override;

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

private:
    // A random time since the last volley, 0.00 ... 9.99 s for the 10 s
    // interval, so that the spawners fire at different moments.
    float staggeredFireTimer() const;
    // One pattern's bullets, noted as one shot.
    void fireVolley();
    void fireOnePattern();
    // Chooses a random player (dead ones too); none when there are no players.
    void chooseTarget();
    // Takes the next pooled bullet, puts it on the spawner and launches it along d.
    void launch(sf::Vector2f d);
    // The facing rotated clockwise (on screen) by the angle in degrees.
    sf::Vector2f facingRotatedBy(float degrees) const;
    float sweepAngle() const;
    float spiralAngle() const;

    // The last bullet of the volley in progress and the way it left; none
    // when the volley has fired nothing yet.
    GameObject* lastLaunched = nullptr;
    sf::Vector2f lastDirection;
};
