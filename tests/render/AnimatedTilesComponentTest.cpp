#include "render/AnimatedTilesComponent.hpp"

#include "objects/GameObject.hpp"
#include "support/DisplayTest.hpp"

#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

class AnimatedTilesDrawingTest : public DisplayTest
{
};

sf::Sprite tileAt(float x, float y)
{
    sf::Sprite sprite;
    sprite.setTextureRect(sf::IntRect(0, 0, 32, 32));
    sprite.setPosition(x, y);
    return sprite;
}

} // namespace

TEST(AnimatedTilesComponentTest, FramesGiveWayOnlyOnceMoreThanTheirDurationHasPassed)
{
    struct Case
    {
        std::vector<int> durations;
        long long milliseconds;
        std::size_t frame;
    };
    const Case cases[] = {
        {{100, 200}, 0, 0},      {{100, 200}, 100, 0},    {{100, 200}, 101, 1},  {{100, 200}, 300, 1},
        {{100, 200}, 301, 0},    {{100, 200}, 3000, 1},   {{100, 200}, 3001, 0}, {{100, 200, 50}, 330, 2},
        // A frame of no duration stays for good.
        {{100, 0, 50}, 150, 1}, {{100, 0, 50}, 100000, 1}, {{0, 100}, 500, 0},   {{40}, 1000000007, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnimatedTilesComponent::frameAt(c.durations, c.milliseconds), c.frame) << c.milliseconds;
}

TEST_F(AnimatedTilesDrawingTest, OnlyTilesWhoseFrameChangedSinceTheLastDrawNeedDrawingAgain)
{
    auto object = std::make_shared<GameObject>("Background", 0);
    // Two tiles of 100 ms frames, one of 1000 ms frames.
    AnimatedTilesComponent tiles(0, object,
                                 {{{tileAt(0, 0), tileAt(0, 0)}, {100, 100}},
                                  {{tileAt(64, 0), tileAt(64, 0)}, {100, 100}},
                                  {{tileAt(128, 0), tileAt(128, 0)}, {1000, 1000}}});
    std::vector<sf::FloatRect> areas;
    ASSERT_TRUE(tiles.drawnAreas(areas));
    EXPECT_TRUE(areas.empty());

    sf::RenderTexture target;
    ASSERT_TRUE(target.create(256, 64));
    tiles.update(0.09f);
    EXPECT_TRUE(tiles.drawnAreas(areas));
    EXPECT_TRUE(areas.empty());
    tiles.update(0.02f);
    EXPECT_TRUE(tiles.drawnAreas(areas));
    // The old frame's place and the new one's, of the two fast tiles.
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_EQ(areas[0], sf::FloatRect(0, 0, 32, 32));
    EXPECT_EQ(areas[2], sf::FloatRect(64, 0, 32, 32));

    // Drawn, nothing is left to draw until the next change.
    tiles.draw(target);
    areas.clear();
    EXPECT_TRUE(tiles.drawnAreas(areas));
    EXPECT_TRUE(areas.empty());
    // A new game starts the animations again.
    tiles.reset();
    EXPECT_TRUE(tiles.drawnAreas(areas));
    EXPECT_EQ(areas.size(), 4u);
}
