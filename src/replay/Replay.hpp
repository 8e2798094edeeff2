#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a player holds on one step, one bit each.
namespace PlayerInput
{
constexpr std::uint8_t Up = 1 << 0;
constexpr std::uint8_t Down = 1 << 1;
constexpr std::uint8_t Left = 1 << 2;
constexpr std::uint8_t Right = 1 << 3;
constexpr std::uint8_t Dash = 1 << 4;
constexpr std::uint8_t All = Up | Down | Left | Right | Dash;
} // namespace PlayerInput

// One game as it can be played again: its seed, the settings that change it
// and what every player held on every step.
class Replay
{
public:
    static constexpr unsigned maxPlayers = 4;
    // Four hours at 60 steps a second; a longer game keeps its first four
    // hours. It also bounds what a replay file can make the game allocate.
    static constexpr std::size_t maxSteps = 4 * 60 * 60 * 60;

    // PlayerInput bits of the first to the fourth player.
    using StepInputs = std::array<std::uint8_t, maxPlayers>;

    Replay() = default;
    Replay(std::uint64_t seed, unsigned players, std::string mapFile, std::uint64_t mapHash);

    // Appends the next step. Players beyond `players` and bits beyond
    // PlayerInput::All are dropped, so a replay holds only what its file
    // can. False, recording nothing, once it holds maxSteps.
    bool recordStep(const StepInputs& inputs);
    // What the player held on the step; nothing beyond the recording.
    std::uint8_t input(std::size_t step, unsigned player) const;

    bool operator==(const Replay& other) const;
    bool operator!=(const Replay& other) const;

    std::uint64_t seed = 0;
    unsigned players = 1;
    // The map's file name in the maps folder, and the hash of its content.
    std::string mapFile;
    std::uint64_t mapHash = 0;
    std::vector<StepInputs> steps;
};
