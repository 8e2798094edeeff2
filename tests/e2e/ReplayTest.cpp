// Replays of the real game: a game played by keys in the window at 30 fps
// leaves a replay that the game checks without a window, and watches in the
// window at 144 fps, to the same checksum and the same results; a file that
// holds no game this game can play is refused with one line.

#include "assets/AssetFiles.hpp"
#include "core/Hexadecimal.hpp"
#include "replay/Replay.hpp"
#include "replay/ReplayArchive.hpp"
#include "replay/ReplayFile.hpp"
#include "simulation/HeadlessWorld.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{

const sf::Vector2i restingMouse(5, 1075);
// The ranks, portraits, scores and times of the results, above the buttons.
const sf::IntRect resultsArea(0, 660, 1920, 280);
const std::string lastReplay = std::string(ReplayArchive::runtimeFolder) + "/" + ReplayArchive::lastFileName;

// Two players face to face in an arena without walls, where walking off the
// screen is the end; two spawners fire across the middle.
std::string openArena()
{
    return mapWith(playerObject(1, 0, assetFiles::characters[0], 700, 500) +
                   playerObject(2, 1, assetFiles::characters[1], 1100, 500) + spawnerObject(3, 960, 60, 0, 1, 90) +
                   spawnerObject(4, 960, 1000, 0, -1, 90));
}

// The last line of the log that matches, its first group; empty when none.
std::string lastMatch(const std::string& log, const std::string& pattern)
{
    const std::regex expression(pattern);
    std::string found;
    for (auto match = std::sregex_iterator(log.begin(), log.end(), expression); match != std::sregex_iterator();
         ++match)
        found = (*match)[1];
    return found;
}

std::string checksumLine(const std::string& log)
{
    return lastMatch(log, R"(\[INFO\]\[Game\](Game checksum [0-9a-f]{16} after [0-9]+ steps))");
}

std::string resultsLine(const std::string& log)
{
    return lastMatch(log, R"(\[INFO\]\[DeathState\](Results:[^\n]*))");
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size())
    {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

class ReplayTest : public ::testing::Test
{
protected:
    bool showsResults(const GameProcess& game)
    {
        return countDifferences(game.screenshot(), loadStagedAsset(assetFiles::gameOverScreen.file),
                                gameOverTitle) == 0;
    }

    // Runs the game with the arguments to its end; its exit status.
    int runToExit(const std::vector<std::string>& arguments, std::string& output, std::string& errors)
    {
        GameProcess run(*tree, display, arguments);
        const std::optional<int> status = run.waitForExit(60s);
        output = run.standardOutput();
        errors = run.standardError();
        return status.value_or(-1);
    }

    XvfbDisplay display;
    std::unique_ptr<GameTree> tree;
};

} // namespace

TEST_F(ReplayTest, ALiveGameIsCheckedAndWatchedAgainToTheSameChecksumAndResults)
{
    // A match of one round: one game, kept as one replay.
    tree = std::make_unique<GameTree>(withSetting(withSetting(defaultSettingsText(), "fps", "30"), "rounds", "1"));
    tree->writeAsset("Maps/topdowntest01.tmx", openArena());

    std::string liveLog;
    sf::Image liveResults;
    {
        GameProcess live(*tree, display);
        live.findWindow();
        live.moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([&] { return showsReadyMainMenu(live.screenshot()); }, 10s)) << live.standardError();
        ASSERT_TRUE(startMatchWithReturn(live));
        ASSERT_TRUE(waitUntil([&] { return live.readLog().find("Game seed") != std::string::npos; }, 5s));

        // They walk at each other, player 1 dashes into player 2, then each
        // walks off the screen its own way.
        live.keyDown("d");
        live.keyDown("Left");
        std::this_thread::sleep_for(350ms);
        live.pressKey("Shift_L", 100ms);
        std::this_thread::sleep_for(250ms);
        live.keyUp("d");
        live.keyDown("w");
        const bool ended = waitUntil([&] { return showsResults(live); }, 15s);
        live.keyUp("w");
        live.keyUp("Left");
        ASSERT_TRUE(ended) << "the game did not end";
        liveResults = takeScreenshot(live, "live-results");

        live.requestClose();
        ASSERT_EQ(live.waitForExit(), 0);
        liveLog = tree->readLog();
    }
    const std::string checksum = checksumLine(liveLog);
    const std::string results = resultsLine(liveLog);
    ASSERT_FALSE(checksum.empty()) << liveLog;
    ASSERT_FALSE(results.empty()) << liveLog;
    std::printf("live game at 30 fps: %s; %s\n", checksum.c_str(), results.c_str());
    EXPECT_EQ(countOccurrences(liveLog, "[PlayerController]Player 1 dashed"), 1) << liveLog;
    const std::string replays = tree->path() + "/replays";
    ASSERT_TRUE(std::filesystem::is_regular_file(replays + "/" + ReplayArchive::lastFileName));
    EXPECT_EQ(ReplayArchive(replays).timestampedFiles().size(), 1u);

    // Checked without a window: the steps and the checksum the game logged.
    std::string output;
    std::string errors;
    ASSERT_EQ(runToExit({"--check-replay", lastReplay}, output, errors), 0) << errors;
    const std::string steps = lastMatch(checksum, R"(after ([0-9]+) steps)");
    const std::string hex = lastMatch(checksum, R"(checksum ([0-9a-f]{16}))");
    EXPECT_EQ(output, "steps " + steps + " checksum " + hex + "\n");
    EXPECT_EQ(errors, "");

    // Watched in the window at 144 fps: the same end, the same results.
    tree->writeSettings(withSetting(tree->readSettings(), "fps", "144"));
    GameProcess watched(*tree, display, {"--replay", lastReplay});
    watched.findWindow();
    watched.moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([&] { return showsResults(watched); }, 20s)) << watched.standardError();
    // The results have settled once the log has them.
    ASSERT_TRUE(waitUntil([&] { return !resultsLine(watched.readLog()).empty(); }, 5s));
    const sf::Image watchedResults = takeScreenshot(watched, "watched-results");
    watched.requestClose();
    ASSERT_EQ(watched.waitForExit(), 0);
    const std::string watchedLog = tree->readLog();
    EXPECT_EQ(checksumLine(watchedLog), checksum) << watchedLog;
    EXPECT_EQ(countOccurrences(watchedLog, "Game checksum"), 1);
    EXPECT_EQ(resultsLine(watchedLog), results);
    EXPECT_EQ(countDifferences(watchedResults, liveResults, resultsArea, 0), 0);
    // A watched game is no new game: the archive keeps the one played.
    EXPECT_EQ(ReplayArchive(replays).timestampedFiles().size(), 1u);
}

