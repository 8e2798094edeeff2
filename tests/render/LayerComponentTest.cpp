/*
 * Checks that a LayerComponent, which draws its tiles in batches of quads that share a texture,
 * gives the same picture as drawing every sprite by itself. The fixture holds a small map with two
 * tilesets; build() puts one layer into it and runs LayerBuilder, and the resulting tiles go into
 * a LayerComponent. Two helpers then render that component onto equal black targets, one sprite at
 * a time and through its own draw(), and the images are compared. Further checks look at the
 * batches themselves: their number, order and vertex counts.
 */
#include "render/LayerComponent.hpp"

#include "assets/LayerBuilder.hpp"
#include "assets/TmxMap.hpp"
#include "objects/GameObject.hpp"
#include "support/DisplayTest.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace
{

constexpr int tileSize = 16;

class LayerComponentTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        // 4 x 2 tiles, so both coordinates of a tile's cell matter.
        ASSERT_TRUE(ground->loadFromImage(patternImage(4 * tileSize, 2 * tileSize)));
        ASSERT_TRUE(walls->loadFromImage(patternImage(2 * tileSize, tileSize)));
        textures = {ground, walls};
        map.tileWidth = tileSize;
        map.tileHeight = tileSize;
        // The leading number of each tileset is the id of its first tile. The ground image holds 4
        // x 2 = 8 tiles, ids 1 to 8, so the walls begin at 9 and own 9 and 10. Resizing the ground
        // image means moving the walls' first id as well.
        map.tilesets = {{1, "ground", tileSize, tileSize, "ground.png"}, {9, "walls", tileSize, tileSize, "walls.png"}};
    }

    // Replaces the map's layers but takes the tilesets as they stand, so a test can alter those
    // before the call. The data holds one id per cell, row by row, with any flip flags set in the
    // same number; 0 is an empty cell.
    BuiltLayer build(int width, int height, std::vector<std::uint32_t> data)
    {
        map.layers = {{"Background", width, height, std::move(data)}};
        return LayerBuilder::build(map, 0, 1, textures);
    }

    // Each sprite with its own draw call, as the layer is defined to look.
    sf::Image drawnSpriteBySprite(const LayerComponent& layer, sf::Vector2u size)
    {
        sf::RenderTexture target;
        // An EXPECT, since a fatal assertion does not compile in a function that returns a value.
        EXPECT_TRUE(target.create(size.x, size.y));
        target.clear(sf::Color::Black);
        for (const auto& tile : layer.tiles)
            target.draw(*tile, sf::RenderStates::Default);
        return capture(target);
    }

    sf::Image drawnBatched(LayerComponent& layer, sf::Vector2u size)
    {
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(size.x, size.y));
        target.clear(sf::Color::Black);
        layer.draw(target);
        return capture(target);
    }

    // An sf::Sprite keeps only a pointer to its texture, so the fixture holds both textures for as
    // long as a test draws from them.
    std::shared_ptr<sf::Texture> ground = std::make_shared<sf::Texture>();
    std::shared_ptr<sf::Texture> walls = std::make_shared<sf::Texture>();
    // In the order of the map's tilesets.
    std::vector<std::shared_ptr<sf::Texture>> textures;
    TmxMap map;
    std::shared_ptr<GameObject> owner = std::make_shared<GameObject>("Background", 0x102);
};

} // namespace

TEST_F(LayerComponentTest, BatchedDrawingMatchesDrawingEverySpritePixelForPixel)
{
    const std::uint32_t h = TileFlag::FlippedHorizontally;
    const std::uint32_t v = TileFlag::FlippedVertically;
    const std::uint32_t d = TileFlag::FlippedDiagonally;
    // Every flip combination, both tilesets interleaved, and empty cells.
    BuiltLayer built = build(5, 3,
                             {1, 2 | h, 3 | v, 4 | d, 0,                         //
                              5 | h | v, 6 | h | d, 7 | v | d, 8 | h | v | d, 9, //
                              10 | h, 0, 9 | d, 2, 10 | v | d});
    // 15 cells less the two empty ones: an empty cell makes no tile.
    ASSERT_EQ(built.tiles.size(), 13u);
    LayerComponent layer(built.drawOrder, owner, built.tiles);

    // 87 x 53 pixels, a little more than the layer's 80 x 48, so that a quad reaching past the
    // right or bottom edge would show in the comparison.
    sf::Vector2u size(5 * tileSize + 7, 3 * tileSize + 5);
    sf::Image expected = drawnSpriteBySprite(layer, size);
    sf::Image actual = drawnBatched(layer, size);

    EXPECT_TRUE(samePixels(expected, actual));
    // Something was drawn at all: the first cell shows the first tile.
    EXPECT_EQ(actual.getPixel(0, 0), ground->copyToImage().getPixel(0, 0));
}

TEST_F(LayerComponentTest, KeepsItsTilesAndMakesOneBatchPerTexture)
{
    // The textures alternate, yet two batches are enough: these tiles do not overlap, so drawing 9
    // with 10 and 1 with 2 cannot change the picture.
    BuiltLayer built = build(4, 1, {9, 1, 10, 2});
    LayerComponent layer(7, owner, built.tiles);

    EXPECT_EQ(layer.drawOrder, 7);
    EXPECT_EQ(layer.tiles, built.tiles);
    ASSERT_EQ(layer.batches.size(), 2u);
    // In the order each texture first appears; one quad per tile.
    EXPECT_EQ(layer.batches[0].texture, walls.get());
    // Two tiles of four corners each.
    EXPECT_EQ(layer.batches[0].vertices.getVertexCount(), 8u);
    EXPECT_EQ(layer.batches[1].texture, ground.get());
    EXPECT_EQ(layer.batches[1].vertices.getVertexCount(), 8u);
}

TEST_F(LayerComponentTest, AnAllEmptyLayerHoldsAndDrawsNothing)
{
    BuiltLayer built = build(3, 2, {0, 0, 0, 0, 0, 0});
    LayerComponent layer(0, owner, built.tiles);

    EXPECT_TRUE(layer.tiles.empty());
    EXPECT_TRUE(layer.batches.empty());
    sf::Image picture = drawnBatched(layer, sf::Vector2u(48, 32));
    for (unsigned y = 0; y < 32; ++y)
    {
        for (unsigned x = 0; x < 48; ++x)
            ASSERT_EQ(picture.getPixel(x, y), sf::Color::Black);
    }
}

TEST_F(LayerComponentTest, OverlappingTilesOfTwoTexturesKeepTheirOrder)
{
    // Tiles larger than the grid reach over their neighbours: ground, walls
    // over it, ground again over the walls.
    map.tilesets[0].tileWidth = 2 * tileSize;
    map.tilesets[1].tileWidth = 2 * tileSize;
    // Tiles 32 pixels wide on a grid of 16, so each covers half of the next one.
    BuiltLayer built = build(3, 1, {1, 9, 2});
    ASSERT_EQ(built.tiles.size(), 3u);
    LayerComponent layer(0, owner, built.tiles);

    // Not two as for tiles side by side: the second ground tile has to come after the walls tile
    // it overlaps, so it cannot join the first batch.
    ASSERT_EQ(layer.batches.size(), 3u);
    EXPECT_EQ(layer.batches[0].texture, ground.get());
    EXPECT_EQ(layer.batches[1].texture, walls.get());
    EXPECT_EQ(layer.batches[2].texture, ground.get());
    sf::Vector2u size(4 * tileSize, tileSize);
    EXPECT_TRUE(samePixels(drawnSpriteBySprite(layer, size), drawnBatched(layer, size)));
}
