/*
 * Checks the match rules on plain Match values, with no world behind them. A table of single
 * rounds covers when a round is over and which seat takes it, and separate tests play whole
 * matches to their winner. start sets up each match, then endRound takes who still stands and adds
 * to wins and roundsPlayed, which the tests read back. One index means the same seat in the seats,
 * the standing and the wins.
 */
#include "simulation/Match.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr SeatKind E = SeatKind::Empty;
constexpr SeatKind K = SeatKind::Keys;

Match matchOf(const Match::Seats& seats, unsigned rounds)
{
    Match match;
    match.start(seats, rounds);
    return match;
}

struct RoundCase
{
    // Becomes the end of the gtest name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    Match::Seats seats;
    Match::Standing standing;
    bool over;
    // Compared only when over is true; rows whose round goes on carry nobody here.
    int winner;
};

class MatchRoundTest : public ::testing::TestWithParam<RoundCase>
{
};

} // namespace

TEST_P(MatchRoundTest, TheRoundEndsAndIsWonAsTheStandingSay)
{
    const RoundCase& round = GetParam();
    Match match = matchOf(round.seats, 3);
    EXPECT_EQ(match.roundOver(round.standing), round.over);
    if (!round.over)
        return;
    EXPECT_EQ(match.endRound(round.standing), round.winner);
    EXPECT_EQ(match.roundsPlayed, 1u);
    // After a draw the winner is nobody, which must equal no seat number, so every seat is
    // expected to keep 0 wins.
    for (unsigned seat = 0; seat < Match::seatCount; ++seat)
        EXPECT_EQ(match.wins[seat], static_cast<int>(seat) == round.winner ? 1u : 0u) << "seat " << seat;
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, MatchRoundTest,
    ::testing::Values(
        RoundCase{"TwoStandingGoOn", {K, K, E, E}, {true, true, false, false}, false, Match::nobody},
        RoundCase{"TheLastStandingWins", {K, K, E, E}, {false, true, false, false}, true, 1},
        RoundCase{"LastTwoFallingOnOneStepWinNothing", {K, K, E, E}, {false, false, false, false}, true,
                  Match::nobody},
        // An empty seat's player never counts, standing or not.
        RoundCase{"AnEmptySeatNeverStands", {K, E, K, E}, {true, true, false, false}, true, 0},
        RoundCase{"ThreeOfFourDownGivesTheFourth", {K, K, K, K}, {false, false, false, true}, true, 3},
        RoundCase{"TwoOfFourStandingGoOn", {K, K, K, K}, {true, false, false, true}, false, Match::nobody},
        // Alone, the round lasts until the player falls, and nobody wins it.
        RoundCase{"ASinglePlayerStandingGoesOn", {E, E, K, E}, {false, false, true, false}, false, Match::nobody},
        RoundCase{"ASinglePlayerFallen", {E, E, K, E}, {false, false, false, false}, true, Match::nobody}),
    [](const ::testing::TestParamInfo<RoundCase>& info) { return info.param.name; });

TEST(MatchTest, TheFirstToTheRoundsWinsTheMatchAndDrawnRoundsCountForNobody)
{
    Match match = matchOf({K, K, K, E}, 2);
    // Wins go {1,0,0,0}, unchanged by the draw, {1,0,1,0}, then {2,0,1,0}: seat 0 reaches the two
    // needed in the fourth round, and the draw still counts in roundsPlayed.
    const std::vector<int> lastStanding = {0, Match::nobody, 2, 0};
    for (std::size_t round = 0; round < lastStanding.size(); ++round)
    {
        EXPECT_FALSE(match.over()) << "round " << round;
        match.startRound();
        Match::Standing standing{};
        if (lastStanding[round] != Match::nobody)
            standing[static_cast<unsigned>(lastStanding[round])] = true;
        match.endRound(standing);
    }
    EXPECT_TRUE(match.over());
    EXPECT_EQ(match.winner(), 0);
    EXPECT_EQ(match.wins, (std::array<unsigned, 4>{2, 0, 1, 0}));
    EXPECT_EQ(match.roundsPlayed, 4u);
}

TEST(MatchTest, ASinglePlayerPlaysOneRoundAndTakesTheMatch)
{
    Match match = matchOf({E, K, E, E}, 5);
    EXPECT_TRUE(match.solo());
    EXPECT_EQ(match.winner(), Match::nobody);
    // Nobody stands, so no round is won, yet the match ends here, short of the 5 rounds asked for.
    match.endRound({});
    EXPECT_TRUE(match.over());
    EXPECT_EQ(match.winner(), 1);
}

TEST(MatchTest, SeatsInPlayAreABitEachAndRoundsAreAtLeastOne)
{
    Match match = matchOf({K, E, SeatKind::Bot, SeatKind::Pad}, 0);
    // Bit n stands for seat n: seats 0, 2 and 3 give 1 + 4 + 8 = 13, and the empty seat 1 leaves
    // its bit clear.
    EXPECT_EQ(match.seatsInPlay(), 0b1101);
    EXPECT_EQ(match.playerCount(), 3u);
    EXPECT_EQ(match.roundsToWin, 1u);
}
