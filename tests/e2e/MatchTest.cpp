/*
 * Plays whole matches in the real game on a virtual display, sending keys and clicks and judging
 * the outcome by the log, screenshots, the exit code and the settings file. A test first calls
 * start() with its settings and map, which leaves the game at its main menu. From there it sends
 * an input, waits for the log line that input should cause, and only then sends the next. Fixed
 * sleeps serve where time itself matters: during the countdown, a pause or a held key, and before
 * some pictures.
 */
#include "assets/AssetFiles.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{

const sf::Vector2i playButton(960, 498);
// The bottom left corner, outside the areas whose pixels are compared, so the pointer can't count
// as a difference.
const sf::Vector2i restingMouse(5, 1075);

// Player 1 stands on four spawners, player 2 far from them: once the
// countdown is over, player 1 falls to the first volley and player 2 wins.
std::string spawnersUnderPlayerOne()
{
    std::string objects = playerObject(1, 0, assetFiles::characters[0], 400, 300) +
                          playerObject(2, 1, assetFiles::characters[1], 1400, 700);
    // All four sit on one spot, 24 pixels right of and below player 1's position.
    for (int i = 0; i < 4; ++i)
        objects += spawnerObject(10 + i, 424, 324, 1, 0, 360);
    return mapWith(objects);
}

// Around player 1 and its spawners, above the caption of its keys: a bullet
// fired there shows in it within a step.
const sf::IntRect aroundPlayerOne(250, 150, 360, 200);

class MatchTest : public ::testing::Test
{
protected:
    void start(const std::string& settings, const std::string& map)
    {
        tree = std::make_unique<GameTree>(settings);
        // Written before the process starts, so the game finds this map under the name of the
        // shipped one.
        tree->writeAsset("Maps/topdowntest01.tmx", map);
        game = std::make_unique<GameProcess>(*tree, display);
        game->findWindow();
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return showsReadyMainMenu(game->screenshot()); }, 10s))
            << game->standardError();
    }

    // Searches the whole log since the start, so a line already written succeeds at once. To tell
    // a second occurrence from the first, use countOccurrences.
    bool logShows(const std::string& line, std::chrono::milliseconds limit = 15s)
    {
        return waitUntil([&] { return tree->readLog().find(line) != std::string::npos; }, limit);
    }

    // Members are destroyed in reverse order: the game goes first, while the tree and display it
    // was given still exist.
    XvfbDisplay display;
    std::unique_ptr<GameTree> tree;
    std::unique_ptr<GameProcess> game;
};

} // namespace

