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
const sf::Vector2i playButton(960, 498);
const sf::Vector2i optionsButton(960, 648);
const sf::Vector2i backButton(147, 98);
const sf::IntRect menuSample(0, 250, 800, 300);
// Below every widget of the options screen.
const sf::IntRect optionsSample(0, 760, 1920, 320);

const sf::Vector2i fullscreenBox(684, 324);
// The volume row's slider runs from x = 415 to 615; 50 sits in the middle.
const sf::Vector2i volumeThumbAt50(515, 424);
const sf::Vector2i volumeAt73(561, 424);
const sf::IntRect volumeValue(560, 400, 140, 48);
const sf::IntRect volumeSlider(400, 400, 230, 48);

// The players area starts at (800, 200); player 2's panel is 500 to the right.
const sf::Vector2i playerTwoBox(1321, 229);
const sf::IntRect playerTwoBoxArea(1305, 213, 32, 32);
const sf::IntRect playerOneUpSlot(863, 258, 48, 46);
const sf::IntRect playerOneDashSlot(1060, 309, 48, 46);
const sf::IntRect playerTwoUpSlot(1363, 258, 48, 46);
const sf::IntRect playerTwoStick(1320, 309, 48, 46);
const sf::IntRect playerTwoTopButton(1555, 263, 48, 46);

sf::Image optionsPicture()
{
    return loadStagedAsset(assetFiles::optionsScreen.file);
}

// The options picture with a picture of its own size drawn at the area.
sf::Image optionsWith(const std::string& picture, const sf::IntRect& area)
{
    return drawOver(optionsPicture(), loadStagedAsset(picture), sf::Vector2i(area.left, area.top));
}

bool sameArea(const sf::Image& first, const sf::Image& second, const sf::IntRect& area)
{
    return countDifferences(first, second, area) == 0;
}

class OptionsScreenTest : public ::testing::Test
{
protected:
    void startGame(const std::string& settings)
    {
        tree = std::make_unique<GameTree>(settings);
        game = std::make_unique<GameProcess>(*tree, display);
        game->findWindow();
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return showsMainMenu(); }, 10s)) << game->standardError();
    }

    bool showsMainMenu()
    {
        return sameArea(game->screenshot(), loadStagedAsset(assetFiles::mainMenuScreen.file), menuSample);
    }

    bool showsOptions()
    {
        return sameArea(game->screenshot(), optionsPicture(), optionsSample);
    }

    void enterOptions()
    {
        game->click(optionsButton.x, optionsButton.y);
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return showsOptions(); }, 5s));
    }

    void leaveOptions()
    {
        game->click(backButton.x, backButton.y);
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return showsMainMenu(); }, 5s));
    }

    // Waits for the area to stop matching the image, and returns the screen.
    sf::Image screenChangedFrom(const sf::Image& before, const sf::IntRect& area)
    {
        sf::Image screen;
        waitUntil(
            [&] {
                screen = game->screenshot();
                return !sameArea(screen, before, area);
            },
            3s);
        return screen;
    }

    XvfbDisplay display;
    std::unique_ptr<GameTree> tree;
    std::unique_ptr<GameProcess> game;
};

} // namespace

