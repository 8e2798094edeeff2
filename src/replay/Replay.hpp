#pragma once

#include "core/SeatInput.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One game as it can be played again: its seed, the settings that change it
// and what every player held on every step.
class Replay
{
public:
    static constexpr unsigned maxPlayers = 4;
    // Four hours at 60 steps a second; a longer game keeps its first four
    // hours. It also bounds what a replay file can make the game allocate.
    static constexpr std::size_t maxSteps = 4 * 60 * 60 * 60;

    // What the first to the fourth player held.
    using StepInputs = ::StepInputs;

    Replay() = default;
    Replay(std::uint64_t seed, unsigned players, std::string mapFile, std::uint64_t mapHash);

    // Appends the next step. Players beyond `players`, bits beyond
    // PlayerInput::All and a stick's lean without PlayerInput::Stick are
    // dropped, so a replay holds only what its file can. False, recording
    // nothing, once it holds maxSteps.
    bool recordStep(const StepInputs& inputs);
    // What the player held on the step; nothing beyond the recording.
    SeatInput input(std::size_t step, unsigned player) const;

    bool operator==(const Replay& other) const;
    bool operator!=(const Replay& other) const;

    std::uint64_t seed = 0;
    unsigned players = 1;
    // Of the players, those whose seats took part (a bit per seat), and the
    // steps the spawners held fire from the start.
    static constexpr std::uint8_t allSeats = 0xF;
    std::uint8_t seatsInPlay = allSeats;
    std::uint32_t holdFireSteps = 0;
    // The map's file name in the maps folder, and the hash of its content.
    std::string mapFile;
    std::uint64_t mapHash = 0;
    std::vector<StepInputs> steps;
};
