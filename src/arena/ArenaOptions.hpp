#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Who plays a seat in the arena: a bot of a skill, nobody at the keys, or
// someone pressing keys at random.
enum class ArenaSeat
{
    Idle,
    Random,
    Easy,
    Normal,
    Hard
};

// The arena's command line: the map, how many games, the first game's seed
// and who sits where.
struct ArenaOptions
{
    std::string mapFile;
    // The folder of the pictures the map names; empty for the folder above
    // the map's own.
    std::string assetFolder;
    unsigned games = 100;
    std::uint64_t seed = 1;
    std::vector<ArenaSeat> seats{ArenaSeat::Hard, ArenaSeat::Normal, ArenaSeat::Easy, ArenaSeat::Idle};
    // A game still going after this long ends there: whoever lives has
    // survived this long.
    float longestGame = 300;
    bool helpAsked = false;

    // False, with the problem, for a command line the arena cannot play.
    bool parse(const std::vector<std::string>& arguments, std::string& problem);

    static const char* const usage;
    static std::string seatName(ArenaSeat seat);
};
