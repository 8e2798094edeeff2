#include "assets/AssetFiles.hpp"
#include "core/DesignSize.hpp"
#include "support/ForeignWindow.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace
{

// Places on the 1920 x 1080 design.
const sf::Vector2i restingMouse(5, 1075);
const sf::Vector2i playButton(960, 498);
const sf::Vector2i optionsButton(960, 648);
const sf::Vector2i creditsButton(960, 798);
const sf::Vector2i quitButton(960, 948);
const sf::Vector2i backButton(147, 98);
const sf::Vector2i fullscreenBox(684, 324);

// Scaling by the graphics card and by this test's own filter differ a little
// on every edge; a different screen differs by far more than this.
constexpr double scaledTolerance = 4;
// Only the edges of pictures and text differ much: a few hundredths of the
// pixels, most on the credits' many lines.
constexpr int strayDifference = 48;
constexpr double strayTolerance = 0.03;
// A black bar may be lit by the picture's outermost blended pixels only.
constexpr int barThreshold = 24;

// Where the design shows in a window of the given size: the largest centred
// rectangle of its shape, on whole pixels.
sf::IntRect designArea(sf::Vector2u window)
{
    const double scale = std::min(window.x / static_cast<double>(designWidth), window.y / static_cast<double>(designHeight));
    const int width = static_cast<int>(std::round(designWidth * scale));
    const int height = static_cast<int>(std::round(designHeight * scale));
    return sf::IntRect((static_cast<int>(window.x) - width) / 2, (static_cast<int>(window.y) - height) / 2, width,
                       height);
}

// A design point in window pixels.
sf::Vector2i toWindow(sf::Vector2i design, sf::Vector2u window)
{
    const sf::IntRect area = designArea(window);
    return sf::Vector2i(area.left + static_cast<int>(std::lround((design.x + 0.5) * area.width / static_cast<double>(designWidth) - 0.5)),
                        area.top + static_cast<int>(std::lround((design.y + 0.5) * area.height / static_cast<double>(designHeight) - 0.5)));
}

// The design picture as a window of the given size should show it: black,
// with the picture scaled into its area by averaging the pixels each window
// pixel covers.
sf::Image scaledInto(const sf::Image& design, sf::Vector2u window)
{
    const sf::IntRect area = designArea(window);
    sf::Image result;
    result.create(window.x, window.y, sf::Color::Black);
    const double stepX = static_cast<double>(designWidth) / area.width;
    const double stepY = static_cast<double>(designHeight) / area.height;
    for (int y = 0; y < area.height; ++y)
    {
        const double top = y * stepY;
        const double bottom = std::max(top + 1e-9, std::min(static_cast<double>(designHeight), (y + 1) * stepY));
        for (int x = 0; x < area.width; ++x)
        {
            const double left = x * stepX;
            const double right = std::max(left + 1e-9, std::min(static_cast<double>(designWidth), (x + 1) * stepX));
            double red = 0;
            double green = 0;
            double blue = 0;
            double total = 0;
            // When the window is larger than the design, one source pixel
            // covers the window pixel: its own colour.
            const int firstY = static_cast<int>(top);
            const int lastY = std::min(static_cast<int>(designHeight) - 1, static_cast<int>(std::ceil(bottom)) - 1);
            const int firstX = static_cast<int>(left);
            const int lastX = std::min(static_cast<int>(designWidth) - 1, static_cast<int>(std::ceil(right)) - 1);
            for (int sy = firstY; sy <= lastY; ++sy)
            {
                const double coverY = std::min(bottom, sy + 1.0) - std::max(top, static_cast<double>(sy));
                for (int sx = firstX; sx <= lastX; ++sx)
                {
                    const double cover =
                        coverY * (std::min(right, sx + 1.0) - std::max(left, static_cast<double>(sx)));
                    const sf::Color pixel = design.getPixel(static_cast<unsigned>(sx), static_cast<unsigned>(sy));
                    red += pixel.r * cover;
                    green += pixel.g * cover;
                    blue += pixel.b * cover;
                    total += cover;
                }
            }
            result.setPixel(static_cast<unsigned>(area.left + x), static_cast<unsigned>(area.top + y),
                            sf::Color(static_cast<sf::Uint8>(std::lround(red / total)),
                                      static_cast<sf::Uint8>(std::lround(green / total)),
                                      static_cast<sf::Uint8>(std::lround(blue / total))));
        }
    }
    return result;
}

// How the screen compares with the design picture scaled into it.
struct ScaledComparison
{
    double meanDifference = 255;
    // The part of the pixels that differ by more than strayDifference.
    double strayShare = 1;
    bool barsDark = false;

    bool matches() const { return meanDifference <= scaledTolerance && strayShare <= strayTolerance && barsDark; }
};

std::ostream& operator<<(std::ostream& out, const ScaledComparison& comparison)
{
    return out << "mean difference " << comparison.meanDifference << ", stray share " << comparison.strayShare
               << ", bars "
               << (comparison.barsDark ? "dark" : "lit");
}

ScaledComparison compareScaled(const sf::Image& screen, const sf::Image& design)
{
    const sf::Vector2u size = screen.getSize();
    const sf::IntRect area = designArea(size);
    ScaledComparison result;
    const sf::Image expected = scaledInto(design, size);
    result.meanDifference = meanDifference(screen, expected, area);
    result.strayShare = static_cast<double>(countDifferences(screen, expected, area, strayDifference)) /
                        (static_cast<double>(area.width) * area.height);
    const sf::IntRect bars[] = {
        {0, 0, area.left, static_cast<int>(size.y)},
        {area.left + area.width, 0, static_cast<int>(size.x) - area.left - area.width, static_cast<int>(size.y)},
        {0, 0, static_cast<int>(size.x), area.top},
        {0, area.top + area.height, static_cast<int>(size.x), static_cast<int>(size.y) - area.top - area.height},
    };
    result.barsDark = true;
    for (const sf::IntRect& bar : bars)
    {
        if (bar.width > 0 && bar.height > 0 && litBounds(screen, bar, barThreshold).width > 0)
            result.barsDark = false;
    }
    return result;
}

// Waits until the game's window shows the design picture scaled into it.
ScaledComparison waitForScaled(const GameProcess& game, const sf::Image& design, const std::string& name)
{
    ScaledComparison comparison;
    sf::Image screen;
    waitUntil(
        [&] {
            screen = game.screenshot();
            comparison = compareScaled(screen, design);
            return comparison.matches();
        },
        10s);
    keepScreenshot(screen, name);
    return comparison;
}

// The game at its design size on a display of its own, for what each screen
// should show: the main menu, the options and the credits.
struct DesignScreens
{
    sf::Image mainMenu;
    sf::Image options;
    sf::Image credits;
};

DesignScreens takeDesignScreens()
{
    XvfbDisplay display;
    GameTree tree;
    GameProcess game(tree, display);
    game.findWindow();
    DesignScreens screens;
    const sf::IntRect menuSample(0, 250, 800, 300);

    game.moveMouse(restingMouse.x, restingMouse.y);
    EXPECT_TRUE(waitUntil([&] { return showsReadyMainMenu(game.screenshot()); }, 10s));
    screens.mainMenu = settledScreenshot(game);

    auto visit = [&](sf::Vector2i button, sf::Image& shot) {
        game.click(button.x, button.y);
        game.moveMouse(restingMouse.x, restingMouse.y);
        EXPECT_TRUE(waitUntil([&] { return countDifferences(game.screenshot(), screens.mainMenu, menuSample) > 0; },
                              5s));
        shot = settledScreenshot(game);
        game.click(backButton.x, backButton.y);
        game.moveMouse(restingMouse.x, restingMouse.y);
        EXPECT_TRUE(waitUntil([&] { return countDifferences(game.screenshot(), screens.mainMenu, wholeScreen) == 0; },
                              5s));
    };
    visit(optionsButton, screens.options);
    visit(creditsButton, screens.credits);
    game.requestClose();
    EXPECT_EQ(game.waitForExit(), 0);
    return screens;
}

std::string withWindowSize(unsigned width, unsigned height)
{
    return withSetting(withSetting(defaultSettingsText(), "width", std::to_string(width)), "height",
                       std::to_string(height));
}

// The settings text without the "key = value" line of the key.
std::string withoutSetting(const std::string& settingsText, const std::string& key)
{
    std::istringstream lines(settingsText);
    std::string result;
    std::string line;
    while (std::getline(lines, line))
    {
        if (settingValue(line + "\n", key).empty() || line[0] == '#')
            result += line + "\n";
    }
    return result;
}

// Clicks a design point in the window as it is now.
void clickDesign(GameProcess& game, sf::Vector2i design)
{
    const sf::Vector2i at = toWindow(design, game.windowSize());
    game.click(at.x, at.y);
}

// Moves the mouse off every button, in the window as it is now.
void restMouse(GameProcess& game)
{
    const sf::Vector2i rest = toWindow(restingMouse, game.windowSize());
    game.moveMouse(rest.x, rest.y);
}

// A click, then the mouse off every button.
void clickDesignAndRest(GameProcess& game, sf::Vector2i design)
{
    clickDesign(game, design);
    restMouse(game);
}

// Walks every button of the menus at its scaled place and compares each
// screen with the design's; ends with Quit.
void walkTheMenus(GameProcess& game, const DesignScreens& design)
{
    EXPECT_TRUE(waitForScaled(game, design.mainMenu, "main-menu").matches());
    clickDesignAndRest(game, optionsButton);
    EXPECT_TRUE(waitForScaled(game, design.options, "options").matches()) << compareScaled(game.screenshot(), design.options);
    clickDesignAndRest(game, backButton);
    EXPECT_TRUE(waitForScaled(game, design.mainMenu, "back-from-options").matches());
    clickDesignAndRest(game, creditsButton);
    EXPECT_TRUE(waitForScaled(game, design.credits, "credits").matches()) << compareScaled(game.screenshot(), design.credits);
    clickDesignAndRest(game, backButton);
    EXPECT_TRUE(waitForScaled(game, design.mainMenu, "back-from-credits").matches());
    clickDesign(game, quitButton);
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
}

// The shipped map without spawners in the tree: no bullet ends a player
// before its keys have been tried.
void removeSpawners(GameTree& tree)
{
    const std::string mapPath = std::string(assetFiles::mapFolder) + assetFiles::mapFile;
    std::string map = readTextFile(std::string(OSTREL_GAME_DIR) + "/assets/" + mapPath);
    for (std::string::size_type spawner; (spawner = map.find("type=\"Spawner\"")) != std::string::npos;)
        map.replace(spawner, 14, "type=\"Scenery\"");
    tree.writeAsset(mapPath, map);
}

struct ScreenSize
{
    const char* name;
    unsigned width;
    unsigned height;
};

void PrintTo(const ScreenSize& size, std::ostream* out)
{
    *out << size.width << " x " << size.height;
}

class ScaledScreensTest : public ::testing::TestWithParam<ScreenSize>
{
};

} // namespace

