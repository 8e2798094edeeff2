#include "render/AnimatedTilesComponent.hpp"

#include <cmath>
#include <utility>

AnimatedTilesComponent::AnimatedTilesComponent(int drawOrder, std::shared_ptr<GameObject> owner,
                                               std::vector<AnimatedTile> tiles)
    : RenderComponent(drawOrder, std::move(owner)), tiles(std::move(tiles)), drawnFrames(this->tiles.size(), 0)
{
}

void AnimatedTilesComponent::update(float deltaTime)
{
    elapsedSeconds += deltaTime;
}

void AnimatedTilesComponent::reset()
{
    elapsedSeconds = 0;
}

long long AnimatedTilesComponent::elapsedMilliseconds() const
{
    return static_cast<long long>(std::floor(elapsedSeconds * 1000.0 + 1e-6));
}

std::size_t AnimatedTilesComponent::frameAt(const std::vector<int>& durations, long long milliseconds)
{
    // A frame of no duration is reached within one pass, and stays.
    long long loop = 0;
    for (int duration : durations)
    {
        if (duration <= 0)
        {
            loop = 0;
            break;
        }
        loop += duration;
    }
    // Whole loops change nothing, except that a time that ends exactly at a
    // loop's end still shows the last frame.
    long long left = milliseconds;
    if (loop > 0 && left > loop)
        left = (left - 1) % loop + 1;
    std::size_t frame = 0;
    while (frame < durations.size() && durations[frame] > 0 && left > durations[frame])
    {
        left -= durations[frame];
        frame = (frame + 1) % durations.size();
    }
    return frame;
}

void AnimatedTilesComponent::draw(sf::RenderTarget& target)
{
    const long long now = elapsedMilliseconds();
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        const std::size_t frame = frameAt(tiles[i].durations, now);
        batch.add(tiles[i].frames[frame], target);
        drawnFrames[i] = frame;
    }
    batch.flush(target);
}

bool AnimatedTilesComponent::drawnAreas(std::vector<sf::FloatRect>& areas) const
{
    const long long now = elapsedMilliseconds();
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        const std::size_t frame = frameAt(tiles[i].durations, now);
        if (frame == drawnFrames[i])
            continue;
        // Frames may differ in size: what the old one covered shows again too.
        areas.push_back(tiles[i].frames[drawnFrames[i]].getGlobalBounds());
        areas.push_back(tiles[i].frames[frame].getGlobalBounds());
    }
    return true;
}
