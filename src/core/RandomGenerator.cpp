#include "core/RandomGenerator.hpp"

#include <random>

namespace
{

std::uint64_t rotateLeft(std::uint64_t value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

} // namespace

RandomGenerator::RandomGenerator(std::uint64_t seed)
{
    this->seed(seed);
}

void RandomGenerator::seed(std::uint64_t seed)
{
    // SplitMix64 is a bijection of its counter, so four successive outputs
    // are never all zero, the one state xoshiro cannot leave.
    std::uint64_t counter = seed;
    for (std::uint64_t& word : state)
        word = splitMix64(counter);
}

std::uint64_t RandomGenerator::next()
{
    const std::uint64_t result = rotateLeft(state[1] * 5, 7) * 9;
    const std::uint64_t shifted = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= shifted;
    state[3] = rotateLeft(state[3], 45);
    return result;
}

std::uint32_t RandomGenerator::below(std::uint32_t count)
{
    if (count == 0)
        return 0;
    // Lemire's multiply and shift: the high half of a 32-bit draw times the
    // count. Draws whose low half falls under 2^32 mod count would favour
    // some results, so they are drawn again.
    std::uint64_t product = (next() >> 32) * count;
    std::uint32_t low = static_cast<std::uint32_t>(product);
    if (low < count)
    {
        const std::uint32_t threshold = (0u - count) % count;
        while (low < threshold)
        {
            product = (next() >> 32) * count;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

float RandomGenerator::unit()
{
    constexpr float step = 1.0f / 16777216.0f;
    return static_cast<float>(next() >> 40) * step;
}

float RandomGenerator::between(float low, float high)
{
    return low + (high - low) * unit();
}

std::uint64_t RandomGenerator::freshSeed()
{
    std::random_device device;
    const std::uint64_t high = device();
    return (high << 32) | device();
}

std::uint64_t RandomGenerator::splitMix64(std::uint64_t& counter)
{
    std::uint64_t z = (counter += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
