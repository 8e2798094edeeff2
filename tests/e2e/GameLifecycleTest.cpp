/*
 * Runs the game as a separate process on its own X display and checks how it starts, closes, dies
 * and guards its files. The tests set up an XvfbDisplay, then a GameTree holding the log and
 * settings files, then a GameProcess that uses both; being declared last, the process is destroyed
 * first. The game is driven with clicks, keys, close requests and signals, and judged by
 * screenshots while it runs. The log and settings files are final once waitForExit has returned a
 * status.
 */
#include "assets/AssetFiles.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/WindowWatcher.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{

// Used with std::regex_match, so the whole line has to fit and text after the message makes it not
// count. The time is checked by its shape alone.
const std::regex loadedLogFileLine(R"(\[\d\d:\d\d:\d\d\]\[INFO\]\[Debug\]Loaded log file)");
const std::regex shutdownLine(R"(\[\d\d:\d\d:\d\d\]\[INFO\]\[Game\]Shutdown)");

// The newline that ends a log adds no empty last entry, so back() is the last logged line. Empty
// text gives an empty vector, on which front() and back() are undefined.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// Positions are pixels inside a 1920 by 1080 window, the size the default settings ask for;
// another size would put the clicks elsewhere.
const sf::Vector2i restingMouse(5, 1075);
const sf::Vector2i playButton(960, 498);
const sf::Vector2i optionsButton(960, 648);
// Below every widget of the options screen.
const sf::IntRect optionsSample(0, 880, 1920, 200);
// The volume slider's thumb at the committed settings' 50, and where a drag
// makes it 73.
const sf::Vector2i volumeThumbAt50(515, 524);
// The thumb moves 2 pixels for one step of volume: from 50 to 73 is 23 steps, hence 515 + 46 =
// 561.
const sf::Vector2i volumeAt73(561, 524);
const sf::IntRect volumeValue(560, 500, 140, 48);

int countLines(const std::string& text, const std::regex& line)
{
    int count = 0;
    for (const auto& each : splitLines(text))
        count += std::regex_match(each, line) ? 1 : 0;
    return count;
}

// compare() clips the range to the text's length, so a text shorter than start gives false instead
// of throwing.
bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// Parks the pointer first, so it rests at one spot while the pictures are polled. A failed
// ASSERT_TRUE ends this function, not the test that called it.
void waitForMainMenu(GameProcess& game)
{
    game.findWindow();
    game.moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([&] { return showsReadyMainMenu(game.screenshot()); }, 10s)) << game.standardError();
}

// What a player does on the options screen: drags the music volume from 50
// to 73. Returns once the screen shows the new value, so the game has taken it.
void setVolumeTo73(GameProcess& game)
{
    waitForMainMenu(game);
    game.click(optionsButton.x, optionsButton.y);
    game.moveMouse(restingMouse.x, restingMouse.y);
    const sf::Image optionsPicture = loadStagedAsset(assetFiles::optionsScreen.file);
    ASSERT_TRUE(waitUntil([&] { return countDifferences(game.screenshot(), optionsPicture, optionsSample) == 0; }, 5s));
    // Taken with the options screen up and the pointer at rest, so that the later difference comes
    // from the drag.
    const sf::Image at50 = game.screenshot();
    game.drag(volumeThumbAt50.x, volumeThumbAt50.y, volumeAt73.x, volumeAt73.y);
    game.moveMouse(restingMouse.x, restingMouse.y);
    // One changed pixel in the area ends the wait. That the number is exactly 73 is checked by the
    // tests, in the settings file after the exit.
    ASSERT_TRUE(waitUntil([&] { return countDifferences(game.screenshot(), at50, volumeValue) > 0; }, 5s));
}

// Opens the game, closes it as a window manager would and expects a clean exit.
void runAndClose(GameTree& tree, const XvfbDisplay& display)
{
    // Local to this function, so the process object is gone on return and the caller can start
    // another run on the same tree.
    GameProcess game(tree, display);
    game.findWindow();
    EXPECT_TRUE(waitUntil([&] { return showsReadyMainMenu(game.screenshot()); }, 10s));
    game.requestClose();
    // waitForExit gives an optional; an empty one, for a game still running, is unequal to 0 and
    // fails too.
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
}

} // namespace

