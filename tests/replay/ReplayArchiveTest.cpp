// The replays folder keeps the last game as last.replay and the last twenty
// as files named by when they ended, and never touches anything else.

#include "replay/ReplayArchive.hpp"

#include "replay/Replay.hpp"
#include "replay/ReplayFile.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// 2024-06-11 14:03:22.123 UTC.
const std::chrono::system_clock::time_point someEnd{std::chrono::milliseconds(1718114602123ll)};

// The game's number becomes the seed, which is how gameIn recognises the file later. One step is
// enough to make a replay with some input in it.
Replay replayOfGame(std::uint64_t game)
{
    Replay replay(game, 1, "arena.tmx", 0);
    replay.recordStep({SeatInput{PlayerInput::Up}});
    return replay;
}

// The seed of the replay in the file, which tells the games apart.
std::uint64_t gameIn(const std::string& path)
{
    // Binary, so that no byte is translated on the way in. If the file cannot be decoded the test
    // fails but goes on, with the seed of whatever the replay then holds.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Replay replay;
    std::string problem;
    EXPECT_TRUE(ReplayFile::decode(bytes, replay, problem)) << path << ": " << problem;
    return replay.seed;
}

class ReplayArchiveTest : public testing::Test
{
protected:
    // A failed ASSERT leaves only this function, not the test that called it, so the test's later
    // checks still run.
    void store(std::uint64_t game, std::chrono::system_clock::time_point ended)
    {
        std::string problem;
        ASSERT_TRUE(archive.store(replayOfGame(game), ended, problem)) << problem;
    }

    // Declared before the archive, because members are initialised in this order and the archive's
    // path is taken from it.
    TempFolder temp{"ostrel-replays"};
    // Made by the first store.
    ReplayArchive archive{temp.file("replays")};
};

} // namespace

TEST_F(ReplayArchiveTest, NamesSortAsTheGamesEnded)
{
    // Every field is padded to a fixed width, so sorting the names as text sorts the games by
    // time.
    EXPECT_EQ(ReplayArchive::timestampedName(someEnd), "20240611-140322-123.replay");
    // 200 days after 11 June is 28 December. The hour stays at 14, as the name is in UTC and knows
    // no summer time.
    EXPECT_EQ(ReplayArchive::timestampedName(someEnd + std::chrono::hours(24 * 200)), "20241228-140322-123.replay");
    EXPECT_EQ(ReplayArchive::timestampedName(someEnd - std::chrono::milliseconds(123)), "20240611-140322-000.replay");
}

TEST_F(ReplayArchiveTest, TheLastGameIsLastReplayAndTheLastTwentyAreKept)
{
    // Files of the player's own, including look-alikes, are left alone.
    std::filesystem::create_directories(archive.folder);
    // The last two come close to a real name: one has something after the extension, the other has
    // its first dash one digit early, 7 and 7 digits instead of 8 and 6. A looser match on the
    // name would count or delete them.
    const std::vector<std::string> foreign = {"notes.txt", "best.replay", "20240611-140322-123.replay.bak",
                                              "2024061-1140322-123.replay"};
    for (const std::string& name : foreign)
        temp.write("replays/" + name, "mine");

    for (std::uint64_t game = 1; game <= 25; ++game)
    {
        // One minute apart, so all 25 names differ; last.replay has to hold the newest game after
        // every single store.
        store(game, someEnd + std::chrono::minutes(game));
        EXPECT_EQ(gameIn(archive.folder + "/" + ReplayArchive::lastFileName), game);
    }

    const std::vector<std::string> kept = archive.timestampedFiles();
    ASSERT_EQ(kept.size(), ReplayArchive::kept);
    for (std::size_t i = 0; i < kept.size(); ++i)
    {
        // Of 25 games the oldest five are gone, so the list, oldest first, runs from game 6 at
        // index 0 to game 25 at index 19.
        const std::uint64_t game = 6 + i;
        EXPECT_EQ(kept[i], ReplayArchive::timestampedName(someEnd + std::chrono::minutes(game)));
        EXPECT_EQ(gameIn(archive.folder + "/" + kept[i]), game);
    }
    for (const std::string& name : foreign)
        EXPECT_EQ(temp.read("replays/" + name), "mine") << name;
    // Twenty, last.replay and the player's own; no temporary is left behind.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(archive.folder))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, ReplayArchive::kept + 1 + foreign.size());
}

TEST_F(ReplayArchiveTest, TwoGamesEndingOnTheSameMillisecondKeepAFileEach)
{
    store(1, someEnd);
    store(2, someEnd);
    const std::vector<std::string> kept = archive.timestampedFiles();
    // The name of the second game is taken, so it moves on by one millisecond, from 123 to 124.
    // That keeps both files and still sorts them in the order they were stored.
    ASSERT_EQ(kept, (std::vector<std::string>{"20240611-140322-123.replay", "20240611-140322-124.replay"}));
    EXPECT_EQ(gameIn(archive.folder + "/" + kept[0]), 1u);
    EXPECT_EQ(gameIn(archive.folder + "/" + kept[1]), 2u);
}

TEST_F(ReplayArchiveTest, AFolderThatCannotBeMadeIsReported)
{
    // A plain file stands where the parent folder would have to be, so the replays folder cannot
    // be created below it.
    temp.write("file", "not a folder");
    ReplayArchive blocked(temp.file("file") + "/replays");
    std::string problem;
    EXPECT_FALSE(blocked.store(replayOfGame(1), someEnd, problem));
    // The message has to name the folder, so that a player can tell which path is at fault.
    EXPECT_NE(problem.find(blocked.folder), std::string::npos) << problem;
}
