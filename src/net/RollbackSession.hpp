#pragma once

#include "core/SeatInput.hpp"
#include "net/Packet.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The steps of a game played on several machines: each machine's own seats
// are known at once (after the input delay); the others' are predicted,
// their last input held on, and when the real ones come and differ the
// world goes back to the step before and plays again to the present. It
// never waits for the network while the prediction stays within
// maxRollback steps; beyond that the machine ahead waits. It knows the
// world only through the four things a game gives it.
class RollbackSession
{
public:
    static constexpr unsigned maxRollback = 8;
    static constexpr unsigned maxDelay = 4;
    static constexpr unsigned defaultDelay = 2;
    // Every this many steps the confirmed world's checksum goes to the others.
    static constexpr unsigned checksumInterval = 10;

    struct World
    {
        std::function<void(const StepInputs&)> advance;
        std::function<void(std::vector<std::uint8_t>&)> save;
        std::function<bool(const std::vector<std::uint8_t>&)> load;
        // Of the world after the latest step.
        std::function<std::uint64_t()> checksum;
        // No player is left.
        std::function<bool()> over;
    };

    struct Figures
    {
        unsigned long rollbacks = 0;
        unsigned worstDepth = 0;
        unsigned long stepsPlayedAgain = 0;
        unsigned long waits = 0;
    };

    // A game from step 0 with this machine's seats and every seat in play
    // (bit masks), and `delay` steps between a local input and its step.
    void start(World world, std::uint8_t localSeats, std::uint8_t playingSeats, unsigned delay);

    // One step of real time with what the local seats hold now: false when
    // the machine waits for the others (too far ahead, the game over or
    // stopped). After a true, the world stands at the new present.
    bool step(const StepInputs& local);

    // A peer's inputs, already checked to be of its own seats.
    void receiveInputs(const Packet& inputs);
    void receiveChecksum(std::uint32_t step, std::uint64_t checksum);
    // Another machine found a checksum that differed.
    void receiveDesync(std::uint32_t step);

    // The inputs of `sentSeats` from `peerHolds` (what the peer says it
    // holds of them) to the latest held of them all, at most
    // Packet::maxInputSteps, and how far this machine holds `peerSeats`.
    // No inputs before the first step is known.
    Packet inputsPacket(std::uint8_t sentSeats, std::uint32_t peerHolds, std::uint8_t peerSeats,
                        std::uint64_t mapHash) const;
    // How many steps of the seats are known without a gap.
    std::uint32_t heldSteps(std::uint8_t seats) const;
    // Checksum and desync packets made since the last call: they go to
    // every peer reliably.
    std::vector<Packet> takeOutgoing(std::uint64_t mapHash);

    // The steps every machine has all the inputs of, in order: what the
    // replay keeps.
    std::function<void(const StepInputs&)> confirmed;

    std::uint32_t currentStep() const { return present; }
    std::uint8_t seats() const { return playingSeats; }
    std::uint32_t confirmedSteps() const { return confirmedUpTo; }
    // The game ended on a confirmed step, and the world stands just after
    // it, as it does on every machine.
    bool finished() const { return endStep != noStep; }
    bool desynced() const { return desyncStep != noStep; }
    std::uint32_t desyncAt() const { return desyncStep; }
    const Figures& figures() const { return counts; }

private:
    static constexpr std::uint32_t noStep = UINT32_MAX;
    // Snapshots and checksums of the steps a rollback may reach.
    static constexpr unsigned ringSize = 16;
    // Inputs further ahead of this machine than this are no peer's honest ones.
    static constexpr std::uint32_t farthestAhead = maxRollback + maxDelay + Packet::maxInputSteps;

    struct Kept
    {
        std::uint32_t step = noStep;
        std::vector<std::uint8_t> snapshot;
        std::uint64_t checksumAfter = 0;
        bool overAfter = false;
    };

    void ensureSteps(std::uint32_t count);
    SeatInput inputFor(std::uint32_t step, unsigned seat) const;
    StepInputs inputsFor(std::uint32_t step) const;
    void simulate(std::uint32_t step);
    // Plays again from the earliest step predicted wrongly, and confirms
    // the steps whose inputs are all known.
    void catchUp();
    void confirmSteps();
    void compareChecksums();
    void stopOnDesync(std::uint32_t step);

    World world;
    std::uint8_t localSeats = 0;
    std::uint8_t playingSeats = 0;
    unsigned delay = defaultDelay;
    std::uint32_t present = 0;
    std::uint32_t confirmedUpTo = 0;
    std::uint32_t rollbackFrom = noStep;
    std::uint32_t endStep = noStep;
    std::uint32_t desyncStep = noStep;
    bool desyncToSend = false;
    std::vector<StepInputs> held;
    std::vector<std::uint8_t> known;
    // The inputs each simulated step was last played with.
    std::vector<StepInputs> played;
    std::array<std::uint32_t, Packet::seatCount> heldUntil{};
    std::array<Kept, ringSize> ring;
    std::map<std::uint32_t, std::uint64_t> ownChecksums;
    std::map<std::uint32_t, std::uint64_t> peerChecksums;
    std::vector<std::uint32_t> checksumsToSend;
    Figures counts;
};