TEST(GameLifecycleTest, OpensOneWindowTitledOstrel)
{
    XvfbDisplay display;
    GameTree tree;
    GameProcess game(tree, display);
    game.findWindow();
    ASSERT_TRUE(waitUntil([&] { return showsReadyMainMenu(game.screenshot()); }, 10s));

    EXPECT_EQ(game.visibleWindows().size(), 1u);
    EXPECT_EQ(game.windowTitle(), "Ostrel");
    EXPECT_EQ(game.windowPosition(), sf::Vector2i(0, 0));
    // The committed settings ask for the design size.
    EXPECT_EQ(game.windowSize(), sf::Vector2u(1920, 1080));

    std::string screenshotPath = tree.path() + "/window.png";
    game.saveScreenshot(screenshotPath);
    sf::Image screenshot;
    ASSERT_TRUE(screenshot.loadFromFile(screenshotPath));
    EXPECT_EQ(screenshot.getSize(), game.windowSize());

    game.requestClose();
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
}

TEST(GameLifecycleTest, CreatesTheLogFolderAndStartsTheLogWithItsOwnLine)
{
    XvfbDisplay display;
    GameTree tree;
    // GameTree lays out a log folder itself; without this the test would also pass for a game that
    // cannot make one.
    tree.removeLogDirectory();
    runAndClose(tree, display);

    ASSERT_TRUE(fs::is_directory(tree.logDirectory()));
    std::vector<std::string> lines = splitLines(tree.readLog());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines.front(), loadedLogFileLine)) << lines.front();
}

TEST(GameLifecycleTest, EmptiesTheLogAtEveryStart)
{
    XvfbDisplay display;
    GameTree tree;
    writeTextFile(tree.logPath(), "[00:00:00][INFO][Game]An earlier run\n");
    runAndClose(tree, display);
    std::string firstRun = tree.readLog();
    runAndClose(tree, display);
    std::string secondRun = tree.readLog();

    EXPECT_EQ(firstRun.find("An earlier run"), std::string::npos);
    std::vector<std::string> lines = splitLines(secondRun);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines.front(), loadedLogFileLine)) << lines.front();
    // Only the second run's lines: one start line and one shut-down line.
    int startLines = 0;
    int shutdownLines = 0;
    for (const auto& line : lines)
    {
        startLines += std::regex_match(line, loadedLogFileLine) ? 1 : 0;
        shutdownLines += std::regex_match(line, shutdownLine) ? 1 : 0;
    }
    EXPECT_EQ(startLines, 1);
    EXPECT_EQ(shutdownLines, 1);
}

TEST(GameLifecycleTest, CloseRequestLogsShutdownSavesTheSettingsAndExitsWithZero)
{
    XvfbDisplay display;
    GameTree tree;
    // An old time stamp shows whether the game rewrote the file.
    struct utimbuf longAgo{946684800, 946684800};
    // Sets access and modification time, in seconds. st_mtime is compared in whole seconds below,
    // so a file made just now and rewritten within the same second would look untouched.
    ASSERT_EQ(utime(tree.settingsPath().c_str(), &longAgo), 0);

    runAndClose(tree, display);

    std::vector<std::string> lines = splitLines(tree.readLog());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines.back(), shutdownLine)) << lines.back();
    struct stat settings{};
    ASSERT_EQ(stat(tree.settingsPath().c_str(), &settings), 0);
    EXPECT_GT(settings.st_mtime, longAgo.modtime);
    EXPECT_FALSE(tree.readSettings().empty());
}

