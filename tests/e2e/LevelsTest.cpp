// Levels of the player's own in the runtime tree's levels/ folder, chosen on
// the level picker or through the settings, at sizes other than the screen's.
#include "assets/AssetFiles.hpp"
#include "replay/ReplayArchive.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{

// The tiles of the test's own tileset, one colour each; gid = index + 1.
const sf::Color tileColours[] = {sf::Color(90, 90, 90), sf::Color(230, 30, 30), sf::Color(30, 220, 30),
                                 sf::Color(40, 60, 240), sf::Color(240, 220, 30)};
enum Tile
{
    Grey = 1,
    Red,
    Green,
    Blue,
    Yellow
};

const sf::Vector2i restingMouse(5, 1075);
const sf::Vector2i playButton(960, 498);

// A map of width x height tiles of `tile` pixels, every cell grey but the
// four corners (red, green, blue, yellow from the top left, reading order),
// with one Player at (x, y) when `withPlayer`.
std::string levelMap(int width, int height, int tile, const std::string& name, bool withPlayer, int x = 0,
                     int y = 0)
{
    std::string cells;
    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            int gid = Grey;
            if (row == 0 && column == 0)
                gid = Red;
            else if (row == 0 && column == width - 1)
                gid = Green;
            else if (row == height - 1 && column == 0)
                gid = Blue;
            else if (row == height - 1 && column == width - 1)
                gid = Yellow;
            cells += std::to_string(gid) + (row == height - 1 && column == width - 1 ? "" : ",");
        }
        cells += "\n";
    }
    const std::string size = " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    const std::string tileSize = " tilewidth=\"" + std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) + "\"";
    std::string map = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
                      "renderorder=\"right-down\"" + size + tileSize + " infinite=\"0\">\n";
    if (!name.empty())
        map += " <properties><property name=\"name\" value=\"" + name + "\"/></properties>\n";
    map += " <tileset firstgid=\"1\" name=\"solid\"" + tileSize + " tilecount=\"5\" columns=\"5\">\n"
           "  <image source=\"solid" + std::to_string(tile) + ".png\" width=\"" + std::to_string(5 * tile) +
           "\" height=\"" + std::to_string(tile) + "\"/>\n </tileset>\n"
           " <layer id=\"1\" name=\"Background\"" + size + ">\n  <data encoding=\"csv\">\n" + cells +
           "</data>\n </layer>\n <objectgroup id=\"2\" name=\"Objects\">\n";
    if (withPlayer)
        map += "  <object id=\"1\" name=\"Player\" type=\"Player\" x=\"" + std::to_string(x) + "\" y=\"" +
               std::to_string(y) + "\" width=\"64\" height=\"64\">\n   <properties>\n"
               "    <property name=\"PlayerID\" type=\"int\" value=\"0\"/>\n"
               "    <property name=\"Texture\" value=\"Player/black.png\"/>\n   </properties>\n  </object>\n";
    return map + " </objectgroup>\n</map>\n";
}

sf::Color meanColour(const sf::Image& screen, const sf::IntRect& area)
{
    long long r = 0, g = 0, b = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
    {
        for (int x = area.left; x < area.left + area.width; ++x)
        {
            const sf::Color c = screen.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            r += c.r;
            g += c.g;
            b += c.b;
        }
    }
    const long long n = static_cast<long long>(area.width) * area.height;
    return sf::Color(static_cast<sf::Uint8>(r / n), static_cast<sf::Uint8>(g / n), static_cast<sf::Uint8>(b / n));
}

