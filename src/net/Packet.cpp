/*
 * Turns a Packet into bytes and back. encode writes the header and then only the fields its kind
 * uses; decode reads them in the same order through Reader, so a change to one switch needs the
 * same change in the other. decode settles size, mark, version and map before it looks at the
 * kind, then checks ranges and finally that no byte is left over.
 */
#include "net/Packet.hpp"

namespace
{
constexpr std::uint8_t mark[3] = {'O', 'S', 'N'};

// Puts the low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putU64(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    for (int shift = 0; shift < 64; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Reads little-endian fields from a span, refusing anything past its end.
class Reader
{
public:
    Reader(const std::uint8_t* bytes, std::size_t size) : bytes(bytes), size(size) {}

    bool u8(std::uint8_t& value)
    {
        // Since at never passes size, the subtraction cannot wrap, as comparing sums could. A
        // refused read leaves both the value and the position as they were.
        if (size - at < 1)
            return false;
        value = bytes[at++];
        return true;
    }
    bool u32(std::uint32_t& value)
    {
        if (size - at < 4)
            return false;
        value = 0;
        for (int index = 0; index < 4; ++index)
            value |= static_cast<std::uint32_t>(bytes[at++]) << (8 * index);
        return true;
    }
    bool u64(std::uint64_t& value)
    {
        if (size - at < 8)
            return false;
        value = 0;
        for (int index = 0; index < 8; ++index)
            value |= static_cast<std::uint64_t>(bytes[at++]) << (8 * index);
        return true;
    }
    std::size_t left() const { return size - at; }

private:
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at = 0;
};

// At least one seat and no bit above the fourth: 0b1111 passes, 0 and 0b10000 do not.
bool validSeats(std::uint8_t mask)
{
    return mask != 0 && (mask >> Packet::seatCount) == 0;
}
} // namespace

// Bits above the fourth seat are not counted, so 0b10011 gives 2.
unsigned Packet::seatsIn(std::uint8_t mask)
{
    unsigned count = 0;
    for (unsigned seat = 0; seat < seatCount; ++seat)
        count += (mask >> seat) & 1u;
    return count;
}

std::vector<std::uint8_t> Packet::encode() const
{
    std::vector<std::uint8_t> out(mark, mark + 3);
    out.push_back(version);
    out.push_back(static_cast<std::uint8_t>(kind));
    putU64(out, mapHash);
    switch (kind)
    {
    case Kind::Hello:
        out.push_back(players);
        break;
    case Kind::Lobby:
        out.push_back(machines);
        out.push_back(players);
        break;
    case Kind::Start:
        putU64(out, seed);
        out.push_back(players);
        out.push_back(delay);
        out.push_back(seatMask);
        break;
    case Kind::Inputs:
        out.push_back(seatMask);
        putU32(out, firstStep);
        putU32(out, heldSteps);
        // The count has one byte, and decode takes only 1 to maxInputSteps, so a longer run would
        // be refused at the other end.
        out.push_back(static_cast<std::uint8_t>(inputs.size()));
        for (const StepInputs& stepInputs : inputs)
        {
            for (unsigned seat = 0; seat < seatCount; ++seat)
            {
                // Seats outside the mask take no space: 8 steps of 2 seats are 48 bytes, at 3
                // bytes a seat.
                if ((seatMask >> seat & 1u) == 0)
                    continue;
                out.push_back(stepInputs[seat].bits);
                out.push_back(static_cast<std::uint8_t>(stepInputs[seat].stickX));
                out.push_back(static_cast<std::uint8_t>(stepInputs[seat].stickY));
            }
        }
        break;
    case Kind::Checksum:
    case Kind::Desync:
        putU32(out, step);
        putU64(out, checksum);
        break;
    }
    return out;
}

