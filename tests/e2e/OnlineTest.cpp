// Online play of the real game: two game processes, each with a runtime
// tree and a display of its own, one hosting and one joining 127.0.0.1, each
// with one player on the keys; both end the same game and keep a replay
// that checks to it.

#include "assets/AssetFiles.hpp"
#include "replay/ReplayArchive.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/XvfbDisplay.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace
{
const std::string lastReplay = std::string(ReplayArchive::runtimeFolder) + "/" + ReplayArchive::lastFileName;

// Two players side by side in an arena without walls, where walking off the
// screen is the end; two spawners fire across the middle.
std::string openArena()
{
    return mapWith(playerObject(1, 0, assetFiles::characters[0], 700, 500) +
                   playerObject(2, 1, assetFiles::characters[1], 1100, 500) + spawnerObject(3, 960, 60, 0, 1, 90) +
                   spawnerObject(4, 960, 1000, 0, -1, 90));
}

std::string checksumLine(const std::string& log)
{
    const std::regex expression(R"(\[INFO\]\[Game\](Game checksum ([0-9a-f]{16}) after ([0-9]+) steps))");
    std::smatch match;
    std::string found;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), expression); it != std::sregex_iterator(); ++it)
        found = (*it)[1];
    return found;
}

std::string onlineSettings()
{
    std::string settings = withSetting(defaultSettingsText(), "players", "2");
    settings = withSetting(settings, "netPlayers", "1");
    return withSetting(settings, "netDelay", "2");
}

bool logHas(const GameProcess& game, const std::string& part)
{
    return game.readLog().find(part) != std::string::npos;
}
} // namespace

TEST(OnlineTest, AHostAndAJoinerOnThisMachineEndTheSameGameAndEachReplayChecksToIt)
{
    const std::string port = std::to_string(30000 + getpid() % 20000);
    XvfbDisplay hostDisplay;
    XvfbDisplay joinDisplay;
    GameTree hostTree(onlineSettings());
    GameTree joinTree(onlineSettings());
    hostTree.writeAsset("Maps/" + std::string(assetFiles::mapFile), openArena());
    joinTree.writeAsset("Maps/" + std::string(assetFiles::mapFile), openArena());

    std::string hostLog;
    std::string joinLog;
    {
        GameProcess host(hostTree, hostDisplay, {"--host", port});
        host.findWindow();
        ASSERT_TRUE(waitUntil([&] { return logHas(host, "Waiting for players on port " + port); }, 10s))
            << host.readLog();
        GameProcess joiner(joinTree, joinDisplay, {"--join", "127.0.0.1:" + port});
        joiner.findWindow();
        ASSERT_TRUE(waitUntil([&] { return logHas(host, "2 machines, 2 players connected"); }, 10s))
            << host.readLog();
        ASSERT_TRUE(waitUntil([&] { return logHas(joiner, "the host starts"); }, 10s)) << joiner.readLog();
        // Start is the host's lit button.
        host.pressKey("Return");
        ASSERT_TRUE(waitUntil([&] { return logHas(host, "Online game seed") && logHas(joiner, "Online game seed"); },
                              10s))
            << host.readLog() << joiner.readLog();

        // Player 1 walks off to the left, player 2, on the other machine's
        // keys of player 1, dashes and walks off to the right.
        host.keyDown("a");
        std::this_thread::sleep_for(200ms);
        joiner.pressKey("Shift_L", 100ms);
        joiner.keyDown("d");
        const bool ended = waitUntil(
            [&] { return !checksumLine(host.readLog()).empty() && !checksumLine(joiner.readLog()).empty(); }, 20s);
        host.keyUp("a");
        joiner.keyUp("d");
        ASSERT_TRUE(ended) << host.readLog() << joiner.readLog();

        host.requestClose();
        joiner.requestClose();
        EXPECT_EQ(host.waitForExit(), 0);
        EXPECT_EQ(joiner.waitForExit(), 0);
        hostLog = hostTree.readLog();
        joinLog = joinTree.readLog();
    }
    const std::string checksum = checksumLine(hostLog);
    ASSERT_FALSE(checksum.empty()) << hostLog;
    EXPECT_EQ(checksumLine(joinLog), checksum) << joinLog;
    EXPECT_EQ(countOccurrences(hostLog, "Game checksum"), 1) << hostLog;
    EXPECT_EQ(countOccurrences(joinLog, "Game checksum"), 1) << joinLog;
    EXPECT_EQ(countOccurrences(hostLog, "[ERROR]"), 0) << hostLog;
    EXPECT_EQ(countOccurrences(joinLog, "[ERROR]"), 0) << joinLog;
    std::printf("online game: %s\n", checksum.c_str());

    // Each machine's replay, checked without a window, ends where the game did.
    const std::regex parts(R"(Game checksum ([0-9a-f]{16}) after ([0-9]+) steps)");
    std::smatch found;
    ASSERT_TRUE(std::regex_match(checksum, found, parts));
    const std::string expected = "steps " + found[2].str() + " checksum " + found[1].str() + "\n";
    for (GameTree* tree : {&hostTree, &joinTree})
    {
        GameProcess check(*tree, hostDisplay, {"--check-replay", lastReplay});
        ASSERT_EQ(check.waitForExit(30s), 0) << check.standardError();
        EXPECT_EQ(check.standardOutput(), expected) << tree->path();
    }
}