TEST_P(ScaledScreensTest, EveryScreenIsTheDesignScaledIntoTheWindowAndEveryButtonIsHitWhereItShows)
{
    const DesignScreens design = takeDesignScreens();
    const ScreenSize& size = GetParam();
    XvfbDisplay display(size.width, size.height);
    GameTree tree(withWindowSize(size.width, size.height));
    GameProcess game(tree, display);
    game.findWindow();
    ASSERT_EQ(game.windowSize(), sf::Vector2u(size.width, size.height));
    const sf::Vector2i rest = toWindow(restingMouse, game.windowSize());
    game.moveMouse(rest.x, rest.y);

    walkTheMenus(game, design);
    EXPECT_EQ(countOccurrences(tree.readLog(), "[WARNING][Game]"), 0) << tree.readLog();
}

INSTANTIATE_TEST_SUITE_P(Displays, ScaledScreensTest,
                         ::testing::Values(ScreenSize{"Hd", 1280, 720}, ScreenSize{"Laptop", 1366, 768},
                                           ScreenSize{"FourByThree", 800, 600},
                                           ScreenSize{"Qhd", 2560, 1440}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return std::string(info.param.name); });

TEST(ResizedWindowTest, AfterTheWindowIsResizedEveryScreenIsScaledIntoItsNewShape)
{
    const DesignScreens design = takeDesignScreens();
    XvfbDisplay display;
    GameTree tree;
    GameProcess game(tree, display);
    game.findWindow();
    game.moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitForScaled(game, design.mainMenu, "before-resize").matches());

    game.resizeWindow(1000, 700);
    ASSERT_TRUE(waitUntil([&] { return game.windowSize() == sf::Vector2u(1000, 700); }, 5s));
    const sf::Vector2i rest = toWindow(restingMouse, game.windowSize());
    game.moveMouse(rest.x, rest.y);
    walkTheMenus(game, design);
}