Packet::Problem Packet::decode(const std::uint8_t* bytes, std::size_t size, std::uint64_t expectedMapHash,
                               Packet& packet)
{
    // The null and size tests come first because the mark is read straight from the bytes. The
    // size limit works out at 13 + 10 + 384 = 407 bytes.
    if (bytes == nullptr || size < headerSize || size > maxSize || bytes[0] != mark[0] || bytes[1] != mark[1] ||
        bytes[2] != mark[2])
        return Problem::Garbage;
    if (bytes[3] != version)
        return Problem::Version;
    Reader in(bytes + 4, size - 4);
    std::uint8_t kind = 0;
    // These two reads need no check: headerSize guarantees the 9 bytes that follow the mark and
    // version.
    in.u8(kind);
    in.u64(packet.mapHash);
    if (packet.mapHash != expectedMapHash)
        return Problem::Map;

    // Any byte value may be cast, as the enum has a fixed underlying type; unknown kinds end in
    // the default case.
    packet.kind = static_cast<Kind>(kind);
    // The caller may reuse a packet, so steps from an earlier decode must not remain.
    packet.inputs.clear();
    bool read = false;
    switch (packet.kind)
    {
    case Kind::Hello:
        read = in.u8(packet.players) && packet.players >= 1 && packet.players <= seatCount;
        break;
    case Kind::Lobby:
        read = in.u8(packet.machines) && in.u8(packet.players) && packet.players <= seatCount &&
               packet.machines <= seatCount;
        break;
    case Kind::Start:
        read = in.u64(packet.seed) && in.u8(packet.players) && in.u8(packet.delay) && in.u8(packet.seatMask) &&
               packet.players >= 1 && packet.players <= seatCount && validSeats(packet.seatMask);
        break;
    case Kind::Inputs:
    {
        std::uint8_t count = 0;
        // The remaining length has to fit exactly: mask 0b0101 with 3 steps needs 3 * 2 * 3 = 18
        // bytes. That is why the results of the reads in the loop below can go unchecked.
        read = in.u8(packet.seatMask) && in.u32(packet.firstStep) && in.u32(packet.heldSteps) && in.u8(count) &&
               validSeats(packet.seatMask) && count >= 1 && count <= maxInputSteps &&
               in.left() == static_cast<std::size_t>(count) * seatsIn(packet.seatMask) * 3;
        if (!read)
            break;
        // A run of steps past the largest step number is not one.
        read = packet.firstStep <= UINT32_MAX - count;
        // At most 32 entries by the check above; seats outside the mask keep their default input.
        packet.inputs.assign(count, StepInputs{});
        for (StepInputs& stepInputs : packet.inputs)
        {
            for (unsigned seat = 0; seat < seatCount; ++seat)
            {
                if ((packet.seatMask >> seat & 1u) == 0)
                    continue;
                // The sticks travel as raw bytes and become signed again here, so 0xFF is -1.
                std::uint8_t x = 0;
                std::uint8_t y = 0;
                in.u8(stepInputs[seat].bits);
                in.u8(x);
                in.u8(y);
                stepInputs[seat].stickX = static_cast<std::int8_t>(x);
                stepInputs[seat].stickY = static_cast<std::int8_t>(y);
                // Only what a seat can hold: the simulation steps with it.
                const SeatInput& input = stepInputs[seat];
                // Without the Stick bit both axes must be 0. A breach only clears read; the loop
                // runs on and the packet is refused at the end.
                const bool stick = input.has(PlayerInput::Stick);
                if ((input.bits & ~PlayerInput::All) != 0 ||
                    (!stick && (input.stickX != 0 || input.stickY != 0)) ||
                    input.stickX < -SeatInput::stickSteps || input.stickY < -SeatInput::stickSteps)
                    read = false;
            }
        }
        break;
    }
    case Kind::Checksum:
    case Kind::Desync:
        read = in.u32(packet.step) && in.u64(packet.checksum);
        break;
    default:
        return Problem::Garbage;
    }
    // Extra bytes are refused as well: a Hello is exactly 14 bytes, and one of 15 is garbage.
    if (!read || in.left() != 0)
        return Problem::Garbage;
    return Problem::None;
}

std::string Packet::describe(Problem problem)
{
    switch (problem)
    {
    case Problem::None:
        return "a packet";
    case Problem::Garbage:
        return "not a packet of the game";
    case Problem::Version:
        return "a packet of another version";
    case Problem::Map:
        return "a packet of another map";
    }
    return "not a packet of the game";
}
