// Levels as the Tiled editor saves them: each map is drawn by the play screen
// and by Tiled's own renderer (tmxrasterizer), and the two pictures must agree
// everywhere but under the HUD and the player.
#include "assets/AssetFiles.hpp"
#include "support/Command.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <regex>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{

const std::string fixtureFolder = std::string(OSTREL_TEST_DATA_DIR) + "/tiled/";
// The level's path under assets/.
const std::string levelPath = std::string(assetFiles::mapFolder) + assetFiles::mapFile;
const std::string shippedMapFile = std::string(OSTREL_SOURCE_DIR) + "/tools/maps/topdowntest01.tmx";

// One player at the bottom right, off the small maps, with room around its
// sprite.
const sf::IntRect playerArea(1760, 930, 160, 150);
// Player 1's portrait and counter; the counter grows with the score.
const sf::IntRect hudArea(0, 0, 260, 230);
// Each blend of a partly transparent pixel may round one step of a colour
// channel apart in the editor's renderer and on the graphics card; the
// fixtures stack at most two translucent layers.
constexpr int blendingRounding = 2;

const std::string singlePlayerGroup = " <objectgroup id=\"90\" name=\"Objects\">\n"
                                      "  <object id=\"90\" name=\"Player\" type=\"Player\" x=\"1824\" y=\"992\" "
                                      "width=\"64\" height=\"64\">\n"
                                      "   <properties>\n"
                                      "    <property name=\"PlayerID\" type=\"int\" value=\"0\"/>\n"
                                      "    <property name=\"Texture\" value=\"Player/black.png\"/>\n"
                                      "   </properties>\n"
                                      "  </object>\n"
                                      " </objectgroup>\n";

struct TiledMap
{
    std::string name;
    // Under tests/data/tiled, or "shipped" for the level itself.
    std::string mapFile;
    // Further files of tests/data/tiled the map names.
    std::vector<std::string> companions;
    // Where the map's (0, 0) lies in tmxrasterizer's picture, which grows to
    // the left and upwards for layers moved that way.
    sf::Vector2i rasterOrigin;
    // The shipped map's own players and spawners would move and shoot: they
    // give way to one player who stands still.
    bool replaceObjects = false;
    // The map's background colour, which tmxrasterizer leaves out: Tiled's
    // picture is laid over it.
    std::optional<sf::Color> background = std::nullopt;
    // Past the map, where Tiled repeats a repeated picture on and the game,
    // whose play area ends with the map, shows nothing.
    std::vector<sf::IntRect> beyondTheMap = {};
};

// The arenas the asset generator makes, named "generated:" and their file.
const std::string generatedPrefix = "generated:";

bool isGeneratedArena(const TiledMap& map)
{
    return map.mapFile.rfind(generatedPrefix, 0) == 0;
}

void PrintTo(const TiledMap& map, std::ostream* out)
{
    *out << map.name;
}

// Tilesets the fixtures cut from the shipped tile image in other ways.
sf::Image recoloured(const sf::Image& tiles)
{
    sf::Image result = tiles;
    for (unsigned y = 0; y < tiles.getSize().y; ++y)
    {
        for (unsigned x = 0; x < tiles.getSize().x; ++x)
        {
            sf::Color c = tiles.getPixel(x, y);
            result.setPixel(x, y, sf::Color(c.b, c.g, c.r, c.a));
        }
    }
    return result;
}

// A 2-pixel margin and 3 pixels between tiles, the gaps magenta so that a
// wrong cut shows.
sf::Image spaced(const sf::Image& tiles)
{
    const unsigned tile = 32;
    const unsigned margin = 2;
    const unsigned spacing = 3;
    const unsigned count = tiles.getSize().x / tile;
    const unsigned side = 2 * margin + count * tile + (count - 1) * spacing;
    sf::Image result;
    result.create(side, side, sf::Color::Magenta);
    for (unsigned row = 0; row < count; ++row)
    {
        for (unsigned column = 0; column < count; ++column)
            result.copy(tiles, margin + column * (tile + spacing), margin + row * (tile + spacing),
                        sf::IntRect(static_cast<int>(column * tile), static_cast<int>(row * tile), tile, tile));
    }
    return result;
}

