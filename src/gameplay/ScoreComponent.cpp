#include "gameplay/ScoreComponent.hpp"

#include "objects/StateReader.hpp"
#include "objects/StateWriter.hpp"

#include <utility>

namespace
{
// The interval stops shrinking once it is this short.
constexpr float shortestInterval = 0.01f;
} // namespace

ScoreComponent::ScoreComponent(std::shared_ptr<GameObject> owner) : Component(std::move(owner))
{
}

void ScoreComponent::reset()
{
    score = 0;
    stepsSurvived = 0;
    elapsed = 0;
    sinceLastPoint = 0;
    pointInterval = startInterval;
}

void ScoreComponent::update(float deltaTime)
{
    // Updated once per step while the player lives (the world's steps are all alike).
    ++stepsSurvived;
    elapsed += deltaTime;
    sinceLastPoint += deltaTime;
    if (sinceLastPoint < pointInterval)
        return;

    int wholeSeconds = static_cast<int>(elapsed);
    // Every point in such a second shortens the interval again, so points
    // come faster and faster.
    if (speedUpEvery != 0 && wholeSeconds % speedUpEvery == 0 && wholeSeconds != 0 &&
        pointInterval >= shortestInterval)
        pointInterval *= speedUpFactor;
    ++score;
    sinceLastPoint = 0;
}

void ScoreComponent::save(StateWriter& out) const
{
    out.write(static_cast<std::int32_t>(score));
    out.write(static_cast<std::int32_t>(stepsSurvived));
    out.write(elapsed);
    out.write(sinceLastPoint);
    out.write(pointInterval);
}

void ScoreComponent::load(StateReader& in)
{
    std::int32_t points = 0;
    std::int32_t steps = 0;
    in.read(points);
    in.read(steps);
    score = points;
    stepsSurvived = steps;
    in.read(elapsed);
    in.read(sinceLastPoint);
    in.read(pointInterval);
}
