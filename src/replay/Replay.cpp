/*
 * Holds a recorded game in memory, one entry per step with an input for each of four players.
 * Recording tidies the inputs before they are stored, so that stray bits cannot make two otherwise
 * equal replays compare as different.
 */
#include "replay/Replay.hpp"

#include <algorithm>
#include <utility>

Replay::Replay(std::uint64_t seed, unsigned players, std::string mapFile, std::uint64_t mapHash)
    : seed(seed), players(players), mapFile(std::move(mapFile)), mapHash(mapHash)
{
}

bool Replay::recordStep(const StepInputs& inputs)
{
    if (steps.size() >= maxSteps)
        return false;
    StepInputs kept{};
    for (unsigned player = 0; player < players && player < maxPlayers; ++player)
    {
        kept[player].bits = inputs[player].bits & PlayerInput::All;
        // Tested on the masked bits; without the Stick bit the lean stays at its default.
        if (kept[player].has(PlayerInput::Stick))
        {
            kept[player].stickX = std::max<std::int8_t>(inputs[player].stickX, -SeatInput::stickSteps);
            kept[player].stickY = std::max<std::int8_t>(inputs[player].stickY, -SeatInput::stickSteps);
        }
    }
    steps.push_back(kept);
    return true;
}

SeatInput Replay::input(std::size_t step, unsigned player) const
{
    // A step past the end gives a default input, so playback may run on after the recording.
    if (step >= steps.size() || player >= maxPlayers)
        return SeatInput();
    return steps[step][player];
}

bool Replay::operator==(const Replay& other) const
{
    return seed == other.seed && players == other.players && seatsInPlay == other.seatsInPlay &&
           holdFireSteps == other.holdFireSteps && mapFile == other.mapFile && mapHash == other.mapHash &&
           steps == other.steps;
}

bool Replay::operator!=(const Replay& other) const
{
    return !(*this == other);
}