// Every tile stretched to 64 x 96, larger than the map's grid.
sf::Image tall(const sf::Image& tiles)
{
    sf::Image result;
    result.create(tiles.getSize().x * 2, tiles.getSize().y * 3);
    for (unsigned y = 0; y < result.getSize().y; ++y)
    {
        for (unsigned x = 0; x < result.getSize().x; ++x)
            result.setPixel(x, y, tiles.getPixel(x / 2, y / 3));
    }
    return result;
}

// Every tile streaked with magenta, for a tileset that keys magenta out.
sf::Image keyed(const sf::Image& tiles)
{
    sf::Image result = tiles;
    for (unsigned y = 0; y < tiles.getSize().y; ++y)
    {
        for (unsigned x = 0; x < tiles.getSize().x; ++x)
        {
            if ((x + 2 * y) % 11 < 4)
                result.setPixel(x, y, sf::Color::Magenta);
        }
    }
    return result;
}

// The tiles of the arena's image at the cells (column, row), `columns` wide.
sf::Image piece(const sf::Image& tiles, unsigned column, unsigned row, unsigned columns, unsigned rows)
{
    const unsigned tile = 32;
    sf::Image result;
    result.create(columns * tile, rows * tile);
    result.copy(tiles, 0, 0,
                sf::IntRect(static_cast<int>(column * tile), static_cast<int>(row * tile),
                            static_cast<int>(columns * tile), static_cast<int>(rows * tile)));
    return result;
}

// The small fixtures grown to the screen's size in whole tiles, so that the
// game places them from the top left as the editor's picture shows them (a
// map smaller than the screen is centred).
std::string screenSized(std::string map)
{
    const std::string::size_type mapElement = map.find("<map ");
    const std::string::size_type end = map.find('>', mapElement);
    const std::regex size(" width=\"[0-9]+\" height=\"[0-9]+\"");
    std::smatch found;
    const std::string element = map.substr(mapElement, end - mapElement);
    if (mapElement == std::string::npos || !std::regex_search(element, found, size))
        return map;
    map.replace(mapElement + found.position(0), found.length(0), " width=\"60\" height=\"34\"");
    return map;
}

std::string withSinglePlayer(std::string map)
{
    std::string::size_type begin = map.find(" <objectgroup");
    std::string::size_type end = map.find("</objectgroup>");
    if (begin == std::string::npos || end == std::string::npos)
        throw std::runtime_error("the map has no object group to replace");
    map.replace(begin, end + std::string("</objectgroup>\n").size() - begin, singlePlayerGroup);
    return map;
}

// The pixels in which some channel differs by more than the tolerance, over
// the whole screen but for the areas left out.
int countDifferencesOutside(const sf::Image& first, const sf::Image& second, const std::vector<sf::IntRect>& left,
                            int tolerance)
{
    int count = 0;
    for (int y = 0; y < wholeScreen.height; ++y)
    {
        for (int x = 0; x < wholeScreen.width; ++x)
        {
            bool excluded = false;
            for (const sf::IntRect& area : left)
                excluded = excluded || area.contains(x, y);
            if (excluded)
                continue;
            sf::Color a = first.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            sf::Color b = second.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance)
                ++count;
        }
    }
    return count;
}

class TiledMapTest : public ::testing::TestWithParam<TiledMap>
{
protected:
    void SetUp() override
    {
        tree = std::make_unique<GameTree>(withSetting(defaultSettingsText(), "players", "1"));
        const sf::Image tiles = loadStagedAsset(assetFiles::arenaTiles);
        // The names the fixtures give these images.
        const std::string maps = assetFiles::mapFolder;
        writeImage(maps + "arena_tiles_recoloured.png", recoloured(tiles));
        writeImage(maps + "arena_tiles_spaced.png", spaced(tiles));
        writeImage(maps + "arena_tiles_tall.png", tall(tiles));
        writeImage(maps + "arena_tiles_keyed.png", keyed(tiles));
        // An image collection's pictures, each of its own size.
        writeImage(maps + "piece_small.png", piece(tiles, 4, 0, 1, 1));
        writeImage(maps + "piece_wide.png", piece(tiles, 0, 3, 2, 1));
        writeImage(maps + "piece_tall.png", piece(tiles, 7, 2, 1, 3));
    }

