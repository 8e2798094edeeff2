/*
 * Runs a match as a small state machine over the link and the rollback session. host or join opens
 * the link and sets its handlers, then link.poll calls received and peerDropped, which update the
 * lobby tables, feed the session or end the match. The host moves to play through start, a joined
 * machine through begin once a Start packet has filled in the seats and delay; after that step, or
 * serve, exchanges inputs. The peerPlayers, peerSeats and peerHolds arrays share the link's peer
 * index, and a zero entry means that the peer has no players, or no seats, in the match.
 */
#include "net/NetMatch.hpp"

#include "core/Debug.hpp"

#include <algorithm>
#include <utility>

namespace
{
// Bits count from 0 but players from 1, so mask 0b0110 reads "player 2 and 3". An empty mask, as
// for a peer that never got seats, reads "a machine".
std::string seatNames(std::uint8_t seats)
{
    std::string names;
    for (unsigned seat = 0; seat < Packet::seatCount; ++seat)
    {
        if ((seats >> seat & 1u) == 0)
            continue;
        names += (names.empty() ? "player " : " and ") + std::to_string(seat + 1);
    }
    return names.empty() ? "a machine" : names;
}

// Sets count neighbouring bits from first and cuts the run at the last seat: (2, 2) gives 0b1100,
// (3, 2) only 0b1000, and a count of 0 an empty mask.
std::uint8_t seatsFrom(unsigned first, unsigned count)
{
    std::uint8_t mask = 0;
    for (unsigned seat = first; seat < first + count && seat < Packet::seatCount; ++seat)
        mask |= static_cast<std::uint8_t>(1u << seat);
    return mask;
}
} // namespace

bool NetMatch::host(std::uint16_t hostPort, unsigned players, std::uint64_t hash, std::string& problem)
{
    // Clears the tables of an earlier match before the link opens, so a failed attempt leaves the
    // phase at Off.
    close();
    if (!link.host(hostPort, hash, problem))
        return false;
    hosting = true;
    port = hostPort;
    mapHash = hash;
    localPlayers = std::clamp(players, 1u, Packet::seatCount);
    // A bare connection takes no seat; a machine counts only after its Hello is accepted in
    // received.
    link.connected = [](unsigned) {};
    link.received = [this](unsigned peer, const Packet& packet) { received(peer, packet); };
    link.dropped = [this](unsigned peer) { peerDropped(peer); };
    current = Phase::Lobby;
    say("Waiting for players on port " + std::to_string(hostPort));
    return true;
}

bool NetMatch::join(const std::string& address, std::uint16_t joinPort, unsigned players, std::uint64_t hash,
                    std::string& problem)
{
    close();
    if (!link.join(address, joinPort, hash, problem))
        return false;
    hosting = false;
    port = joinPort;
    mapHash = hash;
    localPlayers = std::clamp(players, 1u, Packet::seatCount);
    // The Hello waits for this handler because it needs a peer to go to. It is reliable, since the
    // host gives no seats to a machine it has not heard it from.
    link.connected = [this](unsigned peer) {
        Packet hello;
        hello.kind = Packet::Kind::Hello;
        hello.mapHash = mapHash;
        hello.players = static_cast<std::uint8_t>(localPlayers);
        link.send(peer, hello, true);
    };
    link.received = [this](unsigned peer, const Packet& packet) { received(peer, packet); };
    link.dropped = [this](unsigned peer) { peerDropped(peer); };
    current = Phase::Joining;
    say("Joining " + address + ":" + std::to_string(joinPort));
    return true;
}

void NetMatch::close()
{
    // Has to come before the phase is reset below; closing from Off, Joining or Lobby logs
    // nothing.
    if (current == Phase::Playing || current == Phase::Stopped)
    {
        const RollbackSession::Figures& figures = session.figures();
        Debug::log<NetMatch>("The match took " + std::to_string(session.currentStep()) + " steps: " +
                                 std::to_string(figures.rollbacks) + " rollbacks (the deepest " +
                                 std::to_string(figures.worstDepth) + " steps, " +
                                 std::to_string(figures.stepsPlayedAgain) + " steps played again), " +
                                 std::to_string(figures.waits) + " steps waited; " +
                                 std::to_string(link.counts.total()) + " bad packets dropped",
                             LogLevel::Info);
    }
    // The seed, delay and seat masks are not reset here and keep their last values until the next
    // start or Start packet.
    link.close();
    current = Phase::Off;
    startReceived = false;
    hostPlayers = 0;
    hostMachines = 0;
    std::fill(std::begin(peerPlayers), std::end(peerPlayers), 0u);
    std::fill(std::begin(peerSeats), std::end(peerSeats), std::uint8_t(0));
    std::fill(std::begin(peerHolds), std::end(peerHolds), 0u);
}

unsigned NetMatch::machines() const
{
    // A joined machine knows only what the last Lobby packet said, and reports 0 before the first
    // one.
    if (!hosting)
        return hostMachines;
    unsigned count = 1;
    for (unsigned peer = 0; peer < NetLink::maxPeers; ++peer)
        count += peerPlayers[peer] > 0 ? 1 : 0;
    return count;
}

