/*
 * Plays rollback sessions against late, lost or missing peer input and compares the outcome with a
 * run that knew every input from the start. Two machines, each with its own toy world, exchange
 * encoded packets over two one-way links; on each tick a machine takes in what arrived, steps once
 * and sends. Links and players are driven by fixed seeds, so a failure repeats. Further tests
 * cover a silent peer, a world that diverges, and the real simulation rolled back in place of the
 * toy one.
 */
#include "net/Packet.hpp"
#include "net/RollbackSession.hpp"
#include "net/ToyWorld.hpp"
#include "simulation/HeadlessWorld.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace
{
constexpr std::uint64_t mapHash = 0xA11CE;

// One direction of a link between two machines, counted in steps: each
// packet arrives `delay` +/- `jitter` steps after it was sent, or is lost.
class ScriptedLink
{
public:
    ScriptedLink(unsigned delay, unsigned jitter, double loss, std::uint32_t seed)
        : delay(delay), jitter(jitter), loss(loss), random(seed)
    {
    }

    void send(const Packet& packet, std::uint32_t now)
    {
        // The draw lies in [0, 1), so a loss of 0 drops nothing. A lost packet uses up no jitter
        // draw.
        if (std::uniform_real_distribution<double>(0, 1)(random) < loss)
            return;
        // Draws from 0 to 2 * jitter and takes jitter off again below, which keeps the arithmetic
        // unsigned. Delay 3 with jitter 1 gives late 3 to 5 and arrival 2 to 4 steps after
        // sending. The std::min stops a wrap below zero: delay 1, jitter 2 and a draw of 0 arrive
        // at once.
        const unsigned late = delay + (jitter ? std::uniform_int_distribution<unsigned>(0, 2 * jitter)(random) : jitter);
        inFlight.push_back({now + late - std::min(late, jitter), packet.encode()});
    }

    // What arrives by `now`, read back as the peer reads it.
    std::vector<Packet> arrive(std::uint32_t now)
    {
        std::vector<Packet> arrived;
        // Jitter can make a later packet due first, so the whole queue is searched instead of
        // stopping at the first one not yet due. Erasing from a deque invalidates its iterators,
        // so the loop goes on from the one erase returns.
        for (auto flight = inFlight.begin(); flight != inFlight.end();)
        {
            if (flight->at > now)
            {
                ++flight;
                continue;
            }
            Packet packet;
            EXPECT_EQ(Packet::decode(flight->bytes.data(), flight->bytes.size(), mapHash, packet),
                      Packet::Problem::None);
            arrived.push_back(packet);
            flight = inFlight.erase(flight);
        }
        return arrived;
    }

private:
    struct Flight
    {
        std::uint32_t at;
        std::vector<std::uint8_t> bytes;
    };
    unsigned delay;
    unsigned jitter;
    double loss;
    std::mt19937 random;
    std::deque<Flight> inFlight;
};

// A machine: its world, its session and the inputs it confirmed.
struct Machine
{
    // The session calls back into this world and this machine through captured pointers, so a
    // machine must stay where it is once started.
    ToyWorld world;
    RollbackSession session;
    std::vector<StepInputs> confirmed;
    std::uint8_t seats = 0;
    std::uint32_t heldByPeer = 0;

    void start(std::uint8_t localSeats, unsigned delay)
    {
        seats = localSeats;
        session.confirmed = [this](const StepInputs& inputs) { confirmed.push_back(inputs); };
        session.start(world.world(), localSeats, 0x03, delay);
    }

    // One tick: what arrived, one step with the scripted local input, and
    // the packets out.
    void tick(std::uint32_t now, ScriptedLink& in, ScriptedLink& out, std::uint64_t seed, unsigned delay)
    {
        for (const Packet& packet : in.arrive(now))
        {
            if (packet.kind == Packet::Kind::Inputs)
            {
                // Jitter can deliver an older packet after a newer one; the maximum keeps its
                // lower count from undoing what the peer already reported.
                heldByPeer = std::max(heldByPeer, packet.heldSteps);
                session.receiveInputs(packet);
            }
            else if (packet.kind == Packet::Kind::Checksum)
                session.receiveChecksum(packet.step, packet.checksum);
            else if (packet.kind == Packet::Kind::Desync)
                session.receiveDesync(packet.step);
        }
        // Input handed in now is played `delay` steps later, so it is scripted for that step: at
        // step 10 with delay 2, for step 12. It depends on the step and not on the tick, so a
        // session that waits is offered the same input again.
        StepInputs local;
        for (unsigned seat = 0; seat < 2; ++seat)
        {
            if (seats >> seat & 1u)
                local[seat] = scriptedInput(seat, session.currentStep() + delay, seed);
        }
        session.step(local);
        const std::uint8_t peerSeats = static_cast<std::uint8_t>(0x03 & ~seats);
        const Packet inputs = session.inputsPacket(seats, heldByPeer, peerSeats, mapHash);
        // The decoder refuses an inputs packet without steps as garbage, and the link expects each
        // packet to decode.
        if (!inputs.inputs.empty())
            out.send(inputs, now);
        // Checksums go reliably: the scripted link loses none of them.
        for (const Packet& packet : session.takeOutgoing(mapHash))
            out.send(packet, now);
    }
};

// The game as one machine would play it with every input known.
ToyWorld playedStraight(std::uint32_t length, std::uint64_t seed, unsigned delay, std::vector<StepInputs>& inputs)
{
    // The first `delay` steps are played with neutral input, since nothing pressed could take
    // effect yet. With delay 2, steps 0 and 1 are neutral and step 2 takes the scripted input for
    // step 2. `inputs` gains one entry per step, ready to compare with what a machine confirmed.
    ToyWorld world;
    world.length = length;
    while (world.steps < length)
    {
        StepInputs step;
        if (world.steps >= delay)
        {
            for (unsigned seat = 0; seat < 2; ++seat)
                step[seat] = scriptedInput(seat, world.steps, seed);
        }
        inputs.push_back(step);
        world.advance(step);
    }
    return world;
}

// Delays and jitter are in steps, loss is a share of the packets: {2, 3, 1, 0.02} plays input 2
// steps late over a link that takes 2 to 4 steps and drops about 2 in 100.
struct LinkCase
{
    unsigned inputDelay;
    unsigned linkDelay;
    unsigned jitter;
    double loss;
};

class TwoMachines : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(TwoMachines, PlayTheSameGameAsOneMachineWithEveryInput)
{
    const LinkCase link = GetParam();
    constexpr std::uint32_t length = 600;
    for (std::uint64_t seed = 1; seed <= 5; ++seed)
    {
        Machine host;
        Machine guest;
        host.world.length = guest.world.length = length;
        host.start(0x01, link.inputDelay);
        guest.start(0x02, link.inputDelay);
        ScriptedLink toGuest(link.linkDelay, link.jitter, link.loss, static_cast<std::uint32_t>(seed));
        ScriptedLink toHost(link.linkDelay, link.jitter, link.loss, static_cast<std::uint32_t>(seed * 7));
        std::uint32_t now = 0;
        // Bounded: a game that never ends fails here, not by hanging.
        for (; now < 10 * length && !(host.session.finished() && guest.session.finished()); ++now)
        {
            // The host goes first, so with a link delay of 0 its packet reaches the guest within
            // the same tick, while the guest's reaches the host on the next. A machine that has
            // finished keeps ticking, because the other may still need its packets.
            host.tick(now, toHost, toGuest, seed, link.inputDelay);
            guest.tick(now, toGuest, toHost, seed, link.inputDelay);
        }
        std::vector<StepInputs> truth;
        const ToyWorld straight = playedStraight(length, seed, link.inputDelay, truth);
        for (Machine* machine : {&host, &guest})
        {
            ASSERT_TRUE(machine->session.finished()) << "seed " << seed << ": at step " << machine->session.currentStep() << ", "
                                                     << machine->session.confirmedSteps() << " confirmed";
            EXPECT_FALSE(machine->session.desynced());
            EXPECT_EQ(machine->world.steps, length);
            EXPECT_EQ(machine->world.state, straight.state) << "seed " << seed;
            EXPECT_EQ(machine->confirmed, truth);
            EXPECT_LE(machine->session.figures().worstDepth, RollbackSession::maxRollback);
        }
        // Input that travels longer than the input delay comes after its step was due, so some
        // step must have been predicted wrongly. The cases {2, 0} and {4, 3} are left out, as
        // there input can arrive in time.
        if (link.linkDelay > link.inputDelay)
        {
            EXPECT_GT(host.session.figures().rollbacks + guest.session.figures().rollbacks, 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DelayAndLoss, TwoMachines,
                         ::testing::Values(LinkCase{2, 0, 0, 0}, LinkCase{0, 1, 0, 0}, LinkCase{2, 3, 1, 0.02},
                                           LinkCase{4, 3, 2, 0.10}, LinkCase{1, 6, 2, 0.05},
                                           // Beyond the window: the machine ahead waits.
                                           LinkCase{0, 12, 0, 0.02}));

TEST(RollbackSession, WaitsAtTheWindowWhileThePeerIsSilent)
{
    Machine machine;
    machine.start(0x01, 2);
    for (int tick = 0; tick < 50; ++tick)
        machine.session.step(StepInputs{});
    // The two steps of the delay are known by everyone; eight more are predicted.
    EXPECT_EQ(machine.session.currentStep(), 2u + RollbackSession::maxRollback);
    // Of the 50 ticks, 2 + 8 = 10 advance the game and the other 40 are counted as waits.
    EXPECT_EQ(machine.session.figures().waits, 50u - 2u - RollbackSession::maxRollback);
}

TEST(RollbackSession, AWorldThatWentItsOwnWayStopsBothMachines)
{
    Machine host;
    Machine guest;
    // The stray is tied to the step number, which a rollback restores, so replaying step 95 strays
    // again and the fault is not repaired by going back.
    guest.world.strayStep = 95;
    host.start(0x01, 2);
    guest.start(0x02, 2);
    ScriptedLink toGuest(2, 0, 0, 1);
    ScriptedLink toHost(2, 0, 0, 2);
    for (std::uint32_t now = 0; now < 400; ++now)
    {
        host.tick(now, toHost, toGuest, 3, 2);
        guest.tick(now, toGuest, toHost, 3, 2);
    }
    ASSERT_TRUE(host.session.desynced());
    ASSERT_TRUE(guest.session.desynced());
    // The first checksum after the stray step.
    EXPECT_EQ(host.session.desyncAt(), 100u);
    EXPECT_EQ(guest.session.desyncAt(), 100u);
    // The loop runs 400 ticks, so staying below step 120 shows that the host stopped advancing
    // after the desync.
    EXPECT_LT(host.world.steps, 120u);
}

TEST(RollbackSession, TheRealWorldRolledBackEndsAsItDoesPlayedStraight)
{
    HeadlessWorld headless;
    std::string problem;
    ASSERT_TRUE(headless.build(OSTREL_GAME_DIR "/assets/", "topdowntest01.tmx", 2, problem)) << problem;
    Simulation& simulation = headless.simulation;
    constexpr std::uint32_t steps = 400;
    constexpr std::uint64_t seed = 0x5EED;
    auto input = [](unsigned seat, std::uint32_t step) {
        SeatInput held = scriptedInput(seat, step, 11);
        // Dashing now and then, which the game feels most.
        if (step % 37 < 3)
            held.bits |= PlayerInput::Dash;
        return held;
    };

    // Both runs use this one simulation, so the results of the first are copied out before the
    // second start resets it.
    simulation.start(seed);
    while (simulation.steps < steps && !simulation.over)
        simulation.advance({input(0, simulation.steps), input(1, simulation.steps)});
    const std::uint64_t straight = simulation.checksum();
    const std::uint32_t straightSteps = simulation.steps;

    // The peer's inputs for seat 2 come six steps late, in bursts.
    simulation.start(seed);
    RollbackSession::World world;
    world.advance = [&](const StepInputs& inputs) { simulation.advance(inputs); };
    world.save = [&](std::vector<std::uint8_t>& bytes) { simulation.save(bytes); };
    world.load = [&](const std::vector<std::uint8_t>& bytes) { return simulation.load(bytes); };
    world.checksum = [&] { return simulation.latestChecksum; };
    // Has to end at the same step as the loop of the straight run, or the final checksums would
    // belong to different steps.
    world.over = [&] { return simulation.over || simulation.steps >= steps; };
    RollbackSession session;
    session.start(world, 0x01, 0x03, 0);
    for (std::uint32_t tick = 0; tick < 3 * steps && !session.finished(); ++tick)
    {
        // Tick 6 brings steps 0 to 2, tick 9 steps 3 to 5, and so on. At most six steps are
        // unconfirmed at a time, which stays inside the window of eight, so the session predicts
        // and rolls back instead of waiting.
        if (tick % 3 == 0 && tick >= 6)
        {
            // Handed straight to the session without being encoded, so kind and map hash are not
            // filled in.
            Packet peer;
            peer.seatMask = 0x02;
            peer.firstStep = tick - 6;
            for (std::uint32_t step = tick - 6; step < tick - 3; ++step)
                peer.inputs.push_back({SeatInput(), input(1, step)});
            session.receiveInputs(peer);
        }
        session.step({input(0, session.currentStep())});
    }
    ASSERT_TRUE(session.finished());
    EXPECT_GT(session.figures().rollbacks, 10u);
    EXPECT_EQ(simulation.steps, straightSteps);
    EXPECT_EQ(simulation.checksum(), straight);
}
} // namespace
