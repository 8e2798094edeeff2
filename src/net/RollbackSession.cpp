/*
 * Plays a networked game in fixed steps, guessing inputs that have not come yet and replaying when
 * a guess was wrong. Received inputs only fill held and known and may lower rollbackFrom; nothing
 * is simulated until step() runs. It first rolls back and confirms through catchUp, then files the
 * local input and plays one step. Confirming reports the inputs, queues checksums and finds the
 * end of the game. A differing checksum sets desyncStep, after which step() refuses to go on.
 * start() must come first, since step() calls the World functions given there.
 */
#include "net/RollbackSession.hpp"

#include <algorithm>
#include <utility>

namespace
{
// Checksums kept for a peer's that comes late, and a peer's kept for ours.
constexpr std::size_t keptChecksums = 64;

bool hasSeat(std::uint8_t mask, unsigned seat)
{
    // The shift binds tighter than the &, so mask 0x05 has seats 0 and 2.
    return (mask >> seat & 1u) != 0;
}

template <typename Map> void keepNewest(Map& checksums)
{
    // The maps are ordered by step, so begin() is the oldest entry.
    while (checksums.size() > keptChecksums)
        checksums.erase(checksums.begin());
}
} // namespace

void RollbackSession::start(World newWorld, std::uint8_t local, std::uint8_t playing, unsigned inputDelay)
{
    world = std::move(newWorld);
    localSeats = local;
    // A local seat is in play even when the caller's mask leaves it out.
    playingSeats = playing | local;
    delay = std::min(inputDelay, maxDelay);
    present = 0;
    confirmedUpTo = 0;
    rollbackFrom = noStep;
    endStep = noStep;
    desyncStep = noStep;
    desyncToSend = false;
    held.clear();
    known.clear();
    played.clear();
    ring = {};
    ownChecksums.clear();
    peerChecksums.clear();
    checksumsToSend.clear();
    counts = Figures();
    // The first steps of the delay hold nothing on every machine.
    ensureSteps(delay);
    // Input is filed delay steps ahead, so with a delay of 2 none is ever filed for steps 0 and 1.
    // Unless they counted as known, no step could be confirmed.
    for (std::uint32_t step = 0; step < delay; ++step)
        known[step] = 0x0F;
    heldUntil.fill(delay);
}

void RollbackSession::ensureSteps(std::uint32_t count)
{
    if (held.size() < count)
    {
        held.resize(count);
        known.resize(count, 0);
    }
}

std::uint32_t RollbackSession::heldSteps(std::uint8_t seats) const
{
    // The slowest seat decides: seats held to 12 and 9 give 9. A mask without seats leaves
    // UINT32_MAX, which becomes 0.
    std::uint32_t least = UINT32_MAX;
    for (unsigned seat = 0; seat < Packet::seatCount; ++seat)
    {
        if (hasSeat(seats, seat))
            least = std::min(least, heldUntil[seat]);
    }
    return least == UINT32_MAX ? 0 : least;
}

SeatInput RollbackSession::inputFor(std::uint32_t step, unsigned seat) const
{
    if (!hasSeat(playingSeats, seat))
        return SeatInput();
    if (step < known.size() && hasSeat(known[step], seat))
        return held[step][seat];
    // Predicted: the seat's latest input held on.
    const std::uint32_t until = heldUntil[seat];
    // heldUntil stops at the first gap, so an input that came beyond a gap is not used for the
    // guess. At 0 there is no earlier input to repeat.
    return until == 0 ? SeatInput() : held[until - 1][seat];
}

StepInputs RollbackSession::inputsFor(std::uint32_t step) const
{
    StepInputs inputs;
    for (unsigned seat = 0; seat < Packet::seatCount; ++seat)
        inputs[seat] = inputFor(step, seat);
    return inputs;
}

