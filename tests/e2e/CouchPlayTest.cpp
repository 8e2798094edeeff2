#include "assets/AssetFiles.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{

const sf::Vector2i restingMouse(5, 1075);
const sf::IntRect playButton(863, 450, 194, 96);
const sf::IntRect optionsButtonArea(863, 600, 194, 96);
// The results of a one-player game: rank, portrait and score.
const sf::IntRect oneResult(820, 680, 280, 260);
const sf::IntRect resultScore(820, 835, 280, 70);
const sf::IntRect topLeftCounter(0, 150, 200, 70);
// The pause overlay's Resume button.
const sf::IntRect resumeButton(800, 500, 320, 84);

// On the options screen: player 1's up, left and down caps, and the line
// that tells why a key was refused.
const sf::Vector2i playerOneUpCap(897, 281);
const sf::Vector2i playerOneLeftCap(844, 332);
const sf::Vector2i playerOneDownCap(897, 332);
const sf::IntRect playerOneUpSlot(873, 258, 48, 46);
const sf::IntRect playerOneLeftSlot(820, 309, 48, 46);
const sf::IntRect playerOneDownSlot(873, 309, 48, 46);
const sf::IntRect refusalLine(200, 600, 560, 40);
// Below every widget of the options screen.
const sf::IntRect optionsSample(0, 880, 1920, 200);

bool sameArea(const sf::Image& first, const sf::Image& second, const sf::IntRect& area)
{
    return countDifferences(first, second, area) == 0;
}

// A lone player in the middle of the field, and nothing that can hit it.
std::string quietMap()
{
    return mapWith(playerObject(1, 0, assetFiles::characters[0], 900, 500));
}

// The only player stands on spawners: the first volley kills it.
std::string deadlyMap()
{
    std::string objects = playerObject(1, 0, assetFiles::characters[0], 900, 500);
    for (int i = 0; i < 8; ++i)
        objects += spawnerObject(10 + i, 924, 524, 0, 0, 0);
    return mapWith(objects);
}

class CouchPlayTest : public ::testing::Test
{
protected:
    void startGame(const std::string& map = "", const std::string& settings = defaultSettingsText())
    {
        tree = std::make_unique<GameTree>(settings);
        if (!map.empty())
            tree->writeAsset("Maps/topdowntest01.tmx", map);
        game = std::make_unique<GameProcess>(*tree, display);
        game->findWindow();
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return showsMainMenu(); }, 10s)) << game->standardError();
    }

    bool showsMainMenu() { return showsReadyMainMenu(game->screenshot()); }

    bool showsResults()
    {
        return sameArea(game->screenshot(), loadStagedAsset(assetFiles::gameOverScreen.file), gameOverTitle);
    }

    bool showsOptions() { return sameArea(game->screenshot(), loadStagedAsset(assetFiles::optionsScreen.file), optionsSample); }

    // The play screen of a one-player game: its corner portrait is lit.
    bool showsPlay() { return litBounds(game->screenshot(), sf::IntRect(0, 0, 150, 150)).width > 100; }

    XvfbDisplay display;
    std::unique_ptr<GameTree> tree;
    std::unique_ptr<GameProcess> game;
};

} // namespace

TEST_F(CouchPlayTest, PlayHasTheFocusAndDownThreeTimesThenReturnQuits)
{
    startGame();
    sf::Image start = takeScreenshot(*game, "focus-on-play");
    // Play shows its hover look, the others their plain one.
    sf::Image expected = drawOver(loadStagedAsset(assetFiles::mainMenuScreen.file),
                                  loadStagedAsset(assetFiles::playButtonHover.file), {playButton.left, playButton.top});
    EXPECT_LE(countDifferences(start, expected, playButton), 40);
    expected = drawOver(loadStagedAsset(assetFiles::mainMenuScreen.file), loadStagedAsset(assetFiles::optionsButton.file),
                        {optionsButtonArea.left, optionsButtonArea.top});
    EXPECT_LE(countDifferences(start, expected, optionsButtonArea), 40);

    game->pressKey("Down");
    sf::Image moved = screenChangedFrom(*game, start, optionsButtonArea);
    keepScreenshot(moved, "focus-on-options");
    expected = drawOver(loadStagedAsset(assetFiles::mainMenuScreen.file), loadStagedAsset(assetFiles::optionsButtonHover.file),
                        {optionsButtonArea.left, optionsButtonArea.top});
    EXPECT_LE(countDifferences(moved, expected, optionsButtonArea), 40);

    game->pressKey("Down");
    game->pressKey("Down");
    game->pressKey("Return");
    EXPECT_EQ(game->waitForExit(10s), 0) << game->standardError();
    EXPECT_NE(tree->readLog().find("[INFO][Game]Shutdown"), std::string::npos);
}

