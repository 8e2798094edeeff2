// ostrel_arena_balance <asset directory> [games] [seconds] [arena file]
// How long each seat survives on every shipped arena: seeded games without a
// window, four idle players and then four random ones, each game played to
// its end or to the time limit. Prints one row per arena and kind of player:
// the mean seconds each seat survived, how often each seat fell first, and
// how far the seat furthest from the arena's mean lies from it.
#include "assets/AssetManager.hpp"
#include "assets/LevelList.hpp"
#include "core/RandomGenerator.hpp"
#include "core/SeatInput.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "render/RenderManager.hpp"
#include "simulation/HeadlessWorld.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

constexpr unsigned seats = Simulation::seatCount;

// A random player: a new way to go (opposite keys too) every quarter to
// three quarters of a second, and now and then a dash.
class RandomPlayers
{
public:
    explicit RandomPlayers(std::uint64_t seed) : random(seed) {}

    StepInputs next()
    {
        StepInputs inputs{};
        for (unsigned seat = 0; seat < seats; ++seat)
        {
            if (untilChange[seat]-- <= 0)
            {
                untilChange[seat] = 15 + static_cast<int>(random.below(31));
                held[seat] = static_cast<std::uint8_t>(random.below(16));
            }
            inputs[seat].bits = static_cast<std::uint8_t>(held[seat] | (random.below(60) == 0 ? PlayerInput::Dash : 0));
        }
        return inputs;
    }

private:
    RandomGenerator random;
    std::array<int, seats> untilChange{};
    std::array<std::uint8_t, seats> held{};
};

struct Figures
{
    std::array<double, seats> survivedSteps{};
    std::array<int, seats> fellFirst{};
};

// Lets go of one world so that the next map can be built.
void forgetWorld()
{
    GameObjectManager::getInstance()->clear();
    UpdateManager::getInstance()->clear();
    PhysicsManager::getInstance()->clear();
    RenderManager::getInstance()->clear();
    AssetManager::getInstance()->clear();
}

Figures play(Simulation& simulation, int games, std::uint32_t stepLimit, bool randomPlayers)
{
    Figures figures;
    for (int game = 0; game < games; ++game)
    {
        const std::uint64_t seed = 0x5EA7 + static_cast<std::uint64_t>(game);
        RandomPlayers players(seed * 31 + 7);
        simulation.start(seed);
        std::array<std::uint32_t, seats> fell{};
        fell.fill(stepLimit);
        while (!simulation.over && simulation.steps < stepLimit)
        {
            simulation.advance(randomPlayers ? players.next() : StepInputs{});
            for (unsigned seat = 0; seat < seats; ++seat)
            {
                PlayerController* player = simulation.seat(seat);
                if (player && !player->owner->active && fell[seat] == stepLimit)
                    fell[seat] = simulation.steps;
            }
        }
        const std::uint32_t first = *std::min_element(fell.begin(), fell.end());
        for (unsigned seat = 0; seat < seats; ++seat)
        {
            figures.survivedSteps[seat] += fell[seat];
            if (fell[seat] == first && first < stepLimit)
                ++figures.fellFirst[seat];
        }
    }
    for (double& steps : figures.survivedSteps)
        steps /= games;
    return figures;
}

void print(const std::string& arena, const char* players, const Figures& figures)
{
    double mean = 0;
    for (double steps : figures.survivedSteps)
        mean += steps / seats;
    double furthest = 0;
    std::printf("%-18s %-7s", arena.c_str(), players);
    for (unsigned seat = 0; seat < seats; ++seat)
    {
        std::printf(" %7.2f", figures.survivedSteps[seat] * Simulation::stepTime);
        furthest = std::max(furthest, std::fabs(figures.survivedSteps[seat] - mean) / mean);
    }
    for (unsigned seat = 0; seat < seats; ++seat)
        std::printf(" %5d", figures.fellFirst[seat]);
    std::printf(" %6.1f%%\n", furthest * 100);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: ostrel_arena_balance <asset directory> [games] [seconds] [arena file]\n");
        return 2;
    }
    const std::string assets = std::string(argv[1]) + "/";
    const int games = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    const double seconds = argc > 3 ? std::max(1.0, std::atof(argv[3])) : 60;
    const auto stepLimit = static_cast<std::uint32_t>(seconds / Simulation::stepTime);
    // One arena alone, so that several processes can share the arenas.
    const std::string only = argc > 4 ? argv[4] : "";
    // Each row shows as soon as it is done.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::printf("%d seeded games per row, each to its end or %.0f s; seconds survived per seat, falls first "
                "per seat, the seat furthest from the mean\n",
                games, seconds);
    std::printf("%-18s %-7s %7s %7s %7s %7s %5s %5s %5s %5s %7s\n", "arena", "players", "seat 1", "seat 2", "seat 3",
                "seat 4", "1st 1", "1st 2", "1st 3", "1st 4", "spread");
    for (const std::string& file : LevelList::shippedFiles())
    {
        if (!only.empty() && file != only)
            continue;
        std::string problem;
        {
            HeadlessWorld world;
            if (!world.build(assets, file, seats, problem))
            {
                std::fprintf(stderr, "%s\n", problem.c_str());
                return 1;
            }
            print(file, "idle", play(world.simulation, games, stepLimit, false));
            print(file, "random", play(world.simulation, games, stepLimit, true));
        }
        forgetWorld();
    }
    return 0;
}