unsigned NetMatch::players() const
{
    if (!hosting)
        return hostPlayers;
    unsigned count = localPlayers;
    for (unsigned peer = 0; peer < NetLink::maxPeers; ++peer)
        count += peerPlayers[peer];
    return count;
}

void NetMatch::poll()
{
    link.poll();
}

void NetMatch::sendLobby()
{
    Packet lobby;
    lobby.kind = Packet::Kind::Lobby;
    lobby.mapHash = mapHash;
    lobby.machines = static_cast<std::uint8_t>(machines());
    lobby.players = static_cast<std::uint8_t>(players());
    for (unsigned peer = 0; peer < NetLink::maxPeers; ++peer)
    {
        // A peer that connected but has no accepted Hello is passed over. The packet is reliable
        // because a joined machine leaves Joining only on receiving it.
        if (peerPlayers[peer] > 0)
            link.send(peer, lobby, true);
    }
    say(std::to_string(machines()) + " machines, " + std::to_string(players()) + " players connected");
}

void NetMatch::received(unsigned peer, const Packet& packet)
{
    switch (packet.kind)
    {
    case Packet::Kind::Hello:
        // A second Hello from the same peer is ignored, so a machine cannot change its player
        // count once it is in.
        if (!hosting || current != Phase::Lobby || peerPlayers[peer] > 0)
            break;
        // No more than four players in all.
        if (players() + packet.players > Packet::seatCount)
        {
            // With 3 seats taken, a machine of 2 would make 5 and is refused. Its peerPlayers
            // entry stays 0, so the totals leave it out.
            link.disconnect(peer);
            say("A machine with " + std::to_string(packet.players) + " players was turned away: " +
                      std::to_string(players()) + " of 4 seats are taken");
            break;
        }
        peerPlayers[peer] = packet.players;
        sendLobby();
        break;
    case Packet::Kind::Lobby:
        if (hosting)
            break;
        hostMachines = packet.machines;
        hostPlayers = packet.players;
        if (current == Phase::Joining)
            current = Phase::Lobby;
        say(std::to_string(hostMachines) + " machines, " + std::to_string(hostPlayers) +
                  " players connected; the host starts");
        break;
    case Packet::Kind::Start:
        if (hosting || current == Phase::Playing)
            break;
        seed = packet.seed;
        // The delay byte is not range-checked by decode, so it is capped here before the session
        // gets it.
        delay = std::min<unsigned>(packet.delay, RollbackSession::maxDelay);
        playingSeats = seatsFrom(0, packet.players);
        localSeats = packet.seatMask;
        // The host relays everyone else's inputs, so all seats but the local ones belong to it:
        // with four players and local seats 0b0100, the host's entry is 0b1011.
        peerSeats[peer] = static_cast<std::uint8_t>(playingSeats & ~localSeats);
        // Only raises the flag: the phase changes in begin, and inputs that arrive before that are
        // dropped by the Playing test below.
        startReceived = true;
        break;
    case Packet::Kind::Inputs:
    {
        if (current != Phase::Playing)
            break;
        // The host sends the inputs of every seat but the receiver's; a
        // machine that joined sends its own and no others.
        const bool ownSeats = hosting ? packet.seatMask == peerSeats[peer]
                                      : (packet.seatMask & ~peerSeats[peer]) == 0;
        // Checked before the session sees the packet, so no peer can fill in another's seats. If
        // the host holds 0b1011, a joined machine takes 0b0011 from it but not 0b0100; the host
        // itself demands the exact mask.
        if (!ownSeats)
        {
            link.disconnect(peer);
            // A machine outside the match only loses its link.
            if (peerSeats[peer] != 0)
                stop("A machine sent inputs for seats not its own and was disconnected: the match ended");
            // Cleared only after the test above has used it; from here on sendInputs passes this
            // peer over.
            peerSeats[peer] = 0;
            peerPlayers[peer] = 0;
            break;
        }
        // The count only grows, so a packet with an older figure does no harm: 40 followed by 37
        // stays 40.
        peerHolds[peer] = std::max(peerHolds[peer], packet.heldSteps);
        session.receiveInputs(packet);
        break;
    }
    case Packet::Kind::Checksum:
        if (current == Phase::Playing)
            session.receiveChecksum(packet.step, packet.checksum);
        break;
    case Packet::Kind::Desync:
        if (current != Phase::Playing)
            break;
        session.receiveDesync(packet.step);
        break;
    }
}

void NetMatch::peerDropped(unsigned peer)
{
    // Copied before the entry is cleared, because the message below names these seats.
    const std::uint8_t seats = peerSeats[peer];
    const bool wasPlaying = current == Phase::Playing && !session.finished();
    peerPlayers[peer] = 0;
    peerSeats[peer] = 0;
    if (wasPlaying)
    {
        stop(hosting ? "The machine of " + seatNames(seats) + " left or was silent for 5 s: the match ended for it"
                     : "The host left or was silent for 5 s: the match ended");
        return;
    }
    // Keeps the message that says why the match stopped.
    if (current == Phase::Stopped)
        return;
    if (hosting)
        sendLobby();
    else
    {
        current = Phase::Stopped;
        say("The host is gone");
    }
}

