#pragma once

#include "bots/BotView.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

// Where the bullets of a view will be over the next second or so, at evenly
// spaced moments, bucketed by place so that a question about one spot only
// looks at the bullets near it. Bullets fly straight, pushed along their
// way up to their cruising speed and slowed by the drag.
class BulletForecast
{
public:
    // Cells of this many pixels.
    static constexpr float cellSize = 64;

    // The bullets of `view` from `stepsAhead` steps after it, at `samples`
    // moments `stepsPerSample` steps apart (the first one `stepsPerSample`
    // after the start).
    void predict(const BotView& view, unsigned stepsAhead, unsigned samples, unsigned stepsPerSample);

    // How far a round body of `radius` at `position` is from being hit at
    // the sample, in pixels (negative: hit); `reach` when nothing is nearer.
    float clearance(unsigned sample, sf::Vector2f position, float radius, float reach) const;

    unsigned sampleCount() const { return samples; }
    unsigned stepsPerSample() const { return sampleSteps; }

private:
    struct Entry
    {
        sf::Vector2f position;
        float radiusSquared;
        std::int32_t next;
    };

    unsigned samples = 0;
    unsigned sampleSteps = 1;
    int columns = 0;
    int rows = 0;
    sf::Vector2f origin;
    // First entry of each cell of each sample, -1 for none.
    std::vector<std::int32_t> heads;
    std::vector<Entry> entries;
    // Per step ahead: the sums that give a drifting, pushed body's way.
    std::vector<float> driftSums;
    std::vector<float> pushSums;
};
