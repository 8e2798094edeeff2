#include "assets/AssetFiles.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/WavFile.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <array>
#include <chrono>
#include <cmath>
#include <ostream>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{

struct MenuButton
{
    const char* name;
    const char* picture;
    const char* hoverPicture;
    sf::IntRect area;
};

const std::array<MenuButton, 5> mainMenuButtons = {{
    {"play", assetFiles::playButton.file, assetFiles::playButtonHover.file, {863, 450, 194, 96}},
    {"options", assetFiles::optionsButton.file, assetFiles::optionsButtonHover.file, {863, 600, 194, 96}},
    {"credits", assetFiles::creditsButton.file, assetFiles::creditsButtonHover.file, {863, 750, 194, 96}},
    {"quit", assetFiles::quitButton.file, assetFiles::quitButtonHover.file, {863, 900, 194, 96}},
    {"online", assetFiles::onlineButton.file, assetFiles::onlineButtonHover.file, {1107, 450, 194, 96}},
}};
const MenuButton backButton = {"back", assetFiles::backButton.file, assetFiles::backButtonHover.file, {50, 50, 194, 96}};

// Off every button of every screen.
const sf::Vector2i restingMouse(5, 1075);
// Rounding in the blending may move a few edge pixels past the tolerance.
constexpr int strayPixels = 40;

sf::Vector2i middleOf(const sf::IntRect& area)
{
    return sf::Vector2i(area.left + area.width / 2, area.top + area.height / 2);
}

sf::Image withButton(const sf::Image& screen, const MenuButton& button, bool hovered)
{
    return drawOver(screen, loadStagedAsset(hovered ? button.hoverPicture : button.picture),
                    sf::Vector2i(button.area.left, button.area.top));
}

// The main menu as it should look with the given button under the mouse
// (none for an index past the end).
sf::Image expectedMainMenu(std::size_t hovered)
{
    sf::Image expected = loadStagedAsset(assetFiles::mainMenuScreen.file);
    for (std::size_t i = 0; i < mainMenuButtons.size(); ++i)
        expected = withButton(expected, mainMenuButtons[i], i == hovered);
    return expected;
}

// Play has the focus when the menu opens, which shows as its hover look.
bool showsMainMenu(const GameProcess& game)
{
    return countDifferences(game.screenshot(), expectedMainMenu(0), wholeScreen) <= strayPixels;
}

bool showsPicture(const GameProcess& game, const std::string& picture, const sf::IntRect& area)
{
    return countDifferences(game.screenshot(), loadStagedAsset(picture), area) <= strayPixels;
}

// The samples written after the first ones, silent or not.
bool silentAfter(const WavFile& wav, std::size_t firstSample)
{
    for (std::size_t i = firstSample; i < wav.samples.size(); ++i)
    {
        if (std::fabs(wav.samples[i]) > 1.0f / 1000)
            return false;
    }
    return true;
}

class MenuScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.findWindow();
        game.moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return showsMainMenu(game); }, 10s)) << "no main menu";
    }

    // The whole frame of the test stays in the tree, so a failure can be looked at.
    XvfbDisplay display;
    GameTree tree;
    GameProcess game{tree, display};
};

} // namespace

TEST_F(MenuScreensTest, StartsOnTheMainMenuPictureWithExactlyItsFiveButtons)
{
    sf::Image screen = takeScreenshot(game, "main-menu");
    sf::Image picture = loadStagedAsset(assetFiles::mainMenuScreen.file);

    // Everything outside the buttons is the picture itself.
    sf::Image screenWithoutButtons = screen;
    for (const auto& button : mainMenuButtons)
        screenWithoutButtons.copy(picture, static_cast<unsigned>(button.area.left),
                                  static_cast<unsigned>(button.area.top), button.area);
    EXPECT_EQ(countDifferences(screenWithoutButtons, picture, wholeScreen), 0);

    // Each button is drawn, with its own texture only: no border, no
    // background. Play has the focus and looks hovered.
    sf::Image expected = expectedMainMenu(0);
    for (const auto& button : mainMenuButtons)
    {
        EXPECT_GT(countDifferences(screen, picture, button.area), button.area.width * button.area.height / 10)
            << button.name;
        EXPECT_LE(countDifferences(screen, expected, button.area), strayPixels) << button.name;
    }
}

TEST_F(MenuScreensTest, HoveringAButtonShowsItsHoverTextureAlone)
{
    for (std::size_t hovered = 0; hovered < mainMenuButtons.size(); ++hovered)
    {
        const MenuButton& button = mainMenuButtons[hovered];
        const sf::Vector2i middle = middleOf(button.area);
        game.moveMouse(middle.x, middle.y);
        sf::Image expected = expectedMainMenu(hovered);
        EXPECT_TRUE(waitUntil([&] { return countDifferences(game.screenshot(), expected, wholeScreen) <= strayPixels; },
                              5s))
            << button.name;
        sf::Image screen = takeScreenshot(game, std::string("hover-") + button.name);
        EXPECT_GT(countDifferences(screen, expectedMainMenu(mainMenuButtons.size()), button.area), 0) << button.name;
    }
}