TEST(FullscreenToggleTest, ThreeTogglesOnALargerDisplayGiveOneWindowOfTheRightSizeAndKeepTheFrameRateLimit)
{
    // A limit well below what the game reaches without one.
    constexpr int fps = 20;
    XvfbDisplay display(2560, 1440);
    GameTree tree(withSetting(withSetting(defaultSettingsText(), "fps", std::to_string(fps)), "players", "1"));
    removeSpawners(tree);
    GameProcess game(tree, display);
    game.findWindow();
    ASSERT_EQ(game.windowSize(), sf::Vector2u(1920, 1080));
    clickDesignAndRest(game, optionsButton);
    const sf::Image optionsPicture = loadStagedAsset(assetFiles::optionsScreen.file);
    const sf::IntRect belowTheWidgets(0, 880, 1920, 200);
    ASSERT_TRUE(
        waitUntil([&] { return countDifferences(game.screenshot(), optionsPicture, belowTheWidgets) == 0; }, 5s));

    // 1920 x 1080 is no mode of this display: fullscreen takes the desktop's
    // own, and the design fills it.
    const sf::Vector2u expectedSizes[] = {{2560, 1440}, {1920, 1080}, {2560, 1440}};
    for (int toggle = 0; toggle < 3; ++toggle)
    {
        SCOPED_TRACE("toggle " + std::to_string(toggle + 1));
        const unsigned long before = game.window();
        clickDesign(game, fullscreenBox);
        ASSERT_TRUE(waitUntil([&] { return game.findWindow(5s) != before; }, 10s));
        EXPECT_EQ(game.visibleWindows().size(), 1u);
        EXPECT_EQ(game.windowSize(), expectedSizes[toggle]);
        restMouse(game);
        const sf::IntRect area = designArea(game.windowSize());
        EXPECT_EQ(area, sf::IntRect(0, 0, static_cast<int>(expectedSizes[toggle].x),
                                    static_cast<int>(expectedSizes[toggle].y)));
        sf::Image screen;
        EXPECT_TRUE(waitUntil(
            [&] {
                screen = game.screenshot();
                return compareScaled(screen, game.windowSize() == sf::Vector2u(1920, 1080)
                                                 ? screen
                                                 : optionsPicture)
                           .barsDark;
            },
            5s));
        keepScreenshot(screen, "toggle-" + std::to_string(toggle + 1));
    }

    // The game logs at exit how many frames it drew in how long: with the
    // limit lost, a software renderer would run far more than 20 a second.
    clickDesignAndRest(game, backButton);
    clickDesignAndRest(game, playButton);
    playFocusedLevel(game);
    const sf::Image menuPicture = loadStagedAsset(assetFiles::mainMenuScreen.file);
    ASSERT_TRUE(waitUntil(
        [&] { return compareScaled(game.screenshot(), menuPicture).meanDifference > 3 * scaledTolerance; }, 5s));
    std::this_thread::sleep_for(1s);

    game.requestClose();
    ASSERT_EQ(game.waitForExit(), 0) << game.standardError();
    const std::string log = tree.readLog();
    std::smatch ran;
    ASSERT_TRUE(std::regex_search(log, ran, std::regex(R"(\[Game\]Drew (\d+) frames in (\d+) ms)"))) << log;
    const double frames = std::stod(ran[1]);
    const double seconds = std::stod(ran[2]) / 1000;
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, fps * seconds * 1.5) << frames << " frames in " << seconds << " s";
    EXPECT_EQ(settingValue(tree.readSettings(), "fullscreen"), "TRUE");
}

