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

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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
    // Where the player's own levels go.
    EXPECT_TRUE(fs::is_directory(tree + "/levels"));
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

namespace
{

// Someone else's file planted in or around the player's tree. Each start is
// refused with one line, before the game could write anything.
struct PlantedCase
{
    const char* name;
    // Files of another user can only be made by root.
    bool needsRoot;
    // Plants in the folders of the test; the tree is made but not yet used.
    std::function<void(const std::string& dataHome, const std::string& tree, const std::string& outside)> plant;
    // The line after "ostrel: ", with {data} and {tree} for those folders.
    std::string refusal;
};

std::ostream& operator<<(std::ostream& out, const PlantedCase& planted)
{
    return out << planted.name;
}

class LauncherRefusalTest : public LauncherTest, public ::testing::WithParamInterface<PlantedCase>
{
};

std::string withFolders(std::string text, const std::string& dataHome, const std::string& tree)
{
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"{data}", dataHome}, {"{tree}", tree}})
    {
        for (std::string::size_type at; (at = text.find(name)) != std::string::npos;)
            text.replace(at, name.size(), value);
    }
    return text;
}

void ownedByAnotherUser(const std::string& path)
{
    ASSERT_EQ(lchown(path.c_str(), 65534, 65534), 0) << path;
}

const std::string untrustedData =
    ", so the runtime tree in it cannot be trusted (set XDG_DATA_HOME to a folder of your own)";
const std::string notYoursAlone = "; the runtime tree must be yours alone";
const std::string realFoldersOnly = " is a symbolic link; the runtime tree takes only real folders there";

const PlantedCase plantedCases[] = {
    {"DataFolderWritableByOthers", false,
     [](const std::string& dataHome, const std::string&, const std::string&) {
         fs::permissions(dataHome, fs::perms(0777));
     },
     "{data} may be written by others" + untrustedData},
    {"TreeWritableByOthers", false,
     [](const std::string&, const std::string& tree, const std::string&) { fs::permissions(tree, fs::perms(0777)); },
     "{tree} may be written by others" + notYoursAlone},
    {"SettingsWritableByTheGroup", false,
     [](const std::string&, const std::string& tree, const std::string&) {
         fs::permissions(tree + "/config/settings.txt", fs::perms(0664));
     },
     "{tree}/config/settings.txt may be written by others" + notYoursAlone},
    {"TreeLinkedOutside", false,
     [](const std::string&, const std::string& tree, const std::string& outside) {
         fs::remove_all(tree);
         fs::create_symlink(outside, tree);
     },
     "{tree}" + realFoldersOnly},
    {"BinLinkedOutside", false,
     [](const std::string&, const std::string& tree, const std::string& outside) {
         fs::remove(tree + "/bin");
         fs::create_symlink(outside, tree + "/bin");
     },
     "{tree}/bin" + realFoldersOnly},
    {"LogsLinkedOutside", false,
     [](const std::string&, const std::string& tree, const std::string& outside) {
         fs::remove_all(tree + "/logs");
         fs::create_symlink(outside, tree + "/logs");
     },
     "{tree}/logs" + realFoldersOnly},
    {"ConfigLinkedOutside", false,
     [](const std::string&, const std::string& tree, const std::string& outside) {
         fs::remove_all(tree + "/config");
         fs::create_symlink(outside, tree + "/config");
     },
     "{tree}/config" + realFoldersOnly},
    {"DataFolderOfAnotherUser", true,
     [](const std::string& dataHome, const std::string&, const std::string&) { ownedByAnotherUser(dataHome); },
     "{data} belongs to another user" + untrustedData},
    {"LogLinkOfAnotherUser", true,
     [](const std::string&, const std::string& tree, const std::string&) {
         ownedByAnotherUser(tree + "/logs/Release.log");
     },
     "{tree}/logs/Release.log belongs to another user" + notYoursAlone},
    {"AssetsFolderOfAnotherUser", true,
     [](const std::string&, const std::string& tree, const std::string&) {
         fs::create_directory(tree + "/assets");
         ownedByAnotherUser(tree + "/assets");
     },
     "{tree}/assets belongs to another user" + notYoursAlone},
};

} // namespace

TEST_P(LauncherRefusalTest, RefusesWithOneLineAndWritesNothingOutsideTheTree)
{
    const PlantedCase& planted = GetParam();
    if (planted.needsRoot && geteuid() != 0)
        GTEST_SKIP() << "only root can make files of another user";

    // A tree as a first start leaves it, with a link planted where the game
    // writes its log; a file of the player's and an empty folder outside it.
    const std::string dataHome = folder.file("data");
    const std::string tree = dataHome + "/ostrel";
    const std::string outside = folder.file("outside");
    const std::string victim = folder.file("victim.txt");
    for (const char* part : {"bin", "config", "logs"})
        fs::create_directories(tree + "/" + part);
    writeTextFile(tree + "/config/settings.txt", defaultSettingsText());
    fs::create_directory(outside);
    writeTextFile(victim, "precious\n");
    fs::create_symlink(victim, tree + "/logs/Release.log");
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    planted.plant(dataHome, tree, outside);

    GameTree launcher(defaultSettingsText(), packageDirectory + "/staged");
    GameProcess game(launcher, display);
    ASSERT_EQ(game.waitForExit(), 1) << game.standardError();
    EXPECT_EQ(game.standardError(), "ostrel: " + withFolders(planted.refusal, dataHome, tree) + "\n");
    EXPECT_EQ(readTextFile(victim), "precious\n");
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(treeOf(folder.file("alice"))));
}

INSTANTIATE_TEST_SUITE_P(Planted, LauncherRefusalTest, testing::ValuesIn(plantedCases),
                         [](const testing::TestParamInfo<PlantedCase>& info) { return info.param.name; });

// A settings file the player keeps elsewhere and links to is theirs: the
// game reads it and saves it where it lies, with its mode.
TEST_F(LauncherTest, ThePlayersOwnLinkToTheirSettingsIsKeptAndSavedThrough)
{
    const std::string tree = treeOf(folder.file("alice"));
    const std::string dotfile = folder.file("dotfiles/ostrel.txt");
    fs::create_directories(tree + "/config");
    fs::create_directories(folder.file("dotfiles"));
    const std::string settings = withSetting(defaultSettingsText(), "volume", "7");
    writeTextFile(dotfile, settings);
    fs::permissions(dotfile, fs::perms(0600));
    fs::create_symlink(dotfile, tree + "/config/settings.txt");

    ASSERT_NO_FATAL_FAILURE(playOnce());
    EXPECT_TRUE(fs::is_symlink(tree + "/config/settings.txt"));
    EXPECT_EQ(readTextFile(dotfile), settings);
    EXPECT_EQ(fs::status(dotfile).permissions(), fs::perms(0600));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.file("dotfiles")), fs::directory_iterator()), 1);
}
