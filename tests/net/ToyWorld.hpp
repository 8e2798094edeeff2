#pragma once

#include "core/SeatInput.hpp"
#include "net/RollbackSession.hpp"

#include <cstdint>
#include <vector>

// A world small enough to run twice in one process: its state is a hash of
// every step's inputs, so any input played differently shows in the
// checksum, and it is over after `length` steps.
struct ToyWorld
{
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint32_t steps = 0;
    std::uint32_t length = 600;
    // Plays this step wrongly, as a machine whose world went its own way.
    std::uint32_t strayStep = UINT32_MAX;

    void advance(const StepInputs& inputs);
    RollbackSession::World world();
};

// What a scripted player of `seat` holds on `step`: changes every few steps.
SeatInput scriptedInput(unsigned seat, std::uint32_t step, std::uint64_t seed);
