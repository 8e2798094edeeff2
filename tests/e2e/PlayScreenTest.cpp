#include "assets/AssetFiles.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{

std::string blockerObject(int id, int x, int y, int width, int height)
{
    return "  <object id=\"" + std::to_string(id) + "\" name=\"Blocker\" type=\"Blocker\" x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"/>\n";
}

constexpr int mineSpawners = 8;
// A counter of one digit at its text size, "0" to "9", is no wider than this.
constexpr int singleDigitWidth = 24;
const sf::IntRect mineField(690, 500, 70, 70);

const auto& playerTextures = assetFiles::characters;

// Four players well away from the corners.
std::string fourPlayers()
{
    const std::array<sf::Vector2i, 4> positions = {{{500, 300}, {1300, 300}, {500, 700}, {1300, 700}}};
    std::string objects;
    for (int i = 0; i < 4; ++i)
        objects += playerObject(i + 1, i, playerTextures[static_cast<std::size_t>(i)], positions[i].x, positions[i].y);
    return objects;
}

// The rows of the play field between the top and the bottom counters.
const sf::IntRect field(0, 230, 1920, 590);
const sf::Vector2i restingMouse(5, 1075);
const sf::Vector2i playButton(960, 498);
const sf::IntRect menuSample(0, 250, 800, 300);

sf::Image upscaled(const sf::Image& picture, float factor)
{
    const sf::Vector2u size = picture.getSize();
    sf::Image result;
    result.create(static_cast<unsigned>(size.x * factor), static_cast<unsigned>(size.y * factor));
    for (unsigned y = 0; y < result.getSize().y; ++y)
    {
        for (unsigned x = 0; x < result.getSize().x; ++x)
            result.setPixel(x, y, picture.getPixel(static_cast<unsigned>(x / factor), static_cast<unsigned>(y / factor)));
    }
    return result;
}

// How well the sprite, turned by the quarter turns, matches what the screen
// shows at the lit rectangle; lower is better.
double orientationMismatch(const sf::Image& screen, const sf::IntRect& lit, const sf::Image& sprite, int quarterTurns)
{
    sf::Image black;
    black.create(sprite.getSize().x, sprite.getSize().y, sf::Color::Black);
    const sf::Image turned = drawOver(black, turnClockwise(sprite, quarterTurns), {0, 0});
    const sf::IntRect spriteLit = litBounds(turned, sf::IntRect(0, 0, 64, 64));
    double best = 255;
    // A moving sprite stands between pixels: try the neighbouring alignments.
    for (int dy = -2; dy <= 2; ++dy)
    {
        for (int dx = -2; dx <= 2; ++dx)
        {
            sf::Image placed;
            placed.create(screen.getSize().x, screen.getSize().y, sf::Color::Black);
            const sf::Vector2i at(lit.left - spriteLit.left + dx, lit.top - spriteLit.top + dy);
            placed = drawOver(placed, turned, at);
            best = std::min(best, meanDifference(screen, placed, sf::IntRect(at.x, at.y, 64, 64)));
        }
    }
    return best;
}

class PlayScreenTest : public ::testing::Test
{
protected:
    // Starts the game with the settings and map, and presses play.
    void startGame(const std::string& settings, const std::string& map)
    {
        tree = std::make_unique<GameTree>(settings);
        tree->writeAsset("Maps/topdowntest01.tmx", map);
        game = std::make_unique<GameProcess>(*tree, display);
        game->findWindow();
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return showsMainMenu(); }, 10s)) << game->standardError();
        pressPlay();
    }

    void pressPlay()
    {
        ASSERT_TRUE(startMatchFromMenu(*game, playButton));
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return !showsMainMenu(); }, 5s));
    }

    // The results of a finished game, on the Gameover picture above them.
    bool showsResults()
    {
        return countDifferences(game->screenshot(), loadStagedAsset(assetFiles::gameOverScreen.file),
                                gameOverTitle) == 0;
    }

    bool showsMainMenu()
    {
        return showsReadyMainMenu(game->screenshot());
    }

    // Where a lone sprite stands in the area, once it has all but come to
    // rest (the damping slows it for a long time).
    sf::IntRect restingSprite(const sf::IntRect& area)
    {
        sf::IntRect previous = litBounds(game->screenshot(), area);
        waitUntil(
            [&] {
                sf::IntRect now = litBounds(game->screenshot(), area);
                bool still = std::abs(now.left - previous.left) <= 1 && std::abs(now.top - previous.top) <= 1;
                previous = now;
                return still;
            },
            5s);
        return previous;
    }

    XvfbDisplay display;
    std::unique_ptr<GameTree> tree;
    std::unique_ptr<GameProcess> game;
};