TEST(FocusTest, KeysCountOnlyWhileTheGameHasTheFocus)
{
    XvfbDisplay display;
    GameTree tree(withSetting(defaultSettingsText(), "players", "1"));
    removeSpawners(tree);
    GameProcess game(tree, display);
    game.findWindow();
    ASSERT_TRUE(waitUntil([&] { return showsReadyMainMenu(game.screenshot()); }, 10s));
    ASSERT_TRUE(startMatchWithReturn(game));
    const sf::Image menuPicture = loadStagedAsset(assetFiles::mainMenuScreen.file);
    ASSERT_TRUE(waitUntil([&] { return compareScaled(game.screenshot(), menuPicture).meanDifference > 3 * scaledTolerance; }, 5s));

    // Another program's window has the focus: what is typed there is not the
    // game's. Each part holds a key of its own, D without the focus and S
    // with it. Nothing shows that a key was missed, so the keys without the
    // focus are held for a fixed while, long enough for many polls.
    ForeignWindow other(display.name());
    other.takeFocus();
    game.keyDown("d");
    std::this_thread::sleep_for(1s);
    game.keyUp("d");
    game.keyDown("Escape");
    std::this_thread::sleep_for(500ms);
    game.keyUp("Escape");
    GameProcess::waitFrames();
    EXPECT_TRUE(game.isRunning());

    // With the focus back, the same keys act.
    game.findWindow();
    keepScreenshot(game.screenshot(), "focus-back");
    game.keyDown("s");
    EXPECT_TRUE(waitUntil([&] { return countOccurrences(tree.readLog(), "Player 1 held key S") > 0; }, 5s));
    game.keyUp("s");
    game.keyDown("Escape");
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
    game.keyUp("Escape");
    const std::string log = tree.readLog();
    EXPECT_EQ(countOccurrences(log, "Player 1 held key D"), 0);
    EXPECT_GT(countOccurrences(log, "Player 1 held key S"), 0) << log;
}

