// The real game at different frame-rate limits, played with real keys: a
// player walks as fast at 30 fps as at 60, a dash into a wall at 20 fps
// leaves the player in the arena, so does a shove against the wall, and a
// tap shorter than a frame still dashes.

#include "support/ScreenChecks.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/XvfbDisplay.hpp"
#include "support/WalledArenaMap.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{

// Player 1's portrait and counter, in the top-left corner.
const sf::IntRect playerCorner(0, 0, 200, 230);
// Inside the walls, give or take the few pixels of overlap that pushing
// against a wall leaves.
const sf::IntRect arenaInside(28, 28, 1864, 1024);
constexpr int playerSize = 64;
const sf::Vector2i restingMouse(5, 1075);
const sf::Vector2i playButton(960, 498);
const sf::IntRect menuSample(0, 250, 800, 300);

class FrameRateTest : public ::testing::Test
{
protected:
    void startGame(int fps, const std::string& map = walledArenaMap, int players = 1)
    {
        std::string settings = withSetting(defaultSettingsText(), "players", std::to_string(players));
        settings = withSetting(settings, "fps", std::to_string(fps));
        tree = std::make_unique<GameTree>(settings);
        tree->writeAsset("Maps/topdowntest01.tmx", map);
        game = std::make_unique<GameProcess>(*tree, display);
        game->findWindow();
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return showsMainMenu(); }, 10s)) << game->standardError();
        ASSERT_TRUE(startMatchFromMenu(*game, playButton));
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitForTheOpeningToClear(*game));
    }

    bool showsMainMenu()
    {
        return countDifferences(game->screenshot(), loadStagedAsset("Screens/Mainscreen.png"), menuSample) == 0;
    }

    // What is lit on the screen but for the corner.
    sf::IntRect playerBounds()
    {
        sf::Image screen = game->screenshot();
        for (int y = playerCorner.top; y < playerCorner.top + playerCorner.height; ++y)
        {
            for (int x = playerCorner.left; x < playerCorner.left + playerCorner.width; ++x)
                screen.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), sf::Color::Black);
        }
        return litBounds(screen, wholeScreen);
    }

    // Where the player stands once it has all but come to rest.
    sf::IntRect restingPlayer()
    {
        sf::IntRect previous = playerBounds();
        waitUntil(
            [&] {
                sf::IntRect now = playerBounds();
                bool still = std::abs(now.left - previous.left) <= 1 && std::abs(now.top - previous.top) <= 1;
                previous = now;
                return still;
            },
            5s);
        return spriteWithin(previous);
    }

    // The player's 64 x 64 sprite in what is lit around it: its dash gauge
    // hangs below it and a little past both sides, centred under it.
    static sf::IntRect spriteWithin(const sf::IntRect& lit)
    {
        const int centreX = lit.left + lit.width / 2;
        return {centreX - playerSize / 2, lit.top, playerSize, playerSize};
    }

    // Holds the key for the time and returns how far the player went per
    // second of holding.
    float walkSpeed(const std::string& key, std::chrono::milliseconds hold)
    {
        const sf::IntRect before = restingPlayer();
        const auto down = std::chrono::steady_clock::now();
        game->keyDown(key);
        std::this_thread::sleep_until(down + hold);
        game->keyUp(key);
        const auto held = std::chrono::duration<float>(std::chrono::steady_clock::now() - down).count();
        const sf::Vector2f moved = centreOf(restingPlayer()) - centreOf(before);
        return std::sqrt(moved.x * moved.x + moved.y * moved.y) / held;
    }

    XvfbDisplay display;
    std::unique_ptr<GameTree> tree;
    std::unique_ptr<GameProcess> game;
};

// The white player's sprite: where the screen, but for the two top corners
// and their portraits, is nearly white; and how many such pixels there are.
sf::IntRect whitePlayer(const sf::Image& screen, int& whitePixels)
{
    const sf::IntRect corners[] = {playerCorner, {1920 - playerCorner.width, 0, playerCorner.width, playerCorner.height}};
    sf::Image white;
    white.create(screen.getSize().x, screen.getSize().y, sf::Color::Black);
    whitePixels = 0;
    for (unsigned y = 0; y < screen.getSize().y; ++y)
    {
        for (unsigned x = 0; x < screen.getSize().x; ++x)
        {
            const sf::Color c = screen.getPixel(x, y);
            bool inCorner = false;
            for (const sf::IntRect& corner : corners)
                inCorner = inCorner || corner.contains(static_cast<int>(x), static_cast<int>(y));
            if (!inCorner && c.r > 200 && c.g > 200 && c.b > 200)
            {
                white.setPixel(x, y, sf::Color::White);
                ++whitePixels;
            }
        }
    }
    return litBounds(white, wholeScreen);
}

bool inside(const sf::IntRect& sprite, const sf::IntRect& area)
{
    return sprite.width > 0 && sprite.left >= area.left && sprite.top >= area.top &&
           sprite.left + sprite.width <= area.left + area.width && sprite.top + sprite.height <= area.top + area.height;
}

// Whether the sprite stands by the wall that the key walks it to, or past it.
bool atWall(const sf::IntRect& sprite, const std::string& key)
{
    constexpr int reach = 16;
    if (key == "w")
        return sprite.top <= arenaInside.top + reach;
    if (key == "s")
        return sprite.top + sprite.height >= arenaInside.top + arenaInside.height - reach;
    if (key == "a")
        return sprite.left <= arenaInside.left + reach;
    return sprite.left + sprite.width >= arenaInside.left + arenaInside.width - reach;
}

} // namespace