struct Corner
{
    const char* name;
    sf::IntRect portrait;
    sf::IntRect counter;
    bool right;
};

const std::array<Corner, 4> corners = {{
    {"top left", {0, 0, 150, 150}, {0, 150, 200, 70}, false},
    {"top right", {1770, 0, 150, 150}, {1720, 150, 200, 70}, true},
    {"bottom left", {0, 930, 150, 150}, {0, 820, 200, 110}, false},
    {"bottom right", {1770, 930, 150, 150}, {1720, 820, 200, 110}, true},
}};

class PlayerCountTest : public PlayScreenTest, public ::testing::WithParamInterface<int>
{
};

} // namespace

TEST_P(PlayerCountTest, ShowsAPortraitAndAZeroCounterForEachConfiguredPlayerOnly)
{
    const int players = GetParam();
    startGame(withSetting(defaultSettingsText(), "players", std::to_string(players)), mapWith(fourPlayers()));
    sf::Image screen = takeScreenshot(*game, "start");

    std::vector<sf::IntRect> counters;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const Corner& corner = corners[i];
        const bool shown = static_cast<int>(i) < players;
        sf::IntRect portraitLit = litBounds(screen, corner.portrait);
        sf::IntRect counterLit = litBounds(screen, corner.counter);
        if (!shown)
        {
            EXPECT_EQ(portraitLit.width, 0) << corner.name;
            EXPECT_EQ(counterLit.width, 0) << corner.name;
            continue;
        }
        ASSERT_GT(portraitLit.width, 100) << corner.name;
        ASSERT_GT(counterLit.width, 0) << corner.name;

        // The corner's own portrait at one and a half times its size.
        std::vector<double> mismatches;
        for (const char* portrait : assetFiles::portraits)
        {
            sf::Image expected;
            expected.create(1920, 1080, sf::Color::Black);
            expected = drawOver(expected, upscaled(loadStagedAsset(portrait), 1.5f),
                                sf::Vector2i(corner.portrait.left, corner.portrait.top));
            mismatches.push_back(meanDifference(screen, expected, corner.portrait));
        }
        EXPECT_EQ(std::min_element(mismatches.begin(), mismatches.end()) - mismatches.begin(),
                  static_cast<long>(i))
            << corner.name;

        // Counters sit 10 pixels in from the screen's edge, the right-hand
        // ones ending there.
        if (corner.right)
            EXPECT_NEAR(counterLit.left + counterLit.width, 1910, 6) << corner.name;
        else
            EXPECT_NEAR(counterLit.left, 10, 6) << corner.name;
        counters.push_back(counterLit);
    }
    // Every counter shows the same text, "0".
    for (const auto& counter : counters)
    {
        EXPECT_EQ(counter.width, counters.front().width);
        EXPECT_EQ(counter.height, counters.front().height);
    }
}