namespace
{

struct SizeSetting
{
    const char* name;
    // Empty: the settings have no width and height lines.
    const char* value;
    sf::Vector2u window;
    // Which part says what became of the value: the settings reader, for a
    // value that is no whole number, or the window, for one it cannot show.
    const char* warner;
};

void PrintTo(const SizeSetting& setting, std::ostream* out)
{
    *out << setting.name;
}

class WindowSizeSettingTest : public ::testing::TestWithParam<SizeSetting>
{
};

} // namespace

TEST_P(WindowSizeSettingTest, GivesASoundWindowAndAWarningForEachSide)
{
    const SizeSetting& setting = GetParam();
    const std::string value = setting.value;
    std::string settings = defaultSettingsText();
    for (const char* key : {"width", "height"})
        settings = value.empty() ? withoutSetting(settings, key) : withSetting(settings, key, value);
    XvfbDisplay display;
    GameTree tree(settings);
    GameProcess game(tree, display);
    game.findWindow();
    EXPECT_EQ(game.windowSize(), setting.window);
    const sf::Vector2i rest = toWindow(restingMouse, game.windowSize());
    game.moveMouse(rest.x, rest.y);
    sf::Image menu = loadStagedAsset(assetFiles::mainMenuScreen.file);
    for (const auto& [picture, y] : {std::pair(assetFiles::playButton.file, 450), std::pair(assetFiles::optionsButton.file, 600),
                                     std::pair(assetFiles::creditsButton.file, 750), std::pair(assetFiles::quitButton.file, 900)})
        menu = drawOver(menu, loadStagedAsset(picture), sf::Vector2i(863, y));
    menu = drawOver(menu, loadStagedAsset(assetFiles::onlineButton.file), sf::Vector2i(1107, 450));
    EXPECT_TRUE(waitForScaled(game, menu, "main-menu").matches()) << compareScaled(game.screenshot(), menu);

    game.requestClose();
    ASSERT_EQ(game.waitForExit(), 0) << game.standardError();
    const std::string log = tree.readLog();
    const std::string warner = setting.warner;
    for (const std::string key : {"width", "height"})
    {
        std::string warning = "[WARNING][Game]The window cannot be shown with " + key + " \"" + value + "\"";
        if (value.empty())
            warning = "[WARNING][Game]The settings have no " + key;
        else if (warner == "SettingsManager")
            warning = "[WARNING][SettingsManager]Value \"" + value + "\" of " + key;
        EXPECT_EQ(countOccurrences(log, warning), 1) << log;
    }
    EXPECT_EQ(countOccurrences(log, "[WARNING][Game]"), warner == "Game" ? 2 : 0) << log;
}

