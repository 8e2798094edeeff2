/*
 * Starts the real game on a prepared folder tree under a virtual display and checks how it copes
 * with broken, missing or hostile files and devices. The usual path is to build a GameTree, spoil
 * something in it, open an XvfbDisplay, start a GameProcess on the two, wait for a screen or an
 * exit, and then read the log and settings back from the tree. The spoiling has to be finished
 * before the GameProcess is made, and the log is read once the game has ended. Declaring tree,
 * display and game in that order also makes the game go first when a test leaves its scope.
 * Several suites are driven by tables whose rows pair a name with a function that makes the fault.
 */
#include "assets/AssetFiles.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/WindowWatcher.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Player 2's start on the shipped map, with room for its sprite around it.
const sf::IntRect player2Surroundings(1120, 260, 260, 240);

// Passed to setpriv as both user and group, by number. It has to differ from 0 and from the owner
// of the tree, or the permission bits set by the tests would stop nothing.
const std::string unprivilegedUser = "65534";

// Counts newline characters, so a last line still without its newline is not counted: "a\nb" gives
// 1.
int countLines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// An empty part is found in whatever text, which the heavy map table relies on for rows without a
// log line.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The committed settings in a form the game would never write ("width=1920"
// where it writes "width = 1920"), so any rewrite shows.
std::string compactSettingsText()
{
    std::string text = defaultSettingsText();
    std::string::size_type at = 0;
    // The search resumes at the replaced spot, which now holds "=", so it moves on: in "width =
    // 1920" the match at 5 leaves "width=1920" and the next search starts at 5 again without
    // matching it.
    while ((at = text.find(" = ", at)) != std::string::npos)
        text.replace(at, 3, "=");
    return text;
}

// Read from the source assets and not from a test's tree, so the callers can alter the text freely
// and write the result into a tree of their own.
std::string shippedMapText()
{
    return readTextFile(std::string(OSTREL_GAME_DIR) + "/assets/Maps/topdowntest01.tmx");
}

// Root writes wherever it likes, whatever the permission bits say, so as root
// the game is started as an unprivileged user instead. False when that cannot
// be done here.
bool runGameUnprivileged(GameTree& tree)
{
    // Permission bits already bind an ordinary user, so the tree is left untouched and the tests
    // go ahead.
    if (geteuid() != 0)
        return true;
    const std::string setpriv = "/usr/bin/setpriv";
    if (access(setpriv.c_str(), X_OK) != 0)
        return false;

    // The executable in the tree is a link. Its target has to be read before the link is removed,
    // and the link removed before the script is written, because writing to the link's path would
    // go through to the real executable.
    std::string realExecutable = fs::read_symlink(tree.executablePath()).string();
    fs::remove(tree.executablePath());
    // Both the shell and setpriv replace themselves by exec, so the process that was started
    // becomes the game itself: its exit status and the signals sent to it are the game's own, not
    // those of a wrapper.
    writeTextFile(tree.executablePath(), "#!/bin/sh\nexec " + setpriv + " --reuid=" + unprivilegedUser +
                                             " --regid=" + unprivilegedUser + " --clear-groups -- " +
                                             realExecutable + "\n");
    fs::permissions(tree.executablePath(), fs::perms(0755));
    // The other user needs to enter the tree's top folder to reach anything below it.
    fs::permissions(tree.path(), fs::perms(0755));
    // The log is the one thing the game must be able to write.
    fs::remove(tree.logPath());
    // The old log belonged to root. With it gone and the folder open to all, the unprivileged game
    // can create one of its own.
    fs::permissions(tree.logDirectory(), fs::perms(0777));
    return true;
}

// Expects the full picture of a refused start: status 1, no window at any time, the reason on the
// error output and in the log, and no "Shutdown" line, which a normal end writes. The caller must
// have spoiled the settings file already.
void expectRefusedToStart(GameTree& tree)
{
    XvfbDisplay display;
    // The watcher has to exist before the game starts, or a window that flashed up and vanished
    // could be missed.
    WindowWatcher watcher(display.name());
    GameProcess game(tree, display);

    EXPECT_EQ(game.waitForExit(), 1);
    EXPECT_EQ(watcher.windowsShown(), 0);
    EXPECT_TRUE(contains(game.standardError(),
                         "Error: Unable to open settings file \"../config/settings.txt\" for reading!"))
        << game.standardError();
    std::string log = tree.readLog();
    EXPECT_TRUE(contains(log, "[ERROR][SettingsManager]Couldn't load settings file!")) << log;
    EXPECT_FALSE(contains(log, "Shutdown")) << log;
}

// Declared ahead of its definition because holdUntilMoved uses it first.
int differingPixels(const sf::Image& before, const sf::Image& after, const sf::IntRect& area);

// Waits for the game's window and its main menu, ready for input (a busy
// machine may take a while): its Play button shows, with or without the
// menu's picture.
void waitForMainMenu(GameProcess& game)
{
    // The window has to be found before a screenshot is asked for. A menu that fails to show
    // within ten seconds is recorded as a failure, but the calling test goes on.
    game.findWindow();
    EXPECT_TRUE(waitUntil([&] { return showsPlayButton(game.screenshot()); }, std::chrono::seconds(10)));
}

// Starts the game on the main menu, then a match with Return (Play has the
// focus) and Return again on the join screen, and waits until the play
// screen has replaced the menu.
void startPlaying(GameProcess& game)
{
    waitForMainMenu(game);
    EXPECT_TRUE(startMatchWithReturn(game));
    // The wait ends at the first screenshot without a Play button. It does not check what the new
    // screen shows, so tests that need more take their own screenshots.
    EXPECT_TRUE(waitUntil([&] { return !showsPlayButton(game.screenshot()); }, std::chrono::seconds(10)));
}

