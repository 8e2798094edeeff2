/*
 * Folds a buffer into one number in stages that share a single read position: whole 32-byte
 * blocks, then whole 8-byte words, then single bytes, and a last mix. Of 77 bytes, two blocks take
 * 64, one word takes 8 and the last 5 go in one by one. All arithmetic is unsigned and wraps at 64
 * bits, which the mixing relies on.
 */
#include "core/StateChecksum.hpp"

namespace
{
// Odd 64-bit constants with their bits well spread.
constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t prime5 = 0x27D4EB2F165667C5ull;

// Needs 1 to 63 bits: with 0 the right shift would be by 64, which is undefined.
std::uint64_t rotateLeft(std::uint64_t value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

// Puts the lowest byte first by shifting, so the result depends neither on the machine's byte
// order nor on alignment: bytes 1, 2 and six zeros give 0x0201.
std::uint64_t word(const std::uint8_t* bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return value;
}

std::uint64_t mixIn(std::uint64_t lane, std::uint64_t value)
{
    return rotateLeft(lane + value * prime2, 31) * prime1;
}

std::uint64_t merge(std::uint64_t checksum, std::uint64_t lane)
{
    return (checksum ^ mixIn(0, lane)) * prime1 + prime4;
}
} // namespace

std::uint64_t stateChecksum(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t* at = data;
    const std::uint8_t* const end = data + size;
    std::uint64_t checksum = 0;
    if (size >= 32)
    {
        std::uint64_t lanes[4] = {prime1 + prime2, prime2, 0, 0 - prime1};
        for (; end - at >= 32; at += 32)
        {
            for (int lane = 0; lane < 4; ++lane)
                lanes[lane] = mixIn(lanes[lane], word(at + 8 * lane));
        }
        checksum = rotateLeft(lanes[0], 1) + rotateLeft(lanes[1], 7) + rotateLeft(lanes[2], 12) +
                   rotateLeft(lanes[3], 18);
        // Merged one after another, so the order of the lanes counts as well as their values.
        for (std::uint64_t lane : lanes)
            checksum = merge(checksum, lane);
    }
    else
    {
        checksum = prime5;
    }
    checksum += static_cast<std::uint64_t>(size);

    for (; end - at >= 8; at += 8)
        checksum = rotateLeft(checksum ^ mixIn(0, word(at)), 27) * prime1 + prime4;
    for (; at < end; ++at)
        checksum = rotateLeft(checksum ^ (*at * prime5), 11) * prime1;

    // Every input bit reaches every output bit.
    checksum ^= checksum >> 33;
    checksum *= prime2;
    checksum ^= checksum >> 29;
    checksum *= prime3;
    checksum ^= checksum >> 32;
    return checksum;
}
