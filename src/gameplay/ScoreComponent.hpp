#pragma once

#include "objects/Component.hpp"

#include <memory>

class GameObject;

// A player's survival score: one point per interval, the interval shrinking
// as the game goes on.
class ScoreComponent : public Component
{
public:
    explicit ScoreComponent(std::shared_ptr<GameObject> owner);

    void update(float deltaTime) override;
    // A new game: no points, and the interval and its timers as at the start:
    // every game scores alike.
    void reset() override;
    void save(StateWriter& out) const override;
    void load(StateReader& in) override;

    int score = 0;
    // One per step lived: the exact time survived, which the results rank by.
    int stepsSurvived = 0;
    float elapsed = 0;
    float sinceLastPoint = 0;
    static constexpr float startInterval = 1.0f;
    float pointInterval = startInterval;
    // A point scored in a whole second that is a non-zero multiple of this
    // shortens the interval.
    int speedUpEvery = 10;
    float speedUpFactor = 0.875f;
};