void RollbackSession::simulate(std::uint32_t step)
{
    // Slots are reused every 16 steps: step 17 takes the one of step 1. The snapshot is from
    // before the step, the checksum and over flag from after it.
    Kept& before = ring[step % ringSize];
    before.step = step;
    world.save(before.snapshot);
    const StepInputs inputs = inputsFor(step);
    if (played.size() <= step)
        played.resize(step + 1);
    // receiveInputs compares the real inputs with these to see whether the guess was right.
    played[step] = inputs;
    world.advance(inputs);
    // The world after the step is kept under the next one's place as soon
    // as that step is taken; its checksum and end are kept here.
    before.checksumAfter = world.checksum();
    before.overAfter = world.over();
}

bool RollbackSession::step(const StepInputs& local)
{
    if (finished() || desynced())
        return false;
    // What arrived since the last step first: it may confirm enough steps
    // to go on.
    catchUp();
    // catchUp may just have confirmed the last step or met a differing checksum.
    if (finished() || desynced())
        return false;
    // confirmedUpTo never passes present, so this cannot wrap. With 12 steps confirmed, present
    // can reach 20 and the next call waits. The local input of a waiting call is not filed.
    if (present - confirmedUpTo >= maxRollback)
    {
        ++counts.waits;
        return false;
    }

    // With a delay of 2, input given at step 10 is played at step 12. It is filed before simulate
    // because with no delay it belongs to the very step about to be played.
    const std::uint32_t target = present + delay;
    ensureSteps(target + 1);
    for (unsigned seat = 0; seat < Packet::seatCount; ++seat)
    {
        if (!hasSeat(localSeats, seat))
            continue;
        held[target][seat] = local[seat];
        heldUntil[seat] = target + 1;
    }
    known[target] |= localSeats;
    simulate(present);
    ++present;
    confirmSteps();
    return true;
}

void RollbackSession::catchUp()
{
    // noStep is the largest value, so this is false when no guess was wrong.
    if (rollbackFrom < present)
    {
        const Kept& from = ring[rollbackFrom % ringSize];
        if (from.step == rollbackFrom && world.load(from.snapshot))
        {
            ++counts.rollbacks;
            counts.worstDepth = std::max(counts.worstDepth, present - rollbackFrom);
            // Each replayed step also replaces its snapshot and checksum. From step 10 with
            // present at 14, steps 10 to 13 are played again and the depth is 4.
            for (std::uint32_t again = rollbackFrom; again < present; ++again)
            {
                simulate(again);
                ++counts.stepsPlayedAgain;
            }
        }
    }
    rollbackFrom = noStep;
    // This has to follow the replay, because confirming hands out the played inputs and kept
    // checksums for good.
    confirmSteps();
}

void RollbackSession::confirmSteps()
{
    // Steps beyond the present may have inputs but no result yet: held to 14 with present at 12,
    // the last step confirmed is 11.
    const std::uint32_t allHeld = std::min(heldSteps(playingSeats), present);
    while (confirmedUpTo < allHeld)
    {
        const std::uint32_t step = confirmedUpTo++;
        if (confirmed)
            confirmed(played[step]);
        // At most maxRollback steps are unconfirmed, so this slot has not been reused yet.
        const Kept& kept = ring[step % ringSize];
        if (step % checksumInterval == 0)
        {
            ownChecksums[step] = kept.checksumAfter;
            keepNewest(ownChecksums);
            checksumsToSend.push_back(step);
        }
        // The flag counts only on a confirmed step, as a replay can undo a game over seen in a
        // guessed one.
        if (kept.overAfter)
        {
            endStep = step;
            // Every machine ends just after the step the game was over on.
            if (step + 1 < present)
            {
                // The snapshot taken before the next step is the world after this one. If this was
                // the last step played, the world already stands there.
                world.load(ring[(step + 1) % ringSize].snapshot);
                present = step + 1;
            }
            break;
        }
    }
    compareChecksums();
}

// Called when own steps are confirmed and when a peer's checksum arrives, so whichever comes
// second brings the comparison. A peer's entry without a counterpart waits in the map.
void RollbackSession::compareChecksums()
{
    for (auto peer = peerChecksums.begin(); peer != peerChecksums.end();)
    {
        const auto own = ownChecksums.find(peer->first);
        if (own == ownChecksums.end())
        {
            ++peer;
            continue;
        }
        if (own->second != peer->second)
        {
            stopOnDesync(peer->first);
            return;
        }
        peer = peerChecksums.erase(peer);
    }
}

