#pragma once

#include "render/RenderComponent.hpp"
#include "render/SpriteBatch.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <cstddef>
#include <memory>
#include <vector>

// One tile that shows its frames in turn, looping.
struct AnimatedTile
{
    // One sprite per frame, each placed where the editor draws that frame.
    std::vector<sf::Sprite> frames;
    // How long each frame shows, in milliseconds.
    std::vector<int> durations;
};

// The animated tiles of one layer, kept apart from the layer's still tiles so
// that those stay in the layers' cached picture. The animations run on the
// world's time: they stand still while the game is paused.
class AnimatedTilesComponent : public RenderComponent
{
public:
    AnimatedTilesComponent(int drawOrder, std::shared_ptr<GameObject> owner, std::vector<AnimatedTile> tiles);

    void update(float deltaTime) override;
    void reset() override;
    void draw(sf::RenderTarget& target) override;
    // The tiles whose frame is not the one last drawn: only those need
    // drawing again.
    bool drawnAreas(std::vector<sf::FloatRect>& areas) const override;

    // The frame shown `milliseconds` after the start, as the editor advances
    // its animations: a frame gives way only once more than its duration has
    // passed, and a frame of no duration stops the animation.
    static std::size_t frameAt(const std::vector<int>& durations, long long milliseconds);

    std::vector<AnimatedTile> tiles;

private:
    long long elapsedMilliseconds() const;

    double elapsedSeconds = 0;
    // Per tile, the frame the last draw showed.
    std::vector<std::size_t> drawnFrames;
    SpriteBatch batch;
};
