#include "assets/AssetFiles.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace
{

// The processor time the process has used so far, user and system, from
// /proc/<pid>/stat; its own threads (the software renderer's) included.
double cpuSeconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses; utime and
    // stime are the 12th and 13th of them.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
    {
        if (i >= 12)
            ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

const sf::Vector2i restingMouse(5, 1075);
const sf::Vector2i playButton(960, 498);
const sf::Vector2i optionsButton(960, 648);
const sf::Vector2i backButton(147, 98);
// Below every widget of the options screen.
const sf::IntRect optionsSample(0, 880, 1920, 200);

const sf::Vector2i fullscreenBox(684, 324);
// The volume row's slider runs from x = 415 to 615; 50 sits in the middle.
const sf::Vector2i volumeThumbAt50(515, 524);
const sf::Vector2i volumeAt73(561, 524);
const sf::IntRect volumeValue(560, 500, 140, 48);
const sf::IntRect volumeSlider(400, 500, 230, 48);

// The players area starts at (800, 200); each panel's contents keep 10
// pixels off its frame, and player 2's panel is 500 to the right.
const sf::Vector2i playerTwoBox(1331, 229);
const sf::IntRect playerTwoBoxArea(1315, 213, 32, 32);
const sf::IntRect playerOneUpSlot(873, 258, 48, 46);
const sf::IntRect playerOneDashSlot(1070, 309, 48, 46);
const sf::IntRect playerTwoUpSlot(1373, 258, 48, 46);
const sf::IntRect playerTwoStick(1350, 309, 48, 46);
const sf::IntRect playerTwoTopButton(1565, 263, 48, 46);
// The light face of a gamepad button, inside its 48 x 46 picture.
const sf::IntRect buttonFace(12, 9, 24, 23);
// Where the options picture writes "PLAYER 2", at the top right of the panel.
const sf::IntRect playerTwoTitle(1560, 215, 225, 40);
// The light face of a key cap, inside its 48 x 46 picture.
const sf::IntRect keyFace(6, 4, 36, 31);

sf::IntRect faceOf(const sf::IntRect& slot)
{
    return sf::IntRect(slot.left + keyFace.left, slot.top + keyFace.top, keyFace.width, keyFace.height);
}

bool liesInside(const sf::IntRect& inner, const sf::IntRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width && inner.top + inner.height <= outer.top + outer.height;
}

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
        return showsReadyMainMenu(game->screenshot());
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

    // Waits for the area to stop matching the image, then for the screen to
    // settle (the controls' hover looks follow the mouse a frame or two
    // later), and returns the screen.
    sf::Image screenChangedFrom(const sf::Image& before, const sf::IntRect& area)
    {
        ::screenChangedFrom(*game, before, area, 3s);
        return settledScreenshot(*game);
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

    // A letter fills its key cap at text size 20; LShift shows as "L" over
    // "Shift", smaller. Both lie on the cap's face, centred on it.
    sf::IntRect letter = differenceBounds(before, optionsWith(assetFiles::emptyKey.file, playerOneUpSlot), playerOneUpSlot);
    sf::IntRect name = differenceBounds(before, optionsWith(assetFiles::emptyKey.file, playerOneDashSlot), playerOneDashSlot);
    EXPECT_GE(letter.height, 12);
    EXPECT_LE(letter.height, 17);
    EXPECT_GE(name.height, 2 * 8);
    for (const auto& [ink, slot] : {std::pair(letter, playerOneUpSlot), std::pair(name, playerOneDashSlot)})
    {
        EXPECT_TRUE(liesInside(ink, faceOf(slot)));
        EXPECT_NEAR(centreOf(ink).x, centreOf(faceOf(slot)).x, 1.5);
        EXPECT_NEAR(centreOf(ink).y, centreOf(faceOf(slot)).y, 1.5);
    }

    // Player 2's keys before: a key cap with a name on it, and no gamepad.
    EXPECT_GT(countDifferences(before, optionsPicture(), playerTwoUpSlot), 0);
    EXPECT_GT(countDifferences(before, optionsWith(assetFiles::emptyStick.file, playerTwoStick), playerTwoStick), 100);

    game->click(playerTwoBox.x, playerTwoBox.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    sf::Image after = screenChangedFrom(before, playerTwoUpSlot);
    keepScreenshot(after, "player-2-gamepad");

    EXPECT_EQ(countDifferences(after, optionsPicture(), playerTwoUpSlot), 0);
    EXPECT_LE(countDifferences(after, optionsWith(assetFiles::emptyStick.file, playerTwoStick), playerTwoStick), 4);
    // Every face button is named on its face: Y on the top one, with no pad
    // chosen yet.
    const sf::IntRect topName =
        differenceBounds(after, optionsWith(assetFiles::emptyButton.file, playerTwoTopButton), playerTwoTopButton);
    EXPECT_GE(topName.height, 10);
    EXPECT_TRUE(liesInside(topName, sf::IntRect(playerTwoTopButton.left + buttonFace.left,
                                                playerTwoTopButton.top + buttonFace.top, buttonFace.width,
                                                buttonFace.height)));
    // The line about the gamepad keeps off the player's title.
    EXPECT_EQ(countDifferences(after, optionsPicture(), playerTwoTitle), 0);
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
    screenChangedFrom(at76, playerTwoUpSlot);
    // The focus back on the back button, where it is when the screen opens.
    game->moveMouse(backButton.x, backButton.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    sf::Image changed = screenChangedFrom(at76, sf::IntRect(1290, 198, 62, 62));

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

    // The world steps 60 times a second at any frame rate, and the log
    // tells the key going down once, so neither counts frames. The processor
    // time shows the limit instead: without one the game draws as fast as it
    // can, which costs the software renderer more than a core (1.25 s a
    // second on a loaded machine), while 20 frames a second cost about half
    // of one.
    leaveOptions();
    ASSERT_TRUE(startMatchFromMenu(*game, playButton));
    game->moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([this] { return !showsMainMenu(); }, 5s));
    const auto pressed = std::chrono::steady_clock::now();
    const double cpuBefore = cpuSeconds(game->pid());
    game->keyDown("s");
    std::this_thread::sleep_for(1s);
    game->keyUp("s");
    const double cpu = cpuSeconds(game->pid()) - cpuBefore;
    const double held = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();

    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0) << game->standardError();
    EXPECT_EQ(countOccurrences(tree->readLog(), "Player 1 held key S"), 1);
    EXPECT_LT(cpu, held * 0.9) << cpu << " s of processor time in " << held << " s";
    EXPECT_EQ(settingValue(tree->readSettings(), "fullscreen"), "TRUE");
}

TEST_F(OptionsScreenTest, TheLongestKeyNamesFitTheirCaps)
{
    const char* bindings[4][5] = {{"Backspace", "LControl", "PageDown", "RControl", "Multiply"},
                                  {"Semicolon", "LSystem", "Numpad8", "RSystem", "Subtract"},
                                  {"PageUp", "Insert", "Delete", "Pause", "F15"},
                                  {"Numpad8", "Numpad4", "Numpad5", "Numpad6", "Numpad0"}};
    const char* actions[5] = {"up", "left", "down", "right", "dash"};
    const sf::Vector2i slots[5] = {{63, 58}, {10, 109}, {63, 109}, {116, 109}, {260, 109}};
    std::string settings = defaultSettingsText();
    for (int player = 0; player < 4; ++player)
    {
        for (int action = 0; action < 5; ++action)
            settings = withSetting(settings, "player" + std::to_string(player + 1) + "." + actions[action],
                                   bindings[player][action]);
    }
    startGame(settings);
    enterOptions();
    sf::Image screen = takeScreenshot(*game, "long-bindings");

    for (int player = 0; player < 4; ++player)
    {
        const sf::Vector2i panel(800 + (player % 2) * 500 + 10, 200 + (player / 2) * 250);
        for (int action = 0; action < 5; ++action)
        {
            SCOPED_TRACE(bindings[player][action]);
            const sf::IntRect slot(panel.x + slots[action].x, panel.y + slots[action].y, 48, 46);
            const sf::IntRect ink = differenceBounds(screen, optionsWith(assetFiles::emptyKey.file, slot), slot);
            EXPECT_GT(ink.width, 0);
            EXPECT_TRUE(liesInside(ink, faceOf(slot)));
        }
    }
}

TEST_F(OptionsScreenTest, PlatesLightUpWithTheirControlsAndAControllerPlateTicksItsBox)
{
    startGame(defaultSettingsText());
    enterOptions();
    const sf::IntRect fullscreenPlate(200, 300, 200, 48);
    const sf::IntRect volumePlate(200, 500, 200, 48);
    const sf::IntRect playerTwoPlate(1300 + 10 + 42, 205, 170, 48);
    const sf::Image rest = takeScreenshot(*game, "at-rest");
    EXPECT_LE(countDifferences(rest, optionsWith(assetFiles::fullscreenLabel.file, fullscreenPlate), fullscreenPlate), 4);

    // The plate of a checkbox, and its box, light up under the mouse.
    game->moveMouse(300, 324);
    sf::Image overPlate = screenChangedFrom(rest, fullscreenPlate);
    keepScreenshot(overPlate, "over-fullscreen-plate");
    EXPECT_LE(countDifferences(overPlate, optionsWith(assetFiles::fullscreenLabelHover.file, fullscreenPlate), fullscreenPlate),
              4);
    EXPECT_GT(countDifferences(overPlate, rest, sf::IntRect(668, 308, 32, 32)), 100);

    // The volume plate lights up with its slider.
    game->moveMouse(volumeThumbAt50.x, volumeThumbAt50.y);
    sf::Image overSlider = screenChangedFrom(overPlate, volumePlate);
    keepScreenshot(overSlider, "over-volume-slider");
    EXPECT_LE(countDifferences(overSlider, optionsWith(assetFiles::volumeLabelHover.file, volumePlate), volumePlate), 4);
    EXPECT_LE(countDifferences(overSlider, rest, fullscreenPlate), 4);

    // A click on player 2's "Controller" plate ticks player 2's box.
    game->click(playerTwoPlate.left + 85, playerTwoPlate.top + 24);
    game->moveMouse(restingMouse.x, restingMouse.y);
    sf::Image ticked = screenChangedFrom(rest, playerTwoUpSlot);
    keepScreenshot(ticked, "controller-plate-clicked");
    EXPECT_EQ(countDifferences(ticked, optionsPicture(), playerTwoUpSlot), 0);
    EXPECT_LE(countDifferences(ticked, optionsWith(assetFiles::checkboxChecked.file, playerTwoBoxArea), playerTwoBoxArea),
              4);
}
