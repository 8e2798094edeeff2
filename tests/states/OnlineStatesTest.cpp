/*
 * Plays both ends of an online match in one process: the game hosts through its own screens, while
 * a second NetMatch acts as the friend's machine and joins over the loopback address. The test
 * goes from a refused address to the lobby, the join, the start and the loss of the friend.
 * Neither end can wait for the other on this single thread, so the loops move them on in small
 * steps, with a limit on the number of tries.
 */
#include "net/NetMatch.hpp"
#include "simulation/GameSession.hpp"
#include "states/GameStateManager.hpp"
#include "states/LobbyState.hpp"
#include "states/OnlineState.hpp"
#include "support/StartedGame.hpp"

#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
using OnlineStatesTest = StartedGame;

// Derived from the process id, so test processes running side by side seldom meet on one port,
// while each call within a process gives the same one. The result lies between 20000 and 39999:
// process 54321 gets 34321.
std::string testPort()
{
    return std::to_string(20000 + getpid() % 20000);
}

sf::Event typed(sf::Uint32 character)
{
    sf::Event event{};
    event.type = sf::Event::TextEntered;
    event.text.unicode = character;
    return event;
}
} // namespace

TEST_F(OnlineStatesTest, HostingFromTheTypedAddressOpensTheLobbyAndStartsTheMatchThatWasJoined)
{
    start();
    auto* states = GameStateManager::getInstance();
    enter(ScreenId::Online);
    // The cast is unchecked and holds only because the online screen was entered just before.
    auto& online = static_cast<OnlineState&>(*states->current());

    // Typed over the address the field starts with; a port out of range is refused.
    for (std::size_t erased = online.address.size(); erased > 0; --erased)
        send(typed('\b'));
    // 70000 is above 65535, the highest number a port can have.
    for (char character : std::string("127.0.0.1:70000"))
        send(typed(static_cast<sf::Uint32>(character)));
    EXPECT_EQ(online.address, "127.0.0.1:70000");
    online.host();
    states->applyRequests();
    EXPECT_TRUE(states->isCurrent(ScreenId::Online));
    EXPECT_EQ(game->online.phase(), NetMatch::Phase::Off);

    online.address = "127.0.0.1:" + testPort();
    online.host();
    states->applyRequests();
    ASSERT_TRUE(states->isCurrent(ScreenId::Lobby));
    EXPECT_EQ(game->online.message, "Waiting for players on port " + testPort());
    auto& lobby = static_cast<LobbyState&>(*states->current());
    // With the host alone there is no match to start: the call returns false and leaves its reason
    // in the message.
    EXPECT_FALSE(lobby.startMatch());
    EXPECT_EQ(game->online.message, "Nobody has joined yet");

    NetMatch friendMachine;
    std::string problem;
    ASSERT_TRUE(friendMachine.join("127.0.0.1", static_cast<std::uint16_t>(std::stoul(testPort())), 1,
                                   game->session.mapHash, problem))
        << problem;
    // Ends as soon as the second machine is counted. The sleeps give it at least two seconds
    // before it gives up, and the assertion after it tells a join from a timeout.
    for (int poll = 0; poll < 2000 && game->online.machines() < 2; ++poll)
    {
        friendMachine.poll();
        updateScreen(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(game->online.machines(), 2u);
    ASSERT_TRUE(lobby.startMatch());
    states->applyRequests();
    EXPECT_TRUE(states->isCurrent(ScreenId::Play));
    EXPECT_TRUE(game->session.isOnline());
    EXPECT_EQ(game->session.replay.seed, game->online.seed);
    // The start has to travel to the friend, who sees it only when polled; until then its seed
    // cannot be compared.
    for (int poll = 0; poll < 2000 && !friendMachine.startReceived; ++poll)
    {
        friendMachine.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(friendMachine.seed, game->online.seed);
    // A mask with one bit for each seat: 0x02 is bit 1, the seat of player 2.
    EXPECT_EQ(friendMachine.localSeats, 0x02);

    // The friend's machine goes away: the match stops, and the lobby says why.
    friendMachine.close();
    // From here only the game is stepped, so it has to notice the loss by itself and return to the
    // lobby.
    for (int poll = 0; poll < 2000 && !states->isCurrent(ScreenId::Lobby); ++poll)
    {
        game->stepSimulation();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(states->isCurrent(ScreenId::Lobby));
    EXPECT_FALSE(game->session.isOnline());
    EXPECT_EQ(game->online.message, "The machine of player 2 left or was silent for 5 s: the match ended for it");
}
