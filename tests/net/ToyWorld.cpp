/*
 * Implements a tiny deterministic game for the session tests: each step folds the seats' inputs
 * into one 64-bit state, which also serves as the checksum. The session drives it through
 * callbacks that capture the world by pointer, so the world must outlive the session's use of
 * them.
 */
#include "net/ToyWorld.hpp"

#include <cstring>

namespace
{
std::uint64_t mix(std::uint64_t value)
{
    // Each operation can be undone, so different values never mix to the same one. Two states that
    // differ therefore stay different as long as both get the same inputs.
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDull;
    value ^= value >> 33;
    return value;
}
} // namespace

void ToyWorld::advance(const StepInputs& inputs)
{
    // The cast to uint8_t keeps a negative lean within bits 8 to 15: -1 adds 0xFF00 instead of
    // setting all the higher bits.
    for (const SeatInput& input : inputs)
        state = mix(state ^ (input.bits | static_cast<std::uint64_t>(static_cast<std::uint8_t>(input.stickX)) << 8));
    if (steps == strayStep)
        state ^= 1;
    ++steps;
}

RollbackSession::World ToyWorld::world()
{
    RollbackSession::World world;
    world.advance = [this](const StepInputs& inputs) { advance(inputs); };
    world.save = [this](std::vector<std::uint8_t>& bytes) {
        // Only state and steps are saved, 12 bytes; length and strayStep are settings that a
        // rollback leaves alone.
        bytes.resize(sizeof state + sizeof steps);
        std::memcpy(bytes.data(), &state, sizeof state);
        std::memcpy(bytes.data() + sizeof state, &steps, sizeof steps);
    };
    world.load = [this](const std::vector<std::uint8_t>& bytes) {
        if (bytes.size() != sizeof state + sizeof steps)
            return false;
        std::memcpy(&state, bytes.data(), sizeof state);
        std::memcpy(&steps, bytes.data() + sizeof state, sizeof steps);
        return true;
    };
    world.checksum = [this] { return state; };
    world.over = [this] { return steps >= length; };
    return world;
}

SeatInput scriptedInput(unsigned seat, std::uint32_t step, std::uint64_t seed)
{
    // A new direction every 5 to 12 steps, so predictions are often right
    // and sometimes wrong.
    const std::uint64_t phase = mix(seed ^ (seat + 1) * 0x100000001B3ull ^ (step / (5 + seat * 2 + seed % 5)));
    // The same arguments give the same input, so separate machines agree without sharing anything.
    // For seat 0 and seed 1 the divisor is 6, so steps 0 to 5 hold one input.
    SeatInput input;
    input.bits = static_cast<std::uint8_t>(phase & (PlayerInput::Up | PlayerInput::Down | PlayerInput::Left |
                                                    PlayerInput::Right | PlayerInput::Dash));
    return input;
}