INSTANTIATE_TEST_SUITE_P(Players, PlayerCountTest, ::testing::Values(1, 2, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

TEST_F(PlayScreenTest, APlayerMovesWithItsKeysFacesItsMotionAndDashes)
{
    startGame(withSetting(defaultSettingsText(), "players", "1"), mapWith(playerObject(1, 0, playerTextures[0], 300, 508)));
    ASSERT_TRUE(waitForTheOpeningToClear(*game));
    const sf::Image sprite = loadStagedAsset(playerTextures[0]);

    struct Step
    {
        const char* key;
        sf::Vector2f direction;
        int quarterTurns;
    };
    const std::array<Step, 4> steps = {{
        {"d", {1, 0}, 1},
        {"s", {0, 1}, 2},
        {"a", {-1, 0}, 3},
        {"w", {0, -1}, 0},
    }};

    const sf::Image start = takeScreenshot(*game, "start");
    sf::IntRect before = restingSprite(field);
    ASSERT_GT(before.width, 40);
    float plainDistance = 0;
    for (const auto& step : steps)
    {
        game->pressKey(step.key, 200ms);
        sf::IntRect after = restingSprite(field);
        sf::Image screen = takeScreenshot(*game, std::string("after-") + step.key);
        const sf::Vector2f moved = centreOf(after) - centreOf(before);
        const float along = moved.x * step.direction.x + moved.y * step.direction.y;
        const float across = std::fabs(moved.x * step.direction.y - moved.y * step.direction.x);
        EXPECT_GT(along, 20) << step.key;
        EXPECT_LT(across, along / 4) << step.key;
        plainDistance = std::max(plainDistance, along);

        std::array<double, 4> mismatch{};
        for (int turns = 0; turns < 4; ++turns)
            mismatch[static_cast<std::size_t>(turns)] = orientationMismatch(screen, after, sprite, turns);
        EXPECT_EQ(std::min_element(mismatch.begin(), mismatch.end()) - mismatch.begin(), step.quarterTurns)
            << step.key << " mismatches " << mismatch[0] << " " << mismatch[1] << " " << mismatch[2] << " "
            << mismatch[3];
        before = after;
    }

    // The same key held as long, with a dash on the way, goes much farther.
    game->keyDown("d");
    std::this_thread::sleep_for(100ms);
    game->pressKey("Shift_L", 50ms);
    std::this_thread::sleep_for(100ms);
    game->keyUp("d");
    sf::IntRect dashed = restingSprite(field);
    sf::Image end = takeScreenshot(*game, "after-dash");
    EXPECT_GT(centreOf(dashed).x - centreOf(before).x, 2 * plainDistance);
    // The player survived all along, so its counter has risen.
    EXPECT_GT(countDifferences(start, end, corners[0].counter), 0);

    // The log is complete once the game has closed.
    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0);
    std::string log = tree->readLog();
    EXPECT_NE(log.find("Player 1 held key D"), std::string::npos);
    EXPECT_NE(log.find("Player 1 held key W"), std::string::npos);
}

TEST_F(PlayScreenTest, ABulletKillsThePlayerThenTheMainMenuReturnsAndASecondGameStartsAfresh)
{
    // Spawners without a facing leave their bullets lying where they fire
    // them: a mine field by a wall, into which the player walks when the test
    // chooses. A fixed seed, under which the first volley comes on step 12 and
    // no spawner aims at the player for the first ten seconds: the player
    // dies by walking into the mines, and no aimed shot ends the game between
    // the test's look at the field and its key press.
    std::string objects = playerObject(1, 0, playerTextures[0], 400, 500) + blockerObject(2, 760, 400, 40, 264);
    for (int i = 0; i < mineSpawners; ++i)
        objects += spawnerObject(10 + i, 716, 524, 0, 0, 0);
    startGame(withSetting(withSetting(defaultSettingsText(), "players", "1"), "seed", "7"), mapWith(objects));
    sf::Image firstStart = takeScreenshot(*game, "first-game");

    // The first point, as the counter shows it.
    const sf::IntRect counter = corners[0].counter;
    sf::Image onePoint;
    ASSERT_TRUE(waitUntil(
        [&] {
            onePoint = game->screenshot();
            return countDifferences(onePoint, firstStart, counter) > 0;
        },
        5s));
    keepScreenshot(onePoint, "one-point");

    ASSERT_TRUE(waitUntil([this] { return litBounds(game->screenshot(), mineField).width > 0; }, 15s));
    keepScreenshot(game->screenshot(), "mines-laid");
    // Walks right until the mines by the wall end the game, however slowly
    // the frames come.
    game->keyDown("d");
    bool resultsShown = waitUntil([this] { return showsResults(); }, 15s);
    game->keyUp("d");
    ASSERT_TRUE(resultsShown);
    takeScreenshot(*game, "results");
    // The results give way to the main menu by themselves.
    ASSERT_TRUE(waitUntil([this] { return showsMainMenu(); }, 20s));
    takeScreenshot(*game, "main-menu-after-the-game");

    ASSERT_TRUE(startMatchFromMenu(*game, playButton));
    sf::Image secondStart;
    ASSERT_TRUE(waitUntil(
        [&] {
            secondStart = game->screenshot();
            return countDifferences(secondStart, loadStagedAsset(assetFiles::mainMenuScreen.file), menuSample) > 0;
        },
        5s));
    keepScreenshot(secondStart, "second-game");
    // The player back at its spawn point and facing up.
    const sf::IntRect spawn(390, 490, 84, 84);
    EXPECT_EQ(countDifferences(firstStart, secondStart, spawn), 0);
    // The counter starts at "0" again; on a slow machine the first point may
    // already have come, but it shows one digit, not the first game's score.
    EXPECT_TRUE(countDifferences(secondStart, firstStart, counter) == 0 ||
                countDifferences(secondStart, onePoint, counter) == 0 ||
                litBounds(secondStart, counter).width <= singleDigitWidth);

    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0);
    std::string log = tree->readLog();
    EXPECT_NE(log.find("Player 1 held key D"), std::string::npos);
    EXPECT_GE(countOccurrences(log, "Collision between Bullet and Player") +
                  countOccurrences(log, "Collision between Player and Bullet"),
              1);
}