// Sides the display cannot show become 1280 x 720; without the lines, or
// with values that are no whole numbers, the built-in 720 x 480 stays. A
// negative value is read as 0 (said by the settings reader too).
INSTANTIATE_TEST_SUITE_P(
    Values, WindowSizeSettingTest,
    ::testing::Values(SizeSetting{"Zero", "0", {1280, 720}, "Game"},
                      SizeSetting{"Negative", "-1", {1280, 720}, "Game"},
                      SizeSetting{"Exponent", "1e9", {720, 480}, "SettingsManager"},
                      SizeSetting{"PastInt", "2147483648", {1280, 720}, "Game"},
                      SizeSetting{"Huge", "100000", {1280, 720}, "Game"},
                      SizeSetting{"Absent", "", {720, 480}, "Game"}),
    [](const ::testing::TestParamInfo<SizeSetting>& info) { return std::string(info.param.name); });

TEST(ScreenDepthTest, OnASixteenBitScreenTheGameShowsItsMenuAndPlays)
{
    XvfbDisplay display(1920, 1080, 16);
    GameTree tree(withSetting(defaultSettingsText(), "players", "1"));
    GameProcess game(tree, display);
    game.findWindow();
    // Colours come out to the screen's 5 and 6 bits, within the tolerance.
    sf::Image screen;
    EXPECT_TRUE(waitUntil([&] { return showsReadyMainMenu(screen = game.screenshot()); }, 10s));
    keepScreenshot(screen, "main-menu");

    clickDesignAndRest(game, playButton);
    playFocusedLevel(game);
    const sf::Image menuPicture = loadStagedAsset(assetFiles::mainMenuScreen.file);
    EXPECT_TRUE(waitUntil(
        [&] { return compareScaled(screen = game.screenshot(), menuPicture).meanDifference > 3 * scaledTolerance; },
        5s));
    keepScreenshot(screen, "play");

    game.requestClose();
    ASSERT_EQ(game.waitForExit(), 0) << game.standardError();
    EXPECT_EQ(countOccurrences(tree.readLog(), "[ERROR]"), 0) << tree.readLog();
}