TEST(GameLifecycleTest, MissingSettingsFileEndsWithStatusOneAndNoWindow)
{
    XvfbDisplay display;
    GameTree tree;
    tree.removeSettings();
    // Made before the game starts, so that a window shown for a moment is counted as well.
    WindowWatcher watcher(display.name());

    GameProcess game(tree, display);
    EXPECT_EQ(game.waitForExit(), 1);

    EXPECT_EQ(watcher.windowsShown(), 0);
    EXPECT_NE(game.standardError().find(" for reading!"), std::string::npos) << game.standardError();
    std::string log = tree.readLog();
    EXPECT_NE(log.find("[ERROR][SettingsManager]Couldn't load settings file!"), std::string::npos) << log;
    EXPECT_EQ(log.find("Shutdown"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(tree.settingsPath()));
}

// Window placement ------------------------------------------------------------

TEST(GameLifecycleTest, NewWindowIsCentredOnTheDesktopByItsOwnSize)
{
    XvfbDisplay display;
    // The inner call sets the width, the outer one the height. On a 1920 by 1080 desktop the
    // corner belongs at (1920 - 1280) / 2 = 320 and (1080 - 720) / 2 = 180.
    GameTree tree(withSetting(withSetting(defaultSettingsText(), "width", "1280"), "height", "720"));
    GameProcess game(tree, display);
    game.waitForWindow();

    // No window manager runs here: where the window stands, the game put it.
    EXPECT_TRUE(waitUntil([&] { return game.windowPosition() == sf::Vector2i(320, 180); }, 5s))
        << game.windowPosition().x << ", " << game.windowPosition().y;
    EXPECT_EQ(game.windowSize(), sf::Vector2u(1280, 720));
    game.requestClose();
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
}

// Ends other than a window close -----------------------------------------------

TEST(GameLifecycleTest, KilledMidPlayLeavesEveryLineLoggedUpToTheKill)
{
    XvfbDisplay display;
    GameTree tree;
    GameProcess game(tree, display);
    waitForMainMenu(game);
    const std::string onTheMenu = tree.readLog();
    EXPECT_EQ(countLines(onTheMenu, loadedLogFileLine), 1) << onTheMenu;
    EXPECT_NE(onTheMenu.find("[INFO][SettingsManager]Loaded settings file\n"), std::string::npos) << onTheMenu;

    // Player 1 walks right until the play screen has logged it, whatever
    // words the line uses.
    ASSERT_TRUE(startMatchFromMenu(game, playButton));
    const std::regex aboutPlayerOne("player 1", std::regex::icase);
    std::string inPlay;
    ASSERT_TRUE(waitUntil(
        [&] {
            game.pressKey("d", 200ms);
            // Stays after the loop as the last log seen before the kill. The search skips what was
            // logged up to the menu, so a start-up line naming player 1 cannot end the wait.
            inPlay = tree.readLog();
            return std::regex_search(inPlay.substr(onTheMenu.size()), aboutPlayerOne);
        },
        15s))
        << inPlay;

    // SIGKILL cannot be caught, so the game gets no chance to flush: what the file holds
    // afterwards was written before.
    ASSERT_EQ(::kill(game.pid(), SIGKILL), 0);
    ASSERT_EQ(game.waitForExit(), 128 + SIGKILL);
    const std::string afterTheKill = tree.readLog();
    // Every line seen while the game ran is still there, and each is whole.
    EXPECT_TRUE(startsWith(afterTheKill, inPlay)) << afterTheKill;
    ASSERT_FALSE(afterTheKill.empty());
    EXPECT_EQ(afterTheKill.back(), '\n');
    EXPECT_EQ(afterTheKill.find("Shutdown"), std::string::npos) << afterTheKill;
}

TEST(GameLifecycleTest, SigtermClosesLikeTheWindowLoggingShutdownAndSavingWhatThePlayerChanged)
{
    XvfbDisplay display;
    GameTree tree;
    GameProcess game(tree, display);
    setVolumeTo73(game);

    ASSERT_EQ(::kill(game.pid(), SIGTERM), 0);
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
    const std::string log = tree.readLog();
    EXPECT_NE(log.find("[INFO][Game]Closing on SIGTERM\n"), std::string::npos) << log;
    EXPECT_TRUE(std::regex_match(splitLines(log).back(), shutdownLine)) << log;
    // The whole text is compared, so a lost, added or reordered setting fails as well as a wrong
    // volume.
    EXPECT_EQ(tree.readSettings(), withSetting(defaultSettingsText(), "volume", "73"));
}

class StopSignalTest : public ::testing::TestWithParam<int>
{
};

// Ctrl+C in a terminal and a terminal that closes.
TEST_P(StopSignalTest, ClosesTheGameAsTheWindowCloseDoes)
{
    XvfbDisplay display;
    // Written as the game never writes it ("width=1920"), so the save shows.
    std::string compactSettings = defaultSettingsText();
    // A replacement drops two characters and the search goes on from the same spot, so the loop
    // ends when no " = " is left.
    for (std::size_t at = 0; (at = compactSettings.find(" = ", at)) != std::string::npos;)
        compactSettings.replace(at, 3, "=");
    GameTree tree(compactSettings);
    GameProcess game(tree, display);
    game.findWindow();

    ASSERT_EQ(::kill(game.pid(), GetParam()), 0);
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
    std::vector<std::string> lines = splitLines(tree.readLog());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines.back(), shutdownLine)) << lines.back();
    // The leading newline ties the match to the start of a line, so a longer key ending in width
    // does not count. It also means that width must not be the first line.
    EXPECT_NE(tree.readSettings().find("\nwidth = 1920\n"), std::string::npos) << tree.readSettings();
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test names must be unique, so a third signal in Values needs its
                             // own name here; it would otherwise be called SIGHUP too.
                             return std::string(info.param == SIGINT ? "SIGINT" : "SIGHUP");
                         });

