#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/WindowWatcher.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{

const std::regex loadedLogFileLine(R"(\[\d\d:\d\d:\d\d\]\[INFO\]\[Debug\]Loaded log file)");
const std::regex shutdownLine(R"(\[\d\d:\d\d:\d\d\]\[INFO\]\[Game\]Shutdown)");

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// Opens the game, closes it as a window manager would and expects a clean exit.
void runAndClose(GameTree& tree, const XvfbDisplay& display)
{
    GameProcess game(tree, display);
    game.findWindow();
    EXPECT_TRUE(waitUntil([&] { return showsReadyMainMenu(game.screenshot()); }, 10s));
    game.requestClose();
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
