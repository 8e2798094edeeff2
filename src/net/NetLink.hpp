#pragma once

#include "net/Packet.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

// The game's packets over ENet: one machine hosts on a port, the others
// join it. Whatever arrives is read by Packet::decode; what is not a packet
// of this version and map, and what a peer sends beyond floodLimit packets
// a second, is dropped and counted.
class NetLink
{
public:
    static constexpr std::uint16_t defaultPort = 47600;
    static constexpr unsigned maxPeers = 3;
    // A peer silent this long is gone.
    static constexpr unsigned timeoutMilliseconds = 5000;
    // Far more than an honest peer sends at 60 steps a second.
    static constexpr unsigned floodLimit = 600;

    struct Counts
    {
        unsigned long garbage = 0;
        unsigned long otherVersion = 0;
        unsigned long otherMap = 0;
        unsigned long flood = 0;
        unsigned long total() const { return garbage + otherVersion + otherMap + flood; }
    };

    NetLink() = default;
    NetLink(const NetLink&) = delete;
    NetLink& operator=(const NetLink&) = delete;
    ~NetLink();

    // Listens on every address of the machine.
    bool host(std::uint16_t port, std::uint64_t mapHash, std::string& problem);
    bool join(const std::string& address, std::uint16_t port, std::uint64_t mapHash, std::string& problem);
    void close();

    // Everything that arrived, as calls of the three handlers, each peer
    // by its index (0 ... maxPeers - 1; the host is 0 to a machine that
    // joined).
    void poll();
    std::function<void(unsigned peer)> connected;
    std::function<void(unsigned peer, const Packet& packet)> received;
    std::function<void(unsigned peer)> dropped;

    void send(unsigned peer, const Packet& packet, bool reliable);
    // Ends the link to the peer at once, with no word of goodbye to wait for.
    void disconnect(unsigned peer);
    bool isConnected(unsigned peer) const;
    // The round trip ENet measures, in milliseconds.
    unsigned roundTrip(unsigned peer) const;

    // ENet's clock, in milliseconds.
    static std::uint32_t now();

    // The machine's own addresses to give to friends, loopback last.
    static std::vector<std::string> localAddresses();

    Counts counts;

private:
    struct Peer
    {
        _ENetPeer* peer = nullptr;
        std::uint32_t windowStart = 0;
        unsigned packetsInWindow = 0;
    };

    int indexOf(const _ENetPeer* peer) const;
    void handlePacket(unsigned peer, const std::uint8_t* bytes, std::size_t size);

    _ENetHost* enetHost = nullptr;
    std::uint64_t mapHash = 0;
    Peer peers[maxPeers];
};
