/*
 * Plays whole matches between two NetMatch objects inside one process and checks that both toy
 * worlds end in the same state, also while other senders disturb the host. TwoMatches carries the
 * pair from lobby to start in connect(), then steps both in play(); a test has to call them in
 * that order. Stranger talks to the same port through bare ENet, so it can send bytes that
 * NetMatch would not produce. Everything runs on one thread, so a side makes progress only when
 * the test polls, steps or services it.
 */
#include "net/NetMatch.hpp"
#include "net/ToyWorld.hpp"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace
{
constexpr std::uint64_t mapHash = 0xBEEF;
constexpr std::uint64_t seed = 42;

// A port of this process's own, so that test processes side by side do not meet.
std::uint16_t testPort()
{
    // Gives 20000 to 39999, which fits 16 bits: process 45123 gets 20000 + 5123 = 25123. The
    // process id does not change, so host, guest and Stranger arrive at the same port without
    // passing it around.
    return static_cast<std::uint16_t>(20000 + getpid() % 20000);
}

// Both machines in one process, each polled in turn, every wait bounded.
struct TwoMatches
{
    NetMatch host;
    NetMatch guest;
    ToyWorld hostWorld;
    ToyWorld guestWorld;

    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void connect()
    {
        std::string problem;
        ASSERT_TRUE(host.host(testPort(), 1, mapHash, problem)) << problem;
        ASSERT_TRUE(guest.join("127.0.0.1", testPort(), 1, mapHash, problem)) << problem;
        // Joining needs answers from both sides, so both are polled in each pass. With 1 ms of
        // sleep a pass, the wait gives up after 2000 passes, a little over two seconds.
        for (int poll = 0; poll < 2000 && guest.phase() != NetMatch::Phase::Lobby; ++poll)
        {
            host.poll();
            guest.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(guest.phase(), NetMatch::Phase::Lobby);
        EXPECT_EQ(host.machines(), 2u);
        EXPECT_EQ(guest.players(), 2u);
        ASSERT_TRUE(host.start(seed, 2, hostWorld.world()));
        // Only the guest is polled here, so the wait relies on host.start() having already sent
        // its message.
        for (int poll = 0; poll < 2000 && !guest.startReceived; ++poll)
        {
            guest.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(guest.startReceived);
        EXPECT_EQ(guest.seed, seed);
        // A bit mask of seats: 0x02 is bit 1, so the guest plays seat 1 and the host keeps seat 0,
        // as play() assumes.
        EXPECT_EQ(guest.localSeats, 0x02);
        guest.begin(guestWorld.world());
    }

    // Steps both at about 1 ms a step until both games end, `ticks` pass or
    // half a minute does (a loaded machine under the sanitizers is slow).
    void play(unsigned ticks, const std::function<void(unsigned)>& between = {})
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (unsigned tick = 0; tick < ticks && !(host.session.finished() && guest.session.finished()) &&
                                std::chrono::steady_clock::now() < end;
             ++tick)
        {
            if (between)
                between(tick);
            // The 2 matches the delay given to host.start(): at step 10 a machine hands in its
            // input for step 12. The script depends on seat, step and seed, so the two numbers
            // must change together.
            host.step({scriptedInput(0, host.session.currentStep() + 2, seed)});
            // Inputs are placed by seat, so an empty one fills seat 0 ahead of the guest's own.
            guest.step({SeatInput(), scriptedInput(1, guest.session.currentStep() + 2, seed)});
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
};

TEST(NetMatch, TwoMachinesOverLoopbackEndTheSameGame)
{
    TwoMatches matches;
    matches.hostWorld.length = matches.guestWorld.length = 300;
    ASSERT_NO_FATAL_FAILURE(matches.connect());
    // The game lasts 300 steps, so 20000 ticks leave ample room for ticks in which a machine
    // cannot advance.
    matches.play(20000);
    ASSERT_TRUE(matches.host.session.finished());
    ASSERT_TRUE(matches.guest.session.finished());
    EXPECT_EQ(matches.hostWorld.steps, 300u);
    EXPECT_EQ(matches.hostWorld.state, matches.guestWorld.state);
    EXPECT_EQ(matches.host.link.counts.total(), 0u);
}

// A raw ENet client on the host's port: what a stranger could send.
class Stranger
{
public:
    Stranger()
    {
        // One outgoing peer, two channels and no bandwidth limits. The connect below only begins
        // the handshake; service() has to run before connected turns true.
        client = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress address;
        enet_address_set_host(&address, "127.0.0.1");
        address.port = testPort();
        peer = enet_host_connect(client, &address, 2, 0);
    }
    ~Stranger() { enet_host_destroy(client); }

    void service()
    {
        ENetEvent event;
        // A timeout of 0 returns at once, so the loop drains what has arrived without holding up
        // the match. A received packet belongs to the caller, hence the destroy.
        while (enet_host_service(client, &event, 0) > 0)
        {
            if (event.type == ENET_EVENT_TYPE_CONNECT)
                connected = true;
            else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                disconnected = true;
            else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
    }
    // Reliable packets use channel 0 and the others channel 1. ENet copies the bytes, so the
    // vector may go away after the call.
    void send(const std::vector<std::uint8_t>& bytes, bool reliable)
    {
        enet_peer_send(peer, reliable ? 0 : 1,
                       enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
    }
    void flush() { enet_host_flush(client); }

    bool connected = false;
    bool disconnected = false;

private:
    ENetHost* client = nullptr;
    ENetPeer* peer = nullptr;
};

TEST(NetMatch, AFloodOfGarbageIsCountedAndTheMatchPlaysOn)
{
    TwoMatches matches;
    matches.hostWorld.length = matches.guestWorld.length = 300;
    ASSERT_NO_FATAL_FAILURE(matches.connect());
    // The host's lobby is closed, but a third machine still gets an ENet link.
    Stranger stranger;
    // State of a small generator with a fixed start, so each run sends the same bytes. The first
    // packet has 1 + 1 % 40 = 2 bytes, and its first byte is 1015568748 >> 24 = 60.
    std::uint32_t garbage = 1;
    unsigned long sent = 0;
    // Another one sends a packet well formed, but for a seat of the match:
    // it is cut off, and the match goes on.
    Stranger claimer;
    bool claimed = false;
    matches.play(20000, [&](unsigned) {
        stranger.service();
        claimer.service();
        // Nothing can be sent before the link is up, and the flag keeps the claim to a single
        // packet.
        if (claimer.connected && !claimed)
        {
            Packet claim;
            claim.kind = Packet::Kind::Inputs;
            claim.mapHash = mapHash;
            claim.seatMask = 0x02;
            claim.firstStep = 100;
            claim.inputs = {StepInputs{}};
            claimer.send(claim.encode(), true);
            claimer.flush();
            claimed = true;
        }
        // The flood goes out in bursts of 2000 a tick, so 100000 packets take 50 ticks once the
        // stranger is connected.
        if (!stranger.connected || sent >= 100000)
            return;
        for (int burst = 0; burst < 2000; ++burst, ++sent)
        {
            std::vector<std::uint8_t> bytes(1 + garbage % 40);
            for (std::uint8_t& byte : bytes)
            {
                // The top byte is taken because the low bits of such a generator repeat after
                // short periods.
                garbage = garbage * 1664525u + 1013904223u;
                byte = static_cast<std::uint8_t>(garbage >> 24);
            }
            // Now and then with the right mark and version.
            if (sent % 3 == 0 && bytes.size() > 4)
                bytes[0] = 'O', bytes[1] = 'S', bytes[2] = 'N', bytes[3] = Packet::version;
            stranger.send(bytes, false);
        }
        stranger.flush();
    });
    // play() also ends when both games do, so this proves that the whole flood was sent while the
    // match was still running.
    EXPECT_EQ(sent, 100000u);
    // The game may end before the claimer hears that it was cut off, so host and claimer are
    // served a while longer.
    for (int poll = 0; poll < 2000 && !claimer.disconnected; ++poll)
    {
        claimer.service();
        matches.host.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(claimer.disconnected);
    EXPECT_FALSE(stranger.disconnected);
    ASSERT_TRUE(matches.host.session.finished());
    ASSERT_TRUE(matches.guest.session.finished());
    EXPECT_EQ(matches.hostWorld.state, matches.guestWorld.state);
    // The garbage travels unreliably and some may be lost, so no exact count can be expected, only
    // that some was dropped.
    EXPECT_GT(matches.host.link.counts.total(), 0u);
    EXPECT_GT(matches.host.link.counts.flood, 0u);
    const NetLink::Counts& counts = matches.host.link.counts;
    std::printf("100000 garbage packets sent: %lu dropped as garbage, %lu as another version, %lu in the flood "
                "limit (the rest lost on the way)\n",
                counts.garbage, counts.otherVersion, counts.flood);
}

TEST(NetMatch, APeerSendingAnotherMachinesSeatsIsDisconnected)
{
    TwoMatches matches;
    ASSERT_NO_FATAL_FAILURE(matches.connect());
    matches.play(20);
    // The guest claims the host's seat.
    Packet claim;
    claim.kind = Packet::Kind::Inputs;
    claim.mapHash = mapHash;
    claim.seatMask = 0x01;
    claim.firstStep = 5;
    claim.inputs = {StepInputs{}};
    // Sent through the link directly, since step() is the path for the guest's regular inputs.
    matches.guest.link.send(0, claim, true);
    for (int poll = 0; poll < 2000 && matches.host.phase() != NetMatch::Phase::Stopped; ++poll)
    {
        matches.guest.poll();
        matches.host.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(matches.host.phase(), NetMatch::Phase::Stopped);
    EXPECT_NE(matches.host.message.find("seats not its own"), std::string::npos) << matches.host.message;
    // The host has stopped by now, so polling the guest alone must be enough for it to learn of
    // that.
    for (int poll = 0; poll < 2000 && matches.guest.phase() != NetMatch::Phase::Stopped; ++poll)
    {
        matches.guest.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(matches.guest.phase(), NetMatch::Phase::Stopped);
    EXPECT_NE(matches.guest.message.find("The host left"), std::string::npos) << matches.guest.message;
}
} // namespace