void NetMatch::stop(const std::string& why)
{
    // The first reason wins; later calls leave the message alone.
    if (current == Phase::Stopped)
        return;
    current = Phase::Stopped;
    say(why, LogLevel::Error);
}

void NetMatch::say(const std::string& words, LogLevel level)
{
    message = words;
    Debug::log<NetMatch>(words, level);
}

bool NetMatch::start(std::uint64_t matchSeed, unsigned matchDelay, RollbackSession::World world)
{
    if (!hosting || current != Phase::Lobby || machines() < 2)
        return false;
    seed = matchSeed;
    delay = std::min(matchDelay, RollbackSession::maxDelay);
    // Seats are dealt as consecutive runs, the host first and then by peer index. A host with 2
    // players and two peers with 1 each gives 0b0011, 0b0100 and 0b1000, and playingSeats 0b1111.
    // The Hello check keeps the total within four.
    localSeats = seatsFrom(0, localPlayers);
    unsigned next = localPlayers;
    for (unsigned peer = 0; peer < NetLink::maxPeers; ++peer)
    {
        if (peerPlayers[peer] == 0)
            continue;
        peerSeats[peer] = seatsFrom(next, peerPlayers[peer]);
        next += peerPlayers[peer];
    }
    playingSeats = seatsFrom(0, next);
    for (unsigned peer = 0; peer < NetLink::maxPeers; ++peer)
    {
        if (peerPlayers[peer] == 0)
            continue;
        Packet start;
        start.kind = Packet::Kind::Start;
        start.mapHash = mapHash;
        start.seed = seed;
        start.players = static_cast<std::uint8_t>(next);
        start.delay = static_cast<std::uint8_t>(delay);
        start.seatMask = peerSeats[peer];
        link.send(peer, start, true);
    }
    link.poll();
    unsigned longestTrip = 0;
    for (unsigned peer = 0; peer < NetLink::maxPeers; ++peer)
    {
        if (peerPlayers[peer] > 0)
            longestTrip = std::max(longestTrip, link.roundTrip(peer));
    }
    // Half the slowest peer's round trip stands for the Start's one-way travel: trips of 30 and 80
    // ms delay the first step by 40 ms.
    firstStepAt = NetLink::now() + longestTrip / 2;
    session.start(std::move(world), localSeats, playingSeats, delay);
    current = Phase::Playing;
    say("Playing");
    return true;
}

// Relies on the seats and delay that the Start packet stored, so it must follow startReceived.
void NetMatch::begin(RollbackSession::World world)
{
    firstStepAt = 0;
    session.start(std::move(world), localSeats, playingSeats, delay);
    current = Phase::Playing;
    say("Playing");
}

std::uint8_t NetMatch::seatsSentTo(unsigned peer) const
{
    // Mirrors the check in received: with all four seats playing and a peer on 0b0100, the host
    // sends it 0b1011, just what that peer expects.
    return hosting ? static_cast<std::uint8_t>(playingSeats & ~peerSeats[peer]) : localSeats;
}

void NetMatch::sendInputs()
{
    for (unsigned peer = 0; peer < NetLink::maxPeers; ++peer)
    {
        if (peerSeats[peer] == 0 || !link.isConnected(peer))
            continue;
        const Packet inputs = session.inputsPacket(seatsSentTo(peer), peerHolds[peer], peerSeats[peer], mapHash);
        // An empty run is not sent, because decode refuses a count of 0.
        if (!inputs.inputs.empty())
            link.send(peer, inputs, false);
    }
    // Asked for once per round, outside the peer loop, so that every peer with seats gets the same
    // packets, and reliably.
    for (const Packet& packet : session.takeOutgoing(mapHash))
    {
        for (unsigned peer = 0; peer < NetLink::maxPeers; ++peer)
        {
            if (peerSeats[peer] != 0)
                link.send(peer, packet, true);
        }
    }
}

bool NetMatch::step(const StepInputs& local)
{
    // Polled first so that the session steps with the newest inputs; a handler may also end the
    // match, hence the phase test after it.
    link.poll();
    if (current != Phase::Playing)
        return false;
    // The signed difference survives the wrap of the 32-bit clock: a target of 5 seen from
    // 4294967291 is 10 ms ahead, not long past.
    if (hosting && session.currentStep() == 0 && static_cast<std::int32_t>(firstStepAt - NetLink::now()) > 0)
    {
        sendInputs();
        return false;
    }
    const bool stepped = session.step(local);
    if (session.desynced() && current == Phase::Playing)
    {
        // Has to precede stop: in the Stopped phase neither step nor serve sends anything, so what
        // the session still has to say would stay here.
        sendInputs();
        stop("Desync at step " + std::to_string(session.desyncAt()) +
             ": the machines' worlds differ, so the match stopped; both replays are kept");
    }
    else
        sendInputs();
    // Handlers run here too, so the phase can already have changed when this returns true.
    link.poll();
    return stepped;
}

void NetMatch::serve()
{
    link.poll();
    if (current == Phase::Playing)
        sendInputs();
}
