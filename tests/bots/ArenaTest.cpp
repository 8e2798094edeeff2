// The arena: its command line, the same results for the same seed and
// seats, and the tool's output and exit status.

#include "arena/Arena.hpp"
#include "arena/ArenaOptions.hpp"
#include "support/Command.hpp"
#include "support/FreshManagers.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const std::string shippedMap = std::string(OSTREL_GAME_DIR) + "/assets/Maps/topdowntest01.tmx";
const std::string arenaTool = std::string(OSTREL_GAME_DIR) + "/bin/ostrel-arena";

TEST(ArenaTest, RefusesCommandLinesItCannotPlay)
{
    // One refused command line and the exact message it must produce.
    struct BadLine
    {
        std::vector<std::string> arguments;
        const char* problem;
    };
    // Apart from the rows without a map, each row has one thing wrong. An empty name between
    // commas is reported as an unknown seat, while a trailing comma gets the message about the
    // number of kinds. For --games, 0 is just below the range, and "12x" shows that leading digits
    // are not enough.
    const BadLine badLines[] = {
        {{}, "--map FILE is required"},
        {{"--games", "3"}, "--map FILE is required"},
        {{"--map"}, "--map needs a value"},
        {{"--map", "m.tmx", "--games", "0"}, "--games takes a whole number from 1 to 1000000, not \"0\""},
        {{"--map", "m.tmx", "--games", "-4"}, "--games takes a whole number from 1 to 1000000, not \"-4\""},
        {{"--map", "m.tmx", "--games", "12x"}, "--games takes a whole number from 1 to 1000000, not \"12x\""},
        {{"--map", "m.tmx", "--seed", "ten"}, "--seed takes a whole number, not \"ten\""},
        {{"--map", "m.tmx", "--seats", "hard,expert"}, "unknown seat \"expert\" (easy, normal, hard, idle or random)"},
        {{"--map", "m.tmx", "--seats", "hard,,easy"}, "unknown seat \"\" (easy, normal, hard, idle or random)"},
        {{"--map", "m.tmx", "--seats", "hard,"}, "--seats takes one to four kinds separated by commas"},
        {{"--map", "m.tmx", "--seats", "easy,easy,easy,easy,easy"}, "--seats takes one to four kinds separated by commas"},
        {{"--map", "m.tmx", "--turbo"}, "unknown argument \"--turbo\""},
    };
    for (const BadLine& bad : badLines)
    {
        // Fresh options for each row, so nothing parsed from an earlier line can hide a missing
        // argument.
        ArenaOptions options;
        std::string problem;
        EXPECT_FALSE(options.parse(bad.arguments, problem)) << bad.problem;
        EXPECT_EQ(problem, bad.problem);
    }

    ArenaOptions options;
    std::string problem;
    // The map comes after the seats here, so the order of options must not matter. The seed is
    // 2^64 - 1, the largest unsigned 64-bit value, which a signed type of that width could not
    // hold.
    ASSERT_TRUE(options.parse({"--seats", "random,idle", "--map", "m.tmx", "--games", "7", "--seed", "18446744073709551615"},
                              problem))
        << problem;
    EXPECT_EQ(options.seats, (std::vector<ArenaSeat>{ArenaSeat::Random, ArenaSeat::Idle}));
    EXPECT_EQ(options.games, 7u);
    EXPECT_EQ(options.seed, 18446744073709551615ull);
}

TEST(ArenaTest, TheSameSeedAndSeatsGiveTheSameResults)
{
    ArenaOptions options;
    options.mapFile = shippedMap;
    options.games = 3;
    options.seed = 42;
    options.longestGame = 15;
    // The Random seat is part of the check: its choices must repeat with the seed too.
    options.seats = {ArenaSeat::Hard, ArenaSeat::Random, ArenaSeat::Easy, ArenaSeat::Normal};
    std::vector<std::vector<float>> runs;
    for (int run = 0; run < 2; ++run)
    {
        Arena arena;
        std::vector<ArenaSeatResult> results;
        std::string problem;
        ASSERT_TRUE(arena.play(options, results, problem)) << problem;
        ASSERT_EQ(results.size(), 4u);
        // One flat list per run: each seat's survival times, then its wins, in seat order.
        // Comparing two lists then covers every seat at once, and small win counts convert to
        // float exactly.
        std::vector<float> times;
        for (const ArenaSeatResult& seat : results)
        {
            times.insert(times.end(), seat.survived.begin(), seat.survived.end());
            times.push_back(static_cast<float>(seat.wins));
        }
        runs.push_back(times);
        // The second run builds the world in fresh registries, as a new process would.
        FreshManagers::releaseObjects();
        // Without this the second run would start from what the first left in the shared managers,
        // and a difference could come from that rather than from the seed.
        FreshManagers::resetAll();
    }
    // Compared without a tolerance: even a tiny drift between the runs is a failure.
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(ArenaTest, TheToolPrintsALinePerSeatOrRefusesWithAReason)
{
    const CommandResult played = runCommand({arenaTool, "--map", shippedMap, "--games", "2", "--seed", "5", "--seats",
                                             "hard,idle", "--longest", "10"});
    EXPECT_EQ(played.status, 0);
    // regex_match must cover the whole output, so an extra line fails as well as a missing one.
    // With two games played, a seat's wins lie between 0 and 2.
    EXPECT_TRUE(std::regex_match(played.output,
                                 std::regex("seat 1 hard median_s [0-9]+\\.[0-9]{2} p10_s [0-9]+\\.[0-9]{2} wins [0-2]\n"
                                            "seat 2 idle median_s [0-9]+\\.[0-9]{2} p10_s [0-9]+\\.[0-9]{2} wins [0-2]\n")))
        << played.output;

    // Run through a shell so that 2>&1 joins standard error to the output searched below.
    const CommandResult refused = runCommand({"sh", "-c", arenaTool + " --map " + shippedMap + " --games zero 2>&1"});
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.output.find("ostrel-arena: --games takes a whole number"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("usage: ostrel-arena --map FILE"), std::string::npos) << refused.output;

    // This command line is well formed, so the refusal comes later, when the map is to be built,
    // and the status must be exactly 1.
    const CommandResult missing = runCommand({"sh", "-c", arenaTool + " --map /nowhere/Maps/none.tmx 2>&1"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("ostrel-arena: the map /nowhere/Maps/none.tmx cannot be built"), std::string::npos)
        << missing.output;
}

} // namespace
