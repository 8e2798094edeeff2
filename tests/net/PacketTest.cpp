/*
 * Checks that encoded packets decode to the same values, and that altered or impossible bytes are
 * refused with the matching problem. One sample inputs packet feeds both the round trip and most
 * refusals: its bytes are cut, extended or patched at fixed offsets. A change to the sample or to
 * the wire layout therefore has to be followed in the table of offsets.
 */
#include "net/Packet.hpp"

#include <gtest/gtest.h>

namespace
{
constexpr std::uint64_t mapHash = 0x0123456789ABCDEFull;

Packet inputsPacket()
{
    // Mask 0x05 names seats 0 and 2, the two that get input here. Seat 1 stays neutral, so whole
    // steps compare equal after decoding although it is not in the mask. Step 70000 needs more
    // than 16 bits and differs from the held steps, so a cut or swapped field shows.
    Packet packet;
    packet.kind = Packet::Kind::Inputs;
    packet.mapHash = mapHash;
    packet.seatMask = 0x05;
    packet.firstStep = 70000;
    packet.heldSteps = 69990;
    StepInputs first;
    first[0].bits = PlayerInput::Up | PlayerInput::Dash;
    first[2] = SeatInput::fromStick({-1, 0.5f}, true);
    packet.inputs = {first, StepInputs{}};
    return packet;
}

Packet decoded(const std::vector<std::uint8_t>& bytes, Packet::Problem expected)
{
    Packet packet;
    EXPECT_EQ(Packet::decode(bytes.data(), bytes.size(), mapHash, packet), expected);
    return packet;
}

TEST(Packet, EveryKindReadsBackAsWritten)
{
    Packet inputs = decoded(inputsPacket().encode(), Packet::Problem::None);
    EXPECT_EQ(inputs.firstStep, 70000u);
    EXPECT_EQ(inputs.heldSteps, 69990u);
    EXPECT_EQ(inputs.inputs, inputsPacket().inputs);

    Packet start;
    start.kind = Packet::Kind::Start;
    start.mapHash = mapHash;
    start.seed = 0xFEEDFACECAFEBEEFull;
    start.players = 3;
    start.delay = 4;
    start.seatMask = 0x06;
    const Packet readStart = decoded(start.encode(), Packet::Problem::None);
    EXPECT_EQ(readStart.seed, start.seed);
    EXPECT_EQ(readStart.players, 3);
    EXPECT_EQ(readStart.delay, 4);
    EXPECT_EQ(readStart.seatMask, 0x06);

    Packet checksum;
    checksum.kind = Packet::Kind::Checksum;
    checksum.mapHash = mapHash;
    checksum.step = 1234;
    checksum.checksum = 0xDEADBEEF12345678ull;
    const Packet readChecksum = decoded(checksum.encode(), Packet::Problem::None);
    EXPECT_EQ(readChecksum.step, 1234u);
    EXPECT_EQ(readChecksum.checksum, checksum.checksum);
}

TEST(Packet, RefusesOtherVersionsMapsAndEveryBrokenLength)
{
    const std::vector<std::uint8_t> good = inputsPacket().encode();

    std::vector<std::uint8_t> otherVersion = good;
    // Byte 3 holds the version. The rest stays intact, so the answer has to be Version and not
    // Garbage.
    otherVersion[3] = Packet::version + 1;
    decoded(otherVersion, Packet::Problem::Version);

    Packet otherMap = inputsPacket();
    otherMap.mapHash = mapHash + 1;
    decoded(otherMap.encode(), Packet::Problem::Map);

    // Every cut of the packet, and one byte too many.
    for (std::size_t size = 0; size < good.size(); ++size)
        decoded(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(size)),
                Packet::Problem::Garbage);
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    decoded(longer, Packet::Problem::Garbage);

    struct Broken
    {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // Header 13 bytes, then mask, first step, held steps, count, inputs.
    const Broken broken[] = {
        {"mark", 0, 'X'},
        {"unknown kind", 4, 99},
        {"no seats", 13, 0x00},
        {"seat 5", 13, 0x15},
        {"no steps", 22, 0},
        {"more steps than it holds", 22, 3},
        {"a bit no seat has", 23, 0x80},
        {"a lean without the stick", 24, 5},
        {"a lean past the stick's range", 27, 0x80},
    };
    for (const Broken& fault : broken)
    {
        // Patches a fresh copy each time, so faults do not add up. The sample holds two steps,
        // which makes a count of 3 too many; mask 0x15 sets bit 4, a fifth seat.
        std::vector<std::uint8_t> bytes = good;
        bytes[fault.at] = fault.value;
        Packet packet;
        EXPECT_EQ(Packet::decode(bytes.data(), bytes.size(), mapHash, packet), Packet::Problem::Garbage)
            << fault.what;
    }

    // Two steps from UINT32_MAX - 1 on make first step plus count 2^32, which wraps to 0 in 32
    // bits.
    Packet pastTheLastStep = inputsPacket();
    pastTheLastStep.firstStep = UINT32_MAX - 1;
    decoded(pastTheLastStep.encode(), Packet::Problem::Garbage);
    Packet tooManyPlayers;
    tooManyPlayers.kind = Packet::Kind::Hello;
    tooManyPlayers.mapHash = mapHash;
    tooManyPlayers.players = 5;
    decoded(tooManyPlayers.encode(), Packet::Problem::Garbage);
}
} // namespace