bool near(sf::Color a, sf::Color b, int tolerance = 16)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class LevelsTest : public ::testing::Test
{
protected:
    void start(const std::string& settings)
    {
        tree = std::make_unique<GameTree>(settings);
        levels = tree->path() + "/levels/";
        std::filesystem::create_directories(levels);
        for (int tile : {32, 40})
        {
            sf::Image solid;
            solid.create(5 * static_cast<unsigned>(tile), static_cast<unsigned>(tile));
            for (unsigned x = 0; x < solid.getSize().x; ++x)
                for (unsigned y = 0; y < solid.getSize().y; ++y)
                    solid.setPixel(x, y, tileColours[x / static_cast<unsigned>(tile)]);
            ASSERT_TRUE(solid.saveToFile(levels + "solid" + std::to_string(tile) + ".png"));
        }
    }

    void run()
    {
        game = std::make_unique<GameProcess>(*tree, display);
        game->findWindow();
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return showsReadyMainMenu(game->screenshot()); }, 10s)) << game->readLog();
    }

    // Play, and the picker once it shows its backdrop.
    sf::Image openPicker()
    {
        game->click(playButton.x, playButton.y);
        game->moveMouse(restingMouse.x, restingMouse.y);
        const sf::Image backdrop = loadStagedAsset(assetFiles::levelsScreen.file);
        // The title, above the cards.
        const sf::IntRect title(560, 40, 800, 120);
        EXPECT_TRUE(waitUntil([&] { return countDifferences(game->screenshot(), backdrop, title) == 0; }, 10s));
        const sf::Image picker = settledScreenshot(*game);
        keepScreenshot(picker, ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                   std::string("-picker"));
        return picker;
    }

    sf::Image playing(const std::string& name)
    {
        // The join screen, with the settings' players joined, starts the match.
        EXPECT_TRUE(waitUntil([this] { return game->readLog().find("Join screen with") != std::string::npos; }, 20s));
        game->pressKey("Return");
        EXPECT_TRUE(waitUntil([this] { return game->readLog().find("Game seed") != std::string::npos; }, 20s));
        // The countdown and the players' keys drawn over the arena go first.
        EXPECT_TRUE(waitForTheOpeningToClear(*game));
        GameProcess::waitFrames(10);
        const sf::Image play = settledScreenshot(*game);
        keepScreenshot(play, name);
        return play;
    }

    XvfbDisplay display;
    std::unique_ptr<GameTree> tree;
    std::unique_ptr<GameProcess> game;
    std::string levels;
};

} // namespace

TEST_F(LevelsTest, AnOwnLevelIsFoundChosenThroughTheSettingsAndPlayedCentredWhenSmaller)
{
    start(withSetting(withSetting(defaultSettingsText(), "players", "1"), "level", "mine.tmx"));
    // 16 x 9 tiles of 40 pixels: 640 x 360, a third of the screen each way.
    writeTextFile(levels + "mine.tmx", levelMap(16, 9, 40, "Small Square", true, 280, 140));
    writeTextFile(levels + "empty.tmx", levelMap(16, 9, 40, "", false));
    run();
    const std::string log = tree->readLog();
    EXPECT_NE(log.find("[INFO][AssetManager]Level \"Small Square\" from ../levels/mine.tmx\n"), std::string::npos);
    EXPECT_NE(log.find("[INFO][AssetManager]Level \"Pillars\" from ../assets/Maps/pillars.tmx\n"), std::string::npos);
    EXPECT_NE(log.find("[WARNING][AssetManager]Level \"empty.tmx\" from ../levels/empty.tmx cannot be played: it has "
                       "no Player object\n"),
              std::string::npos)
        << log;

    openPicker();
    // The card of the level the settings name has the focus.
    playFocusedLevel(*game);
    const sf::Image play = playing("small-map-centred");

    // The map fills the middle third and nothing beyond it.
    // Corner tiles of 40 pixels from (640, 360) to (1280, 720).
    EXPECT_TRUE(near(meanColour(play, {645, 365, 30, 30}), tileColours[Red - 1]));
    EXPECT_TRUE(near(meanColour(play, {1245, 365, 30, 30}), tileColours[Green - 1]));
    EXPECT_TRUE(near(meanColour(play, {645, 685, 30, 30}), tileColours[Blue - 1]));
    EXPECT_TRUE(near(meanColour(play, {1245, 685, 30, 30}), tileColours[Yellow - 1]));
    EXPECT_TRUE(near(meanColour(play, {1100, 500, 60, 60}), tileColours[Grey - 1]));
    for (const sf::IntRect& outside : {sf::IntRect(600, 300, 720, 40), sf::IntRect(600, 740, 720, 40),
                                       sf::IntRect(560, 360, 60, 360), sf::IntRect(1300, 360, 60, 360)})
        EXPECT_EQ(litBounds(play, outside, 8).width, 0) << outside.left << ", " << outside.top;
    // The character stands where the map puts it, moved with the map.
    EXPECT_GT(litBounds(play, {640 + 280, 360 + 140, 64, 64}).width, 40);

    EXPECT_TRUE(game->isRunning());
    game->requestClose();
    EXPECT_EQ(game->waitForExit(), 0);
    EXPECT_NE(tree->readSettings().find("level = mine.tmx"), std::string::npos);

    // The game's replay, checked without a window, is played again on the
    // level it was recorded on, to where the game stopped.
    const std::string endLog = tree->readLog();
    const std::regex checksumLine(R"(Game checksum ([0-9a-f]{16}) after ([0-9]+) steps)");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(endLog, found, checksumLine)) << endLog;
    const std::string lastReplay = std::string(ReplayArchive::runtimeFolder) + "/" + ReplayArchive::lastFileName;
    GameProcess check(*tree, display, {"--check-replay", lastReplay});
    ASSERT_EQ(check.waitForExit(30s), 0) << check.standardError();
    EXPECT_EQ(check.standardOutput(), "steps " + found[2].str() + " checksum " + found[1].str() + "\n");

    // Watched in the window, four times as fast, on that level to that end.
    GameProcess watched(*tree, display, {"--replay", lastReplay});
    watched.findWindow();
    watched.pressKey("4");
    ASSERT_TRUE(waitUntil([&] { return watched.readLog().find("Game checksum") != std::string::npos; }, 30s))
        << watched.readLog();
    watched.requestClose();
    EXPECT_EQ(watched.waitForExit(), 0);
    const std::string watchedLog = tree->readLog();
    EXPECT_NE(watchedLog.find("Loading tilemap with size: 16, 9 and tile size: 40, 40"), std::string::npos)
        << watchedLog;
    EXPECT_NE(watchedLog.find(found[0].str()), std::string::npos) << watchedLog;
}