TEST_F(FrameRateTest, AHeldKeyMovesAPlayerAsFarPerSecondAtThirtyAsAtSixtyFps)
{
    float speed[2] = {0, 0};
    const int limits[2] = {30, 60};
    for (int i = 0; i < 2; ++i)
    {
        startGame(limits[i]);
        speed[i] = walkSpeed("a", 1000ms);
        takeScreenshot(*game, "after-walking-at-" + std::to_string(limits[i]));
        game->requestClose();
        ASSERT_EQ(game->waitForExit(), 0);
        game.reset();
    }
    std::printf("held key A for 1 s: %.0f px/s at 30 fps, %.0f px/s at 60 fps\n", speed[0], speed[1]);
    EXPECT_GT(speed[1], 300);
    EXPECT_NEAR(speed[0], speed[1], speed[1] * 0.1);
}

TEST_F(FrameRateTest, ADashIntoAWallAtTwentyFpsLeavesThePlayerInsideTheArena)
{
    startGame(20);
    struct Approach
    {
        const char* key;
        const char* name;
    };
    // Round the arena clockwise from the middle, away from the corner with
    // the portrait.
    for (const Approach& approach : {Approach{"w", "up"}, Approach{"d", "right"}, Approach{"s", "down"},
                                     Approach{"a", "left"}})
    {
        const sf::IntRect start = restingPlayer();
        // A dash needs a direction: walking first.
        game->keyDown(approach.key);
        waitUntil([&] { return playerBounds() != start; }, 5s);
        game->pressKey("Shift_L", 60ms);
        // Across the arena to the wall, and on pushing at it until it stands.
        waitUntil([&] { return atWall(spriteWithin(playerBounds()), approach.key); }, 10s);
        restingPlayer();
        game->keyUp(approach.key);
        // Measured once the gauge is full again, three seconds after the
        // dash: a filling gauge is lit on one side only, and the next dash
        // needs it full.
        ASSERT_TRUE(waitUntil([&] { return pixelsNear(game->screenshot(), wholeScreen, gaugeReady) > 100; }, 5s));
        const sf::IntRect rest = restingPlayer();
        takeScreenshot(*game, std::string("after-dashing-") + approach.name);
        EXPECT_TRUE(inside(rest, arenaInside)) << approach.name << ": the player is drawn at (" << rest.left << ", "
                                               << rest.top << ") size " << rest.width << " x " << rest.height;
    }
    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0);
    // Alive all along: no bullet flew.
    EXPECT_EQ(countOccurrences(tree->readLog(), "Collision between Player and Bullet"), 0);
}

TEST_F(FrameRateTest, APlayerShovedAgainstTheRightWallStaysOnScreenInsideTheArena)
{
    // The white player stands against the right wall; the black one runs at
    // it from the left and dashes, which hands the dash over and would
    // throw it through the wall if the wall did not hold.
    startGame(60,
              walledArenaWith(playerObject(1, 0, "Player/black.png", 1560, 508) +
                              playerObject(6, 1, "Player/white.png", 1824, 508)),
              2);
    int whiteBefore = 0;
    const sf::IntRect before = whitePlayer(takeScreenshot(*game, "before-the-shove"), whiteBefore);
    ASSERT_GT(whiteBefore, 300);

    game->keyDown("d");
    std::this_thread::sleep_for(150ms);
    game->pressKey("Shift_L", 60ms);
    game->keyUp("d");
    std::this_thread::sleep_for(1500ms);

    int whiteAfter = 0;
    const sf::IntRect after = whitePlayer(takeScreenshot(*game, "after-the-shove"), whiteAfter);
    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0);
    const std::string log = tree->readLog();
    EXPECT_EQ(countOccurrences(log, "Player 1 dashed"), 1) << log;
    EXPECT_GE(countOccurrences(log, "Collision between Player and Player"), 1) << log;
    EXPECT_EQ(countOccurrences(log, "died"), 0) << log;
    // Still there (the dasher, stopped dead beside it, may hide a little of
    // it), against the wall and inside it.
    EXPECT_GT(whiteAfter, whiteBefore / 2);
    EXPECT_TRUE(inside(after, arenaInside)) << "the shoved player is drawn at (" << after.left << ", " << after.top
                                            << ") size " << after.width << " x " << after.height << ", was at ("
                                            << before.left << ", " << before.top << ")";
    EXPECT_GT(after.left + after.width, 1880 - playerSize);
}

TEST_F(FrameRateTest, ADashTapShorterThanAFrameStillDashesAtTenFps)
{
    startGame(10);
    // Walking alone, to the left, then as long to the right with a dash
    // tapped on the way, for as short a time as two key events allow (a few
    // milliseconds, far less than the 100 ms frame).
    const sf::IntRect start = restingPlayer();
    game->keyDown("a");
    std::this_thread::sleep_for(400ms);
    game->keyUp("a");
    const sf::IntRect walked = restingPlayer();
    game->keyDown("d");
    std::this_thread::sleep_for(150ms);
    game->pressKey("Shift_L", 0ms);
    std::this_thread::sleep_for(230ms);
    game->keyUp("d");
    const sf::IntRect dashed = restingPlayer();
    takeScreenshot(*game, "after-the-tap");

    const float plain = centreOf(start).x - centreOf(walked).x;
    const float withDash = centreOf(dashed).x - centreOf(walked).x;
    EXPECT_GT(plain, 50);
    EXPECT_GT(withDash, plain + 200) << "walked " << plain << " px, with the tapped dash " << withDash << " px";
    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0);
}
