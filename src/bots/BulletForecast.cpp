/*
 * Works out where each bullet will be at each sample moment and files it by place, with a separate
 * grid of cells for each sample. A cell's bullets form a linked list threaded through the entries
 * by index: the head is the newest, and -1 ends the list. A clearance question walks just the
 * cells around the spot asked about. Each prediction replaces the one before, and until the first
 * there are no samples, so the answer is simply the reach.
 */
#include "bots/BulletForecast.hpp"

#include "simulation/Simulation.hpp"

#include <algorithm>
#include <cmath>

void BulletForecast::predict(const BotView& view, unsigned stepsAhead, unsigned sampleTotal, unsigned stepsPerSample)
{
    samples = sampleTotal;
    // An interval of zero would put every sample at the same moment.
    sampleSteps = std::max(1u, stepsPerSample);
    // A bullet is gone once it is 50 pixels past the screen.
    const float margin = 64;
    origin = sf::Vector2f(view.arena.left - margin, view.arena.top - margin);
    columns = static_cast<int>(std::ceil((view.arena.width + 2 * margin) / cellSize));
    rows = static_cast<int>(std::ceil((view.arena.height + 2 * margin) / cellSize));
    heads.assign(static_cast<std::size_t>(samples) * static_cast<std::size_t>(columns * rows), -1);
    entries.clear();

    // With drag d, after n steps a body moving at v with a push a per step
    // has gone dt * (v * sum d^i + a * dt * sum d (1 - d^i) / (1 - d)).
    const float dt = Simulation::stepTime;
    const float drag = view.dragPerStep;
    // The last sample reads the sums at exactly this index, hence the one extra element below.
    const unsigned lastStep = stepsAhead + samples * sampleSteps;
    driftSums.assign(lastStep + 1, 0);
    pushSums.assign(lastStep + 1, 0);
    float power = 1;
    // With a drag of 0.95 the drift sums run 0.95, 1.8525 and the push sums 0.95, 2.8025. The drag
    // must not be 1, which would divide by zero.
    for (unsigned n = 1; n <= lastStep; ++n)
    {
        power *= drag;
        driftSums[n] = driftSums[n - 1] + power;
        pushSums[n] = pushSums[n - 1] + drag * (1 - power) / (1 - drag);
    }

    const float push = view.bulletAcceleration * dt;
    const std::size_t cellsPerSample = static_cast<std::size_t>(columns * rows);
    const float perCell = 1 / cellSize;
    const float width = static_cast<float>(columns);
    const float height = static_cast<float>(rows);
    entries.reserve(view.bullets.size() * samples);
    for (const SeenBody& bullet : view.bullets)
    {
        const float speed = std::sqrt(bullet.velocity.x * bullet.velocity.x + bullet.velocity.y * bullet.velocity.y);
        // A bullet still at rest shows no way yet: it is taken to stay.
        const sf::Vector2f way = speed > 1e-3f ? bullet.velocity / speed : sf::Vector2f(0, 0);
        const sf::Vector2f drift = bullet.velocity * dt;
        const sf::Vector2f pushed = way * (push * dt);
        const float radiusSquared = bullet.radius * bullet.radius;
        for (unsigned sample = 0; sample < samples; ++sample)
        {
            // With stepsAhead 10 and 4 steps per sample, sample 0 lies 14 steps after the view and
            // sample 1 lies 18.
            const unsigned n = stepsAhead + (sample + 1) * sampleSteps;
            const sf::Vector2f position = bullet.position + drift * driftSums[n] + pushed * pushSums[n];
            const float column = (position.x - origin.x) * perCell;
            const float row = (position.y - origin.y) * perCell;
            // Negated so that a NaN position is dropped as well; past this test the casts below
            // stay inside the sample's grid.
            if (!(column >= 0 && row >= 0 && column < width && row < height))
                continue;
            std::int32_t& head =
                heads[sample * cellsPerSample + static_cast<std::size_t>(static_cast<int>(row) * columns + static_cast<int>(column))];
            // The new entry points to the old head and then becomes the head, so no list has to be
            // walked to add to it.
            entries.push_back({position, radiusSquared, head});
            head = static_cast<std::int32_t>(entries.size() - 1);
        }
    }
}

float BulletForecast::clearance(unsigned sample, sf::Vector2f position, float radius, float reach) const
{
    if (sample >= samples)
        return reach;
    // A hit is when the squared distance is below the sum of the squared
    // radii: the clearance is measured against that distance.
    const float widest = radius + cellSize * 0.5f + reach;
    // Bullets are filed by their centre alone, so the search goes half a cell beyond the body and
    // the reach, enough for bullets of up to 32 pixels radius. For a spot far off the grid the
    // clamped ranges are empty.
    const int firstColumn = std::max(0, static_cast<int>(std::floor((position.x - widest - origin.x) / cellSize)));
    const int lastColumn = std::min(columns - 1, static_cast<int>(std::floor((position.x + widest - origin.x) / cellSize)));
    const int firstRow = std::max(0, static_cast<int>(std::floor((position.y - widest - origin.y) / cellSize)));
    const int lastRow = std::min(rows - 1, static_cast<int>(std::floor((position.y + widest - origin.y) / cellSize)));
    const std::size_t base = static_cast<std::size_t>(sample) * static_cast<std::size_t>(columns * rows);
    const float radiusSquared = radius * radius;
    float nearest = reach;
    for (int row = firstRow; row <= lastRow; ++row)
    {
        for (int column = firstColumn; column <= lastColumn; ++column)
        {
            for (std::int32_t i = heads[base + static_cast<std::size_t>(row * columns + column)]; i >= 0;
                 i = entries[static_cast<std::size_t>(i)].next)
            {
                const Entry& entry = entries[static_cast<std::size_t>(i)];
                const sf::Vector2f d = entry.position - position;
                const float distanceSquared = d.x * d.x + d.y * d.y;
                const float hitDistance = std::sqrt(radiusSquared + entry.radiusSquared);
                // Comparing squares spares the root for bullets that cannot lower the result. With
                // radii 20 and 15 the hit distance is 25: at a reach of 100, a bullet 125 away is
                // skipped and one 85 away gives 60.
                const float limit = hitDistance + nearest;
                if (distanceSquared >= limit * limit)
                    continue;
                nearest = std::min(nearest, std::sqrt(distanceSquared) - hitDistance);
                // The first overlap found ends the search, so a negative result tells of a hit but
                // not of the deepest one.
                if (nearest < 0)
                    return nearest;
            }
        }
    }
    return nearest;
}