// One copy per runtime tree ----------------------------------------------------

TEST(GameLifecycleTest, SecondCopyOnTheSameTreeEndsWithStatusOneAndLeavesTheFirstCopyWhole)
{
    XvfbDisplay display;
    GameTree tree;
    GameProcess first(tree, display);
    setVolumeTo73(first);
    const std::string firstLog = tree.readLog();
    const std::string settingsBefore = tree.readSettings();

    {
        WindowWatcher watcher(display.name());
        GameProcess second(tree, display);
        EXPECT_EQ(second.waitForExit(), 1);
        EXPECT_EQ(watcher.windowsShown(), 0);
        EXPECT_NE(second.standardError().find("Ostrel is already running"), std::string::npos)
            << second.standardError();
    }
    // A prefix and not equality, because the first copy is still running and may log more. A
    // second copy that emptied the log would break it.
    EXPECT_TRUE(startsWith(tree.readLog(), firstLog)) << tree.readLog();
    EXPECT_EQ(tree.readSettings(), settingsBefore);
    ASSERT_TRUE(first.isRunning());

    // The first copy plays on and saves at its exit as always.
    first.requestClose();
    EXPECT_EQ(first.waitForExit(), 0) << first.standardError();
    const std::string log = tree.readLog();
    EXPECT_EQ(countLines(log, loadedLogFileLine), 1) << log;
    EXPECT_TRUE(std::regex_match(splitLines(log).back(), shutdownLine)) << log;
    EXPECT_EQ(tree.readSettings(), withSetting(defaultSettingsText(), "volume", "73"));
}

TEST(GameLifecycleTest, TemporariesOfAnInterruptedSaveAreRemovedAtTheNextStart)
{
    XvfbDisplay display;
    GameTree tree;
    // What a save killed before its rename leaves: part of a settings file
    // under a name made for it. A copy kept by hand stays.
    const std::string stale = tree.settingsPath() + ".q7ZxK2";
    // Both names are the settings path plus a dot and six characters, so the length of the ending
    // does not tell them apart. This file holds a complete settings text, the other stops in
    // mid-line.
    const std::string keptByHand = tree.settingsPath() + ".backup";
    writeTextFile(stale, "width = 1920\nhei");
    writeTextFile(keptByHand, defaultSettingsText());

    runAndClose(tree, display);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(readTextFile(keptByHand), defaultSettingsText());
    // canonical() resolves links, since the log names the resolved path, and throws if the
    // settings file does not exist.
    EXPECT_NE(tree.readLog().find("[INFO][SettingsManager]Removed " + fs::canonical(tree.settingsPath()).string() +
                                  ".q7ZxK2, left by a save that was cut short"),
              std::string::npos)
        << tree.readLog();
}