TEST_F(OptionsScreenTest, KeyNamesShowAndAControllerBoxSwapsThatPlayersKeysForTheGamepad)
{
    startGame(defaultSettingsText());
    enterOptions();
    sf::Image before = takeScreenshot(*game, "options");

    // A letter fills its key cap at text size 20; a longer name is set at
    // size 10, a little lower.
    sf::IntRect letter = differenceBounds(before, optionsWith(assetFiles::emptyKey.file, playerOneUpSlot), playerOneUpSlot);
    sf::IntRect name = differenceBounds(before, optionsWith(assetFiles::emptyKey.file, playerOneDashSlot), playerOneDashSlot);
    EXPECT_GE(letter.height, 12);
    EXPECT_LE(letter.height, 17);
    EXPECT_GE(name.height, 5);
    EXPECT_LE(name.height, 9);
    EXPECT_GT(name.width, letter.width);
    EXPECT_GE(name.top - playerOneDashSlot.top, 5);

    // Player 2's keys before: a key cap with a name on it, and no gamepad.
    EXPECT_GT(countDifferences(before, optionsPicture(), playerTwoUpSlot), 0);
    EXPECT_GT(countDifferences(before, optionsWith(assetFiles::emptyStick.file, playerTwoStick), playerTwoStick), 100);

    game->click(playerTwoBox.x, playerTwoBox.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    sf::Image after = screenChangedFrom(before, playerTwoUpSlot);
    keepScreenshot(after, "player-2-gamepad");

    EXPECT_EQ(countDifferences(after, optionsPicture(), playerTwoUpSlot), 0);
    EXPECT_LE(countDifferences(after, optionsWith(assetFiles::emptyStick.file, playerTwoStick), playerTwoStick), 4);
    EXPECT_LE(countDifferences(after, optionsWith(assetFiles::emptyButton.file, playerTwoTopButton), playerTwoTopButton),
              4);
    EXPECT_LE(countDifferences(after, optionsWith(assetFiles::checkboxChecked.file, playerTwoBoxArea), playerTwoBoxArea), 4);
    // Player 1 is untouched.
    EXPECT_TRUE(sameArea(before, after, sf::IntRect(800, 200, 500, 250)));
}

TEST_F(OptionsScreenTest, ChangedValuesShowAgainAfterLeavingAndAreSavedWhenTheGameCloses)
{
    startGame(defaultSettingsText());
    enterOptions();
    sf::Image at50 = takeScreenshot(*game, "volume-50");

    game->drag(volumeThumbAt50.x, volumeThumbAt50.y, volumeAt73.x, volumeAt73.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    sf::Image at73 = screenChangedFrom(at50, volumeValue);
    keepScreenshot(at73, "volume-73");
    EXPECT_FALSE(sameArea(at50, at73, volumeSlider));

    // One step per notch of the wheel.
    game->scrollWheel(volumeAt73.x, volumeAt73.y, 3);
    game->moveMouse(restingMouse.x, restingMouse.y);
    sf::Image at76 = screenChangedFrom(at73, volumeValue);
    keepScreenshot(at76, "volume-76");

    game->click(playerTwoBox.x, playerTwoBox.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    sf::Image changed = screenChangedFrom(at76, playerTwoUpSlot);

    leaveOptions();
    enterOptions();
    sf::Image again = takeScreenshot(*game, "entered-again");
    EXPECT_TRUE(sameArea(changed, again, wholeScreen));

    game->scrollWheel(volumeAt73.x, volumeAt73.y, -3);
    game->moveMouse(restingMouse.x, restingMouse.y);
    sf::Image back = screenChangedFrom(again, volumeValue);
    EXPECT_TRUE(sameArea(at73, back, volumeValue));
    EXPECT_TRUE(sameArea(at73, back, volumeSlider));

    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0) << game->standardError();
    // Only the changed values differ; comments and order stay.
    std::string expected = withSetting(withSetting(defaultSettingsText(), "volume", "73"), "player2.useController", "TRUE");
    EXPECT_EQ(tree->readSettings(), expected);
}

TEST_F(OptionsScreenTest, TheFullscreenBoxRecreatesTheWindowAndTheFrameRateLimitHolds)
{
    // A limit well below what the game reaches without one.
    constexpr int fps = 20;
    startGame(withSetting(withSetting(defaultSettingsText(), "fps", std::to_string(fps)), "players", "1"));
    enterOptions();
    const unsigned long firstWindow = game->window();

    game->click(fullscreenBox.x, fullscreenBox.y);
    ASSERT_TRUE(waitUntil([&] { return game->findWindow(5s) != firstWindow; }, 10s));
    EXPECT_EQ(game->visibleWindows().size(), 1u);
    EXPECT_EQ(game->windowSize(), sf::Vector2u(1920, 1080));
    game->moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([this] { return showsOptions(); }, 5s));
    sf::Image screen = takeScreenshot(*game, "fullscreen");
    EXPECT_LE(countDifferences(screen, optionsWith(assetFiles::checkboxChecked.file, {668, 308, 32, 32}),
                               sf::IntRect(668, 308, 32, 32)),
              4);

    // The game polls the keyboard once a frame and logs every poll of a held
    // key, so the log counts the frames.
    leaveOptions();
    game->click(playButton.x, playButton.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([this] { return !showsMainMenu(); }, 5s));
    const auto pressed = std::chrono::steady_clock::now();
    game->keyDown("s");
    std::this_thread::sleep_for(1s);
    game->keyUp("s");
    const double held = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();

    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0) << game->standardError();
    const int frames = countOccurrences(tree->readLog(), "Player 1 held key S");
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, static_cast<int>(fps * held * 1.5)) << "held for " << held << " s";
    EXPECT_EQ(settingValue(tree->readSettings(), "fullscreen"), "TRUE");
}
