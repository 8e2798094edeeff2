// Feeds arbitrary bytes to the online packet reader: it must refuse what is
// not a packet without reading past the bytes, what it accepts must write
// back to exactly the same bytes, and a session given an accepted packet of
// inputs must take it without fault.
#include "FuzzCheck.hpp"

#include "net/Packet.hpp"
#include "net/RollbackSession.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint64_t mapHash = 0x0123456789ABCDEFull;
    // A copy of exactly `size` bytes, so that the sanitizer sees any read past them.
    const std::vector<std::uint8_t> bytes(data, data + size);
    Packet packet;
    const Packet::Problem problem = Packet::decode(bytes.data(), bytes.size(), mapHash, packet);
    if (problem != Packet::Problem::None)
        return 0;
    fuzzCheck(packet.mapHash == mapHash, "an accepted packet is of the map it was read for");
    fuzzCheck(packet.encode() == bytes, "an accepted packet writes back to the bytes it came from");
    if (packet.kind != Packet::Kind::Inputs)
        return 0;

    std::uint64_t state = 0;
    RollbackSession::World world;
    world.advance = [&state](const StepInputs& inputs) { state = state * 31 + inputs[1].bits; };
    world.save = [&state](std::vector<std::uint8_t>& snapshot) { snapshot.assign(1, static_cast<std::uint8_t>(state)); };
    world.load = [&state](const std::vector<std::uint8_t>& snapshot) {
        state = snapshot.empty() ? 0 : snapshot[0];
        return true;
    };
    world.checksum = [&state] { return state; };
    world.over = [] { return false; };
    RollbackSession session;
    session.start(world, 0x01, 0x0F, 2);
    for (int step = 0; step < 4; ++step)
        session.step(StepInputs{});
    session.receiveInputs(packet);
    for (int step = 0; step < 4; ++step)
        session.step(StepInputs{});
    fuzzCheck(session.currentStep() <= 2 + RollbackSession::maxRollback, "no more steps than the window lets");
    return 0;
}
