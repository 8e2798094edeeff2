/*
 * Builds the map's world once and plays the asked number of games in it, restarting the simulation
 * and the bots from a fresh seed for each. Every step starts from empty inputs, takes random keys
 * first, then the bots' choice, and then advances the simulation. A seat's time is the step count
 * at which its player was first seen inactive, or the game's last step. These times go to the seat
 * results, which sort copies of them for the median and the tenth percentile.
 */
#include "arena/Arena.hpp"

#include "bots/BotSeats.hpp"
#include "core/RandomGenerator.hpp"
#include "core/SeatInput.hpp"
#include "gameplay/PlayerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "simulation/HeadlessWorld.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace
{
// Someone pressing keys at random: a new way (opposite keys too) every
// quarter to three quarters of a second, now and then a dash.
class RandomKeys
{
public:
    explicit RandomKeys(std::uint64_t seed) : random(seed) {}

    SeatInput next()
    {
        // The count is tested before it is lowered, so the first call picks keys at once. A count
        // of 15 then holds them for 15 more calls, and the call after those picks again.
        if (untilChange-- <= 0)
        {
            untilChange = 15 + static_cast<int>(random.below(31));
            held = static_cast<std::uint8_t>(random.below(16));
        }
        SeatInput input;
        // The dash is added to this step's bits and not to held, so it does not repeat with the
        // held keys.
        input.bits = static_cast<std::uint8_t>(held | (random.below(60) == 0 ? PlayerInput::Dash : 0));
        return input;
    }

private:
    RandomGenerator random;
    int untilChange = 0;
    std::uint8_t held = 0;
};

BotSkill skillOf(ArenaSeat seat)
{
    switch (seat)
    {
    case ArenaSeat::Easy:
        return BotSkill::Easy;
    case ArenaSeat::Normal:
        return BotSkill::Normal;
    case ArenaSeat::Hard:
        return BotSkill::Hard;
    case ArenaSeat::Idle:
    case ArenaSeat::Random:
        break;
    }
    return BotSkill::Off;
}

std::string folderOf(const std::string& path)
{
    // "maps/a.tmx" gives "maps" and "a.tmx" gives ".". "/a.tmx" gives an empty string, which the
    // caller's "/../" still turns into a path from the root.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
} // namespace

float ArenaSeatResult::median() const
{
    if (survived.empty())
        return 0;
    std::vector<float> sorted = survived;
    std::sort(sorted.begin(), sorted.end());
    // The times 40, 10, 30 and 20 sort to 10, 20, 30, 40. The middle is 2, so the result is (20 +
    // 30) / 2 = 25.
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

float ArenaSeatResult::tenthPercentile() const
{
    if (survived.empty())
        return 0;
    std::vector<float> sorted = survived;
    std::sort(sorted.begin(), sorted.end());
    // Of 100 games this takes index 99 / 10 = 9, the tenth shortest; up to 10 games it takes the
    // shortest.
    return sorted[(sorted.size() - 1) / 10];
}

std::string ArenaSeatResult::line(unsigned seat) const
{
    char text[160];
    std::snprintf(text, sizeof text, "seat %u %s median_s %.2f p10_s %.2f wins %u", seat + 1,
                  ArenaOptions::seatName(kind).c_str(), static_cast<double>(median()),
                  static_cast<double>(tenthPercentile()), wins);
    return text;
}

bool Arena::play(const ArenaOptions& options, std::vector<ArenaSeatResult>& results, std::string& problem)
{
    const unsigned seatCount = static_cast<unsigned>(options.seats.size());
    // The map's folder is the asset tree's Maps folder, or any folder with
    // the asset tree named apart.
    std::string assetFolder = options.assetFolder.empty() ? folderOf(options.mapFile) + "/../" : options.assetFolder;
    if (assetFolder.back() != '/')
        assetFolder += '/';
    HeadlessWorld world;
    if (!world.build(assetFolder, options.mapFile, seatCount, problem))
        return false;
    Simulation& simulation = world.simulation;
    simulation.checksumEveryStep = false;
    // The game loop reads each seat's owner without a test, so a map short of players is turned
    // down before the first game.
    for (unsigned seat = 0; seat < seatCount; ++seat)
    {
        if (!simulation.seat(seat))
        {
            problem = "the map has no player " + std::to_string(seat + 1);
            return false;
        }
    }

    results.assign(seatCount, ArenaSeatResult());
    std::array<BotSkill, BotView::seatCount> skills{};
    for (unsigned seat = 0; seat < seatCount; ++seat)
    {
        results[seat].kind = options.seats[seat];
        skills[seat] = skillOf(options.seats[seat]);
    }
    BotSeats bots;
    bots.setSkills(skills);

    const GameObjectManager& objects = *GameObjectManager::getInstance();
    // Rounding keeps a quotient that falls just under a whole number from losing a step.
    const auto longestSteps = static_cast<std::uint32_t>(std::lround(options.longestGame / Simulation::stepTime));
    std::uint64_t seeds = options.seed;
    for (unsigned game = 0; game < options.games; ++game)
    {
        const std::uint64_t gameSeed = RandomGenerator::splitMix64(seeds);
        simulation.start(gameSeed);
        bots.restart(gameSeed);
        // The random keys draw from a seed row of their own. Each seat takes one seed whoever
        // plays it, so changing one seat's kind leaves the other seats' seeds alone.
        std::uint64_t keySeeds = gameSeed ^ 0x6B657973ull;
        std::vector<RandomKeys> randomKeys;
        for (unsigned seat = 0; seat < seatCount; ++seat)
            randomKeys.emplace_back(RandomGenerator::splitMix64(keySeeds));

        std::vector<std::uint32_t> lasted(seatCount, 0);
        std::vector<bool> alive(seatCount, true);
        while (!simulation.over && simulation.steps < longestSteps)
        {
            StepInputs inputs{};
            for (unsigned seat = 0; seat < seatCount; ++seat)
            {
                if (options.seats[seat] == ArenaSeat::Random)
                    inputs[seat] = randomKeys[seat].next();
            }
            bots.play(objects, PhysicsManager::getInstance()->bullets, inputs);
            simulation.advance(inputs);
            for (unsigned seat = 0; seat < seatCount; ++seat)
            {
                if (alive[seat] && !simulation.seat(seat)->owner->active)
                {
                    alive[seat] = false;
                    lasted[seat] = simulation.steps;
                }
            }
        }
        steps += simulation.steps;
        for (unsigned seat = 0; seat < seatCount; ++seat)
        {
            if (alive[seat])
                lasted[seat] = simulation.steps;
            results[seat].survived.push_back(static_cast<float>(lasted[seat]) * Simulation::stepTime);
        }
        // The winner outlives everyone else.
        const auto longest = std::max_element(lasted.begin(), lasted.end());
        // Times of 500, 900 and 700 give seat 2 the win; 500, 900 and 900 give none. A lone seat
        // has nobody to outlive and scores no wins.
        if (seatCount > 1 && std::count(lasted.begin(), lasted.end(), *longest) == 1)
            ++results[static_cast<std::size_t>(longest - lasted.begin())].wins;
    }
    return true;
}