    void writeImage(const std::string& relativePath, const sf::Image& image)
    {
        const std::string scratch = tree->path() + "/scratch.png";
        ASSERT_TRUE(image.saveToFile(scratch));
        tree->replaceAsset(relativePath, scratch);
        std::filesystem::remove(scratch);
    }

    // The map as the level, with its companion files next to it.
    void installMap(const TiledMap& map)
    {
        std::string text = readTextFile(map.mapFile == "shipped" ? shippedMapFile
                                        : isGeneratedArena(map)
                                            ? std::string(OSTREL_GAME_DIR) + "/assets/" + assetFiles::mapFolder +
                                                  map.mapFile.substr(generatedPrefix.size())
                                            : fixtureFolder + map.mapFile);
        ASSERT_FALSE(text.empty()) << map.mapFile;
        tree->writeAsset(levelPath, map.replaceObjects ? withSinglePlayer(text) : screenSized(text));
        for (const std::string& file : map.companions)
            tree->replaceAsset(assetFiles::mapFolder + file, fixtureFolder + file);
    }

    // Tiled's picture of the map file on the black screen, the map's (0, 0)
    // at the screen's.
    // The game draws its tiles unsmoothed; `animationTime` in milliseconds.
    sf::Image rasterized(const std::string& mapPath, sf::Vector2i origin,
                         std::optional<sf::Color> background = std::nullopt, int animationTime = 0)
    {
        const std::string picturePath = tree->path() + "/tiled.png";
        CommandResult result = runCommand({"tmxrasterizer", "--no-smoothing", "--advance-animations",
                                           std::to_string(animationTime), "--hide-layer", "Objects", mapPath,
                                           picturePath},
                                          {"QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(result.status, 0) << "tmxrasterizer " << mapPath;
        sf::Image picture;
        if (!picture.loadFromFile(picturePath))
            throw std::runtime_error("tmxrasterizer made no picture of " + mapPath);
        sf::Image screen;
        screen.create(wholeScreen.width, wholeScreen.height, sf::Color::Black);
        if (background)
        {
            sf::Image under;
            under.create(picture.getSize().x, picture.getSize().y, *background);
            screen = drawOver(screen, under, -origin);
        }
        return drawOver(screen, picture, -origin);
    }

    sf::Image playScreen()
    {
        game = std::make_unique<GameProcess>(*tree, display);
        game->findWindow();
        game->moveMouse(5, 1075);
        const sf::Image menu = loadStagedAsset(assetFiles::mainMenuScreen.file);
        const sf::IntRect menuSample(0, 250, 800, 300);
        EXPECT_TRUE(waitUntil([&] { return showsReadyMainMenu(game->screenshot()); }, 10s)) << game->readLog();
        EXPECT_TRUE(startMatchFromMenu(*game, {960, 498}));
        game->moveMouse(5, 1075);
        EXPECT_TRUE(waitUntil([&] { return countDifferences(game->screenshot(), menu, menuSample) != 0; }, 5s));
        EXPECT_TRUE(waitForTheOpeningToClear(*game));
        // The player's sprite shows once the first play frame is drawn.
        EXPECT_TRUE(waitUntil([&] { return litBounds(game->screenshot(), playerArea).width > 0; }, 5s));
        const sf::Image play = settledScreenshot(*game);
        keepScreenshot(play, "play");
        return play;
    }

    XvfbDisplay display;
    std::unique_ptr<GameTree> tree;
    std::unique_ptr<GameProcess> game;
};

} // namespace

TEST_P(TiledMapTest, ThePlayScreenDrawsTheMapAsTiledDrawsIt)
{
    const TiledMap& map = GetParam();
    installMap(map);
    const std::string installed = tree->path() + "/assets/" + levelPath;
    const sf::Image expected = rasterized(installed, map.rasterOrigin, map.background);
    keepScreenshot(expected, "tiled");

    const sf::Image screen = playScreen();
    std::vector<sf::IntRect> leftOut = {hudArea, playerArea};
    leftOut.insert(leftOut.end(), map.beyondTheMap.begin(), map.beyondTheMap.end());
    // Only blended pixels may differ, and only by rounding.
    const int exactDifferences = countDifferencesOutside(screen, expected, leftOut, 0);
    RecordProperty("exactDifferences", exactDifferences);
    std::printf("Pixels differing at all from tmxrasterizer's picture: %d\n", exactDifferences);
    EXPECT_EQ(countDifferencesOutside(screen, expected, leftOut, blendingRounding), 0) << game->readLog();
    EXPECT_TRUE(game->isRunning());
    // No tileset's see-through colour shows.
    EXPECT_EQ(pixelsNear(screen, wholeScreen, sf::Color::Magenta, 0), 0);

    // A re-saved shipped map also draws exactly as the shipped map itself.
    if (map.replaceObjects && !isGeneratedArena(map))
    {
        tree->writeAsset(std::string(assetFiles::mapFolder) + "shipped.tmx", withSinglePlayer(readTextFile(shippedMapFile)));
        const sf::Image shipped = rasterized(tree->path() + "/assets/Maps/shipped.tmx", {0, 0});
        EXPECT_EQ(countDifferencesOutside(screen, shipped, {hudArea, playerArea}, blendingRounding), 0);
    }
}

TEST_F(TiledMapTest, APlayerFromATemplateIsCreatedWithTheInstancesOwnPicture)
{
    installMap(TiledMap{"ObjectTemplate", "template.tmx", {"player.tx"}, {0, 0}});
    const sf::Image screen = playScreen();

    // The template says black; the instance's own property says green.
    const sf::IntRect sprite = litBounds(screen, playerArea);
    ASSERT_GT(sprite.width, 0);
    long long red = 0;
    long long green = 0;
    for (int y = sprite.top; y < sprite.top + sprite.height; ++y)
    {
        for (int x = sprite.left; x < sprite.left + sprite.width; ++x)
        {
            sf::Color c = screen.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            red += c.r;
            green += c.g;
        }
    }
    EXPECT_GT(green, red + red / 5);
}

TEST_F(TiledMapTest, AnimatedTilesShowTheirFramesInTurnAsTiledDrawsEachFrame)
{
    // Each frame shows 700 ms; Tiled's pictures at the start and just past
    // the first frame's end.
    installMap(TiledMap{"Animation", "animation.tmx", {}, {0, 0}});
    const std::string installed = tree->path() + "/assets/" + levelPath;
    const sf::Image firstFrame = rasterized(installed, {0, 0}, std::nullopt, 0);
    const sf::Image secondFrame = rasterized(installed, {0, 0}, std::nullopt, 701);
    const std::vector<sf::IntRect> leftOut = {hudArea, playerArea};
    ASSERT_GT(countDifferencesOutside(firstFrame, secondFrame, leftOut, 0), 0);

    const sf::Image before = playScreen();
    // A busy machine may give the game few frames: the change is waited for
    // on plain screenshots, then the screen is let settle.
    ASSERT_TRUE(waitUntil([&] { return countDifferencesOutside(before, game->screenshot(), leftOut, 0) > 0; }, 20s))
        << game->readLog();
    const sf::Image after = settledScreenshot(*game);
    keepScreenshot(after, "later");
    // Each screenshot is one of Tiled's two frames, exactly.
    for (const sf::Image* screen : {&before, static_cast<const sf::Image*>(&after)})
    {
        const int first = countDifferencesOutside(*screen, firstFrame, leftOut, 0);
        const int second = countDifferencesOutside(*screen, secondFrame, leftOut, 0);
        std::printf("Pixels differing from Tiled's first frame: %d, from its second: %d\n", first, second);
        EXPECT_EQ(std::min(first, second), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TiledMapTest,
    ::testing::Values(TiledMap{"GroupLayers", "group-layers.tmx", {}, {3, 0}},
                      TiledMap{"ObjectTemplate", "template.tmx", {"player.tx"}, {0, 0}},
                      TiledMap{"TwoTilesetsOfOneName", "same-name-tilesets.tmx", {}, {0, 0}},
                      TiledMap{"MarginAndSpacing", "margin-spacing.tmx", {}, {0, 0}},
                      TiledMap{"LargeTilesRightDown", "big-tiles-right-down.tmx", {}, {0, 0}},
                      TiledMap{"LargeTilesRightUp", "big-tiles-right-up.tmx", {}, {0, 0}},
                      TiledMap{"LargeTilesLeftDown", "big-tiles-left-down.tmx", {}, {0, 0}},
                      TiledMap{"LargeTilesLeftUp", "big-tiles-left-up.tmx", {}, {0, 0}},
                      TiledMap{"HiddenLayerOpacityAndOffsets", "layer-attributes.tmx", {}, {0, 7}},
                      TiledMap{"OneElementPerTile", "xml-tiles.tmx", {}, {0, 0}},
                      TiledMap{"SeeThroughColour", "trans.tmx", {}, {0, 0}},
                      TiledMap{"ImageCollection", "image-collection.tmx", {}, {0, 0}},
                      TiledMap{"TileObjects", "tile-objects.tmx", {}, {0, 0}},
                      TiledMap{"BackgroundColour", "background-colour.tmx", {}, {0, 0}, false,
                               sf::Color(0x2a, 0x4d, 0x6e)},
                      TiledMap{"TintColour", "tint.tmx", {}, {0, 0}},
                      TiledMap{"ImageLayers", "image-layers.tmx", {}, {0, 0}, false, std::nullopt,
                               {sf::IntRect(512, 0, 1408, 1080)}},
                      TiledMap{"Parallax", "parallax.tmx", {}, {0, 0}}),
    [](const ::testing::TestParamInfo<TiledMap>& info) { return info.param.name; });

// The shipped map as Tiled 1.8 saves it with each of its choices.
INSTANTIATE_TEST_SUITE_P(
    ShippedMap, TiledMapTest,
    ::testing::Values(TiledMap{"Shipped", "shipped", {}, {0, 0}, true},
                      TiledMap{"ResavedByTiled", "shipped-resaved.tmx", {}, {0, 0}, true},
                      TiledMap{"Base64", "shipped-base64.tmx", {}, {0, 0}, true},
                      TiledMap{"Base64Zlib", "shipped-base64-zlib.tmx", {}, {0, 0}, true},
                      TiledMap{"Base64Gzip", "shipped-base64-gzip.tmx", {}, {0, 0}, true},
                      TiledMap{"Base64Zstd", "shipped-base64-zstd.tmx", {}, {0, 0}, true},
                      TiledMap{"ExternalTileset", "shipped-external-tileset.tmx", {"arena.tsx"}, {0, 0}, true},
                      TiledMap{"LayersInAGroup", "shipped-grouped.tmx", {}, {0, 0}, true}),
    [](const ::testing::TestParamInfo<TiledMap>& info) { return info.param.name; });

// The other shipped arenas, as the asset generator writes them.
INSTANTIATE_TEST_SUITE_P(
    GeneratedArenas, TiledMapTest,
    ::testing::Values(TiledMap{"Field", "generated:field.tmx", {}, {0, 0}, true},
                      TiledMap{"Pillars", "generated:pillars.tmx", {}, {0, 0}, true},
                      TiledMap{"Corridors", "generated:corridors.tmx", {}, {0, 0}, true},
                      TiledMap{"Ring", "generated:ring.tmx", {}, {0, 0}, true},
                      TiledMap{"Crossroads", "generated:crossroads.tmx", {}, {0, 0}, true}),
    [](const ::testing::TestParamInfo<TiledMap>& info) { return info.param.name; });

namespace
{

// A map the game cannot draw as the editor does: refused by name.
struct RefusedMap
{
    std::string name;
    std::string mapFile;
    // The text replaced in the map, and by what.
    std::string from;
    std::string to;
    std::vector<std::string> companions;
    std::string reason;
};

void PrintTo(const RefusedMap& map, std::ostream* out)
{
    *out << map.name;
}

class RefusedTiledMapTest : public ::testing::TestWithParam<RefusedMap>
{
};

} // namespace

TEST_P(RefusedTiledMapTest, StartEndsWithOneErrorLineNamingTheFeatureAndStatusOne)
{
    const RefusedMap& refused = GetParam();
    GameTree tree;
    std::string text = readTextFile(fixtureFolder + refused.mapFile);
    const std::string::size_type at = text.find(refused.from);
    ASSERT_NE(at, std::string::npos) << refused.from;
    text.replace(at, refused.from.size(), refused.to);
    tree.writeAsset(levelPath, text);
    for (const std::string& file : refused.companions)
        tree.replaceAsset(assetFiles::mapFolder + file, fixtureFolder + file);

    XvfbDisplay display;
    GameProcess game(tree, display);
    EXPECT_EQ(game.waitForExit(), 1) << game.standardError();
    const std::string log = tree.readLog();
    EXPECT_EQ(countOccurrences(log, "[ERROR]"), 1) << log;
    EXPECT_NE(log.find("[ERROR][AssetManager]Couldn't load map at: ../assets/" + levelPath + ": " +
                       refused.reason + "\n"),
              std::string::npos)
        << log;
}

INSTANTIATE_TEST_SUITE_P(
    Refused, RefusedTiledMapTest,
    ::testing::Values(
        RefusedMap{"Isometric", "shipped-resaved.tmx", "orientation=\"orthogonal\"", "orientation=\"isometric\"", {},
                   "the map's orientation \"isometric\" is not supported (only orthogonal maps are)"},
        RefusedMap{"Staggered", "shipped-resaved.tmx", "orientation=\"orthogonal\"", "orientation=\"staggered\"", {},
                   "the map's orientation \"staggered\" is not supported (only orthogonal maps are)"},
        RefusedMap{"Hexagonal", "shipped-resaved.tmx", "orientation=\"orthogonal\"", "orientation=\"hexagonal\"", {},
                   "the map's orientation \"hexagonal\" is not supported (only orthogonal maps are)"},
        RefusedMap{"Infinite", "shipped-resaved.tmx", "infinite=\"0\"", "infinite=\"1\"", {},
                   "infinite maps are not supported (the map needs a fixed size)"},
        RefusedMap{"UnknownRenderOrder", "shipped-resaved.tmx", "renderorder=\"right-down\"",
                   "renderorder=\"spiral\"", {}, "the map's render order \"spiral\" is not supported"},
        RefusedMap{"UnknownEncoding", "shipped-resaved.tmx", "encoding=\"csv\"", "encoding=\"hex\"", {},
                   "<layer> \"Background\" uses the encoding \"hex\", which is not supported (only csv and base64 "
                   "are)"},
        RefusedMap{"UnknownCompression", "shipped-base64-zlib.tmx", "compression=\"zlib\"", "compression=\"lzma\"",
                   {},
                   "<layer> \"Background\" uses the compression \"lzma\", which is not supported (only zlib, gzip "
                   "and zstd are)"},
        RefusedMap{"CorruptZlibData", "shipped-base64-zlib.tmx", "compression=\"zlib\">\n   eJ",
                   "compression=\"zlib\">\n   AA", {}, "<layer> \"Background\" has corrupt zlib data"},
        RefusedMap{"ZstdDataCutShort", "shipped-base64-zstd.tmx",
                   "KLUv/WDgHj0BAGAANQAAADYANzgAOAAIADMEPn4b/Fgi8CNWZoIECHbuXYAWA6q7Ag==",
                   "KLUv/WDgHj0BAGAANQAAADYANzgAOAAI", {},
                   "<layer> \"Foreground\" has zstd data that ends too early"},
        RefusedMap{"NotBase64", "shipped-base64.tmx", "encoding=\"base64\">\n   ", "encoding=\"base64\">\n   *",
                   {}, "<layer> \"Background\" has base64 data that is not valid"},
        RefusedMap{"MissingTilesetFile", "shipped-external-tileset.tmx", "source=\"arena.tsx\"",
                   "source=\"arena.tsx\"", {}, "tileset file \"arena.tsx\" cannot be read: No such file or directory"},
        RefusedMap{"MissingTemplateFile", "template.tmx", "template=\"player.tx\"", "template=\"player.tx\"", {},
                   "template file \"player.tx\" cannot be read: No such file or directory"}),
    [](const ::testing::TestParamInfo<RefusedMap>& info) { return info.param.name; });
