#include "core/SeatInput.hpp"
#include "core/StateChecksum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace
{
std::uint64_t checksumOf(const std::vector<std::uint8_t>& bytes)
{
    return stateChecksum(bytes.data(), bytes.size());
}
} // namespace

// The checksums in logs and replays' notes are compared across builds and
// machines: the same bytes give the same checksum for good.
TEST(StateChecksumTest, IsPinnedForKnownBytes)
{
    std::vector<std::uint8_t> counting(100);
    for (std::size_t i = 0; i < counting.size(); ++i)
        counting[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(checksumOf({}), 0xEF46DB3751D8E999ull);
    EXPECT_EQ(checksumOf({0}), 0xE934A84ADB052768ull);
    EXPECT_EQ(checksumOf(counting), 0xF345880713D697DFull);
}

// Every single bit, in the lanes, the words after them and the bytes at the
// end, and every length, changes the checksum.
TEST(StateChecksumTest, EveryBitAndEveryLengthChangesIt)
{
    std::vector<std::uint8_t> bytes(77);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::set<std::uint64_t> seen = {checksumOf(bytes)};
    for (std::size_t byte = 0; byte < bytes.size(); ++byte)
    {
        for (int bit = 0; bit < 8; ++bit)
        {
            std::vector<std::uint8_t> flipped = bytes;
            flipped[byte] = static_cast<std::uint8_t>(flipped[byte] ^ (1 << bit));
            seen.insert(checksumOf(flipped));
        }
    }
    EXPECT_EQ(seen.size(), 1 + bytes.size() * 8);
    std::set<std::uint64_t> lengths;
    for (std::size_t length = 0; length <= 70; ++length)
        lengths.insert(stateChecksum(std::vector<std::uint8_t>(length, 0).data(), length));
    EXPECT_EQ(lengths.size(), 71u);
}

// A stick's lean is kept to the nearest of its 127 steps each way, and
// nothing beyond them.
TEST(SeatInputTest, AStickIsKeptToTheNearestStepWithinItsRange)
{
    struct Case
    {
        float axis;
        std::int8_t kept;
    };
    const Case cases[] = {{0, 0},       {1, 127},       {-1, -127},    {0.5f, 64},
                          {-0.5f, -64}, {0.0039f, 0},   {0.004f, 1},   {-0.004f, -1},
                          {3, 127},     {-3, -127},     {std::numeric_limits<float>::infinity(), 127},
                          {std::nanf(""), 0}};
    for (const Case& c : cases)
    {
        const SeatInput input = SeatInput::fromStick({c.axis, -c.axis}, false);
        EXPECT_EQ(input.stickX, c.kept) << c.axis;
        EXPECT_EQ(input.stickY, c.axis == c.axis ? -c.kept : 0) << c.axis;
        EXPECT_EQ(input.bits, PlayerInput::Stick);
    }
    const SeatInput dash = SeatInput::fromStick({0.5f, 0}, true);
    EXPECT_TRUE(dash.has(PlayerInput::Dash));
    EXPECT_EQ(dash.stickLean(), sf::Vector2f(64.0f / 127, 0));
}
