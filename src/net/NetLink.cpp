/*
 * Carries packets between this machine and its peers over ENet. host opens a port and join starts
 * one outgoing connection; both first close whatever was open. Events are handled only inside
 * poll, which ties each ENet peer to a slot index, decodes what arrives and calls connected,
 * received and dropped with that index. send only queues a packet, which goes out when poll next
 * services or flushes the host. A callback may call close, since poll checks the host again after
 * each event.
 */
#include "net/NetLink.hpp"

#include <enet/enet.h>

#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

namespace
{
// Both channel ids below must stay under this count, or enet_peer_send refuses the packet.
constexpr std::size_t channels = 2;
constexpr enet_uint8 reliableChannel = 0;
constexpr enet_uint8 unreliableChannel = 1;

// ENet's throttle drops unreliable packets while the round trip grows; the
// inputs are few and small, and each one late costs a rollback, so none is
// dropped on purpose.
void keepEveryPacket(ENetPeer* peer)
{
    // 0 keeps ENet's default retry limit; with minimum and maximum equal, that limit cannot end a
    // connection any earlier.
    enet_peer_timeout(peer, 0, NetLink::timeoutMilliseconds, NetLink::timeoutMilliseconds);
    // Once connected: a throttle command would spoil the connection's handshake.
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
}

// ENet is set up once for the process, and let go when it ends.
bool enetReady()
{
    // Runs once, on the first call; a failed start is remembered too and not tried again.
    static const bool ready = [] {
        if (enet_initialize() != 0)
            return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}
} // namespace

NetLink::~NetLink()
{
    close();
}

bool NetLink::host(std::uint16_t port, std::uint64_t hash, std::string& problem)
{
    close();
    if (!enetReady())
    {
        problem = "the network could not be set up";
        return false;
    }
    // Kept for handlePacket, which drops and counts packets made for another map.
    mapHash = hash;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    enetHost = enet_host_create(&address, maxPeers, channels, 0, 0);
    if (enetHost == nullptr)
    {
        problem = "port " + std::to_string(port) + " could not be opened (in use?)";
        return false;
    }
    return true;
}

bool NetLink::join(const std::string& name, std::uint16_t port, std::uint64_t hash, std::string& problem)
{
    close();
    if (!enetReady())
    {
        problem = "the network could not be set up";
        return false;
    }
    mapHash = hash;
    ENetAddress address;
    // Looks the name up and blocks until the answer is there.
    if (enet_address_set_host(&address, name.c_str()) != 0)
    {
        problem = "no machine is called \"" + name + "\"";
        return false;
    }
    address.port = port;
    enetHost = enet_host_create(nullptr, 1, channels, 0, 0);
    if (enetHost == nullptr)
    {
        problem = "the network could not be set up";
        return false;
    }
    ENetPeer* peer = enet_host_connect(enetHost, &address, channels, 0);
    if (peer == nullptr)
    {
        problem = "no connection could be started";
        close();
        return false;
    }
    // Set before the handshake ends, so an attempt nobody answers is also given up after this
    // time.
    enet_peer_timeout(peer, 0, timeoutMilliseconds, timeoutMilliseconds);
    // The slot is filled before the connection stands: poll then finds index 0 for the connect
    // event, and a failed attempt reaches dropped. Returning true means only that the attempt has
    // started.
    peers[0].peer = peer;
    return true;
}

void NetLink::close()
{
    if (enetHost == nullptr)
        return;
    for (Peer& peer : peers)
    {
        // Tells the other side at once without waiting for an answer; no local event follows, so
        // dropped is not called.
        if (peer.peer != nullptr)
            enet_peer_disconnect_now(peer.peer, 0);
        peer = Peer();
    }
    enet_host_flush(enetHost);
    enet_host_destroy(enetHost);
    enetHost = nullptr;
}

int NetLink::indexOf(const _ENetPeer* peer) const
{
    for (unsigned index = 0; index < maxPeers; ++index)
    {
        if (peers[index].peer == peer)
            return static_cast<int>(index);
    }
    return -1;
}

void NetLink::poll()
{
    if (enetHost == nullptr)
        return;
    ENetEvent event;
    while (enetHost != nullptr && enet_host_service(enetHost, &event, 0) > 0)
    {
        int index = indexOf(event.peer);
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            if (index < 0)
            {
                // Only an incoming connection has no slot yet; looking for nullptr finds the first
                // free one.
                index = indexOf(nullptr);
                if (index < 0)
                {
                    enet_peer_disconnect_now(event.peer, 0);
                    break;
                }
                peers[index].peer = event.peer;
            }
            keepEveryPacket(event.peer);
            if (connected)
                connected(static_cast<unsigned>(index));
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (index >= 0)
                handlePacket(static_cast<unsigned>(index), event.packet->data, event.packet->dataLength);
            // Freed whether or not the sender had a slot, since a received packet belongs to the
            // caller.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (index >= 0)
            {
                // Emptied before the callback, so dropped already sees the slot as free.
                peers[index] = Peer();
                if (dropped)
                    dropped(static_cast<unsigned>(index));
            }
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    if (enetHost != nullptr)
        enet_host_flush(enetHost);
}

void NetLink::handlePacket(unsigned index, const std::uint8_t* bytes, std::size_t size)
{
    Peer& peer = peers[index];
    const std::uint32_t now = enet_time_get();
    // Unsigned subtraction survives the clock's wrap: from 4294967000 to 704 gives 1000, which
    // starts a new window.
    if (now - peer.windowStart >= 1000)
    {
        peer.windowStart = now;
        peer.packetsInWindow = 0;
    }
    // Counted before decoding, so unreadable packets use up the allowance too. Exactly floodLimit
    // packets pass in a window and the rest are discarded, even reliable ones, which ENet will not
    // send again.
    if (++peer.packetsInWindow > floodLimit)
    {
        ++counts.flood;
        return;
    }
    Packet packet;
    switch (Packet::decode(bytes, size, mapHash, packet))
    {
    case Packet::Problem::None:
        if (received)
            received(index, packet);
        break;
    case Packet::Problem::Garbage:
        ++counts.garbage;
        break;
    case Packet::Problem::Version:
        ++counts.otherVersion;
        break;
    case Packet::Problem::Map:
        ++counts.otherMap;
        break;
    }
}

void NetLink::send(unsigned index, const Packet& packet, bool reliable)
{
    if (index >= maxPeers || peers[index].peer == nullptr)
        return;
    const std::vector<std::uint8_t> bytes = packet.encode();
    // Inputs come in any order and are read by their steps: ENet need not
    // hold back one that overtook another.
    ENetPacket* enetPacket = enet_packet_create(bytes.data(), bytes.size(),
                                                reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    // ENet takes over the packet only when the call succeeds; on failure, as while a join is still
    // connecting, it must be freed here.
    if (enet_peer_send(peers[index].peer, reliable ? reliableChannel : unreliableChannel, enetPacket) != 0)
        enet_packet_destroy(enetPacket);
}

void NetLink::disconnect(unsigned index)
{
    if (index >= maxPeers || peers[index].peer == nullptr)
        return;
    enet_peer_disconnect_now(peers[index].peer, 0);
    // enet_peer_disconnect_now raises no event here, so poll would not clear the slot; dropped is
    // not called.
    peers[index] = Peer();
}

bool NetLink::isConnected(unsigned index) const
{
    // A slot alone is not enough, because join fills it while the handshake is still running.
    return index < maxPeers && peers[index].peer != nullptr && peers[index].peer->state == ENET_PEER_STATE_CONNECTED;
}

unsigned NetLink::roundTrip(unsigned index) const
{
    return isConnected(index) ? peers[index].peer->roundTripTime : 0;
}

std::uint32_t NetLink::now()
{
    // Milliseconds in 32 bits, which wrap after about 49 days: compare two times by subtracting
    // them.
    return enet_time_get();
}

std::vector<std::string> NetLink::localAddresses()
{
    std::vector<std::string> own;
    std::vector<std::string> loopback;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return {"127.0.0.1"};
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        // An interface may have no address at all; only IPv4 ones are listed, which also makes the
        // sockaddr_in size below right.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        char name[NI_MAXHOST];
        if (getnameinfo(entry->ifa_addr, sizeof(sockaddr_in), name, sizeof(name), nullptr, 0, NI_NUMERICHOST) != 0)
            continue;
        const std::string address(name);
        (address.rfind("127.", 0) == 0 ? loopback : own).push_back(address);
    }
    freeifaddrs(interfaces);
    // Loopback addresses go last, so the first entry is one other machines might reach, if there
    // is any.
    own.insert(own.end(), loopback.begin(), loopback.end());
    return own;
}