// Holds the keys until the area has changed in more than the given number of
// pixels (or the limit has passed), and returns the screen then.
sf::Image holdUntilMoved(GameProcess& game, const std::vector<std::string>& keys, const sf::Image& before,
                         const sf::IntRect& area, int pixels)
{
    // All keys go down before the first screenshot, so they are held at the same time and can show
    // whether players get in each other's way.
    for (const std::string& key : keys)
        game.keyDown(key);
    sf::Image after;
    // The result of the wait is dropped on purpose of the callers' own checks: after a time-out
    // the last screenshot is returned, and their comparison with the same pixel count then fails.
    waitUntil(
        [&] {
            after = game.screenshot();
            return differingPixels(before, after, area) > pixels;
        },
        std::chrono::seconds(5));
    for (const std::string& key : keys)
        game.keyUp(key);
    // This is the very screenshot that met the condition, taken while the keys were still down. A
    // new one taken here could show a later position.
    return after;
}

// Waits until the game's error output has stopped growing for a second.
int settledErrorLines(GameProcess& game)
{
    // Samples once a second and stops at two equal counts: 120, 180, 180 returns 180 after about
    // two seconds. If the output keeps growing, the loop gives up after some 15 seconds and
    // returns the last count, so the caller still has to judge the number.
    int lines = countLines(game.standardError());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        int now = countLines(game.standardError());
        if (now == lines)
            break;
        lines = now;
    }
    return lines;
}

// Asks the window to close and expects status 0. Once this returns, the log and the settings saved
// at exit can be read in full.
void closeAndExpectCleanExit(GameProcess& game)
{
    game.requestClose();
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
}

// Counts pixels that differ in any colour channel, with no tolerance. The right and bottom edges
// are excluded, so an area at 1120 with width 260 covers columns 1120 to 1379. The area must lie
// inside both images, because getPixel does no bounds check.
int differingPixels(const sf::Image& before, const sf::Image& after, const sf::IntRect& area)
{
    int count = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
    {
        for (int x = area.left; x < area.left + area.width; ++x)
        {
            unsigned ux = static_cast<unsigned>(x);
            unsigned uy = static_cast<unsigned>(y);
            if (before.getPixel(ux, uy) != after.getPixel(ux, uy))
                ++count;
        }
    }
    return count;
}

} // namespace

// --- Settings that cannot be read at start ---------------------------------

TEST(SettingsFaultTest, FolderInPlaceOfTheSettingsFileStopsTheStart)
{
    // The file has to go first, since a folder cannot be created under a name that is taken. The
    // path then exists but cannot be read as a file.
    GameTree tree;
    tree.removeSettings();
    fs::create_directory(tree.settingsPath());
    expectRefusedToStart(tree);
}

TEST(SettingsFaultTest, UnreadableSettingsFileStopsTheStart)
{
    GameTree tree;
    // The change of user comes before the bits are taken away, as it decides whether the bits mean
    // anything at all. Without it root would read the file regardless and the test would fail for
    // the wrong reason.
    if (!runGameUnprivileged(tree))
        GTEST_SKIP() << "running as root without setpriv: permission bits cannot stop root";
    // Taking away every bit shuts out the owner as well, which matters when the tests do not run
    // as root and the game runs as the file's owner.
    fs::permissions(tree.settingsPath(), fs::perms::none);
    expectRefusedToStart(tree);
}

// --- Settings that cannot be written at exit -------------------------------

struct WriteFault
{
    std::string name;
    // True where the fault consists of permission bits, which do not hold root back. The test then
    // switches the user first, or is skipped if that is impossible.
    bool needsUnprivilegedGame;
    // Spoils the tree. It is called after the switch of user and before the game starts.
    std::function<void(GameTree&)> apply;
};

// GoogleTest finds this by the type of its argument and prints the name in failure messages, where
// it would otherwise dump the raw bytes of the struct. It must stay in the same namespace as the
// type.
void PrintTo(const WriteFault& fault, std::ostream* out)
{
    *out << fault.name;
}

class SettingsWriteFaultTest : public ::testing::TestWithParam<WriteFault>
{
};

// The game must start normally with the faulty tree, fail only at the save on exit, say so, and
// still end with status 0.
TEST_P(SettingsWriteFaultTest, OldFileStaysAndTheGameEndsNormally)
{
    const WriteFault& fault = GetParam();
    // In the compact form a successful save would change the text, because the game writes spaces
    // around the equals sign. With the usual text, a save that went through could not be told from
    // one that failed.
    const std::string original = compactSettingsText();
    GameTree tree(original);
    if (fault.needsUnprivilegedGame && !runGameUnprivileged(tree))
        GTEST_SKIP() << "running as root without setpriv: permission bits cannot stop root";
    // Applied last, so that the modes it sets are the ones the game meets.
    fault.apply(tree);

    XvfbDisplay display;
    GameProcess game(tree, display);
    waitForMainMenu(game);
    closeAndExpectCleanExit(game);

    EXPECT_TRUE(contains(game.standardError(),
                         "Error: Unable to open settings file \"../config/settings.txt\" for writing!"))
        << game.standardError();
    EXPECT_TRUE(contains(tree.readLog(), "[INFO][Game]Shutdown"));
    // Both faults leave the read bits in place, so the test can still read the file here.
    EXPECT_EQ(tree.readSettings(), original);
}

// One row closes the file itself and leaves the folder's mode alone; the other closes the folder
// to new, renamed and removed entries and leaves the file's mode alone. The row names become part
// of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, SettingsWriteFaultTest,
    ::testing::Values(
        WriteFault{"ReadOnlyFile", true,
                   [](GameTree& tree) { fs::permissions(tree.settingsPath(), fs::perms(0444)); }},
        WriteFault{"ReadOnlyFolder", true,
                   [](GameTree& tree) { fs::permissions(tree.path() + "/config", fs::perms(0555)); }}),
    [](const ::testing::TestParamInfo<WriteFault>& info) { return info.param.name; });

// --- Crashes around the save -----------------------------------------------