TEST_F(ReplayTest, AFileThatHoldsNoGameToPlayIsRefusedWithOneErrorLine)
{
    tree = std::make_unique<GameTree>();
    const std::string map = tree->path() + "/assets/Maps/" + assetFiles::mapFile;
    std::uint64_t mapHash = 0;
    std::string problem;
    ASSERT_TRUE(ReplayFile::hashMap(map, mapHash, problem)) << problem;

    // Two players who walk about the shipped level for four seconds.
    Replay replay(0x0DDBA11, 2, assetFiles::mapFile, mapHash);
    for (int step = 0; step < 240; ++step)
    {
        StepInputs inputs{};
        inputs[0].bits = step < 120 ? PlayerInput::Right : PlayerInput::Up | PlayerInput::Dash;
        inputs[1] = SeatInput::fromStick({-0.5f, static_cast<float>(step % 60) / 60}, step == 200);
        replay.recordStep(inputs);
    }
    const std::string folder = tree->path() + "/replays";
    std::filesystem::create_directories(folder);
    const std::string good = ReplayFile::encode(replay);
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    std::string otherVersion = good;
    otherVersion[8] = 3;
    // A bit of the seed: the file reads whole, but its check tells.
    std::string corrupt = good;
    corrupt[14] = static_cast<char>(corrupt[14] ^ 0x10);
    Replay elsewhere = replay;
    elsewhere.mapHash ^= 1;
    const std::vector<Case> cases = {
        {"corrupt", corrupt, "corrupt: its content check does not match"},
        {"truncated", good.substr(0, good.size() - 20), "truncated: the file ends inside"},
        {"other-version", otherVersion, "replay format version 3; this game reads versions 1 to 2"},
        {"another-map", ReplayFile::encode(elsewhere), "recorded on another map"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(ReplayArchive::runtimeFolder) + "/" + c.name + ".replay";
        writeTextFile(folder + "/" + c.name + ".replay", c.bytes);
        for (const char* mode : {"--check-replay", "--replay"})
        {
            std::string output;
            std::string errors;
            EXPECT_EQ(runToExit({mode, file}, output, errors), 1) << mode;
            const std::vector<std::string> lines = linesOf(errors);
            ASSERT_EQ(lines.size(), 1u) << mode << ": " << errors;
            EXPECT_EQ(lines[0].rfind("Error: " + file + ": ", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
            EXPECT_EQ(output, "") << mode;
        }
    }

    // The good one plays to the checksum the same world gives in this
    // process, without a window either.
    writeTextFile(folder + "/good.replay", good);
    std::string output;
    std::string errors;
    ASSERT_EQ(runToExit({"--check-replay", std::string(ReplayArchive::runtimeFolder) + "/good.replay"}, output, errors),
              0)
        << errors;
    HeadlessWorld world;
    ASSERT_TRUE(world.build(tree->path() + "/assets/", assetFiles::mapFile, replay.players, problem)) << problem;
    world.simulation.seatsInPlay = replay.seatsInPlay;
    world.simulation.holdFireSteps = replay.holdFireSteps;
    world.simulation.start(replay.seed);
    for (const StepInputs& inputs : replay.steps)
        world.simulation.advance(inputs);
    EXPECT_EQ(output, "steps 240 checksum " + hexadecimal(world.simulation.checksum()) + "\n");
}