TEST_F(CouchPlayTest, ReturnPlaysAndPPausesTheWorldUntilPAgain)
{
    startGame(quietMap());
    ASSERT_TRUE(startMatchWithReturn(*game));
    ASSERT_TRUE(waitUntil([this] { return showsPlay(); }, 5s));

    // In play the counter goes up every second.
    sf::Image running = game->screenshot();
    ASSERT_FALSE(sameArea(screenChangedFrom(*game, running, topLeftCounter), running, topLeftCounter));

    game->pressKey("p");
    screenChangedFrom(*game, running, resumeButton);
    sf::Image paused = settledScreenshot(*game);
    keepScreenshot(paused, "paused");
    // Held still: a second on, not even the counter has moved.
    std::this_thread::sleep_for(1s);
    sf::Image secondLater = takeScreenshot(*game, "paused-a-second-later");
    EXPECT_EQ(countDifferences(paused, secondLater, wholeScreen, 0), 0);
    // The overlay dims the play screen and says so.
    EXPECT_GT(countDifferences(paused, running, resumeButton), resumeButton.width * resumeButton.height / 2);

    game->pressKey("p");
    sf::Image resumed = screenChangedFrom(*game, paused, resumeButton);
    keepScreenshot(resumed, "resumed");
    EXPECT_TRUE(showsPlay());
    // The game goes on: the counter moves again.
    EXPECT_FALSE(sameArea(screenChangedFrom(*game, resumed, topLeftCounter), resumed, topLeftCounter));

    game->requestClose();
    EXPECT_EQ(game->waitForExit(), 0);
}

TEST_F(CouchPlayTest, TheLastDeathShowsTheResultsThenTheMainMenuAndRetryPlaysAfresh)
{
    // A fixed seed: the first volley comes on step 101, so every game plays
    // for well over a second and its play screen is there to be seen. With a
    // seed of its own, about one game in five ended within a quarter of a
    // second, before a screenshot could follow the key press.
    const std::string settings = withSetting(withSetting(defaultSettingsText(), "players", "1"), "seed", "28");
    startGame(deadlyMap(), settings);
    ASSERT_TRUE(startMatchWithReturn(*game));
    ASSERT_TRUE(waitUntil([this] { return showsResults(); }, 20s)) << "no results";
    sf::Image results = takeScreenshot(*game, "results");
    // A portrait and a score over the picture.
    EXPECT_GT(countDifferences(results, loadStagedAsset(assetFiles::gameOverScreen.file), oneResult), 2000);
    EXPECT_GT(countDifferences(results, loadStagedAsset(assetFiles::gameOverScreen.file), resultScore), 50);

    // Left alone, the results give way to the main menu (after how long is
    // a matter for the state's own test, not for a clock here).
    ASSERT_TRUE(waitUntil([this] { return showsMainMenu(); }, 20s));
    takeScreenshot(*game, "main-menu-after-results");

    // The next game ends the same way; Retry (which has the focus) starts a fresh one.
    ASSERT_TRUE(startMatchWithReturn(*game));
    ASSERT_TRUE(waitUntil([this] { return showsResults(); }, 20s));
    game->pressKey("Return");
    ASSERT_TRUE(waitUntil([this] { return showsPlay(); }, 5s));
    takeScreenshot(*game, "retried");
    EXPECT_FALSE(showsMainMenu());
    ASSERT_TRUE(waitUntil([this] { return showsResults(); }, 20s));

    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0);
    EXPECT_EQ(countOccurrences(tree->readLog(), "Player 1 has no gamepad"), 0);
}

TEST_F(CouchPlayTest, AKeyCapTakesTheNextKeyRefusesTakenKeysAndEscape)
{
    startGame();
    game->click(optionsButtonArea.left + 97, optionsButtonArea.top + 48);
    game->moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([this] { return showsOptions(); }, 5s));
    sf::Image before = takeScreenshot(*game, "options");

    game->click(playerOneUpCap.x, playerOneUpCap.y);
    sf::Image waiting = screenChangedFrom(*game, before, playerOneUpSlot);
    keepScreenshot(waiting, "up-cap-waiting");
    EXPECT_FALSE(sameArea(waiting, before, playerOneUpSlot));

    game->pressKey("t");
    sf::Image bound = screenChangedFrom(*game, waiting, playerOneUpSlot);
    keepScreenshot(bound, "up-cap-shows-t");
    EXPECT_FALSE(sameArea(bound, before, playerOneUpSlot));
    EXPECT_FALSE(sameArea(bound, waiting, playerOneUpSlot));

    // Player 2's up key is taken: refused with a line that says so, and the
    // cap shows its old key again.
    game->click(playerOneDownCap.x, playerOneDownCap.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    screenChangedFrom(*game, bound, playerOneDownSlot);
    game->pressKey("Up");
    sf::Image refused = screenChangedFrom(*game, bound, refusalLine);
    keepScreenshot(refused, "refused-up");
    EXPECT_GT(countDifferences(refused, loadStagedAsset(assetFiles::optionsScreen.file), refusalLine), 100);
    EXPECT_TRUE(waitUntil([&] { return sameArea(game->screenshot(), before, playerOneDownSlot); }, 5s));

    // Escape is never bound: held, it closes the game, which saves what was bound.
    game->click(playerOneLeftCap.x, playerOneLeftCap.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    screenChangedFrom(*game, before, playerOneLeftSlot);
    game->keyDown("Escape");
    ASSERT_EQ(game->waitForExit(), 0);
    game->keyUp("Escape");
    const std::string settings = tree->readSettings();
    EXPECT_EQ(settingValue(settings, "player1.up"), "T");
    EXPECT_EQ(settingValue(settings, "player1.down"), "S");
    EXPECT_EQ(settingValue(settings, "player1.left"), "A");
    const std::string log = tree->readLog();
    EXPECT_NE(log.find("Bound T to player1.up"), std::string::npos);
    EXPECT_NE(log.find("Refused Up for player1.down: Up is already player 2's up"), std::string::npos);
    EXPECT_NE(log.find("Refused Escape for player1.left"), std::string::npos);
}