void RollbackSession::stopOnDesync(std::uint32_t step)
{
    if (desynced())
        return;
    desyncStep = step;
    desyncToSend = true;
}

void RollbackSession::receiveInputs(const Packet& inputs)
{
    if (finished() || desynced())
        return;
    const std::uint32_t count = static_cast<std::uint32_t>(inputs.inputs.size());
    for (std::uint32_t index = 0; index < count; ++index)
    {
        const std::uint32_t step = inputs.firstStep + index;
        // Steps rise through the packet, so the rest would be too far ahead as well. The limit
        // also bounds how much one packet can grow held.
        if (step > present + farthestAhead)
            break;
        ensureSteps(step + 1);
        for (unsigned seat = 0; seat < Packet::seatCount; ++seat)
        {
            // The first input taken for a seat and step stays, so repeats in overlapping packets
            // change nothing.
            if (!hasSeat(inputs.seatMask, seat) || hasSeat(localSeats, seat) || hasSeat(known[step], seat))
                continue;
            held[step][seat] = inputs.inputs[index][seat];
            known[step] |= static_cast<std::uint8_t>(1u << seat);
            // Only a step already played can have been guessed wrong. The earliest is kept, since
            // a replay from there covers the later ones.
            if (step < present && played[step][seat] != held[step][seat])
                rollbackFrom = std::min(rollbackFrom, step);
        }
    }
    // A gap filled lets the held run grow past it.
    for (unsigned seat = 0; seat < Packet::seatCount; ++seat)
    {
        if (!hasSeat(inputs.seatMask, seat) || hasSeat(localSeats, seat))
            continue;
        // With steps 0 to 4 and 6 known, the arrival of 5 moves heldUntil from 5 to 7.
        while (heldUntil[seat] < known.size() && hasSeat(known[heldUntil[seat]], seat))
            ++heldUntil[seat];
    }
}

void RollbackSession::receiveChecksum(std::uint32_t step, std::uint64_t checksum)
{
    peerChecksums[step] = checksum;
    keepNewest(peerChecksums);
    compareChecksums();
}

void RollbackSession::receiveDesync(std::uint32_t step)
{
    if (desynced())
        return;
    // desyncToSend stays as it is, so a desync heard from a peer is not sent on.
    desyncStep = step;
}

Packet RollbackSession::inputsPacket(std::uint8_t sentSeats, std::uint32_t peerHolds, std::uint8_t peerSeats,
                                     std::uint64_t mapHash) const
{
    Packet packet;
    packet.kind = Packet::Kind::Inputs;
    packet.mapHash = mapHash;
    packet.seatMask = sentSeats;
    packet.heldSteps = heldSteps(peerSeats);
    const std::uint32_t end = heldSteps(sentSeats);
    std::uint32_t first = std::min(peerHolds, end);
    if (end - first > Packet::maxInputSteps)
        first = end - Packet::maxInputSteps;
    // Always at least the latest step, which also says how far this machine is.
    if (first == end && end > 0)
        --first;
    packet.firstStep = first;
    // A row has a place for every seat; seatMask tells the receiver which of them to read.
    for (std::uint32_t step = first; step < end; ++step)
        packet.inputs.push_back(held[step]);
    return packet;
}

std::vector<Packet> RollbackSession::takeOutgoing(std::uint64_t mapHash)
{
    std::vector<Packet> packets;
    for (std::uint32_t step : checksumsToSend)
    {
        Packet packet;
        packet.kind = Packet::Kind::Checksum;
        packet.mapHash = mapHash;
        packet.step = step;
        packet.checksum = ownChecksums.count(step) ? ownChecksums[step] : 0;
        packets.push_back(packet);
    }
    checksumsToSend.clear();
    if (desyncToSend)
    {
        Packet packet;
        packet.kind = Packet::Kind::Desync;
        packet.mapHash = mapHash;
        packet.step = desyncStep;
        packets.push_back(packet);
        desyncToSend = false;
    }
    return packets;
}