TEST_F(LevelsTest, ALargerMapShowsItsFourCornerTilesAndAMapWithoutPlayersIsRefusedWithALine)
{
    start(withSetting(withSetting(defaultSettingsText(), "players", "1"), "level", "empty.tmx"));
    // 2560 x 1440, shown at three quarters; player 1 starts under its
    // portrait, which lets it be seen.
    writeTextFile(levels + "big.tmx", levelMap(80, 45, 32, "Big", true, 64, 64));
    writeTextFile(levels + "empty.tmx", levelMap(16, 9, 40, "", false));
    run();
    EXPECT_NE(tree->readLog().find("[WARNING][AssetManager]Level empty.tmx cannot be played: it has no Player "
                                   "object; playing \"Courtyard\" instead\n"),
              std::string::npos)
        << tree->readLog();

    const sf::Image picker = openPicker();
    // Cards in reading order: the six shipped arenas, then big.tmx and
    // empty.tmx; the refused one is greyed with its reason, which the log
    // gave too.
    const sf::IntRect bigCard(172 + 2 * 408, 214 + 278, 352, 198);
    const sf::IntRect emptyCard(172 + 3 * 408, 214 + 278, 352, 198);
    const sf::Color bigMean = meanColour(picker, bigCard);
    const sf::Color emptyMean = meanColour(picker, emptyCard);
    EXPECT_GT(bigMean.r + bigMean.g + bigMean.b, emptyMean.r + emptyMean.g + emptyMean.b);
    // A greyed card takes no click: the picker stays.
    game->click(emptyCard.left + 170, emptyCard.top + 150);
    GameProcess::waitFrames(5);
    EXPECT_EQ(game->readLog().find("Game seed"), std::string::npos);

    game->click(bigCard.left + 176, bigCard.top + 99);
    game->moveMouse(restingMouse.x, restingMouse.y);
    const sf::Image play = playing("large-map-fitted");
    // A tile of 32 pixels shows as 24.
    EXPECT_TRUE(near(meanColour(play, {1900, 4, 16, 16}), tileColours[Green - 1]));
    EXPECT_TRUE(near(meanColour(play, {4, 1060, 16, 16}), tileColours[Blue - 1]));
    EXPECT_TRUE(near(meanColour(play, {1900, 1060, 16, 16}), tileColours[Yellow - 1]));
    EXPECT_TRUE(near(meanColour(play, {1000, 500, 60, 60}), tileColours[Grey - 1]));
    // Under player 1's portrait, which a player beneath makes see-through.
    const sf::Color topLeft = meanColour(play, {4, 4, 16, 16});
    EXPECT_GT(topLeft.r, topLeft.g + 80) << int(topLeft.r) << " " << int(topLeft.g) << " " << int(topLeft.b);
    EXPECT_GT(litBounds(play, {40, 40, 64, 64}).width, 30);

    EXPECT_TRUE(game->isRunning());
    game->requestClose();
    EXPECT_EQ(game->waitForExit(), 0);
}
