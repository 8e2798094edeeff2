/*
 * Checks how LayerBuilder::build turns one layer of a tile map into a type, a draw order and a
 * list of placed sprites. The fixture holds a map and, in parallel, one texture per tileset; a
 * test fills both, builds a layer, and compares each sprite's texture, rectangle and position with
 * numbers worked out by hand. Tilesets and textures are matched by index, so the two lists must
 * grow together. Further tests render flipped tiles and compare pixels, or replace textures with
 * bare picture sizes to reach extreme numbers.
 */
#include "assets/LayerBuilder.hpp"

#include "assets/TmxMap.hpp"
#include "support/DisplayTest.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace
{

class LayerBuilderTest : public DisplayTest
{
protected:
    // Adds the texture and its tileset in one step, which keeps the two lists aligned. The tileset
    // copies the map's tile size as it is now, so a later change to the map's size leaves the
    // tileset as it was.
    std::shared_ptr<sf::Texture> addTileset(int firstGid, const std::string& name, unsigned width, unsigned height)
    {
        auto texture = std::make_shared<sf::Texture>();
        EXPECT_TRUE(texture->create(width, height));
        textures.push_back(texture);
        map.tilesets.push_back({firstGid, name, map.tileWidth, map.tileHeight, name + ".png"});
        return texture;
    }

    // Replaces whatever layers the map had with a single background layer, so its index is 0 and
    // the number of background layers is 1.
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
    // In the order of the map's tilesets.
    std::vector<std::shared_ptr<sf::Texture>> textures;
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
    // A name that is neither background nor foreground gets type 0x02 with neither layer bit set,
    // the type for which the factory refuses to create a layer.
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

    // Ids count from the tileset's first gid: 10 - 1 = 9, and 9 / 8 gives row 1, column 1, hence
    // the rectangle at (32, 32). Cell 5 of a 4-wide layer is also row 1, column 1. The two indices
    // differ, so mixing up the widths would show.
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

    // The first image has 8 x 8 tiles and covers ids 1 to 64, so 64 is its last tile at column 7,
    // row 7: 7 x 32 = 224. Id 65 starts the second tileset and must count from zero again.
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
    // Four tiles, ids 5 to 8. Id 12 falls to this tileset as index 7, which is row 3 of an image
    // with two rows.
    addTileset(5, "ground", 64, 64);
    // 16 pixels hold no 32-pixel column, so the column count is zero and must not be used as a
    // divisor.
    addTileset(20, "narrow", 16, 64);

    // Below the first tileset, an image narrower than one tile, a row below
    // the image, a bare flip flag; then one real tile.
    BuiltLayer built = buildOnly(6, 1, {3, 20, 12, 0x80000000u, 0, 6});

    ASSERT_EQ(built.tiles.size(), 1u);
    EXPECT_EQ(built.tiles[0]->getTextureRect(), sf::IntRect(32, 0, 32, 32));
    // The skipped cells still take up their place: the tile is in cell 5, and 5 x 32 = 160.
    EXPECT_EQ(built.tiles[0]->getPosition(), sf::Vector2f(160, 0));
    // The three ids that name no tile are counted, for the warning; a bare
    // flip flag is an empty cell.
    EXPECT_EQ(built.unmatchedCells, 3u);
}

TEST_F(LayerBuilderTest, AMapWithoutATileSizeBuildsNoTiles)
{
    addTileset(1, "ground", 64, 64);
    // Only the map's grid loses its width; the tileset added above keeps its 32-pixel tiles, so it
    // is the map's own size that stops the build.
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
    textures.push_back(texture);
    map.tilesets.push_back({1, "ground", int(size), int(size), "ground.png"});

    // The three low bits of the counter stand for the three flips, so 0 to 7 covers every
    // combination, the unflipped tile included.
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
        // Two cells wide: the tile belongs in the right one, and the left one shows whether it
        // spills over.
        ASSERT_TRUE(target.create(2 * size, size));
        target.clear(sf::Color::Black);
        target.draw(*built.tiles[0]);
        sf::Image picture = capture(target);

        // Tiled swaps the axes first, then mirrors horizontally, then vertically.
        for (unsigned y = 0; y < size; ++y)
        {
            for (unsigned x = 0; x < size; ++x)
            {
                // The check runs backwards from a drawn pixel to its source pixel, so it undoes
                // the flips in reverse order: vertical, horizontal, then the axis swap. With all
                // three set, pixel (1, 2) becomes (1, 5), then (6, 5), then (5, 6). Swapping first
                // would give wrong results when the diagonal flip meets just one mirror.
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
        // A pixel at the right edge of the empty left cell must keep the clear colour; a flip
        // about the wrong point would paint into it.
        EXPECT_EQ(picture.getPixel(size - 1, size / 2), sf::Color::Black);
    }
}

TEST_F(LayerBuilderTest, TwoTilesetsOfOneNameEachDrawFromTheirOwnImage)
{
    auto first = addTileset(1, "arena", 64, 64);
    auto second = addTileset(5, "arena", 64, 64);

    // Each 64 x 64 image holds four tiles, so id 5 is the first tile of the second tileset. A
    // lookup by name would find one image for both.
    BuiltLayer built = buildOnly(2, 1, {1, 5});

    ASSERT_EQ(built.tiles.size(), 2u);
    EXPECT_EQ(built.tiles[0]->getTexture(), first.get());
    EXPECT_EQ(built.tiles[1]->getTexture(), second.get());
}

TEST_F(LayerBuilderTest, MarginAndSpacingCutTheTilesWhereTheEditorCutsThem)
{
    // 2 + 3 x 32 + 2 x 3 + 2 = 106: three columns; 103 is one pixel short
    // of a third row, so two rows.
    addTileset(1, "spaced", 106, 103);
    // addTileset sets neither margin nor spacing, so they are set afterwards.
    map.tilesets[0].margin = 2;
    map.tilesets[0].spacing = 3;

    BuiltLayer built = buildOnly(4, 1, {1, 3, 5, 7});

    // Four ids but three tiles. Id 7 is index 6, row 2, which would start at 2 + 2 x 35 = 72 and
    // end at 104, past the height of 103. The margin on the far side is not required for a row to
    // count.
    ASSERT_EQ(built.tiles.size(), 3u);
    EXPECT_EQ(built.tiles[0]->getTextureRect(), sf::IntRect(2, 2, 32, 32));
    // Each step is tile plus spacing, 32 + 3 = 35. Id 3 is column 2: 2 + 2 x 35 = 72. Id 5 is
    // index 4, column 1 and row 1: 2 + 35 = 37 both ways.
    EXPECT_EQ(built.tiles[1]->getTextureRect(), sf::IntRect(72, 2, 32, 32));
    EXPECT_EQ(built.tiles[2]->getTextureRect(), sf::IntRect(37, 37, 32, 32));
}

TEST_F(LayerBuilderTest, ATileLargerThanTheGridStandsOnItsCellsBottomLeftCorner)
{
    addTileset(1, "tall", 128, 96);
    map.tilesets[0].tileWidth = 64;
    map.tilesets[0].tileHeight = 96;
    map.tilesets[0].tileOffsetX = 4;
    map.tilesets[0].tileOffsetY = -6;

    // Cell (1, 2) of the 32-pixel grid: its bottom-left corner is (32, 96).
    BuiltLayer built = buildOnly(2, 3, {0, 0, 0, 0, 0, 2});
    ASSERT_EQ(built.tiles.size(), 1u);
    EXPECT_EQ(built.tiles[0]->getTextureRect(), sf::IntRect(64, 0, 64, 96));
    // The offset moves the corner from (32, 96) to (36, 90), and the tile rises 96 pixels from
    // there: 90 - 96 = -6. The bounds are compared instead of the position, as they show where the
    // tile lands whatever its origin.
    EXPECT_EQ(built.tiles[0]->getGlobalBounds(), sf::FloatRect(36, -6, 64, 96));

    // Turned a quarter by the diagonal flip: 96 wide and 64 high, still on
    // the same corner.
    built = buildOnly(2, 3, {0, 0, 0, 0, 0, 2 | TileFlag::FlippedDiagonally});
    ASSERT_EQ(built.tiles.size(), 1u);
    // The corner is again (36, 90), but the turned tile is 64 high: 90 - 64 = 26. A turned sprite
    // goes through sine and cosine, so the values are compared with a float tolerance.
    sf::FloatRect bounds = built.tiles[0]->getGlobalBounds();
    EXPECT_FLOAT_EQ(bounds.left, 36);
    EXPECT_FLOAT_EQ(bounds.top, 26);
    EXPECT_FLOAT_EQ(bounds.width, 96);
    EXPECT_FLOAT_EQ(bounds.height, 64);
}

TEST_F(LayerBuilderTest, TheLayersOffsetMovesAndItsOpacityFadesEveryTile)
{
    addTileset(1, "ground", 64, 64);
    map.layers = {{"Background", 2, 1, {1, 2}}};
    map.layers[0].offsetX = 10.5f;
    map.layers[0].offsetY = -3;
    map.layers[0].opacity = 0.5f;

    BuiltLayer built = LayerBuilder::build(map, 0, 1, textures);

    ASSERT_EQ(built.tiles.size(), 2u);
    EXPECT_EQ(built.tiles[0]->getPosition(), sf::Vector2f(10.5f, -3));
    EXPECT_EQ(built.tiles[1]->getPosition(), sf::Vector2f(42.5f, -3));
    // Half of 255 is 127.5, and 128 is expected: the alpha is rounded, not cut off. The colour
    // channels stay at 255, so the tile fades without being tinted.
    for (const auto& tile : built.tiles)
        EXPECT_EQ(tile->getColor(), sf::Color(255, 255, 255, 128));
}

TEST_F(LayerBuilderTest, AHiddenLayerKeepsItsPlaceButHasNoTiles)
{
    addTileset(1, "ground", 64, 64);
    map.layers = {{"Foreground", 2, 1, {1, 2}}};
    map.layers[0].visible = false;
    map.objectGroups.resize(1);

    // The layer has cells with valid ids, so the empty tile list comes from the visible flag
    // alone. Type and draw order are still worked out, and 1 lies above the players, who are drawn
    // at 0 when there are no background layers.
    BuiltLayer built = LayerBuilder::build(map, 0, 0, textures);

    EXPECT_TRUE(built.tiles.empty());
    EXPECT_EQ(built.type, 0x202);
    EXPECT_EQ(built.drawOrder, 1);
}

TEST_F(LayerBuilderTest, TilesComeInTheMapsRenderOrder)
{
    addTileset(1, "ground", 128, 32);
    struct Case
    {
        // The order decides which tile covers which where they overlap, since a later sprite is
        // drawn over an earlier one. The positions are therefore compared index by index and not
        // as a set.
        TmxRenderOrder order;
        std::vector<sf::Vector2f> positions;
    };
    // A 2 x 2 layer with a tile in every cell.
    const Case cases[] = {
        {TmxRenderOrder::RightDown, {{0, 0}, {32, 0}, {0, 32}, {32, 32}}},
        {TmxRenderOrder::RightUp, {{0, 32}, {32, 32}, {0, 0}, {32, 0}}},
        {TmxRenderOrder::LeftDown, {{32, 0}, {0, 0}, {32, 32}, {0, 32}}},
        {TmxRenderOrder::LeftUp, {{32, 32}, {0, 32}, {32, 0}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        map.renderOrder = c.order;
        BuiltLayer built = buildOnly(2, 2, {1, 2, 3, 4});
        ASSERT_EQ(built.tiles.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(built.tiles[i]->getPosition(), c.positions[i]) << static_cast<int>(c.order) << " " << i;
    }
}

TEST_F(LayerBuilderTest, TheExtremesOfEveryNumberCutTilesOnlyInsideThePicture)
{
    // One tileset and one id at a time, on a picture known only by its size;
    // the sanitizers check that no number overflows on the way.
    struct Case
    {
        const char* name;
        TmxTileset tileset;
        sf::Vector2u picture;
        std::uint32_t id;
        // Empty: the id names no tile of the picture.
        sf::IntRect rect;
    };
    auto tileset = [](int firstGid, int tileWidth, int tileHeight, int margin, int spacing) {
        TmxTileset result{firstGid, "extreme", tileWidth, tileHeight, "extreme.png"};
        result.margin = margin;
        result.spacing = spacing;
        return result;
    };
    // An int would overflow in several of these: 32 + INT_MAX for the step to the second tile, or
    // 1 - INT_MIN for an index. The last tile of the 4096 picture is index 16383, column and row
    // 127, so 127 x 32 = 4064; one id more is past the end. LargestIdWithFlags drops its top four
    // bits and is left with 0x0FFFFFFF, the first gid itself, so it names tile 0.
    const Case cases[] = {
        {"LargestSpacingFirstTile", tileset(1, 32, 32, 0, INT_MAX), {256, 256}, 1, {0, 0, 32, 32}},
        {"LargestSpacingSecondTile", tileset(1, 32, 32, 0, INT_MAX), {256, 256}, 2, {}},
        {"LargestMargin", tileset(1, 32, 32, INT_MAX, 0), {256, 256}, 1, {}},
        {"NegativeMargin", tileset(1, 32, 32, -5, 0), {256, 256}, 1, {}},
        {"SmallestMargin", tileset(1, 32, 32, INT_MIN, 0), {256, 256}, 1, {}},
        {"NegativeSpacing", tileset(1, 32, 32, 0, -3), {256, 256}, 1, {}},
        {"LargestTile", tileset(1, INT_MAX, INT_MAX, 0, 0), {4096, 4096}, 1, {}},
        {"LargestMarginAndSpacingOnALargestPicture", tileset(1, 1, 1, INT_MAX, INT_MAX), {UINT_MAX, UINT_MAX}, 1, {}},
        {"PictureBeyondTheIntRange", tileset(1, 32, 32, 0, 0), {UINT_MAX, 64}, 1, {}},
        {"LastTileOfTheLargestPicture", tileset(1, 32, 32, 0, 0), {4096, 4096}, 128 * 128, {4064, 4064, 32, 32}},
        {"PastTheLastTile", tileset(1, 32, 32, 0, 0), {4096, 4096}, 128 * 128 + 1, {}},
        {"LastTileWithMarginAndSpacing", tileset(1, 32, 32, 2, 3), {106, 106}, 9, {72, 72, 32, 32}},
        {"SmallestFirstGid", tileset(INT_MIN, 32, 32, 0, 0), {256, 256}, 1, {}},
        {"LargestFirstGid", tileset(INT_MAX, 32, 32, 0, 0), {256, 256}, 0x0FFFFFFF, {}},
        {"LargestIdWithFlags", tileset(0x0FFFFFFF, 32, 32, 0, 0), {256, 256}, 0xFFFFFFFF, {0, 0, 32, 32}},
    };
    for (const Case& c : cases)
    {
        map.tilesets = {c.tileset};
        map.layers = {{"Background", 1, 1, {c.id}}};
        // An image here is a null texture with a stated size, which allows pictures far larger
        // than a texture could be created.
        BuiltLayer built = LayerBuilder::build(map, 0, 1, std::vector<TilesetImage>{{nullptr, c.picture}});
        // A tile that is found has a width and height above zero, so the default rectangle can
        // stand for no tile without clashing with a real result.
        if (c.rect == sf::IntRect())
        {
            EXPECT_TRUE(built.tiles.empty()) << c.name;
            EXPECT_EQ(built.unmatchedCells, 1u) << c.name;
            // There is no sprite to look at, and the checks below would index an empty list.
            continue;
        }
        ASSERT_EQ(built.tiles.size(), 1u) << c.name;
        EXPECT_EQ(built.tiles[0]->getTextureRect(), c.rect) << c.name;
    }

    // The largest grid places its cells far out, still as plain numbers.
    map.tilesets = {tileset(1, 32, 32, 0, 0)};
    map.tileWidth = INT_MAX;
    map.tileHeight = INT_MAX;
    map.layers = {{"Background", 3, 2, {0, 0, 0, 0, 0, 1}}};
    BuiltLayer built = LayerBuilder::build(map, 0, 1, std::vector<TilesetImage>{{nullptr, {256, 256}}});
    ASSERT_EQ(built.tiles.size(), 1u);
    // Cell 5 of a 3-wide layer is column 2, row 1. Its left edge is 2 x INT_MAX, beyond the int
    // range, so the position has to be computed in a wider type.
    EXPECT_FLOAT_EQ(built.tiles[0]->getPosition().x, 2.f * INT_MAX);
    // The bottom of row 1 is also 2 x INT_MAX, and the 32-pixel tile stands on it. Floats of this
    // size are hundreds apart, so the 32 is lost in rounding and the check is about magnitude.
    EXPECT_FLOAT_EQ(built.tiles[0]->getPosition().y, 2.f * INT_MAX - 32);
}