TEST(SettingsFaultTest, KilledWhileSavingLeavesTheOldOrTheNewFileWhole)
{
    const std::string original = compactSettingsText();
    // One tree serves all the rounds and is not reset between them, so a later round starts from
    // whatever the earlier kill left behind.
    GameTree tree(original);
    XvfbDisplay display;

    // From "before the close is even seen" to "somewhere in the save".
    const std::vector<int> killDelaysMs = {0, 3, 8, 15, 25, 40};
    // Runs parallel to killDelaysMs: entry i is the file as found after the kill with delay i. The
    // entries are judged only at the end, since the new form of the file is not known until a save
    // has run to its end.
    std::vector<std::string> seen;
    for (int delay : killDelaysMs)
    {
        GameProcess game(tree, display);
        waitForMainMenu(game);
        game.requestClose();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        // The file is read after the kill, when the game can no longer change it.
        game.kill();
        seen.push_back(tree.readSettings());
    }

    // Whatever the crashes left, the next start works and saves.
    {
        GameProcess game(tree, display);
        waitForMainMenu(game);
        closeAndExpectCleanExit(game);
    }
    const std::string rewritten = tree.readSettings();
    // If the last run had saved nothing, or the two forms were equal, the comparison below would
    // prove nothing.
    EXPECT_NE(rewritten, original);
    // The compact original has "player4.dash=Numpad0", so the spaces show that the game wrote this
    // line. The newline at the end shows that the line is complete.
    EXPECT_TRUE(contains(rewritten, "player4.dash = Numpad0\n")) << rewritten;
    EXPECT_FALSE(fs::exists(tree.settingsPath() + ".tmp"));

    // Both outcomes are allowed for each delay, because how far the game got depends on the
    // machine. What is ruled out is an empty, shortened or mixed file. A second save of the new
    // form gives the same text, so rounds after a finished save match as well.
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i] == original || seen[i] == rewritten)
            << "after the kill " << killDelaysMs[i] << " ms after the close request:\n"
            << seen[i];
}

TEST(SettingsFaultTest, TemporaryFileLeftByAnEarlierCrashIsIgnoredAndReplaced)
{
    // This tree keeps the default settings, which are already in the form the game writes, so a
    // correct save leaves the same text.
    GameTree tree;
    const std::string staleTemporary = tree.settingsPath() + ".tmp";
    // Half a file, as a crash in the middle of writing it would leave.
    writeTextFile(staleTemporary, "width = 64\nheight = 4");

    XvfbDisplay display;
    GameProcess game(tree, display);
    waitForMainMenu(game);
    // Had the game taken the left-over file for its settings, the window would be 64 wide and not
    // 1920.
    EXPECT_EQ(game.windowSize(), sf::Vector2u(1920, 1080));
    closeAndExpectCleanExit(game);

    EXPECT_EQ(tree.readSettings(), defaultSettingsText());
    // Every save uses a fresh name of its own, so the old file is not even looked at.
    EXPECT_EQ(readTextFile(staleTemporary), "width = 64\nheight = 4");
}

// Anyone who can write the folder could plant a link at a fixed temporary
// name and have the save overwrite whatever it points to.
TEST(SettingsFaultTest, LinkPlantedAtTheOldTemporaryNameIsLeftAloneWithItsTarget)
{
    GameTree tree;
    // The target lies inside the tree but outside the config folder, with a text of its own, so a
    // write through the link would show.
    const std::string victim = tree.path() + "/victim.txt";
    writeTextFile(victim, "precious\n");
    fs::create_symlink(victim, tree.settingsPath() + ".tmp");

    XvfbDisplay display;
    GameProcess game(tree, display);
    waitForMainMenu(game);
    closeAndExpectCleanExit(game);

    EXPECT_EQ(readTextFile(victim), "precious\n");
    // The three checks cover different ways to go wrong: writing through the link changes the
    // target, tidying up removes the link, and renaming the link over the settings file turns the
    // settings path into a link.
    EXPECT_TRUE(fs::is_symlink(tree.settingsPath() + ".tmp"));
    EXPECT_FALSE(fs::is_symlink(tree.settingsPath()));
    EXPECT_EQ(tree.readSettings(), defaultSettingsText());
}

// A full quota at shut-down: the save fails like any other write, the game
// ends normally with its log, and the old file stays whole.
TEST(SettingsFaultTest, FileSizeLimitAtTheSaveKeepsTheOldFileAndEndsNormally)
{
    // Settings larger than the limit, the log well below it.
    const std::string original = "# " + std::string(40000, '-') + "\n" + compactSettingsText();
    // The comment line alone is 40003 bytes, well over the limit of 40 blocks of 512 bytes, which
    // is 20480. The compact lines after it would also show a save that went through.
    GameTree tree(original);
    std::string realExecutable = fs::read_symlink(tree.executablePath()).string();
    // The link is removed first so that the script does not overwrite the real executable it
    // points to.
    fs::remove(tree.executablePath());
    // ulimit -f counts 512-byte blocks in sh: 20 kB.
    writeTextFile(tree.executablePath(), "#!/bin/sh\nulimit -f 40\nexec " + realExecutable + "\n");
    // The limit set by the script survives exec and so holds for the game. Going over it raises
    // SIGXFSZ, whose default action ends the process, so the status 0 expected below needs a game
    // that outlives that signal and treats the write as failed.
    fs::permissions(tree.executablePath(), fs::perms(0755));

    XvfbDisplay display;
    GameProcess game(tree, display);
    waitForMainMenu(game);
    closeAndExpectCleanExit(game);

    EXPECT_TRUE(contains(game.standardError(),
                         "Error: Unable to open settings file \"../config/settings.txt\" for writing!"))
        << game.standardError();
    EXPECT_TRUE(contains(tree.readLog(), "[INFO][Game]Shutdown"));
    EXPECT_EQ(tree.readSettings(), original);
    // Looks at the whole folder and not at one fixed name, because the save picks a fresh
    // temporary name each time. Only the settings file may remain, so the partly written file must
    // have been removed.
    std::vector<std::string> leftOver;
    for (const auto& entry : fs::directory_iterator(tree.path() + "/config"))
        leftOver.push_back(entry.path().filename().string());
    EXPECT_EQ(leftOver, std::vector<std::string>{"settings.txt"});
}

// Files that are no files: each would block or flood the reader.
struct SpecialFile
{
    std::string name;
    // Creates the special file at the path. Nothing may exist there yet, since mkfifo and
    // create_symlink both fail on a name that is taken, so the tests remove the regular file
    // first.
    std::function<void(const std::string& path)> make;
    // The end of the log message, after the path and a colon. The settings and the map tests share
    // it, so both loaders have to word it alike.
    std::string reason;
};

void PrintTo(const SpecialFile& special, std::ostream* out)
{
    *out << special.name;
}

