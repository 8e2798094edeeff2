#include "input/MenuInput.hpp"
#include "input/SettingsManager.hpp"
#include "simulation/GameSession.hpp"
#include "states/GameStateManager.hpp"
#include "states/JoinState.hpp"
#include "support/StartedGame.hpp"

#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace
{

sf::Event keyEvent(sf::Event::EventType type, sf::Keyboard::Key key)
{
    sf::Event event{};
    event.type = type;
    event.key.code = key;
    return event;
}

class JoinStateTest : public StartedGame
{
protected:
    JoinState& join() { return *GameStateManager::getInstance()->joinState; }

    void press(sf::Keyboard::Key key) { send(keyEvent(sf::Event::KeyPressed, key)); }
    void release(sf::Keyboard::Key key) { send(keyEvent(sf::Event::KeyReleased, key)); }
};

constexpr SeatKind E = SeatKind::Empty;
constexpr SeatKind K = SeatKind::Keys;

} // namespace

TEST_F(JoinStateTest, DashKeysJoinTheirSeatsAHeldDashOrBackspaceLeavesAndReturnStartsTheMatch)
{
    // The settings show two seats taken.
    start();
    enter(ScreenId::Join);
    EXPECT_EQ(join().seats, (Match::Seats{K, K, E, E}));

    // Player 3's dash (U) joins; held on, the press that joined does not leave.
    press(sf::Keyboard::U);
    updateScreen(JoinState::leaveHold * 2);
    EXPECT_EQ(join().seats, (Match::Seats{K, K, K, E}));
    release(sf::Keyboard::U);

    // Player 1's dash held down leaves only once held long enough.
    press(sf::Keyboard::LShift);
    press(sf::Keyboard::LShift);
    updateScreen(JoinState::leaveHold / 2);
    EXPECT_EQ(join().seats[0], K);
    updateScreen(JoinState::leaveHold / 2);
    EXPECT_EQ(join().seats[0], E);
    // Still held, it does not join again; let go and pressed, it does.
    updateScreen(JoinState::leaveHold);
    EXPECT_EQ(join().seats[0], E);
    release(sf::Keyboard::LShift);
    press(sf::Keyboard::LShift);
    release(sf::Keyboard::LShift);
    EXPECT_EQ(join().seats[0], K);

    // Backspace: the last to join leaves first.
    press(sf::Keyboard::BackSpace);
    EXPECT_EQ(join().seats, (Match::Seats{E, K, K, E}));

    press(sf::Keyboard::Return);
    auto* states = GameStateManager::getInstance();
    EXPECT_TRUE(states->isCurrent(ScreenId::Play));
    const Match& match = game->session.match;
    EXPECT_EQ(match.seats, (Match::Seats{E, K, K, E}));
    EXPECT_EQ(match.roundsToWin, 3u);
    EXPECT_EQ(game->session.simulation.seatsInPlay, 0b0110);
    EXPECT_EQ(SettingsManager::getInstance()->getPlayers(), 2u) << "as many as the screen opened with";
}

TEST_F(JoinStateTest, WithNobodyJoinedReturnStartsNothingAndBackspaceGoesBack)
{
    start();
    enter(ScreenId::Join);
    press(sf::Keyboard::BackSpace);
    press(sf::Keyboard::BackSpace);
    ASSERT_EQ(join().joined, 0u);
    press(sf::Keyboard::Return);
    auto* states = GameStateManager::getInstance();
    EXPECT_TRUE(states->isCurrent(ScreenId::Join));
    press(sf::Keyboard::BackSpace);
    EXPECT_TRUE(states->isCurrent(ScreenId::MainMenu));

    // A count chosen on the screen is kept for the next time.
    enter(ScreenId::Join);
    press(sf::Keyboard::Numpad0);
    press(sf::Keyboard::Return);
    EXPECT_EQ(SettingsManager::getInstance()->getPlayers(), 3u);
}

TEST_F(JoinStateTest, APadsPressStartsNoMatchOfKeysAloneWhileStartOnAJoinedPadDoes)
{
    auto padPress = [](MenuCommand command) {
        MenuInput::Press press;
        press.command = command;
        GameStateManager::getInstance()->handleGamepad(press);
        GameStateManager::getInstance()->applyRequests();
    };
    auto* states = GameStateManager::getInstance();

    // Two seats on the keys: neither A nor Start starts their match.
    start();
    enter(ScreenId::Join);
    padPress(MenuCommand::Press);
    padPress(MenuCommand::Pause);
    EXPECT_TRUE(states->isCurrent(ScreenId::Join));
    EXPECT_EQ(join().seats, (Match::Seats{K, K, E, E}));
    // Nor with nobody joined.
    press(sf::Keyboard::BackSpace);
    press(sf::Keyboard::BackSpace);
    padPress(MenuCommand::Press);
    padPress(MenuCommand::Pause);
    EXPECT_TRUE(states->isCurrent(ScreenId::Join));

    // Player 2 on a pad, joined: Start starts, A still does not.
    SettingsManager::getInstance()->usesController(1) = true;
    enter(ScreenId::MainMenu);
    enter(ScreenId::Join);
    EXPECT_EQ(join().seats, (Match::Seats{K, SeatKind::Pad, E, E}));
    padPress(MenuCommand::Press);
    EXPECT_TRUE(states->isCurrent(ScreenId::Join));
    padPress(MenuCommand::Pause);
    EXPECT_TRUE(states->isCurrent(ScreenId::Play));
}

TEST_F(JoinStateTest, AddBotTakesAnEmptySeatMakesItHarderAndGivesItUpAfterHardAndTheBotKeepsItsSeat)
{
    start();
    enter(ScreenId::Join);
    SettingsManager& settings = *SettingsManager::getInstance();
    const std::vector<BotSkill> cycle = {BotSkill::Easy, BotSkill::Normal, BotSkill::Hard};
    for (BotSkill skill : cycle)
    {
        join().cycleBot(2);
        EXPECT_EQ(join().seats[2], SeatKind::Bot);
        EXPECT_EQ(settings.getBotSkill(2), skill);
    }
    join().cycleBot(2);
    EXPECT_EQ(join().seats[2], E);
    EXPECT_EQ(settings.getBotSkill(2), BotSkill::Off);

    // A player's seat is not a bot's to take; a bot added is there when the
    // screen opens again, and plays in the match.
    join().cycleBot(0);
    EXPECT_EQ(join().seats[0], K);
    EXPECT_EQ(settings.getBotSkill(0), BotSkill::Off);
    join().cycleBot(3);
    enter(ScreenId::Join);
    EXPECT_EQ(join().seats, (Match::Seats{K, K, E, SeatKind::Bot}));
    press(sf::Keyboard::Return);
    EXPECT_EQ(game->session.simulation.seatsInPlay, 0b1011);
}
