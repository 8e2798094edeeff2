#pragma once

#include <array>
#include <cstdint>

// The game's own pseudo-random numbers, bit for bit the same with every
// compiler and standard library: xoshiro256** seeded through SplitMix64, and
// the mapping to ranges written out here as well, since the standard
// distributions differ between libraries.
class RandomGenerator
{
public:
    // The four words of xoshiro256**, never all zero: what a snapshot keeps.
    using State = std::array<std::uint64_t, 4>;

    explicit RandomGenerator(std::uint64_t seed = 0);

    // Starts this seed's sequence from its beginning.
    void seed(std::uint64_t seed);
    // The next 64 random bits.
    std::uint64_t next();
    // Uniform in [0, count), without the bias of a plain modulo. A count of
    // 0 gives 0 and draws nothing.
    std::uint32_t below(std::uint32_t count);
    // Uniform in [0, 1), in steps of 2^-24, so every value is an exact float.
    float unit();
    // Uniform from `low` to `high`; float rounding may give `high` itself.
    float between(float low, float high);

    // A seed from outside the game (the system's entropy), for whatever must
    // differ from run to run.
    static std::uint64_t freshSeed();
    // SplitMix64: advances `counter` and returns the next output.
    static std::uint64_t splitMix64(std::uint64_t& counter);

    State state;
};