// Opening a FIFO for reading waits until someone opens it for writing, and /dev/zero has no end,
// so the game has to look at the kind of file before it reads. An ASSERT inside one of these
// functions leaves only that function, not the test that called it.
const SpecialFile specialFiles[] = {
    {"Fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
     "not a regular file but a FIFO"},
    {"LinkToDevZero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
     "not a regular file but a device"},
};

class SpecialSettingsFileTest : public ::testing::TestWithParam<SpecialFile>
{
};

TEST_P(SpecialSettingsFileTest, StopsTheStartWithTheReason)
{
    GameTree tree;
    tree.removeSettings();
    GetParam().make(tree.settingsPath());
    // Covers the general signs of a refused start; the check after it adds the exact reason.
    expectRefusedToStart(tree);
    EXPECT_TRUE(contains(tree.readLog(),
                         "[ERROR][SettingsManager]Couldn't load settings file! ../config/settings.txt: " +
                             GetParam().reason + "\n"))
        << tree.readLog();
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialSettingsFileTest, ::testing::ValuesIn(specialFiles),
                         [](const ::testing::TestParamInfo<SpecialFile>& info) { return info.param.name; });

class SpecialMapFileTest : public ::testing::TestWithParam<SpecialFile>
{
};

// Status 1 is expected here too, but unlike the settings case no check is made for windows.
TEST_P(SpecialMapFileTest, StopsTheStartWithTheReason)
{
    GameTree tree;
    tree.removeAsset("Maps/topdowntest01.tmx");
    GetParam().make(tree.path() + "/assets/Maps/topdowntest01.tmx");

    XvfbDisplay display;
    GameProcess game(tree, display);
    // The time taken is printed for information only; no check depends on it.
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(game.waitForExit(), 1) << game.standardError();
    std::cout << "refused after " << std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - started)
                                            .count()
              << " ms\n";
    std::string log = tree.readLog();
    EXPECT_TRUE(contains(log, "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/topdowntest01.tmx: " +
                                  GetParam().reason + "\n"))
        << log;
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialMapFileTest, ::testing::ValuesIn(specialFiles),
                         [](const ::testing::TestParamInfo<SpecialFile>& info) { return info.param.name; });

// --- Broken maps -------------------------------------------------------------

struct MapFault
{
    std::string name;
    // Empty: the map file is missing.
    std::function<std::string()> content;
    // Searched for anywhere in the log. Rows whose text ends in a newline pin the whole message;
    // those that stop after the path accept whatever reason follows.
    std::string errorLine;
};

void PrintTo(const MapFault& fault, std::ostream* out)
{
    *out << fault.name;
}

class MapFaultTest : public ::testing::TestWithParam<MapFault>
{
};

TEST_P(MapFaultTest, StartEndsWithAnErrorAndStatusOne)
{
    const MapFault& fault = GetParam();
    GameTree tree;
    // An empty function tests as false, which is how the row with nullptr asks for the file to be
    // removed. Otherwise the text is built here, when the test runs.
    if (fault.content)
        tree.writeAsset("Maps/topdowntest01.tmx", fault.content());
    else
        tree.removeAsset("Maps/topdowntest01.tmx");

    XvfbDisplay display;
    GameProcess game(tree, display);
    EXPECT_EQ(game.waitForExit(), 1) << game.standardError();
    std::string log = tree.readLog();
    EXPECT_TRUE(contains(log, fault.errorLine)) << log;
    // The line of a normal end must be missing, as a map that cannot be loaded ends the game
    // during its start.
    EXPECT_FALSE(contains(log, "Shutdown")) << log;
}

// The rows change the shipped map as little as they can, so that one fault alone is the cause.
// Where find comes up empty, replace, erase and insert throw for the position, so a shipped map
// that has changed breaks the test loudly.
INSTANTIATE_TEST_SUITE_P(
    Faults, MapFaultTest,
    ::testing::Values(
        MapFault{"Missing", nullptr,
                 "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/topdowntest01.tmx: No such file or "
                 "directory\n"},
        // The declaration's end tags are never parsed, the nesting after it is.
        MapFault{"NestedBehindADocumentType",
                 [] {
                     std::string closers;
                     std::string nesting;
                     // A count over the raw text would fall to -50000 in the declaration, then
                     // climb to just 1 by the end, and see no depth at all. Only a count that
                     // skips the declaration meets the 50000 open elements and stops past 1000.
                     for (int i = 0; i < 50000; ++i)
                     {
                         closers += "</x>";
                         nesting += "<a>";
                     }
                     return "<!DOCTYPE map [ <!ENTITY e '" + closers + "'> ]>" +
                            "<map width='1' height='1' tilewidth='8' tileheight='8'>" + nesting;
                 },
                 "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/topdowntest01.tmx: elements nested "
                 "more than 1000 levels deep\n"},
        MapFault{"TooManyCells",
                 [] {
                     std::string map = shippedMapText();
                     const std::string shipped = "name=\"Background\" width=\"60\" height=\"34\"";
                     // Only the declared size changes, to 2000 x 2000 = 4000000 cells, while the
                     // ids below it stay those of 60 x 34 = 2040 cells. The expected message
                     // speaks of the declared size, so it has to be judged before the ids are
                     // counted.
                     map.replace(map.find(shipped), shipped.size(),
                                 "name=\"Background\" width=\"2000\" height=\"2000\"");
                     return map;
                 },
                 "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/topdowntest01.tmx: the layers hold more "
                 "than 1000000 cells (<layer> \"Background\" is 2000 x 2000)\n"},
        MapFault{"TooLarge", [] { return shippedMapText() + "<!--" + std::string(16 * 1024 * 1024, ' ') + "-->"; },
                 "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/topdowntest01.tmx: " +
                     std::to_string(shippedMapText().size() + 16 * 1024 * 1024 + 7) +
                     " bytes, more than the 16777216 bytes allowed\n"},
        MapFault{"TileWidthZero",
                 [] {
                     std::string map = shippedMapText();
                     // The 14 is the length of the text being replaced, quotes included. The first
                     // match is the attribute of the map element, as the expected message shows,
                     // not that of a tileset further down.
                     map.replace(map.find("tilewidth=\"32\""), 14, "tilewidth=\"0\"");
                     return map;
                 },
                 "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/topdowntest01.tmx: <map> has a tile size "
                 "of 0 x 32; tiles need at least one pixel\n"},
        MapFault{"Malformed",
                 [] {
                     std::string map = shippedMapText();
                     // Removes the first end tag, 8 characters long, so the layer is still open
                     // when an end tag of another name arrives.
                     map.erase(map.find("</layer>"), 8);
                     return map;
                 },
                 "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/topdowntest01.tmx: "},
        MapFault{"Truncated",
                 [] {
                     std::string map = shippedMapText();
                     return map.substr(0, map.size() / 2);
                 },
                 "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/topdowntest01.tmx: "},
        MapFault{"OneTileIdMissing",
                 [] {
                     std::string map = shippedMapText();
                     // The search starts at the data element so that a "32," in some earlier
                     // attribute is not hit. One id and its comma go, so the layer has 2039 ids
                     // for its 2040 cells.
                     map.erase(map.find("32,", map.find("<data")), 3);
                     return map;
                 },
                 "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/topdowntest01.tmx: "},
        MapFault{"OneTileIdTooMany",
                 [] {
                     std::string map = shippedMapText();
                     std::string::size_type data = map.find("<data");
                     // The opposite case: one id more, 2041 for 2040 cells.
                     map.insert(map.find("32,", data), "32,");
                     return map;
                 },
                 "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/topdowntest01.tmx: "}),
    [](const ::testing::TestParamInfo<MapFault>& info) { return info.param.name; });

