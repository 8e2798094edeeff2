#pragma once

#include "arena/ArenaOptions.hpp"

#include <string>
#include <vector>

// How long one seat lasted in each game of the arena, and how often it
// outlived every other seat.
struct ArenaSeatResult
{
    ArenaSeat kind = ArenaSeat::Idle;
    std::vector<float> survived;
    unsigned wins = 0;

    float median() const;
    // The time nine games in ten lasted longer than.
    float tenthPercentile() const;
    // "seat K KIND median_s X p10_s Y wins W", K counted from 1.
    std::string line(unsigned seat) const;
};

// Seeded games of one map without a window, every seat played by a bot, an
// idle seat or random keys: game g starts on a seed made from the first
// seed and g, so the same options always give the same results.
class Arena
{
public:
    // False, with the problem, when the map cannot be played.
    bool play(const ArenaOptions& options, std::vector<ArenaSeatResult>& results, std::string& problem);
    // Steps taken by all the games.
    unsigned long long steps = 0;
};
