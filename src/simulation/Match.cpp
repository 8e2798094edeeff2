/*
 * Keeps the score of a match: start sets the seats and clears the tallies, startRound opens a
 * round, roundOver tells when it is decided, and endRound books it. Whether the match is over and
 * who won are worked out from the tallies on each call, not stored.
 */
#include "simulation/Match.hpp"

void Match::start(const Seats& taken, unsigned rounds)
{
    seats = taken;
    // At least one: with zero, a seat without a single win would already meet the target in
    // winner.
    roundsToWin = rounds < 1 ? 1 : rounds;
    wins.fill(0);
    roundsPlayed = 0;
    roundWinner = nobody;
    roundEnded = false;
}

void Match::startRound()
{
    roundWinner = nobody;
    roundEnded = false;
}

std::uint8_t Match::seatsInPlay() const
{
    std::uint8_t bits = 0;
    for (unsigned seat = 0; seat < seatCount; ++seat)
    {
        // Seats 0 and 2 taken give 1 + 4 = 5.
        if (inPlay(seat))
            bits = static_cast<std::uint8_t>(bits | (1u << seat));
    }
    return bits;
}

unsigned Match::playerCount() const
{
    unsigned count = 0;
    for (unsigned seat = 0; seat < seatCount; ++seat)
        count += inPlay(seat) ? 1 : 0;
    return count;
}

bool Match::roundOver(const Standing& standing) const
{
    unsigned left = 0;
    for (unsigned seat = 0; seat < seatCount; ++seat)
        left += inPlay(seat) && standing[seat] ? 1 : 0;
    return solo() ? left == 0 : left <= 1;
}

int Match::endRound(const Standing& standing)
{
    roundWinner = nobody;
    if (!solo())
    {
        for (unsigned seat = 0; seat < seatCount; ++seat)
        {
            if (inPlay(seat) && standing[seat])
                roundWinner = roundWinner == nobody ? static_cast<int>(seat) : nobody;
        }
    }
    // A solo round names no winner here, so wins stays at zero and winner goes by roundsPlayed
    // instead.
    if (roundWinner != nobody)
        ++wins[static_cast<unsigned>(roundWinner)];
    ++roundsPlayed;
    roundEnded = true;
    return roundWinner;
}

bool Match::over() const
{
    return solo() ? roundsPlayed >= 1 : winner() != nobody;
}

int Match::winner() const
{
    for (unsigned seat = 0; seat < seatCount; ++seat)
    {
        if (inPlay(seat) && (solo() ? roundsPlayed >= 1 : wins[seat] >= roundsToWin))
            return static_cast<int>(seat);
    }
    return nobody;
}