// --- Player numbers ------------------------------------------------------------

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // Changes the first match in a copy of the text. Throwing when there is none keeps a test from
    // running on unchanged input and passing without having tried its fault.
    std::string::size_type at = text.find(from);
    if (at == std::string::npos)
        throw std::runtime_error("\"" + from + "\" not found");
    return text.replace(at, from.size(), to);
}

// The shipped map with the player of one PlayerID given another, and no
// spawners: no bullet ends a player before its keys have been tried.
std::string mapWithPlayerId(int from, int to)
{
    // The search text includes the closing quote, so 1 does not match a value such as 10.
    std::string map =
        replaced(shippedMapText(), "name=\"PlayerID\" type=\"int\" value=\"" + std::to_string(from) + "\"",
                 "name=\"PlayerID\" type=\"int\" value=\"" + std::to_string(to) + "\"");
    std::string::size_type spawner;
    // Each round starts again from the top and ends when no spawner is left. The new type does not
    // contain the old one, so the loop comes to an end, and both texts have 14 characters.
    while ((spawner = map.find("type=\"Spawner\"")) != std::string::npos)
        map.replace(spawner, 14, "type=\"Scenery\"");
    return map;
}

// PlayerIDs count from 0 while the log and the settings count players from 1, so with four seats
// the ids 0 to 3 are good and 4 is the first one outside. The map had 3 and is given 4.
TEST(PlayerNumberFaultTest, NinePlayersAndAPlayerIdFourPlayWithoutACrash)
{
    GameTree tree(replaced(defaultSettingsText(), "players = 2", "players = 9"));
    tree.writeAsset("Maps/topdowntest01.tmx", mapWithPlayerId(3, 4));

    XvfbDisplay display;
    GameProcess game(tree, display);
    startPlaying(game);
    // Held for 300 ms so that the key is still down when the game looks at it, which the log line
    // for player 1 confirms below.
    game.pressKey("w", std::chrono::milliseconds(300));
    EXPECT_TRUE(game.isRunning());
    closeAndExpectCleanExit(game);

    std::string log = tree.readLog();
    EXPECT_TRUE(contains(log, "[WARNING][SettingsManager]Value \"9\" of players is outside 1 to 4; using 4\n")) << log;
    EXPECT_TRUE(contains(log, "[WARNING][AssetManager]Player \"Player\" with PlayerID 4 left out: the game seats 4 "
                              "players\n"))
        << log;
    EXPECT_TRUE(contains(log, "[INFO][PlayerController]Player 1 held key W\n")) << log;
    // The corrected number, not the 9 from the file, is what gets saved. The newlines on both
    // sides make the match cover the whole line.
    EXPECT_TRUE(contains(tree.readSettings(), "\nplayers = 4\n"));
}

TEST(PlayerNumberFaultTest, PlayerIdsWithAGapGiveEachPlayerItsOwnKeys)
{
    // PlayerIDs 0, 7, 2 and 3 with three players: 7 and 3 are left out, and
    // player 3 is the second player object in the list.
    GameTree tree(replaced(defaultSettingsText(), "players = 2", "players = 3"));
    tree.writeAsset("Maps/topdowntest01.tmx", mapWithPlayerId(1, 7));
    // Player 3's start on the shipped map, with room for its sprite around it.
    const sf::IntRect player3Surroundings(544, 572, 260, 240);

    XvfbDisplay display;
    GameProcess game(tree, display);
    // The two players left in have PlayerIDs 0 and 2. Giving out keys by place in the list would
    // hand the second of them the keys of player 2, and L would move nobody.
    startPlaying(game);
    sf::Image before = game.screenshot();
    // Player 3's and player 1's right keys together, until player 3 has moved.
    sf::Image after = holdUntilMoved(game, {"l", "d"}, before, player3Surroundings, 500);
    EXPECT_TRUE(game.isRunning());
    closeAndExpectCleanExit(game);

    std::string log = tree.readLog();
    EXPECT_TRUE(contains(log, "[INFO][PlayerController]Player 3 held key L\n")) << log;
    EXPECT_TRUE(contains(log, "[INFO][PlayerController]Player 1 held key D\n")) << log;
    EXPECT_TRUE(contains(log, "[WARNING][AssetManager]Player \"Player\" with PlayerID 7 left out: the game seats 4 "
                              "players\n"))
        << log;
    // Uses the same bound as the wait above, so a wait that timed out fails here. The log shows
    // that the key arrived, this shows that it had an effect.
    EXPECT_GT(differingPixels(before, after, player3Surroundings), 500);
}

// --- Missing pictures and music ----------------------------------------------

class MissingMediaTest : public ::testing::TestWithParam<std::string>
{
};

