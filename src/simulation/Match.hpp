#pragma once

#include <array>
#include <cstdint>

// Who sits at each of the four seats of a match.
enum class SeatKind
{
    Empty,
    // A player on the keyboard, with the seat's keys.
    Keys,
    // A player on a gamepad.
    Pad,
    // The game plays the seat.
    Bot
};

// A match: rounds of games among the seats taken, each round won by the last
// player standing, until one has won `roundsToWin` of them. A single player
// plays one round, for the best time.
class Match
{
public:
    static constexpr unsigned seatCount = 4;
    // What no seat is: a round that nobody won, or no winner yet.
    static constexpr int nobody = -1;

    using Seats = std::array<SeatKind, seatCount>;
    // Who is still standing, by seat.
    using Standing = std::array<bool, seatCount>;

    // A new match among the seats, every tally at nothing.
    void start(const Seats& taken, unsigned rounds);
    // The next round begins: nobody has won it yet.
    void startRound();

    // The seats taken, as a bit per seat (seat 1 the lowest).
    std::uint8_t seatsInPlay() const;
    unsigned playerCount() const;
    bool solo() const { return playerCount() == 1; }
    bool inPlay(unsigned seat) const { return seat < seatCount && seats[seat] != SeatKind::Empty; }

    // Whether the round is over with these players standing: alone, when the
    // player has fallen; together, when at most one still stands.
    bool roundOver(const Standing& standing) const;
    // Ends the round: the one player standing among several wins it; when
    // the last ones fell on the same step nobody does. Returns the winner's
    // seat or nobody.
    int endRound(const Standing& standing);

    // The match is won: by its one round alone, or by a seat's last win.
    bool over() const;
    // The seat that won the match, or nobody while it goes on.
    int winner() const;

    Seats seats{};
    unsigned roundsToWin = 3;
    std::array<unsigned, seatCount> wins{};
    unsigned roundsPlayed = 0;
    // The last round's winner, or nobody.
    int roundWinner = nobody;
    // Whether the round in play has ended.
    bool roundEnded = false;
};