TEST_F(MatchTest, TwoJoinWithTheirDashKeysAndPlayRoundsWithATallyToTheWinnerAndTheResults)
{
    start(withSetting(withSetting(defaultSettingsText(), "players", "1"), "rounds", "2"), spawnersUnderPlayerOne());
    game->click(playButton.x, playButton.y);
    playFocusedLevel(*game);
    game->moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(logShows("Join screen with 1 seats taken"));
    // The one seat the settings show taken is given up, then both join.
    game->pressKey("BackSpace");
    ASSERT_TRUE(logShows("Player 1 left"));
    game->pressKey("Shift_L");
    // Waiting here fixes the order of joining: the left Shift takes seat 1 before the right one
    // asks for seat 2.
    ASSERT_TRUE(logShows("Player 1 joined"));
    game->pressKey("Shift_R");
    ASSERT_TRUE(logShows("Player 2 joined"));
    takeScreenshot(*game, "join");

    game->pressKey("Return");
    ASSERT_TRUE(logShows("Match of 2 players to 2 round wins"));
    // The countdown holds fire: nothing comes from under player 1.
    std::this_thread::sleep_for(300ms);
    const sf::Image early = takeScreenshot(*game, "countdown");
    std::this_thread::sleep_for(1700ms);
    const sf::Image twoSeconds = game->screenshot();
    // The pictures are taken at least 300 ms and 2 s after the match began. Only this rectangle is
    // compared, as other parts of the screen may change meanwhile.
    EXPECT_EQ(countDifferences(twoSeconds, early, aroundPlayerOne), 0);
    EXPECT_EQ(countOccurrences(tree->readLog(), "Player 1 died"), 0);

    ASSERT_TRUE(logShows("Round 1: Player 2 wins the round", 20s)) << tree->readLog();
    std::this_thread::sleep_for(700ms);
    takeScreenshot(*game, "tally");
    ASSERT_TRUE(logShows("Player 2 wins the match! (2 rounds)", 30s)) << tree->readLog();
    std::this_thread::sleep_for(700ms);
    takeScreenshot(*game, "winner");
    game->pressKey("space");
    ASSERT_TRUE(logShows("Results: 1st player 2"));
    // The log line can come before the frame that shows the screen, so the title is polled.
    EXPECT_TRUE(waitUntil(
        [this] {
            return countDifferences(game->screenshot(), loadStagedAsset(assetFiles::gameOverScreen.file),
                                    gameOverTitle) == 0;
        },
        5s));
    takeScreenshot(*game, "results");

    // Each round was a game of its own, and the first volley came after the
    // countdown's 180 steps.
    const std::string log = tree->readLog();
    // Player 2 wins both rounds, and two wins end the match, so two games are logged.
    EXPECT_EQ(countOccurrences(log, "[INFO][Game]Game checksum"), 2);
    const std::regex checksumLine(R"(Game checksum [0-9a-f]{16} after ([0-9]+) steps)");
    for (auto line = std::sregex_iterator(log.begin(), log.end(), checksumLine); line != std::sregex_iterator();
         ++line)
        EXPECT_GT(std::stoi((*line)[1]), 180) << (*line)[0];
    EXPECT_LT(log.find("Round 1:"), log.find("wins the match"));
    game->requestClose();
    EXPECT_EQ(game->waitForExit(), 0);
}

TEST_F(MatchTest, AnEscapeTapPausesAndResumesWhileAHoldOfASecondQuitsSavingTheSettings)
{
    const std::string settings = withSetting(defaultSettingsText(), "players", "1");
    start(settings, mapWith(playerObject(1, 0, assetFiles::characters[0], 900, 500)));
    ASSERT_TRUE(startMatchFromMenu(*game, playButton));
    game->moveMouse(restingMouse.x, restingMouse.y);

    game->pressKey("Escape", 100ms);
    ASSERT_TRUE(logShows("[PauseState]Paused", 5s));
    // Longer than the hold that quits, so a tap still counted as held after its release would have
    // closed the game by now.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(game->isRunning());
    takeScreenshot(*game, "pause");
    game->pressKey("Escape", 100ms);
    ASSERT_TRUE(logShows("[PauseState]Pause over", 5s));

    // An old time stamp shows whether the game rewrote the file.
    struct utimbuf longAgo{946684800, 946684800};
    ASSERT_EQ(utime(tree->settingsPath().c_str(), &longAgo), 0);
    game->keyDown("Escape");
    std::this_thread::sleep_for(600ms);
    takeScreenshot(*game, "escape-ring");
    // With the 600 ms before the picture, the key is down for at least 1.5 s, past the second
    // needed. It is released only after the exit.
    std::this_thread::sleep_for(900ms);
    EXPECT_EQ(game->waitForExit(5s), 0) << game->standardError();
    game->keyUp("Escape");
    struct stat written{};
    ASSERT_EQ(stat(tree->settingsPath().c_str(), &written), 0);
    EXPECT_GT(written.st_mtime, longAgo.modtime);
    EXPECT_EQ(tree->readSettings(), settings);
    // Still the one from the tap: the long hold must quit without logging a pause as well.
    EXPECT_EQ(countOccurrences(tree->readLog(), "[PauseState]Paused"), 1);
}