// Pictures, music and even the whole audio folder may be missing: the game must reach a match,
// stay up for 60 frames and log warnings at worst, not errors.
TEST_P(MissingMediaTest, GameStillStartsAndPlays)
{
    GameTree tree;
    tree.removeAsset(GetParam());

    XvfbDisplay display;
    GameProcess game(tree, display);
    startPlaying(game);
    game.waitFrames(60);
    EXPECT_TRUE(game.isRunning());
    closeAndExpectCleanExit(game);
    EXPECT_FALSE(contains(tree.readLog(), "[ERROR]")) << tree.readLog();
    // Named once, where it was looked for.
    EXPECT_TRUE(contains(tree.readLog(), "../assets/" + GetParam())) << tree.readLog();
}

// Written with TEST, so it takes no parameter although it shares its name with the parameterised
// suite. That suite is registered with the prefix "Assets/", so the two do not clash.
TEST(MissingMediaTest, UndecodablePictureIsNamedWithAWarning)
{
    GameTree tree;
    tree.writeAsset("Screens/Credits.png", "not a picture");

    XvfbDisplay display;
    GameProcess game(tree, display);
    waitForMainMenu(game);
    closeAndExpectCleanExit(game);
    std::string log = tree.readLog();
    EXPECT_TRUE(contains(log, "[WARNING][AssetManager]Couldn't load ../assets/Screens/Credits.png: not a file that can "
                              "be decoded\n"))
        << log;
}

// A FIFO would keep the picture decoder waiting for good.
TEST(MissingMediaTest, FifosInPlaceOfAScreenAndTheIconAreNamedWithAWarning)
{
    GameTree tree;
    const std::string icon = assetFiles::iconFile(assetFiles::windowIconSize);
    for (const std::string& file : {std::string(assetFiles::mainMenuScreen.file), icon})
    {
        // Frees the name first, since mkfifo fails on a path that exists.
        tree.removeAsset(file);
        ASSERT_EQ(mkfifo((tree.path() + "/assets/" + file).c_str(), 0644), 0);
    }

    XvfbDisplay display;
    GameProcess game(tree, display);
    // Waiting for the window and ten frames is enough to show that neither FIFO holds up the
    // start.
    game.findWindow();
    game.waitFrames(10);
    closeAndExpectCleanExit(game);
    std::string log = tree.readLog();
    EXPECT_TRUE(contains(log, "[WARNING][AssetManager]Couldn't load ../assets/" +
                                  std::string(assetFiles::mainMenuScreen.file) + ": not a regular file\n"))
        << log;
    EXPECT_TRUE(contains(log, "[WARNING][Game]Couldn't load window icon at: ../assets/" + icon +
                                  ": not a regular file but a FIFO\n"))
        << log;
}