TEST_F(MenuScreensTest, CreditsShowTheirPictureAndTheBackButtonReturnsToTheMainMenu)
{
    const sf::Vector2i credits = middleOf(mainMenuButtons[2].area);
    game.click(credits.x, credits.y);
    game.moveMouse(restingMouse.x, restingMouse.y);

    // The back button has the focus, so it looks hovered.
    sf::Image expected = withButton(loadStagedAsset(assetFiles::creditsScreen.file), backButton, true);
    ASSERT_TRUE(waitUntil([&] { return countDifferences(game.screenshot(), expected, wholeScreen) <= strayPixels; },
                          5s));
    takeScreenshot(game, "credits");

    const sf::Vector2i back = middleOf(backButton.area);
    game.click(back.x, back.y);
    game.moveMouse(restingMouse.x, restingMouse.y);
    EXPECT_TRUE(waitUntil([this] { return showsMainMenu(game); }, 5s));
    takeScreenshot(game, "main-menu-again");
}

TEST_F(MenuScreensTest, QuitClosesTheWindowAndTheGameExitsWithZero)
{
    const sf::Vector2i quit = middleOf(mainMenuButtons[3].area);
    game.click(quit.x, quit.y);

    EXPECT_EQ(game.waitForExit(10s), 0) << game.standardError();
    EXPECT_NE(tree.readLog().find("[INFO][Game]Shutdown"), std::string::npos);
}

TEST_F(MenuScreensTest, MusicPlaysInTheMenusInPlayAndGoesOnByItselfOnTheCredits)
{
    // The wave backend writes what is heard, in real time, from the start on.
    WavFile wav;
    auto samplesAfter = [&](std::size_t first, float seconds) {
        return waitUntil(
            [&] {
                return wav.load(tree.audioPath()) &&
                       wav.samples.size() >= first + static_cast<std::size_t>(seconds * wav.sampleRate * wav.channels);
            },
            10s);
    };

    ASSERT_TRUE(samplesAfter(0, 1));
    EXPECT_FALSE(wav.isSilent()) << "main menu";

    // On the credits the jukebox object is off and gets no updates; the track
    // it started plays on.
    const sf::Vector2i credits = middleOf(mainMenuButtons[2].area);
    game.click(credits.x, credits.y);
    ASSERT_TRUE(waitUntil([this] { return showsPicture(game, assetFiles::creditsScreen.file, {300, 300, 1300, 700}); }, 5s));
    ASSERT_TRUE(wav.load(tree.audioPath()));
    std::size_t creditsStart = wav.samples.size();
    ASSERT_TRUE(samplesAfter(creditsStart, 1));
    EXPECT_FALSE(silentAfter(wav, creditsStart)) << "credits";

    const sf::Vector2i back = middleOf(backButton.area);
    game.click(back.x, back.y);
    game.moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([this] { return showsMainMenu(game); }, 5s));
    ASSERT_TRUE(startMatchFromMenu(game, middleOf(mainMenuButtons[0].area)));
    ASSERT_TRUE(waitUntil([this] { return !showsMainMenu(game); }, 5s));
    ASSERT_TRUE(wav.load(tree.audioPath()));
    std::size_t playStart = wav.samples.size();
    ASSERT_TRUE(samplesAfter(playStart, 1));
    EXPECT_FALSE(silentAfter(wav, playStart)) << "play";
}

namespace
{

struct EscapeCase
{
    const char* screen;
    // Where to click on the main menu to get there; none for the menu itself.
    int button;
};

void PrintTo(const EscapeCase& escapeCase, std::ostream* out)
{
    *out << escapeCase.screen;
}

class EscapeTest : public MenuScreensTest, public ::testing::WithParamInterface<EscapeCase>
{
};

std::string escapeCaseName(const ::testing::TestParamInfo<EscapeCase>& info)
{
    return info.param.screen;
}

} // namespace

TEST_P(EscapeTest, HoldingEscapeClosesTheGameWithZeroAndSavesTheSettings)
{
    // An old time stamp shows whether the game rewrote the file.
    struct utimbuf longAgo{946684800, 946684800};
    ASSERT_EQ(utime(tree.settingsPath().c_str(), &longAgo), 0);

    if (GetParam().button >= 0)
    {
        const sf::Vector2i button = middleOf(mainMenuButtons[static_cast<std::size_t>(GetParam().button)].area);
        if (GetParam().button == 0)
            ASSERT_TRUE(startMatchFromMenu(game, button));
        else
            game.click(button.x, button.y);
        game.moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return !showsMainMenu(game); }, 5s));
    }
    takeScreenshot(game, "before-escape");

    game.keyDown("Escape");
    std::optional<int> status = game.waitForExit(10s);
    game.keyUp("Escape");

    EXPECT_EQ(status, 0) << game.standardError();
    struct stat settings{};
    ASSERT_EQ(stat(tree.settingsPath().c_str(), &settings), 0);
    EXPECT_GT(settings.st_mtime, longAgo.modtime);
    // Nothing was changed, so the rewrite keeps every byte: comments, blank
    // lines, order and values.
    EXPECT_EQ(tree.readSettings(), defaultSettingsText());
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, EscapeTest,
                         ::testing::Values(EscapeCase{"MainMenu", -1}, EscapeCase{"Play", 0},
                                           EscapeCase{"Options", 1}, EscapeCase{"Credits", 2}),
                         escapeCaseName);
