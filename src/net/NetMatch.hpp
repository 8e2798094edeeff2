#pragma once

#include "core/Debug.hpp"
#include "net/NetLink.hpp"
#include "net/RollbackSession.hpp"

#include <cstdint>
#include <string>

// An online match from the lobby to its end: the host takes the machines
// that join until it starts, gives each its seats (the host's players
// first, then each machine's in the order they came) and the seed and
// input delay; then every step's inputs go to the others. The host passes
// on to each machine the inputs of every other, so each machine talks to
// the host alone.
class NetMatch
{
public:
    enum class Phase
    {
        Off,
        // A machine that joined, before the host's word of the lobby.
        Joining,
        Lobby,
        Playing,
        // Ended before its game did: a machine left, a checksum differed
        // or a machine broke the rules.
        Stopped,
    };

    bool host(std::uint16_t port, unsigned localPlayers, std::uint64_t mapHash, std::string& problem);
    bool join(const std::string& address, std::uint16_t port, unsigned localPlayers, std::uint64_t mapHash,
              std::string& problem);
    void close();

    // What arrived; on a machine that joined, Start puts startReceived.
    void poll();
    // The host starts the match with the machines in the lobby; false
    // while none has joined.
    bool start(std::uint64_t seed, unsigned delay, RollbackSession::World world);
    // A machine that joined starts the match the host's Start gave.
    void begin(RollbackSession::World world);

    // One step of real time: what arrived, the session's step with the local
    // seats' inputs, and this machine's inputs to every peer. False when the
    // world did not step.
    bool step(const StepInputs& local);
    // Off the world's steps (its game over, another screen on top): what
    // arrived, and this machine's inputs again, so that the others can
    // confirm the end too.
    void serve();

    bool isHost() const { return hosting; }
    Phase phase() const { return current; }
    // Machines and players in the lobby, this one included.
    unsigned machines() const;
    unsigned players() const;

    // What the lobby or the match says now: who is connected, who left,
    // a desync.
    std::string message;
    // Puts the message, also into the log.
    void say(const std::string& words, LogLevel level = LogLevel::Info);
    bool startReceived = false;
    std::uint64_t seed = 0;
    unsigned delay = RollbackSession::defaultDelay;
    // Every seat of the match, and this machine's.
    std::uint8_t playingSeats = 0;
    std::uint8_t localSeats = 0;
    // The port hosted on or joined.
    std::uint16_t port = NetLink::defaultPort;
    RollbackSession session;
    NetLink link;

private:
    void received(unsigned peer, const Packet& packet);
    void peerDropped(unsigned peer);
    void sendLobby();
    void stop(const std::string& why);
    void sendInputs();
    std::uint8_t seatsSentTo(unsigned peer) const;

    Phase current = Phase::Off;
    // The host's first step waits for the Start to reach the others, half a
    // round trip, so that no machine runs ahead of the rest from the start.
    std::uint32_t firstStepAt = 0;
    bool hosting = false;
    std::uint64_t mapHash = 0;
    unsigned localPlayers = 1;
    unsigned hostPlayers = 0;
    unsigned hostMachines = 0;
    unsigned peerPlayers[NetLink::maxPeers] = {};
    std::uint8_t peerSeats[NetLink::maxPeers] = {};
    std::uint32_t peerHolds[NetLink::maxPeers] = {};
};