INSTANTIATE_TEST_SUITE_P(Assets, MissingMediaTest,
                         ::testing::Values(assetFiles::bullet.file, assetFiles::mainMenuScreen.file,
                                           assetFiles::portraits[1], assetFiles::music[4].file, "Audio"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores in test
                             // names, so a path like "Buttons/PlayButton.png" becomes
                             // "Buttons_PlayButton_png". Two parameters must not turn into the
                             // same name this way.
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// Unlike the pictures in the table above, an image of the GUI is required: without it the start
// ends with status 1.
TEST(MissingMediaTest, MissingGuiImageEndsTheStartWithItsPath)
{
    GameTree tree;
    tree.removeAsset(assetFiles::playButton.file);

    XvfbDisplay display;
    GameProcess game(tree, display);
    EXPECT_EQ(game.waitForExit(), 1) << game.standardError();
    std::string log = tree.readLog();
    EXPECT_TRUE(contains(log, "[ERROR][AssetManager]Couldn't load GUI texture at: ../assets/Buttons/PlayButton.png: "
                              "No such file or directory\n"))
        << log;
    EXPECT_FALSE(contains(log, "Shutdown")) << log;
}

// --- No audio device -----------------------------------------------------------

TEST(AudioFaultTest, WithoutAnAudioDeviceTheGameRunsSilentlyAndQuietly)
{
    // The sound library is set up through a file in the tree and an environment variable, and both
    // have to be in place before the game starts. The variable is removed from the test process
    // itself, so it stays unset for tests that run later in the same process.
    GameTree tree;
    // A backend list naming no backend that exists: OpenAL opens no device.
    writeTextFile(tree.audioConfigPath(), "drivers = nosuchbackend\n");
    // The environment would override the file.
    unsetenv("ALSOFT_DRIVERS");

    XvfbDisplay display;
    GameProcess game(tree, display);
    startPlaying(game);
    // The messages of the start are left to die down first, so that the second count measures only
    // what a running match adds.
    int linesAfterStart = settledErrorLines(game);
    game.waitFrames(180);
    int linesLater = countLines(game.standardError());

    EXPECT_TRUE(game.isRunning());
    closeAndExpectCleanExit(game);
    std::string errors = game.standardError();
    EXPECT_TRUE(contains(errors, "Failed to open the audio device")) << errors;
    // Complaints when the tracks are opened are fine; one per frame is not.
    EXPECT_LT(linesAfterStart, 400) << errors;
    // Over 180 frames a message per frame would add about 180 lines, so a bound of 10 tells that
    // apart from a few stray ones.
    EXPECT_LE(linesLater - linesAfterStart, 10) << errors;
    EXPECT_FALSE(fs::exists(tree.audioPath()));
}

// --- More gamepads wanted than there are ---------------------------------------

TEST(GamepadFaultTest, PlayerWithoutAGamepadIsWarnedAboutAndKeyboardPlayersStillMove)
{
    // A real gamepad could be given to player 1, and then the warning looked for below would not
    // come.
    if (fs::exists("/dev/input/js0"))
        GTEST_SKIP() << "this machine has a gamepad";

    std::string settings = defaultSettingsText();
    std::string::size_type flag = settings.find("player1.useController = FALSE");
    // Stops the test before replace is called with a position that does not exist, which would
    // throw.
    ASSERT_NE(flag, std::string::npos);
    settings.replace(flag, std::string("player1.useController = FALSE").size(), "player1.useController = TRUE");
    GameTree tree(settings);

    XvfbDisplay display;
    GameProcess game(tree, display);
    startPlaying(game);
    sf::Image before = game.screenshot();
    // Moves player 2, who has no gamepad setting changed, to show that the wish of player 1 does
    // not disturb the others.
    sf::Image after = holdUntilMoved(game, {"Left"}, before, player2Surroundings, 500);
    EXPECT_TRUE(game.isRunning());
    closeAndExpectCleanExit(game);

    std::string log = tree.readLog();
    // Player 1 plays with its keys until a gamepad comes.
    EXPECT_TRUE(contains(
        log, "[WARNING][PlayerController]Player 1 has no gamepad: plays with the keyboard until one is connected\n"))
        << log;
    // Player 1 asked for a gamepad, yet W is registered, which shows the keyboard taking its
    // place.
    EXPECT_TRUE(contains(log, "[INFO][InputManager]Registered key W\n")) << log;
    EXPECT_TRUE(contains(log, "[INFO][PlayerController]Player 2 held key Left\n")) << log;
    EXPECT_GT(differingPixels(before, after, player2Surroundings), 500);
}

TEST(GamepadFaultTest, TheConfigFoldersGamepadMappingsAreReadAndTheirFaultsNamedWithoutHoldingUpTheStart)
{
    struct Case
    {
        const char* description;
        std::function<void(const std::string& path)> make;
        // Every entry must occur in the log; their order is not checked.
        std::vector<std::string> logged;
    };
    // The path as the game logs it, relative to where it runs. The file itself is created under
    // the tree's own path, next to the settings.
    const std::string path = "../config/gamecontrollerdb.txt";
    const Case cases[] = {
        {"a good line and a bad one",
         [](const std::string& file) {
             writeTextFile(file, "# A pad of our own\n"
                                 "ff000000341200007856000000007600,Home-made pad,a:b0,b:b1,platform:Linux,\n"
                                 "Home-made pad without its GUID\n");
         },
         {"[WARNING][SdlInputDevice]" + path + " line 3 is no gamepad mapping",
          "[INFO][SdlInputDevice]Read 1 gamepad mappings from " + path}},
        {"a FIFO", [](const std::string& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         {"[WARNING][SdlInputDevice]Couldn't read gamepad mappings: " + path + ": not a regular file but a FIFO"}},
    };
    for (const Case& files : cases)
    {
        SCOPED_TRACE(files.description);
        // A new tree for each case, so that neither the mapping file nor the log of the last case
        // carries over.
        GameTree tree;
        files.make((fs::path(tree.settingsPath()).parent_path() / "gamecontrollerdb.txt").string());
        XvfbDisplay display;
        GameProcess game(tree, display);
        game.findWindow();
        // Neither case may stop the game: a fault in this file is only a warning.
        closeAndExpectCleanExit(game);

        const std::string log = tree.readLog();
        EXPECT_TRUE(contains(log, "[INFO][SdlInputDevice]Gamepads through SDL 2.")) << log;
        for (const std::string& line : files.logged)
            EXPECT_TRUE(contains(log, line)) << line << "\n" << log;
    }
}

// --- Files made to hurt the game ---------------------------------------------

namespace
{

// The signature and the header chunk of a PNG that claims the size, and no
// pixels: the game must judge it by its header alone.
std::string pngClaiming(std::uint32_t width, std::uint32_t height)
{
    // Writes the highest byte first, as PNG wants it; the cast to char keeps the low eight bits of
    // each shift. 8192 is 0x2000 and gives the bytes 00 00 20 00.
    auto bigEndian = [](std::uint32_t value) {
        return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    };
    // The header chunk holds 13 bytes: four for the width, four for the height and five more.
    // Those five include zero bytes, so their length is given explicitly; without it the string
    // would end at the first zero.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(width) + bigEndian(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0);
}

struct RefusedPicture
{
    std::string name;
    // Under assets/.
    std::string file;
    // Puts the bad picture at the given full path, after the test has removed the one the tree
    // came with.
    std::function<void(GameTree&, const std::string& path)> plant;
    std::string reason;
};

void PrintTo(const RefusedPicture& picture, std::ostream* out)
{
    *out << picture.name;
}

class RefusedPictureTest : public ::testing::TestWithParam<RefusedPicture>
{
};

} // namespace

// The map names a picture that would hang or swamp the decoder: the start
// ends at once, naming it.
TEST_P(RefusedPictureTest, StopsTheStartNamingThePicture)
{
    const RefusedPicture& picture = GetParam();
    GameTree tree;
    // Needed for the rows that make a FIFO, which cannot replace an existing file.
    tree.removeAsset(picture.file);
    picture.plant(tree, tree.path() + "/assets/" + picture.file);

    XvfbDisplay display;
    GameProcess game(tree, display);
    EXPECT_EQ(game.waitForExit(), 1) << game.standardError();
    const std::string log = tree.readLog();
    // A tileset's picture and an object's texture are expected to fail with the same message, so
    // one check serves both.
    EXPECT_TRUE(contains(log, "[ERROR][AssetManager]Couldn't load texture at: ../assets/" + picture.file + ": " +
                                  picture.reason + "\n"))
        << log;
}

// The last row's file is 33 bytes long but claims 8192 x 8192 pixels, which at four bytes a pixel
// would take 256 MiB once decoded. The reason names the size, so it has to come from the header.
INSTANTIATE_TEST_SUITE_P(
    Pictures, RefusedPictureTest,
    ::testing::Values(
        RefusedPicture{"FifoAsTheTilesetPicture", "Maps/arena_tiles.png",
                       [](GameTree&, const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
                       "not a regular file but a FIFO"},
        RefusedPicture{"FifoAsAnObjectsTexture", assetFiles::characters[0],
                       [](GameTree&, const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
                       "not a regular file but a FIFO"},
        RefusedPicture{"TilesetPictureOf8192Squared", "Maps/arena_tiles.png",
                       [](GameTree&, const std::string& path) { writeTextFile(path, pngClaiming(8192, 8192)); },
                       "8192 x 8192 pixels, more than the 4096 x 4096 allowed"}),
    [](const ::testing::TestParamInfo<RefusedPicture>& info) { return info.param.name; });

namespace
{

struct HeavyMap
{
    std::string name;
    // Writes the heavy files into the tree. It runs before the game starts and replaces the
    // shipped map.
    std::function<void(GameTree&)> make;
    // A line the log must hold; may be empty.
    std::string logLine;
};

void PrintTo(const HeavyMap& map, std::ostream* out)
{
    *out << map.name;
}

class HeavyMapTest : public ::testing::TestWithParam<HeavyMap>
{
};

// The shipped map with the given text after its tileset and before its end.
std::string shippedMapWith(const std::string& tilesets, const std::string& objectGroups)
{
    // The tilesets go behind the first closing tileset tag and the object groups before the last
    // closing map tag. The second position is looked up after the first insertion, since that one
    // shifts the text. An empty argument adds no element.
    std::string map = shippedMapText();
    map.insert(map.find("</tileset>") + std::string("</tileset>").size(), "\n" + tilesets);
    return map.insert(map.rfind("</map>"), objectGroups);
}

// Far above what the shipped map takes, far below what a copy of every
// picture, or a parse of every template, took.
constexpr long memoryBoundKb = 1024 * 1024;

} // namespace

// Maps that are cheap to draw however heavy their files look: each plays,
// and the game quits when asked, within the harness's limit and a gigabyte.
TEST_P(HeavyMapTest, PlaysAndQuitsWithinItsBounds)
{
    const HeavyMap& heavy = GetParam();
    GameTree tree;
    heavy.make(tree);

    XvfbDisplay display;
    GameProcess game(tree, display);
    game.findWindow();
    game.waitFrames(10);
    closeAndExpectCleanExit(game);
    std::cout << heavy.name << ": peak " << game.peakMemoryKb() << " kB\n";
    // The peak is read after the game has ended, so it covers loading, playing and closing.
    EXPECT_LT(game.peakMemoryKb(), memoryBoundKb);
    const std::string log = tree.readLog();
    EXPECT_FALSE(contains(log, "[ERROR]")) << log;
    EXPECT_TRUE(contains(log, heavy.logLine)) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Maps, HeavyMapTest,
    ::testing::Values(
        // Only the first tile of the picture fits; every other id names none.
        HeavyMap{"LargestSpacing",
                 [](GameTree& tree) {
                     // The spacing is the largest value a signed 32-bit int can hold, so adding so
                     // much as one tile width to it in that type would overflow. The game has to
                     // work out the tile count in a way that stands this.
                     tree.writeAsset("Maps/topdowntest01.tmx",
                                     replaced(shippedMapText(), "<tileset firstgid=\"1\" name=\"arena\"",
                                              "<tileset firstgid=\"1\" name=\"arena\" spacing=\"2147483647\""));
                 },
                 "[WARNING][AssetManager]1544 tile ids of ../assets/Maps/topdowntest01.tmx match no tile of any "
                 "tileset; those cells stay empty\n"},
        HeavyMap{"TenThousandTilesetsOfOnePicture",
                 [](GameTree& tree) {
                     // The first ids run 65, 129 and so on up to 640001, following the shipped
                     // tileset that starts at 1. All 10000 name the same picture, so loading it
                     // once is enough, and a copy for each would break the memory bound.
                     std::string tilesets;
                     for (int i = 1; i <= 10000; ++i)
                         tilesets += "<tileset firstgid=\"" + std::to_string(1 + 64 * i) + "\" name=\"arena" +
                                     std::to_string(i) +
                                     "\" tilewidth=\"32\" tileheight=\"32\"><image source=\"arena_tiles.png\"/>"
                                     "</tileset>\n";
                     tree.writeAsset("Maps/topdowntest01.tmx", shippedMapWith(tilesets, ""));
                 },
                 "[INFO][AssetManager]Loading tileset: arena10000, filename: arena_tiles.png, tile size: 32, 32\n"},
        HeavyMap{"TenThousandObjectsOfOneTemplateOfAMebibyte",
                 [](GameTree& tree) {
                     // The filler makes the template close to one mebibyte, with 200 bytes held
                     // back for the markup. Parsed anew for each of the 10000 objects, that would
                     // be some 10 GB of text.
                     tree.writeAsset("Maps/decor.tx",
                                     "<template><!--" + std::string(1024 * 1024 - 200, '-') +
                                         "--><object type=\"Decor\"><properties><property name=\"Texture\" "
                                         "value=\"" + std::string(assetFiles::characters[0]) +
                                         "\"/></properties></object></template>");
                     std::string group = "<objectgroup id=\"90\" name=\"Decor\">\n";
                     // The ids run from 100 to 10099, and the remainders spread the objects over x
                     // 200 to 1699 and y 200 to 899.
                     for (int i = 0; i < 10000; ++i)
                         group += "<object id=\"" + std::to_string(100 + i) + "\" name=\"Decor\" template=\"decor.tx\" x=\"" +
                                  std::to_string(200 + i % 1500) + "\" y=\"" + std::to_string(200 + i % 700) +
                                  "\"/>\n";
                     tree.writeAsset("Maps/topdowntest01.tmx", shippedMapWith("", group + "</objectgroup>\n"));
                 },
                 "[INFO][AssetManager]Loading tilemap with size: 60, 34"}),
    [](const ::testing::TestParamInfo<HeavyMap>& info) { return info.param.name; });

// A settings file of 100 MB is refused by its size before a line of it is
// read, and left as it is.
TEST(SettingsFaultTest, SettingsFileOf100MegabytesStopsTheStartAndStaysAsItIs)
{
    GameTree tree;
    // Extends the default file with zero bytes to the wanted size, without the test having to
    // write them all.
    fs::resize_file(tree.settingsPath(), 100000000);
    // The word struct is needed because a function of the same name hides the type.
    struct stat before{};
    ASSERT_EQ(stat(tree.settingsPath().c_str(), &before), 0);

    expectRefusedToStart(tree);
    EXPECT_TRUE(contains(tree.readLog(), "[ERROR][SettingsManager]Couldn't load settings file! ../config/settings.txt: "
                                         "100000000 bytes, more than the 1048576 bytes allowed\n"))
        << tree.readLog();
    struct stat after{};
    ASSERT_EQ(stat(tree.settingsPath().c_str(), &after), 0);
    // The same inode shows that the file was not replaced by a new one under its name; the size
    // and the time of change show that it was not written to in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtime, before.st_mtime);
}
