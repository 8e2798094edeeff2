// The installed game started through its launcher, as a player starts it:
// each player's own runtime tree under the XDG data folder, the window with
// its icon, settings kept across starts and never shared between players.
#include "assets/AssetFiles.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/TempFolder.hpp"
#include "support/WindowIcon.hpp"
#include "support/XvfbDisplay.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{

const std::string packageDirectory = OSTREL_PACKAGE_TEST_DIR;
const std::string installedData = packageDirectory + "/root/usr/share/games/ostrel";
const sf::Vector2i restingMouse(5, 1075);
const sf::Vector2i playButton(960, 498);
const sf::IntRect menuSample(0, 250, 800, 300);

struct TreeCase
{
    const char* name;
    // Under the test's folder; nullptr leaves XDG_DATA_HOME unset.
    const char* dataHome;
    bool relativeDataHome;
    const char* expectedTree;
};

std::ostream& operator<<(std::ostream& out, const TreeCase& treeCase)
{
    return out << treeCase.name;
}

class LauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedHome = variable("HOME");
        savedDataHome = variable("XDG_DATA_HOME");
        unsetenv("XDG_DATA_HOME");
        usePlayer("alice");
    }

    void TearDown() override
    {
        restore("HOME", savedHome);
        restore("XDG_DATA_HOME", savedDataHome);
    }

    static std::optional<std::string> variable(const char* name)
    {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }

    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    // Each player is a home folder of their own.
    void usePlayer(const std::string& player)
    {
        fs::create_directories(folder.file(player));
        setenv("HOME", folder.file(player).c_str(), 1);
    }

    static std::string treeOf(const std::string& home)
    {
        return home + "/.local/share/ostrel";
    }

    // Starts the launcher, checks the window and its icon, goes into play
    // and closes the game as a player would.
    void playOnce()
    {
        // The launcher is the staged bin/ostrel: the GameTree only gives it a
        // working directory; the game runs in the player's own tree.
        GameTree tree(defaultSettingsText(), packageDirectory + "/staged");
        GameProcess game(tree, display);
        game.findWindow();
        game.moveMouse(restingMouse.x, restingMouse.y);
        const sf::Image menu = loadStagedAsset("Screens/Mainscreen.png");
        ASSERT_TRUE(waitUntil([&] { return countDifferences(game.screenshot(), menu, menuSample) == 0; }, 10s))
            << game.standardError();

        sf::Image expectedIcon;
        ASSERT_TRUE(expectedIcon.loadFromFile(installedData + "/assets/" + assetFiles::iconFile(assetFiles::windowIconSize)));
        sf::Image icon = readWindowIcon(display.name(), game.window());
        ASSERT_EQ(icon.getSize(), expectedIcon.getSize());
        EXPECT_EQ(countDifferences(icon, expectedIcon, sf::IntRect(0, 0, assetFiles::windowIconSize, assetFiles::windowIconSize), 0), 0);

        game.click(playButton.x, playButton.y);
        game.moveMouse(restingMouse.x, restingMouse.y);
        EXPECT_TRUE(waitUntil([&] { return countDifferences(game.screenshot(), menu, menuSample) != 0; }, 5s));
        game.requestClose();
        ASSERT_EQ(game.waitForExit(), 0) << game.standardError();
    }

    TempFolder folder{"ostrel-launcher"};
    XvfbDisplay display;
    std::optional<std::string> savedHome;
    std::optional<std::string> savedDataHome;
};

class LauncherTreeTest : public LauncherTest, public ::testing::WithParamInterface<TreeCase>
{
};

const TreeCase treeCases[] = {
    {"HomeOnly", nullptr, false, "alice/.local/share/ostrel"},
    {"XdgDataHome", "data", false, "data/ostrel"},
    // The XDG rule: a relative path is not valid and is ignored.
    {"RelativeXdgDataHomeIsIgnored", "data", true, "alice/.local/share/ostrel"},
};

} // namespace

TEST_P(LauncherTreeTest, FirstStartMakesThePlayersOwnTreeAndPlays)
{
    const TreeCase& treeCase = GetParam();
    if (treeCase.dataHome != nullptr)
    {
        std::string dataHome = treeCase.relativeDataHome ? treeCase.dataHome : folder.file(treeCase.dataHome);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    }
    ASSERT_NO_FATAL_FAILURE(playOnce());

    const std::string tree = folder.file(treeCase.expectedTree);
    EXPECT_TRUE(fs::is_directory(tree + "/bin"));
    ASSERT_TRUE(fs::is_symlink(tree + "/assets"));
    EXPECT_EQ(fs::canonical(tree + "/assets"), fs::canonical(installedData + "/assets"));
    // Written back by the game at exit, unchanged.
    EXPECT_EQ(readTextFile(tree + "/config/settings.txt"), defaultSettingsText());
    const std::string log = readTextFile(tree + "/logs/Release.log");
    EXPECT_NE(log.find("[INFO][Game]Shutdown"), std::string::npos) << log;
    if (tree != treeOf(folder.file("alice")))
    {
        EXPECT_FALSE(fs::exists(treeOf(folder.file("alice"))));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LauncherTreeTest, testing::ValuesIn(treeCases),
                         [](const testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

TEST_F(LauncherTest, EachPlayerKeepsTheirOwnSettings)
{
    const std::string alice = treeOf(folder.file("alice"));
    const std::string bob = treeOf(folder.file("bob"));
    ASSERT_NO_FATAL_FAILURE(playOnce());
    const std::string aliceSettings = withSetting(defaultSettingsText(), "players", "3");
    writeTextFile(alice + "/config/settings.txt", aliceSettings);

    usePlayer("bob");
    ASSERT_NO_FATAL_FAILURE(playOnce());
    EXPECT_EQ(readTextFile(bob + "/config/settings.txt"), defaultSettingsText());
    EXPECT_EQ(readTextFile(alice + "/config/settings.txt"), aliceSettings);

    // Alice's next start takes her settings, not the defaults again.
    usePlayer("alice");
    ASSERT_NO_FATAL_FAILURE(playOnce());
    EXPECT_EQ(readTextFile(alice + "/config/settings.txt"), aliceSettings);
    EXPECT_NE(readTextFile(alice + "/logs/Release.log").find("Shutdown"), std::string::npos);
}
