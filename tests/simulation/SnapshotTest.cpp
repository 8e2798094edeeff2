// A snapshot of the world taken on any step and restored, then played on
// with the same inputs, gives the same checksum on every step after it as
// the game it was taken from: over a thousand seeded games of four random
// players on the shipped level, without a window.

#include "core/RandomGenerator.hpp"
#include "core/SeatInput.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "simulation/HeadlessWorld.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Five seconds of play each keeps a thousand games to a few seconds; the
// longer games below play on until everyone is dead.
constexpr std::uint32_t stepsPerGame = 300;
#ifndef OSTREL_SNAPSHOT_GAMES_DEFAULT
#define OSTREL_SNAPSHOT_GAMES_DEFAULT 1000
#endif
constexpr int wholeGames = 12;
constexpr std::uint32_t longestGame = 60 * 60 * 5;

int gameCount()
{
    const char* count = std::getenv("OSTREL_SNAPSHOT_GAMES");
    return count && *count ? std::atoi(count) : OSTREL_SNAPSHOT_GAMES_DEFAULT;
}

// What four random players hold: a new way every quarter to three quarters
// of a second (opposite keys too), now and then a dash; the third seat
// steers with a stick that sweeps round.
class RandomSeats
{
public:
    explicit RandomSeats(std::uint64_t seed) : random(seed) {}

    StepInputs next(std::uint32_t step)
    {
        StepInputs inputs{};
        for (unsigned seat = 0; seat < inputs.size(); ++seat)
        {
            if (untilChange[seat]-- <= 0)
            {
                untilChange[seat] = 15 + static_cast<int>(random.below(31));
                held[seat] = static_cast<std::uint8_t>(random.below(16));
            }
            const bool dash = random.below(60) == 0;
            if (seat == 2)
            {
                const float angle = static_cast<float>(step) * 0.05f;
                inputs[seat] = SeatInput::fromStick({std::cos(angle) * 0.8f, std::sin(angle)}, dash);
            }
            else
            {
                inputs[seat].bits = static_cast<std::uint8_t>(held[seat] | (dash ? PlayerInput::Dash : 0));
            }
        }
        return inputs;
    }

private:
    RandomGenerator random;
    int untilChange[4] = {};
    std::uint8_t held[4] = {};
};

struct GameRun
{
    std::vector<StepInputs> inputs;
    std::vector<std::uint64_t> checksums;
    std::vector<std::uint8_t> snapshot;
    std::uint32_t snapshotStep = 0;
};

class SnapshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string problem;
        ASSERT_TRUE(world.build(std::string(OSTREL_GAME_DIR) + "/assets/", "topdowntest01.tmx", 4, problem))
            << problem;
    }

    // Plays a seeded game of random seats for at most `steps` steps or to its
    // end, keeping every step's checksum and a snapshot before the step
    // `snapshotStep`.
    GameRun play(std::uint64_t seed, std::uint32_t steps, std::uint32_t snapshotStep)
    {
        Simulation& simulation = world.simulation;
        GameRun run;
        RandomSeats seats(seed * 31 + 7);
        simulation.start(seed);
        for (std::uint32_t step = 0; step < steps && !simulation.over; ++step)
        {
            if (step == snapshotStep)
            {
                simulation.save(run.snapshot);
                run.snapshotStep = step;
            }
            run.inputs.push_back(seats.next(step));
            simulation.advance(run.inputs.back());
            run.checksums.push_back(simulation.latestChecksum);
        }
        return run;
    }

    // Restores the run's snapshot and plays on with its inputs; the number
    // of steps whose checksum differs from the run's, and where the first was.
    int replayFromSnapshot(const GameRun& run, std::string& firstDifference)
    {
        Simulation& simulation = world.simulation;
        if (!simulation.load(run.snapshot) || simulation.steps != run.snapshotStep)
        {
            firstDifference = "the snapshot of step " + std::to_string(run.snapshotStep) + " does not restore";
            return 1;
        }
        int differences = 0;
        for (std::uint32_t step = run.snapshotStep; step < run.inputs.size(); ++step)
        {
            simulation.advance(run.inputs[step]);
            if (simulation.latestChecksum != run.checksums[step])
            {
                if (differences++ == 0)
                    firstDifference = "step " + std::to_string(step) + " after a restore at step " +
                                      std::to_string(run.snapshotStep);
            }
        }
        return differences;
    }

    HeadlessWorld world;
};

} // namespace

TEST_F(SnapshotTest, RestoredAtARandomStepAThousandGamesPlayOnWithTheSameChecksums)
{
    const int games = gameCount();
    RandomGenerator restorePoints(0x5A7);
    int differing = 0;
    long long steps = 0;
    std::string first;
    const auto began = std::chrono::steady_clock::now();
    for (int game = 0; game < games; ++game)
    {
        const std::uint64_t seed = 0xC0FFEE00ull + static_cast<std::uint64_t>(game);
        const GameRun run = play(seed, stepsPerGame, restorePoints.below(stepsPerGame));
        std::string difference;
        if (replayFromSnapshot(run, difference) > 0)
        {
            if (differing++ == 0)
                first = "game " + std::to_string(game) + ": " + difference;
        }
        steps += static_cast<long long>(run.inputs.size() * 2 - run.snapshotStep);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("| %d seeded games of %u steps, restored at a random step | %lld steps | differing: %d | "
                "%.1f s wall time |\n",
                games, stepsPerGame, steps, differing, seconds);
    EXPECT_EQ(differing, 0) << first;
}

// Whole games, to the last death: the end of a game, the deaths and the
// bullets in flight come back from a snapshot as they were.
TEST_F(SnapshotTest, WholeGamesRestoredAtARandomStepEndAlike)
{
    RandomGenerator restorePoints(0xE4D);
    for (int game = 0; game < wholeGames; ++game)
    {
        const std::uint64_t seed = 0xD1E0000ull + static_cast<std::uint64_t>(game);
        // First to find the game's length, then again with a snapshot in it.
        const GameRun whole = play(seed, longestGame, longestGame);
        ASSERT_TRUE(world.simulation.over) << "game " << game << " still on after " << longestGame << " steps";
        const auto length = static_cast<std::uint32_t>(whole.inputs.size());
        const GameRun run = play(seed, longestGame, restorePoints.below(length));
        ASSERT_EQ(run.checksums, whole.checksums) << "the same seed and inputs are the same game";

        std::string difference;
        EXPECT_EQ(replayFromSnapshot(run, difference), 0) << "game " << game << ": " << difference;
        EXPECT_TRUE(world.simulation.over);
        EXPECT_EQ(world.simulation.steps, length);
    }
}

TEST_F(SnapshotTest, BytesThatAreNoSnapshotOfThisWorldAreRefused)
{
    Simulation& simulation = world.simulation;
    simulation.start(1);
    std::vector<std::uint8_t> snapshot;
    simulation.save(snapshot);
    const std::uint64_t atStart = simulation.checksum();

    std::vector<std::uint8_t> cut(snapshot.begin(), snapshot.end() - 3);
    EXPECT_FALSE(simulation.load(cut));
    std::vector<std::uint8_t> longer = snapshot;
    longer.push_back(0);
    EXPECT_FALSE(simulation.load(longer));
    EXPECT_FALSE(simulation.load({}));

    ASSERT_TRUE(simulation.load(snapshot));
    EXPECT_EQ(simulation.checksum(), atStart);
}
