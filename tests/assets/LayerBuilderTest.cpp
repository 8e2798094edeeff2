#include "assets/LayerBuilder.hpp"

#include "assets/TmxMap.hpp"
#include "support/DisplayTest.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>

namespace
{

class LayerBuilderTest : public DisplayTest
{
protected:
    std::shared_ptr<sf::Texture> addTileset(int firstGid, const std::string& name, unsigned width, unsigned height)
    {
        auto texture = std::make_shared<sf::Texture>();
        EXPECT_TRUE(texture->create(width, height));
        textures[name] = texture;
        map.tilesets.push_back({firstGid, name, map.tileWidth, map.tileHeight, name + ".png"});
        return texture;
    }

    BuiltLayer buildOnly(int width, int height, std::vector<std::uint32_t> data)
    {
        map.layers = {{"Background", width, height, std::move(data)}};
        return LayerBuilder::build(map, 0, 1, textures);
    }

    TmxMap map = []() {
        TmxMap m;
        m.tileWidth = 32;
        m.tileHeight = 32;
        return m;
    }();
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> textures;
};

} // namespace

TEST_F(LayerBuilderTest, LayerTypesAndDrawOrdersFollowTheLayerNames)
{
    // Three layers and one object group: the foreground lies above the
    // players, who are drawn at the number of background layers (2).
    map.layers = {{"Background", 0, 0, {}}, {"Background", 0, 0, {}}, {"Foreground", 0, 0, {}}, {"Decor", 0, 0, {}}};
    map.objectGroups.resize(1);

    struct Expected
    {
        int type;
        int drawOrder;
    };
    const Expected expected[] = {{0x102, 0}, {0x102, 1}, {0x202, 5}, {0x02, 0}};
    for (std::size_t i = 0; i < map.layers.size(); ++i)
    {
        BuiltLayer built = LayerBuilder::build(map, i, 2, textures);
        EXPECT_EQ(built.type, expected[i].type) << map.layers[i].name << " " << i;
        EXPECT_EQ(built.drawOrder, expected[i].drawOrder) << map.layers[i].name << " " << i;
    }
}

TEST_F(LayerBuilderTest, ATileTakesItsCellInTheTilesetAndItsCellInTheMap)
{
    auto texture = addTileset(1, "ground", 256, 256);

    // 8 columns: gid 10 is the second tile of the second row; cell 5 of a
    // layer 4 cells wide is the second cell of the second row.
    BuiltLayer built = buildOnly(4, 2, {0, 0, 0, 0, 0, 10, 0, 0});

    ASSERT_EQ(built.tiles.size(), 1u);
    const sf::Sprite& tile = *built.tiles[0];
    EXPECT_EQ(tile.getTexture(), texture.get());
    EXPECT_EQ(tile.getTextureRect(), sf::IntRect(32, 32, 32, 32));
    EXPECT_EQ(tile.getPosition(), sf::Vector2f(32, 32));
    EXPECT_EQ(tile.getOrigin(), sf::Vector2f(0, 0));
    EXPECT_EQ(tile.getScale(), sf::Vector2f(1, 1));
    EXPECT_EQ(tile.getRotation(), 0);
}

TEST_F(LayerBuilderTest, EachGidFindsTheLastTilesetStartingAtOrBelowIt)
{
    auto first = addTileset(1, "ground", 256, 256);
    auto second = addTileset(65, "walls", 64, 32);

    BuiltLayer built = buildOnly(3, 1, {64, 65, 66});

    ASSERT_EQ(built.tiles.size(), 3u);
    EXPECT_EQ(built.tiles[0]->getTexture(), first.get());
    EXPECT_EQ(built.tiles[0]->getTextureRect(), sf::IntRect(224, 224, 32, 32));
    EXPECT_EQ(built.tiles[1]->getTexture(), second.get());
    EXPECT_EQ(built.tiles[1]->getTextureRect(), sf::IntRect(0, 0, 32, 32));
    EXPECT_EQ(built.tiles[2]->getTextureRect(), sf::IntRect(32, 0, 32, 32));
    EXPECT_EQ(built.tiles[2]->getPosition(), sf::Vector2f(64, 0));
}

TEST_F(LayerBuilderTest, TilesThatNameNoTileAreSkippedLikeEmptyCells)
{
    addTileset(5, "ground", 64, 64);
    addTileset(20, "narrow", 16, 64);

    // Below the first tileset, an image narrower than one tile, a row below
    // the image, a bare flip flag; then one real tile.
    BuiltLayer built = buildOnly(6, 1, {3, 20, 12, 0x80000000u, 0, 6});

    ASSERT_EQ(built.tiles.size(), 1u);
    EXPECT_EQ(built.tiles[0]->getTextureRect(), sf::IntRect(32, 0, 32, 32));
    EXPECT_EQ(built.tiles[0]->getPosition(), sf::Vector2f(160, 0));
    // The three ids that name no tile are counted, for the warning; a bare
    // flip flag is an empty cell.
    EXPECT_EQ(built.unmatchedCells, 3u);
}

TEST_F(LayerBuilderTest, AMapWithoutATileSizeBuildsNoTiles)
{
    addTileset(1, "ground", 64, 64);
    map.tileWidth = 0;

    EXPECT_TRUE(buildOnly(2, 1, {1, 2}).tiles.empty());
}

TEST_F(LayerBuilderTest, FlippedTilesAreDrawnAsTiledDrawsThem)
{
    const unsigned size = 8;
    map.tileWidth = size;
    map.tileHeight = size;
    sf::Image source = patternImage(size, size);
    auto texture = std::make_shared<sf::Texture>();
    ASSERT_TRUE(texture->loadFromImage(source));
    textures["ground"] = texture;
    map.tilesets.push_back({1, "ground", int(size), int(size), "ground.png"});

    for (std::uint32_t combination = 0; combination < 8; ++combination)
    {
        bool horizontal = combination & 1;
        bool vertical = combination & 2;
        bool diagonal = combination & 4;
        std::uint32_t flags = (horizontal ? TileFlag::FlippedHorizontally : 0) |
                              (vertical ? TileFlag::FlippedVertically : 0) |
                              (diagonal ? TileFlag::FlippedDiagonally : 0);
        // The second cell, so the flipped tile must also stay in its cell.
        BuiltLayer built = buildOnly(2, 1, {0, 1 | flags});
        ASSERT_EQ(built.tiles.size(), 1u);

        sf::RenderTexture target;
        ASSERT_TRUE(target.create(2 * size, size));
        target.clear(sf::Color::Black);
        target.draw(*built.tiles[0]);
        sf::Image picture = capture(target);

        // Tiled swaps the axes first, then mirrors horizontally, then vertically.
        for (unsigned y = 0; y < size; ++y)
        {
            for (unsigned x = 0; x < size; ++x)
            {
                unsigned u = x;
                unsigned v = y;
                if (vertical)
                    v = size - 1 - v;
                if (horizontal)
                    u = size - 1 - u;
                if (diagonal)
                    std::swap(u, v);
                ASSERT_EQ(picture.getPixel(size + x, y), source.getPixel(u, v))
                    << "h" << horizontal << " v" << vertical << " d" << diagonal << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(picture.getPixel(size - 1, size / 2), sf::Color::Black);
    }
}
