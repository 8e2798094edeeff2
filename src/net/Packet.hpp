#pragma once

#include "core/SeatInput.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One message between the machines of an online game. Every packet starts
// with the game's mark, the format's version, its kind and the hash of the
// map both sides play; the reader checks every length against what the
// bytes hold, so a packet of another version, another map or no packet at
// all is refused without reading past its end.
struct Packet
{
    static constexpr std::uint8_t version = 1;
    // Enough for 8 steps of rollback and 4 of input delay, with room for
    // a late acknowledgement.
    static constexpr unsigned maxInputSteps = 32;
    static constexpr unsigned seatCount = 4;
    // Mark, version, kind and map hash.
    static constexpr std::size_t headerSize = 3 + 1 + 1 + 8;
    // The largest packet the reader takes: inputs of every seat for the
    // most steps.
    static constexpr std::size_t maxSize = headerSize + 1 + 4 + 4 + 1 + maxInputSteps * seatCount * 3;

    enum class Kind : std::uint8_t
    {
        // A machine asking to join, with how many players it brings.
        Hello = 1,
        // The host's word of who is in the lobby.
        Lobby = 2,
        // The host starts: the seed, the players, the input delay and the
        // seats of the machine it is sent to.
        Start = 3,
        // A machine's inputs for a run of steps, and how far it holds the
        // receiver's.
        Inputs = 4,
        // The checksum of the world after a step every machine has all the
        // inputs of.
        Checksum = 5,
        // The sender stopped the match on a checksum that differed.
        Desync = 6,
    };

    enum class Problem
    {
        None,
        // Too short for a header, not the game's mark, an unknown kind or
        // a length that does not match what the kind holds.
        Garbage,
        Version,
        Map,
    };

    Kind kind = Kind::Inputs;
    std::uint64_t mapHash = 0;

    // Hello: the local players; Lobby: the machines and players connected.
    std::uint8_t players = 0;
    std::uint8_t machines = 0;
    // Start.
    std::uint64_t seed = 0;
    std::uint8_t delay = 0;
    // Start: the receiver's seats; Inputs: the sender's.
    std::uint8_t seatMask = 0;
    // Inputs: the first step of `inputs`, one entry per step with the
    // seats of seatMask filled; and how many of the receiver's steps the
    // sender holds without a gap.
    std::uint32_t firstStep = 0;
    std::uint32_t heldSteps = 0;
    std::vector<StepInputs> inputs;
    // Checksum and Desync.
    std::uint32_t step = 0;
    std::uint64_t checksum = 0;

    std::vector<std::uint8_t> encode() const;
    // The packet in `bytes`, when it is one of this version on the map of
    // `expectedMapHash`; else what is wrong, with `packet` in no state to use.
    static Problem decode(const std::uint8_t* bytes, std::size_t size, std::uint64_t expectedMapHash, Packet& packet);

    static unsigned seatsIn(std::uint8_t mask);
    static std::string describe(Problem problem);
};
